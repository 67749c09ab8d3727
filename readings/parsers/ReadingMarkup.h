#pragma once

#include "ReadingScale.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include <functional>

// The HTML building blocks of the readings: styled text blocks, the markers the PDF export
// paginates on, the heading markup of the databases and the last font fix-ups of a run. Pure
// functions, any thread.
namespace ReadingMarkup {
// Markers between the parts of a reading, read by the PDF export.
extern const QString blockSeparator;
extern const QString separator;
extern const QString paragraphMark;
extern const QString subtitleMark;
// In front of the content of a user's own text inside a stored HTML document.
extern const QString userTextMark;

// The text in a div of the font's family, size, weight, style and decoration and the colour;
// the paragraphs inside it get the family and size unless they set their own. Empty stays empty.
QString styledBlock(const QString &text, const QFont &font, const QColor &color);
// A user's text (a name, a place) for a line of other text: escaped, and set apart as a
// first-strong isolate (U+2068 ... U+2069), so that a name in a right-to-left script keeps to
// its own place and does not draw the date or the comma beside it into its direction. A
// left-to-right mark leads it: a line that begins with the name stays a left-to-right line
// where the paragraph's direction is taken from its first letter (the screen and the PDF).
QString isolatedUserText(const QString &text);
// styledBlock in black Arial at 10 points, or 12 when larger.
QString defaultStyledBlock(const QString &text, bool larger);
// Gives every paragraph and span that lacks a font family or size Arial at 10 points.
QString completeFontStyles(const QString &html);
// Every "font-size:" followed at once by a number and "pt" gets the number resize gives for it
// ("font-size:14px" or a keyword is no point size). Everything else stays as it is.
QString replacePointSizes(const QString &html, const std::function<QString(double points)> &resize);
// Every "font-size:" followed by a number and "pt" gets the number for the run's output: times
// the layout unit on screen, divided by the screen's scale for the exports.
QString scaleFontSizes(const QString &html, const ReadingScale &scale);
// Separator markers around the heading tags of a database text.
QString insertSeparators(const QString &text);
// The databases' heading tags as bold (and italic) markup.
QString titlesToBold(const QString &text);
// The content of a stored HTML document: from the user-text marker (or the body tag) to the end
// of the body.
QString htmlBody(const QString &html);
// Pictures float on the right: a short text beside a tall picture gets empty lines so that the
// next text starts below the picture. A size of (-1, -1) is no picture.
void padBesidePicture(QString &html, const QSize &pictureSize, const QFont &font, const ReadingScale &scale);
}
