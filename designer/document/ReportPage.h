#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

class CREPageItem;
class QDataStream;
class QPainter;
class ReportChartData;
struct ReportPaintOptions;
struct ReportResources;

// One page of a report layout: frame items in painting order (the last on top), a background
// colour or picture, a size in page units (quarter millimetres; A4 portrait is 840 x 1188), a
// name and a cached thumbnail. It paints itself onto any painter, fits itself into a target
// rectangle, renders its thumbnail, finds the frames under a point and keeps items inside its
// area. Owns its items and its thumbnail; the data source and the resources are borrowed.
// GUI thread only.
class ReportPage
{
public:
    static constexpr double a4Width = 840.0;
    static constexpr double a4Height = 1188.0;

    explicit ReportPage(ReportResources *resources);
    ReportPage(ReportChartData *data, ReportResources *resources, bool designFlag);
    ~ReportPage();
    ReportPage(const ReportPage &) = delete;
    ReportPage &operator=(const ReportPage &) = delete;

    QString imageFolder;
    ReportChartData *chartData = nullptr;
    QVector<CREPageItem *> items;
    // Made by renderThumbnail; the same image object stays for the page's life, so page
    // references may keep pointing to it.
    QImage *thumbnail = nullptr;
    QString name;
    int printCount = 0; // a negative value leaves the page out of printed reports
    int reserved2 = 0;  // kept for the file only
    QColor backgroundColor = Qt::white;
    QImage backgroundImage;
    // 255 none; 1 the picture at its natural size; 2 the picture stretched; else the colour.
    quint8 backgroundMode = noBackground;
    QList<QImage> pageImages;
    ReportResources *resources = nullptr;
    bool designFlag = false; // items read into the page are made for editing

    static constexpr quint8 noBackground = 255;

    void setChartData(ReportChartData *data) { chartData = data; }
    QSizeF size() const { return currentSize; }
    QSizeF paperSize() const { return paper; }
    // Sets the page size and moves every item back inside it.
    void setPageSize(const QSizeF &s);
    void keepItemInside(CREPageItem *item) const;
    // The frames under p, topmost first; whether there is one.
    bool itemsAt(const QPointF &p, QList<CREPageItem *> &out) const;
    // The selected frames, or every frame when all is set, in painting order.
    void frameItems(QList<CREPageItem *> &out, bool all) const;
    void clearSelection();
    // Numbers the page references 0, 1, 2... in the order of their numbers, equal numbers in
    // their order on the page.
    void renumberReferences();

    // Paper (when fillWhite), background, grid and items, in page units.
    void paint(QPainter *painter, const ReportPaintOptions *options, const ReportResources *resources,
               bool fillWhite) const;
    // The page scaled to fit target, centred.
    void paintInRect(QPainter *painter, const QRectF &target, const ReportPaintOptions *options,
                     const ReportResources *resources, bool fillWhite) const;
    void paintItemFrames(QPainter *painter, const ReportResources *resources, const QList<CREPageItem *> &list) const;
    // The page fitted into at most 256 x 256 pixels, optionally with a black border.
    void renderThumbnail(bool border);

    void save(QDataStream &stream) const;
    // Reads a page record of the given layout version into this fresh page. A damaged record
    // returns false with the stream's status set; the page must then be dropped.
    bool load(QDataStream &stream, int version);

private:
    void reset();

    QSizeF currentSize;
    QSizeF paper;
};
