/*
 * Builds small report documents in memory and saves them as layout files for print tests. write
 * lays out any number of pages with several item types and a fixed person, while writeItem makes
 * one page with a single large item; both let the caller's adjust change the data and the item
 * before saving. They return true when ReportFile::saveFile gives 0.
 */
#include "PrintLayouts.h"

#include "CREPageItem.h"
#include "ChartInputs.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportSamples.h"

namespace PrintLayouts {

const char *const personName = "Ada Quill";

bool write(const QString &path, const QList<PageSpec> &pages, const Adjust &adjust)
{
    ReportChartData data;
    // The person set below belongs to the custom data, so the report does not depend on stored
    // records.
    data.custom = true;
    data.setPersonalIndex(1);
    data.setCustomPersonalData(ChartInputs::record(QString::fromUtf8(personName), QDate(1990, 3, 14),
                                                   QTime(7, 45), 1.0f, 48.1351, 11.582));
    ReportResources resources = ReportSamples::resources();
    ReportDocument document(&data, &resources, false);
    document.clearDocument();
    document.reportName = QStringLiteral("Test report");
    QVector<ReportPage *> list;
    int number = 0;
    for (const PageSpec &spec : pages) {
        auto *page = new ReportPage(&data, &resources, false);
        page->printCount = spec.printCount;
        page->name = QStringLiteral("Page %1").arg(++number);
        // Frames are 60 high and start 100 apart, at 40, 140, 240 and so on, which leaves a gap of
        // 40. The position starts over on each page.
        double y = 40;
        for (int type : spec.types) {
            CREPageItem *content = ReportSamples::addFrame(page, type, 40, y, 600, 60);
            content->font.setPixelSize(24);
            content->color = Qt::black;
            // Types without a branch here keep the content that addFrame gave them, apart from
            // font size and colour.
            if (type == ItemText) {
                content->key = QStringLiteral("#full_name");
            } else if (type == ItemCaption) {
                content->text = QStringLiteral("Caption of page %1").arg(number);
            } else if (type == ItemBarcode) {
                content->text = QStringLiteral("12345");
                content->barcodeType = 2;
            }
            // Runs after the defaults, so a test can override them. It is called once per item
            // with the same data, so changes to the data add up.
            if (adjust)
                adjust(data, content);
            y += 100;
        }
        list << page;
    }
    document.pageLists << list;
    // An empty page list has no first page to point to.
    document.currentPage = list.isEmpty() ? nullptr : list.first();
    return ReportFile::saveFile(path, document) == 0;
}

// Saved as the designer saves, from pages that paint their items' samples: the thumbnails of the
// file calculate nothing, where a slow item (a graph of millions of points) would otherwise run
// its whole calculation once for each of the two thumbnails before the test begins.
bool writeItem(const QString &path, int type, const QString &key, const Adjust &adjust)
{
    ReportChartData data;
    ReportResources resources = ReportSamples::resources();
    ReportDocument document(&data, &resources, true);
    document.clearDocument();
    document.reportName = QStringLiteral("Test report");
    auto *page = new ReportPage(&data, &resources, true);
    page->name = QStringLiteral("Page 1");
    CREPageItem *content = ReportSamples::addFrame(page, type, 40, 40, 700, 700);
    // The key is set before adjust, which may still replace it.
    content->key = key;
    if (adjust)
        adjust(data, content);
    document.pageLists << QVector<ReportPage *>{page};
    document.currentPage = page;
    return ReportFile::saveFile(path, document) == 0;
}

bool writeSimple(const QString &path)
{
    return write(path, {{{ItemText}}});
}

}
