#pragma once

#include <QPageSize>
#include <QString>

class QPagedPaintDevice;
class QTextDocument;

// Writes a reading as a file: a PDF laid out on pages (margins 20, 15, 20 and 25 mm), whose
// separator markers decide where a new page begins, or an HTML file in UTF-8. Each file is
// written whole or not at all. GUI thread (text layout).
namespace ReadingExport {
enum Format { Pdf = 1, Html = 2 };

// The format of a file name by its suffix (either case); 0 for another suffix.
int formatOfPath(const QString &path);
// The file name with the suffix of the format appended unless it already ends in it.
QString pathWithSuffix(const QString &path, int format);

// The reading without the markers the PDF pagination reads.
QString withoutMarkers(const QString &text);
// True when the reading shows no text at all (only markers, tags and blanks).
bool isEmptyReading(const QString &text);
// A4, or Letter where the locale measures in US units.
QPageSize localePaper();

// False, with error set, when the file could not be written. The PDF is on the locale's paper;
// the HTML file carries no markers.
bool writePdf(const QString &path, const QString &text, QString *error);
bool writeHtml(const QString &path, const QString &text, QString *error);

// Fills the document part by part; a part that ends low on its page pushes the next one to a
// new page (see the thresholds in the implementation).
void paginate(QTextDocument *document, QPagedPaintDevice *device, const QString &text);
// Ends every paragraph that runs over a page break at the break and carries it on in a
// paragraph of its own on the next page. Printing draws each paragraph that reaches into a
// page together with its last line on the page before (clipped from sight, yet in the text of
// the PDF); a paragraph that starts on its page has no such line.
void splitAtPageBreaks(QTextDocument *document);
}
