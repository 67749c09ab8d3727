/*
 * Turns recorded report pages into a PDF, one sheet for each page, scaled to fit the paper. The
 * shorter write and writeOffThread both settle the paper through defaultPaper on the calling
 * thread and end in the longer write, which checks the pages, opens the target, plays the
 * recordings and commits last. Failure is returned as false with a text in error, so callers must
 * pass a valid pointer.
 */
#include "ReportPdf.h"

#include "LocalePaper.h"
#include "MarkedSaveFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>

#include <memory>

namespace {
constexpr int pdfResolution = 1200;

// The paper turned to the page's orientation.
QPageLayout sheetFor(QPageLayout paper, const LayoutRenderer::Page &page)
{
    // A square page counts as portrait; only a width above the height turns the sheet.
    paper.setOrientation(page.size.width() > page.size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    return paper;
}

QString pdfText(const char *text)
{
    return QCoreApplication::translate("ReportPdf", text);
}
} // namespace

namespace ReportPdf {

namespace {
QPageLayout paperFor(QPageSize::PageSizeId size)
{
    // Nothing is printed: the QPrinter only supplies its PDF page layout, whose size and
    // orientation are then replaced.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPageLayout paper = printer.pageLayout();
    paper.setPageSize(QPageSize(size));
    paper.setOrientation(QPageLayout::Portrait);
    return paper;
}
} // namespace

// A valid page size of the system's default printer wins over the locale's; the orientation stays
// portrait.
QPageLayout defaultPaper()
{
    QPageLayout paper = paperFor(LocalePaper::fromEnvironment());
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull() && printer.defaultPageSize().isValid())
        paper.setPageSize(printer.defaultPageSize());
    return paper;
}

QString withPdfSuffix(const QString &path)
{
    // "a.PDF" stays as it is, while "a.txt" becomes "a.txt.pdf".
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf");
}

bool write(const QString &path, const QList<LayoutRenderer::Page> &pages, QString *error)
{
    return write(path, pages, defaultPaper(), error);
}

bool writeOffThread(const QString &path, const QList<LayoutRenderer::Page> &pages, QString *error)
{
    struct Outcome
    {
        bool written = false;
        QString error;
    };
    // The paper asks the printer system, which is left to the calling thread.
    const QPageLayout paper = defaultPaper();
    // Written by the writer thread and read here only after wait(), so it needs no lock.
    auto outcome = std::make_shared<Outcome>();
    std::unique_ptr<QThread> writer(
        QThread::create([outcome, path, paper, pages] {
            // Copied, and freed, by the writer: a long recording takes a while to copy.
            const QList<LayoutRenderer::Page> copies = LayoutRenderer::separateCopies(pages);
            outcome->written = write(path, copies, paper, &outcome->error);
        }));
    QEventLoop loop;
    // Queued to this thread: an end before the loop turns still ends it.
    QObject::connect(writer.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    writer->start();
    // Events of the calling thread are handled here, so its slots may run before this returns;
    // PrintView holds a BusyScope meanwhile.
    loop.exec();
    // finished is emitted shortly before the thread has really ended, and a QThread must not be
    // destroyed while running.
    writer->wait();
    *error = outcome->error;
    return outcome->written;
}

bool write(const QString &path, const QList<LayoutRenderer::Page> &pages, const QPageLayout &paper, QString *error)
{
    // Checked before the file is opened, and it keeps the divisions for the scale below from
    // dividing by zero.
    for (const LayoutRenderer::Page &page : pages) {
        if (page.size.isEmpty()) {
            *error = pdfText("A page of the report is empty.");
            return false;
        }
    }
    if (pages.isEmpty()) {
        *error = pdfText("The report has no page.");
        return false;
    }

    MarkedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        // The inner block destroys painter and writer, which use the file, before the commit.
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Kelmarith Report"));
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(pdfResolution);
        // begin() starts the first page, so its layout must be set before; later layouts are set
        // before newPage().
        writer.setPageLayout(sheetFor(paper, pages.constFirst()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            *error = pdfText("The PDF could not be started.");
            return false;
        }
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(sheetFor(paper, pages.at(i)));
                writer.newPage();
            }
            const QRectF area(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
            const QSizeF size(pages.at(i).size);
            // The smaller ratio keeps the whole page visible: 500 x 800 on an area of 9000 x 13000
            // gives min(18, 16.25) = 16.25, so it is 8125 wide and moved right by 437.5. Spare
            // height stays at the bottom.
            const double scale = qMin(area.width() / size.width(), area.height() / size.height());
            painter.save();
            painter.translate((area.width() - size.width() * scale) * 0.5, 0);
            painter.scale(scale, scale);
            painter.setClipRect(QRectF(QPointF(0, 0), size));
            LayoutRenderer::play(pages.at(i).picture, &painter);
            painter.restore();
        }
        painter.end();
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}
