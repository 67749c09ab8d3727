/*
 * Turns a marked-up reading into a PDF or HTML file and settles the file's format and name. For a
 * PDF the text is laid out part by part with the markers as possible page breaks, then paragraphs
 * that cross a page edge are cut there and the result is printed. For HTML the markers are taken
 * out and the rest goes into a small page. Both writers return true only once the save file has
 * been committed.
 */
#include "ReadingExport.h"

#include "ClosedTextDocument.h"
#include "MarkedSaveFile.h"
#include "ReadingMarkup.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QLocale>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cmath>

int ReadingExport::formatOfPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return Pdf;
    if (suffix == QLatin1String("html"))
        return Html;
    return 0;
}

// The last suffix alone decides: "a.PDF" stays as it is for Pdf, while "a.htm" for Html becomes
// "a.htm.html".
QString ReadingExport::pathWithSuffix(const QString &path, int format)
{
    if (formatOfPath(path) == format)
        return path;
    return path + (format == Pdf ? QStringLiteral(".pdf") : QStringLiteral(".html"));
}

void ReadingExport::paginate(QTextDocument *document, QPagedPaintDevice *device, const QString &text)
{
    const QSizeF page = device->pageLayout().paintRect(QPageLayout::Point).size();
    document->setPageSize(page);
    QTextCursor cursor(document);
    cursor.setVisualNavigation(true);
    // Kept across blocks, so the last part of one block can push the first part of the next to a
    // new page.
    bool pageBreak = false;
    const QStringList blocks = text.split(ReadingMarkup::blockSeparator, Qt::SkipEmptyParts);
    for (const QString &block : blocks) {
        // Empty pieces are dropped, so doubled or trailing separators add no empty part and the
        // last-part test below holds.
        const QStringList parts = block.split(ReadingMarkup::separator, Qt::SkipEmptyParts);
        for (int part = 0; part < parts.size(); ++part) {
            QTextBlockFormat format;
            if (pageBreak) {
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                pageBreak = false;
            }
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock(format);
            cursor.insertHtml(parts.at(part));
            // How far down its page the part ends (0 top, 1 bottom).
            const QRectF bounds = document->documentLayout()->blockBoundingRect(cursor.block());
            double whole = 0.0;
            // The fraction is the place on the page: with pages 728 high, a part ending at 1900
            // gives 1900 / 728 = 2.61, so 0.61. That forces a break if the part is its block's
            // last (over 0.6), but not before a plain part (over 0.75) or one with a paragraph
            // mark (over 0.9).
            const double down = std::modf((bounds.top() + bounds.height()) / page.height(), &whole);
            if (part + 1 < parts.size() && parts.at(part + 1).contains(ReadingMarkup::paragraphMark))
                pageBreak = down > 0.9;
            else if (part + 1 == parts.size())
                pageBreak = down > 0.6;
            else
                pageBreak = down > 0.75;
        }
    }
    splitAtPageBreaks(document);
}

void ReadingExport::splitAtPageBreaks(QTextDocument *document)
{
    const double pageHeight = document->pageSize().height();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    // A cut makes the rest of the paragraph the next block, which the loop then visits, so a
    // paragraph over three pages is cut twice.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        const double top = layout->blockBoundingRect(block).top();
        for (int line = 1; line < lines->lineCount(); ++line) {
            const int pageAbove = int((top + lines->lineAt(line - 1).y()) / pageHeight);
            const int page = int((top + lines->lineAt(line).y()) / pageHeight);
            if (page == pageAbove)
                continue;
            // The continuation carries on the paragraph: no space above it, no indent.
            QTextBlockFormat continuation = block.blockFormat();
            continuation.setTopMargin(0);
            continuation.setTextIndent(0);
            continuation.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            QTextBlockFormat ending = block.blockFormat();
            ending.setBottomMargin(0);
            // Worked out before the edits, since changing the block's format lays its lines out
            // anew.
            const int breakAt = block.position() + lines->lineAt(line).textStart();
            QTextCursor cursor(block);
            cursor.setBlockFormat(ending);
            cursor.setPosition(breakAt);
            cursor.insertBlock(continuation, cursor.charFormat());
            break;
        }
    }
}

QString ReadingExport::withoutMarkers(const QString &text)
{
    QString out = text;
    for (const QString &marker : {ReadingMarkup::blockSeparator, ReadingMarkup::separator, ReadingMarkup::paragraphMark,
                                  ReadingMarkup::subtitleMark})
        out.remove(marker);
    return out;
}

bool ReadingExport::isEmptyReading(const QString &text)
{
    return QTextDocumentFragment::fromHtml(withoutMarkers(text)).toPlainText().trimmed().isEmpty();
}

QPageSize ReadingExport::localePaper()
{
    // Only the US system gets Letter; a locale on British imperial units gets A4.
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

bool ReadingExport::writePdf(const QString &path, const QString &text, QString *error)
{
    MarkedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        // The inner scope ends the writer, which completes the PDF in the file as it is destroyed;
        // commit() has to come after that.
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setPageSize(localePaper());
        writer.setPageMargins(QMarginsF(20, 15, 20, 25), QPageLayout::Millimeter);
        ClosedTextDocument document;
        paginate(&document, &writer, text);
        // The page size set in paginate() makes print() keep those pages instead of laying the
        // text out afresh.
        document.print(&writer);
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool ReadingExport::writeHtml(const QString &path, const QString &text, QString *error)
{
    MarkedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // A browser resolves the file's addresses on its own, beside the file on disk.
    file.write(QStringLiteral("<html><meta charset=\"utf-8\">%1</html>")
                   .arg(ClosedTextDocument::closedHtml(withoutMarkers(text)))
                   .toUtf8());
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
