#include "LayoutRenderer.h"

#include "CREPageItem.h"
#include "CReportPE.h"
#include "ChartItemDrawing.h"
#include "CStyleManager.h"
#include "LayoutCache.h"
#include "LayoutPictureBudget.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportChartData.h"
#include "ReportPaintOptions.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QPainter>

#include <cmath>

namespace {
// Page units per SVG pixel of a cached page.
constexpr double unitsPerPixel = 1.334;

QString tr(const char *text)
{
    return QCoreApplication::translate("LayoutRenderer", text);
}

bool paintPage(const ReportPage *page, const ReportPaintOptions &options, const CReportPE &editor,
               LayoutRenderer::Page &out)
{
    out.size = QSize(int(std::trunc(page->size().width() / unitsPerPixel)),
                     int(std::trunc(page->size().height() / unitsPerPixel)));
    if (out.size.width() < 1 || out.size.height() < 1)
        return false;
    QPainter painter;
    if (!painter.begin(&out.picture))
        return false;
    page->paintInRect(&painter, QRectF(QPointF(0, 0), QSizeF(out.size)), &options, editor.resources(), true);
    // The end writes the whole recording once more and sums it up: seconds for a period table
    // over decades, so the window goes on answering meanwhile.
    return ChartItemDrawing::endOffThread(&painter);
}

} // namespace

namespace LayoutRenderer {

void play(const QPicture &picture, QPainter *painter)
{
    // A recording replays at the target's resolution over its own; this undoes that scaling.
    const QPaintDevice *device = painter->device();
    painter->save();
    painter->scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                   double(picture.logicalDpiY()) / device->logicalDpiY());
    const_cast<QPicture &>(picture).play(painter); // play() reads only
    painter->restore();
}

QList<Page> separateCopies(const QList<Page> &pages)
{
    QList<Page> copies;
    for (const Page &page : pages) {
        Page copy;
        copy.size = page.size;
        // A copy made from the bytes reads its format from them when first played. A detached
        // copy would not: it takes over the original's "format checked" flag but not the format
        // version that check found, so a copy of a picture that had been played replays with a
        // version left to chance and stops at its first record ("QPicture::play: Format error").
        copy.picture.setData(page.picture.data(), page.picture.size());
        copies << copy;
    }
    return copies;
}

bool hasDataItems(const ReportPage *page)
{
    for (const CREPageItem *frame : page->items) {
        const int type = frame->content ? frame->content->type : 0;
        if (type == ItemCaption || type == ItemListImage || type == ItemBarcode)
            return true;
    }
    return false;
}

Result record(const QString &layoutPath, ReportChartData *chartData)
{
    Result result;
    QFile file(layoutPath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = tr("The layout \"%1\" could not be opened: %2").arg(layoutPath, file.errorString());
        return result;
    }
    CStyleManager style{QString()};
    CReportPE editor(chartData, &style, 0);
    QDataStream in(&file);
    const int loaded = editor.load(in);
    if (loaded == ReportFile::picturesTooLarge) {
        result.error = tr("The layout \"%1\" was not printed: its pictures together would take more than %2 MB of memory.")
                           .arg(layoutPath)
                           .arg(LayoutPictureBudget::maxBytes / (1024 * 1024));
        return result;
    }
    if (loaded != 0) {
        result.error = tr("The layout \"%1\" is damaged or was written by a newer program version.").arg(layoutPath);
        return result;
    }
    file.close();

    chartData->itemsWithoutResult = 0;
    ReportPaintOptions options;
    options.printing = true;
    options.showBoundaries = true;
    QList<Page> pages;
    bool stop = false;
    for (const QVector<ReportPage *> &list : qAsConst(editor.document().pageLists)) {
        for (const ReportPage *page : list) {
            if (stop)
                break;
            if (page->printCount < 0)
                continue;
            Page painted;
            if (!paintPage(page, options, editor, painted)) {
                result.error = tr("A page of the layout \"%1\" could not be drawn.").arg(layoutPath);
                return result;
            }
            pages << painted;
            stop = hasDataItems(page);
            for (const CREPageItem *frame : page->items)
                result.followsMoment = result.followsMoment || (frame->content && frame->content->followsReportMoment());
        }
    }
    if (pages.isEmpty()) {
        result.error = tr("The layout \"%1\" has no page to print.").arg(layoutPath);
        return result;
    }
    result.complete = chartData->itemsWithoutResult == 0;
    result.rendered = true;
    result.pages = pages;
    return result;
}

Result render(const QString &layoutPath, ReportChartData *chartData, const QString &cacheFolder)
{
    Result result = record(layoutPath, chartData);
    if (!result.rendered)
        return result;
    if (!result.complete) {
        LayoutCache::remove(cacheFolder, layoutPath);
        return result;
    }
    const QString error = LayoutCache::write(cacheFolder, LayoutCache::key(layoutPath), result.pages);
    if (!error.isEmpty())
        return Result{false, false, {}, error, false};
    return result;
}

}
