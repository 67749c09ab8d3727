/*
 * Builds the twelve default segments from one fixed colour table, where a row's position supplies
 * the segment's index, its three colours and its glyph.
 */
#include "SignSegment.h"

#include <QChar>

QList<SignSegment> defaultSignSegments()
{
    static const char *const colours[12][3] = {
        {"#F60030", "#FE4156", "#FD0050"},
        {"#B41150", "#D41D7D", "#CE1E82"},
        {"#3B126C", "#AE32A8", "#732397"},
        {"#1D28A1", "#392FB1", "#2847BB"},
        {"#073AAC", "#0052A3", "#006DC2"},
        {"#0053C3", "#007CC6", "#0085D4"},
        {"#004F24", "#009178", "#00813E"},
        {"#00832A", "#00974C", "#00A83D"},
        {"#5CAC34", "#00B333", "#8CC443"},
        {"#DAA236", "#BBE056", "#E6BB45"},
        {"#F26D27", "#F6B63B", "#F79830"},
        {"#EA1C23", "#FF7E39", "#F23631"},
    };
    QList<SignSegment> segments;
    for (int index = 0; index < 12; ++index) {
        SignSegment segment;
        segment.index = index;
        segment.colorA = QColor(colours[index][0]);
        segment.colorB = QColor(colours[index][1]);
        segment.colorC = QColor(colours[index][2]);
        // The glyph characters are consecutive code points: index 0 gives U+F500 and index 11
        // gives U+F50B. Moving a row of the table would therefore pair its colours with another
        // glyph.
        segment.glyph = QString(QChar(0xF500 + index));
        segments << segment;
    }
    return segments;
}
