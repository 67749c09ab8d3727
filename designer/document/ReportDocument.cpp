/*
 * Builds, empties and exchanges the pages of a report. Construction and destruction go through the
 * same two methods that a user's "new" needs, and a filled document can take another's place by
 * exchanging pointers, after which each document deletes the pages it then holds.
 */
#include "ReportDocument.h"

#include "ReportPage.h"

#include <cmath>
#include <utility>

ReportDocument::ReportDocument(ReportChartData *chartData, ReportResources *resources, bool editFlag)
    : chartData(chartData), resources(resources), editFlag(editFlag)
{
    newDocument();
}

ReportDocument::~ReportDocument()
{
    clearDocument();
}

void ReportDocument::newDocument()
{
    clearDocument();
    auto *page = new ReportPage(chartData, resources, editFlag);
    page->name = QStringLiteral("Untitled");
    pageLists.append(QVector<ReportPage *>{page});
    currentPage = page;
    reportName = QStringLiteral("New report");
    gridFlag = 1;
    snapFlag = 1;
    showBoundaries = true;
    gridStepX = 10.0;
    gridStepY = 10.0;
}

void ReportDocument::clearDocument()
{
    for (const QVector<ReportPage *> &list : qAsConst(pageLists))
        qDeleteAll(list);
    pageLists.clear();
    qDeleteAll(sharedPages);
    sharedPages.clear();
    // It pointed at one of the pages just deleted.
    currentPage = nullptr;
}

void ReportDocument::swap(ReportDocument &other)
{
    // The data source, resources and edit flag are const and stay behind, while pages keep those
    // they were made with; both documents must therefore share them.
    std::swap(reportName, other.reportName);
    std::swap(gridFlag, other.gridFlag);
    std::swap(snapFlag, other.snapFlag);
    std::swap(showBoundaries, other.showBoundaries);
    std::swap(gridStepX, other.gridStepX);
    std::swap(gridStepY, other.gridStepY);
    std::swap(pageLists, other.pageLists);
    std::swap(sharedPages, other.sharedPages);
    std::swap(currentPage, other.currentPage);
}

QPointF ReportDocument::snapToGrid(double x, double y, int snap) const
{
    if (snap != 1)
        return QPointF(x, y);
    auto snapped = [](double value, double step) {
        // Rounds to the nearest grid line, halves upward: with a step of 10, 14 gives 10, 15 gives
        // 20 and -15 gives -10.
        return step > 0 ? std::floor(value / step + 0.5) * step : value;
    };
    return QPointF(snapped(x, gridStepX), snapped(y, gridStepY));
}
