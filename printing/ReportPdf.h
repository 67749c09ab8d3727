#pragma once

#include "LayoutRenderer.h"

#include <QList>
#include <QString>

class QPageLayout;

// Writes a rendered report as a PDF document named "Kelmarith Report": one PDF page for each
// rendered page, on the paper of the computer's default printer, or without one A4 or Letter as
// the user's locale settings for paper have it (LocalePaper); a page wider than tall goes on the sheet turned landscape.
// Each page is drawn as vector graphics with its texts as text, as large as fits within the
// paper's margins and centred across. The file is written whole or not at all: an existing
// file at the path is replaced only by a complete PDF. GUI thread; the writing of
// writeOffThread runs on a thread of its own.
namespace ReportPdf {

// False, with error set, when nothing was written.
bool write(const QString &path, const QList<LayoutRenderer::Page> &pages, QString *error);
bool write(const QString &path, const QList<LayoutRenderer::Page> &pages, const QPageLayout &paper, QString *error);
// As write(), the pages drawn and the file written on a thread of its own (from separate copies
// of the pages, which that thread makes) while the calling thread turns its event loop: a large
// report keeps the window answering. Returns once the file is written or has failed; the caller
// must not start another write of the same file meanwhile, nor play the pages from elsewhere.
bool writeOffThread(const QString &path, const QList<LayoutRenderer::Page> &pages, QString *error);
// The paper the PDF gets without a layout given: the default printer's, else the one of the
// locale settings for paper (LocalePaper::fromEnvironment), with the default margins.
QPageLayout defaultPaper();
// The path with ".pdf" appended unless it already ends in it (any letter case).
QString withPdfSuffix(const QString &path);

}
