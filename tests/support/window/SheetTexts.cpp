/*
 * Streams through the SVG's XML and gathers its non-blank character data; malformed XML ends the
 * loop with the texts read so far.
 */
#include "SheetTexts.h"

#include <QFile>
#include <QXmlStreamReader>

QStringList sheetTexts(const QString &svgFile)
{
    QFile file(svgFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::Characters && !reader.isWhitespace())
            texts << reader.text().toString().simplified();
    }
    return texts;
}
