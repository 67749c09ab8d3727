#pragma once

#include "EphemerisChartSettings.h"
#include "EphemerisTableSettings.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPainterPath>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVector>

class QDataStream;
class QPainter;
class ReportChartData;
class ReportPage;
struct ReportPaintOptions;
struct ReportResources;

// One element of a report page. A page lists frame items (type ItemFrame): the outline that is
// hit-tested, selected, moved, resized and rotated, and that clips what it shows. Each frame
// owns one content item, which holds what is shown (a text, a data field, a picture, a bar
// code, a chart...) and links back to its frame. Frame and content carry the same size and
// angle. Geometry in page units (quarter millimetres).
// Owned by its page (frames) or its frame (content); the data source, the referenced shared
// page and its thumbnail are borrowed. GUI thread only.
class CREPageItem : public QObject
{
    Q_OBJECT
public:
    CREPageItem(ReportChartData *data, bool designMode, QObject *parent = nullptr);
    // Deletes the content item, if any.
    ~CREPageItem() override;

    // --- fields ---
    ReportChartData *chartData = nullptr;
    int type = 0;           // ReportItemType
    bool showCaption = false;
    bool showText = false;
    QString extraText;      // kept for the file only
    // A data-field key ("#full_name"...), "#text", "#image", a chart name, the data field a
    // bar code shows, or the identity text of the shared page a page reference shows.
    QString key;
    QTransform transform;   // item to page coordinates
    double angle = 0.0;     // degrees, 0..360
    QSizeF size;
    bool selected = false;
    QImage *refThumbnail = nullptr; // page references: the shared page's thumbnail
    ReportPage *refPage = nullptr;  // page references: the shared page shown
    QColor color = Qt::black;
    QSizeF auxSize;         // kept for the file only
    QImage image;
    int orderNumber = 0;    // page references: number among the page's references
    bool spareFlag = true;  // kept for the file only
    bool hideFieldIcons = false;
    QString text;
    QFont font; // Arial of 11 pixels
    int alignment = 1;      // Qt alignment flags
    int penStyle = 1;       // Qt::PenStyle of a shape's border
    double penWidth = 1.0;
    QColor penColor = Qt::black;
    int listIndex = 0;      // list images: picture number; page references: shared page index
    int frameLine = 0;      // content items: 0 none, 1 a one-pixel line along the frame
    QColor frameColor = Qt::black;
    int barcodeType = 0;
    int imageFit = 1;       // placeholders: 0 natural size, 1 fitted
    int stripIndex = 0;
    QColor paintColor;      // background of the page last painted on; never stored
    float utcOffset = 0.0f; // Table and Graph items: hours
    EphemerisChartSettings legacyGraph; // read from layouts of version 262 and older only
    EphemerisTableSettings legacyTable;
    CREPageItem *content = nullptr; // frames: the content item, owned
    CREPageItem *frame = nullptr;   // content items: their frame
    QMap<int, int> intProperties;           // by IntPropertyId
    QMap<int, QDate> dateProperties;        // by DatePropertyId
    QMap<int, QDateTime> dateTimeProperties; // by DateTimePropertyId
    QMap<int, int> pointsProperties;        // by PointsPropertyId
    bool designMode = false; // made by the designer for editing: chart items draw samples

    // --- geometry ---
    // The size, a zero side taking the other side's length (stored so).
    QSizeF itemSize();
    void setItemSize(double width, double height);
    void setPath(const QPainterPath &outline);
    QPainterPath path() const { return outline; }
    // The page rectangle around the outline.
    QRectF boundingRect() const;
    // The axis-parallel page rectangle around (0, 0, w, h) mapped through the transform.
    QRectF pageRect() const;
    void translateTransform(double dx, double dy);
    void moveBy(double dx, double dy);
    // Frames turn their outline about its centre, other items turn about their origin. With
    // addToAngle the angle grows by a (and the content follows), kept within 0..360.
    void rotate(double a, bool addToAngle);
    // Frames only: fits the frame to g, by scaling the outline (rebuild false) or by building
    // a new outline of g's size at the angle snapped to a quarter turn.
    void applyRect(const QRectF &g, bool rebuild);
    // The eleven handle rectangles of the selection frame around r, in page units: corners
    // 0-3, side middles 4-6, the move band 7, the rotate handle 8, the field icons 9 and 10.
    QVector<QRectF> handleRects(const QRectF &r, const QTransform &view, const ReportResources *resources) const;
    // The selection frame and its handles, in device pixels.
    void paintFrame(QPainter *painter, const ReportResources *resources) const;

    // --- painting ---
    // Draws the item in its transform onto a painter that maps page units; the painter's state
    // is the same afterwards.
    void paint(QPainter *painter, const ReportPaintOptions *options, const ReportResources *resources,
               const QColor &background);

    // Whether the item shows something of the report's moment (its chart moment, a transit, the
    // Moon of the moment, or the month of the moment for a dated item without dates of its own):
    // a printed copy of it goes stale while the moment follows the clock.
    bool followsReportMoment() const;

    // --- layout file ---
    // Writes the item record of the newest layout version; the item is not changed.
    void save(QDataStream &stream) const;
    // Reads an item record of the given layout version. A damaged record (the stream ends,
    // a geometry value is not a finite number, a count is out of range) returns false with the
    // stream's status set; the item is then half read and must be dropped.
    bool load(QDataStream &stream, int version);

private:
    // The painters of the item types (CREPageItemPaint.cpp) reach the outline and the chart items.
    friend struct CREPageItemPainting;

    bool isFrame() const;

    // --- chart items (content types 11 to 19), chosen by the key ---
    void paintChartItem(QPainter *painter);
    void paintChartView(QPainter *painter);
    // Everything a designer sample depends on.
    QByteArray sampleLook() const;
    void paintNatalChart(QPainter *painter);
    void paintAspectGrid(QPainter *painter);
    void paintEphemerisTable(QPainter *painter);
    void paintEphemerisChart(QPainter *painter);
    void paintTablePlanetInfo(QPainter *painter);
    void paintTableMoonInfo(QPainter *painter);
    void paintTableAspects(QPainter *painter);
    void paintMap(QPainter *painter);
    void paintAspectPeriodTable(QPainter *painter);
    // Whether the item calculates its view's data (outside the designer) or shows its sample.
    bool calculates() const;
    // The frame and note of a chart whose data did not come.
    void paintNoData(QPainter *painter) const;
    // A framed note in place of the item.
    void paintNote(QPainter *painter, const QString &text) const;
    // Paints a note naming the birth record without a valid date, among the person's (ofPerson)
    // and the partner's, and returns true; false, painting nothing, when none is missing. The
    // natal-type overload asks for the records that chart type is drawn from.
    bool paintMissingBirthDate(QPainter *painter, bool ofPerson, bool ofPartner) const;
    bool paintMissingBirthDate(QPainter *painter, int natalType) const;
    // The note of an item whose calculation did not report in time, counted in the data source.
    void paintWithoutResult(QPainter *painter) const;
    // The moment of the wheel: the chosen planetary return for the chart types that show one.
    QDateTime chartMoment() const;

    QPainterPath outline; // item coordinates: a rectangle from (0, 0); frames carry their turn
    // Designer only: the chart's sample as last painted and the look it was painted for.
    QPicture sample;
    QByteArray sampleKey;
};
