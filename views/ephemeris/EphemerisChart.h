#pragma once

#include "EphemerisList.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPair>
#include <QPointF>

class QPainter;

// The drawing engine of the graphic ephemeris: each point's longitude as a curve over a run of
// moments, against a vertical axis of angles. It holds the series, the geometry, colours and
// font, and draws the grid, the frame and margins, the degree and date axes, the curves and the
// point glyphs at both curve ends. It is no Qt object: the on-screen graph and the report graph
// derive from it and from their Qt base, fill its data and geometry and call its drawing
// operations from their own paint, in the order grid, [curves,] frame, date axis, degree axis,
// glyphs. GUI thread only (it paints).
//
// Geometry, with m the margin unit: the graph area spans x 2m..W-m and y 0.25m..H-1.25m; the
// degree strip lies at x m..2m. scaleStart is on the graph's bottom edge and scaleEnd on its top.
class EphemerisChart
{
public:
    using EdgeValue = QPair<int, double>; // point id, longitude

    EphemerisChart();
    virtual ~EphemerisChart();

    virtual void setDateTimeStart(const QDateTime &dateTime) = 0;
    virtual void setDateTimeEnd(const QDateTime &dateTime) = 0;
    virtual void drawDateAxis(QPainter *painter, float x0);
    virtual void drawGrid(QPainter *painter, float x0);

    void drawFrame(QPainter *painter);
    // The horizontal grid lines, one every gridDegreeInterval() degrees of the shown range.
    void drawDegreeLines(QPainter *painter);
    void drawDegreeAxis(QPainter *painter, int dy);
    void drawCurves(QPainter *painter, float x0, int dy);
    void drawGlyphs(QPainter *painter);

    QList<EphemerisList> ephemerisList() const { return series; }
    QList<QDateTime> dateList() const { return dates; }

    // The y of a longitude with a vertical offset; meaningless while scaleStart equals scaleEnd.
    double yOf(double longitude, int dy) const;
    // Pixels per degree; 0 when the scale or the graph area is empty.
    float verticalScale() const;
    float marginUnit() const { return margin; }
    QRectF graphArea() const;
    // Every how many samples a date label and a vertical grid line stand.
    int sampleLabelEvery() const;
    // The degree label interval as the grid uses it, and as the axis adjusts it to divide the
    // shown range.
    int gridDegreeInterval() const;
    int labelDegreeInterval() const;
    // The text of the date label of a moment.
    virtual QString dateLabel(int index) const;

    // Every series' longitude at the left or right edge of the graph area, interpolated a pixels
    // beyond the sample at index; sorted by increasing longitude.
    QList<EdgeValue> edgeValues(int index, int a, bool leftSide) const;
    // Moves label positions (degrees, ascending) apart to at least size from each other within
    // 0..360. When they cannot fit (count * size >= limit) they are returned unchanged.
    static QList<double> spreadLabels(const QList<double> &values, double size, double limit);

protected:
    void drawDateLabel(QPainter *painter, int index, const QPointF &top, const QPointF &bottom);
    // x of sample i in the engine's own even spacing over the graph's width.
    float sampleX(int i, float x0) const;
    bool insideGraphX(float x) const;

    float margin;
    int sampleCount = 0;
    float chartWidth = 0;
    float chartHeight = 0;
    int stepPx = 0;
    int spacing = 0;
    // Chooses the date label format only; a variant keeps the step of its own data apart.
    int labelStep = 1;
    int scaleStart = 0;
    int scaleEnd = 360;
    int firstVisible = 0;
    int lastVisible = 0;
    float leftRemainder = 0;
    float rightRemainder = 0;
    int dragX = 0;
    int dragY = 0;
    int scroll = 0;
    int angleStart = 0;
    int angleEnd = 360;
    int pixelSize;
    int pointSize;
    QColor frameColor;
    QColor backgroundColor;
    QList<EphemerisList> series;
    QList<QDateTime> dates;
    int lineDraw = 2;
    QFont font;

private:
    void drawGlyphColumn(QPainter *painter, const QList<EdgeValue> &pairs, bool leftSide);
};
