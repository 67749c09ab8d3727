#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

class ReportChartData;
class ReportPage;
struct ReportResources;

// The report the designer edits and the print page renders: its name, its lists of pages (list
// 0 holds the report's pages in order; further lists come from a file and go back to it
// unchanged), the shared pages that page-reference items show, and the editor settings the
// layout file keeps (grid, snapping, frame outlines). Owns every page; the data source and the
// resources are borrowed and handed to every page it makes. GUI thread only.
class ReportDocument
{
public:
    // Starts as a new document.
    ReportDocument(ReportChartData *chartData, ReportResources *resources, bool editFlag);
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    // One A4 page named "Untitled" in a report named "New report", grid and snapping on with
    // steps of 10, frame outlines shown.
    void newDocument();
    // Deletes every page; no current page remains.
    void clearDocument();
    // Exchanges pages, name and settings with another document of the same data source.
    void swap(ReportDocument &other);

    // A point snapped to the grid when snap is 1. A step of 0 or less (only a damaged file has
    // one) means no snapping on that axis.
    QPointF snapToGrid(double x, double y, int snap) const;

    ReportChartData *const chartData;
    ReportResources *const resources;
    const bool editFlag; // made for editing: items draw their design-time look

    QString reportName;
    int gridFlag = 1; // 1 shown
    int snapFlag = 1; // 1 on
    bool showBoundaries = true;
    double gridStepX = 10.0; // page units
    double gridStepY = 10.0;
    QVector<QVector<ReportPage *>> pageLists;
    QVector<ReportPage *> sharedPages;
    ReportPage *currentPage = nullptr;
};
