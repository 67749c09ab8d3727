#pragma once

#include <QByteArray>
#include <QString>

// The files of the print tests: what the poppler tools read in a written PDF, and a file's bytes
// read or written whole (a layout, a PDF, a file put in a save's way).
namespace PrintFiles {

// The PDF's text laid out as on its pages, as pdftotext reads it.
QString pdfText(const QString &pdf);
// A field of pdfinfo's report ("Pages", "Title", "Page size"); empty when it has none.
QString pdfInfo(const QString &pdf, const QString &field);
// The file's bytes; empty when it cannot be read.
QByteArray contentOf(const QString &path);
// False when the file could not be written whole.
bool writeBytes(const QString &path, const QByteArray &bytes);

}
