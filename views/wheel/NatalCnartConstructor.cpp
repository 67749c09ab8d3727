/*
 * Turns chart data into a painted wheel. setChartWidth fixes the measures, paint derives ring
 * radii and a scale from them, and one of two alignment routines draws the layers, calling the
 * style's drawSignSegment for the signs. The helpers work through atCentre, which undoes only its
 * translation, so pens and brushes carry over from one call to the next and their order matters.
 * On screen, glyphs are collected during the drawing, painted once the transform is restored, then
 * handed to the wheel's thread.
 */
#include "NatalCnartConstructor.h"

#include "GlobalOptions.h"
#include "PainterLetter.h"
#include "WheelGeometry.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QThread>
#include <QtMath>

using WheelGeometry::arcPoint;
using WheelGeometry::screenPoint;
using WheelGeometry::truncated;

namespace {

QRectF circle(double r)
{
    return QRectF(-r, -r, 2 * r, 2 * r);
}

QPen axisPen(const QColor &colour)
{
    return QPen(colour, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The pixel size has to be above zero; paint ensures this for the labels by returning early when
// m_glyphSize is below 1.
QFont labelFont(int pixelSize)
{
    QFont font(GlobalOptions::fontName());
    font.setPixelSize(pixelSize);
    return font;
}

const QColor mcColour(QStringLiteral("#04FF00"));
const QColor ascColour(QStringLiteral("red"));

} // namespace

NatalCnartConstructor::NatalCnartConstructor(const bool &directDraw, QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , directDraw(directDraw)
{
}

NatalCnartConstructor::~NatalCnartConstructor()
{
    for (const auto &ring : qAsConst(pointItems))
        qDeleteAll(ring);
    for (const auto &ring : qAsConst(signItems))
        qDeleteAll(ring);
    qDeleteAll(aspectItems);
}

// The other measures follow from this width. A width of 800 gives a diameter of 700 and a glyph
// size of floor(100 / 5) = 20; below a width of 40 the glyph size is 0 and paint draws nothing.
void NatalCnartConstructor::setChartWidth(double x)
{
    chartWidth = x;
    m_diameter = x * 7 * 0.125;
    m_glyphSize = static_cast<int>(qFloor((chartWidth - m_diameter) / 5));
}

double NatalCnartConstructor::diameter() const
{
    return m_diameter;
}

int NatalCnartConstructor::glyphSize() const
{
    return m_glyphSize;
}

void NatalCnartConstructor::setNatalData(const QList<NatalData> &list)
{
    if (list.isEmpty())
        return;
    charts = list;
    ++dataGeneration;
    dropStaleSignItems();
    dropStalePointItems();
}

// Unlike setNatalData, this accepts an empty list, which clears the aspects.
void NatalCnartConstructor::setAspects(const QList<Aspect> &list)
{
    aspects = list;
    ++dataGeneration;
    dropStaleAspectItems();
}

void NatalCnartConstructor::setAlignNatal(int align)
{
    if (align == 0 || align == 1)
        alignNatal = align;
}

void NatalCnartConstructor::setShowRetrograde(bool show)
{
    showRetrograde = show;
}

// Appends instead of replacing, so a second call adds a second ring; loadSampleSingle goes through
// setNatalData and replaces the charts.
void NatalCnartConstructor::loadSample()
{
    charts << makeSampleChart();
    ++dataGeneration;
}

void NatalCnartConstructor::loadSampleSingle()
{
    setNatalData({makeSampleChart()});
}

void NatalCnartConstructor::loadSampleDouble()
{
    const NatalData sample = makeSampleChart();
    setNatalData({sample, sample});
}

// Also fills signSegments, a side effect the wheel depends on: without segments the loops in
// drawSigns and drawHouses run zero times.
NatalData NatalCnartConstructor::makeSampleChart()
{
    signSegments = defaultSignSegments();

    NatalData chart;
    for (int id = 0; id < 10; ++id) {
        Planet point;
        point.id = id;
        point.longitude = id * 15.0;
        chart.planets << point;
    }
    const struct
    {
        double lon1;
        double lon2;
        int colorClass;
    } sampleAspects[] = {{100, 250, 0}, {50, 210, 2}, {70, 290, 1}};
    for (const auto &sample : sampleAspects) {
        Aspect aspect;
        aspect.lon1 = sample.lon1;
        aspect.lon2 = sample.lon2;
        aspect.colorClass = sample.colorClass;
        chart.aspects << aspect;
    }
    chart.cusps = {10, 50, 110, 170, 200, 230, 250, 290, 300, 320, 340, 350};
    return chart;
}

void NatalCnartConstructor::paint(QPainter *painter)
{
    pendingPlacements.clear();
    // Kept so that the collected glyphs can be painted later without the wheel's shift and scale.
    const QTransform itemTransform = painter->transform();
    // Too small a wheel draws nothing: no glyph item may stay behind, visible and clickable.
    if (m_glyphSize < 1 || charts.isEmpty()) {
        if (!directDraw)
            handOverPlacements();
        return;
    }

    const bool alignAsc = alignNatal == 1;
    const int count = charts.size();
    const float aspectRadius = static_cast<float>(m_diameter * 0.25);
    const int band = static_cast<int>(m_diameter * 0.0625);
    // With a diameter of 700 the first ring runs from 175 to 350 when each ring carries its own
    // sign band. Otherwise it ends at 306.25, leaving 43.75 outside for the shared band.
    const float outer0 = alignAsc ? static_cast<float>(m_diameter * 0.5)
                                  : static_cast<float>(m_diameter * 0.5 - m_diameter * 0.0625);

    QList<Ring> rings{{aspectRadius, outer0}};
    for (int i = 1; i < count; ++i) {
        const float previous = rings.last().outer;
        rings << Ring{previous, 2 * previous - aspectRadius};
    }

    // Two rings are shrunk to fit the same square, around the same centre.
    float scale = 1.0f;
    if (count >= 2) {
        const double ringFactor = alignAsc ? 1.5 : 1.3;
        // For width 800, two rings and alignment 1: ((350 - 262.5) * 2 + 350) * 2.3 / 800 is about
        // 1.51. The outermost marker, at 525 + 43.75 = 568.75, then lands at about 377, inside the
        // half width of 400.
        scale = static_cast<float>(static_cast<float>((outer0 - ringFactor * aspectRadius) * count + outer0)
                                   * 2.3 / chartWidth);
        glyphInset = alignAsc ? 10.0f : static_cast<float>(m_glyphSize / 2);
    } else {
        glyphInset = 0.0f;
    }
    // Solves shift + (chartWidth / 2) / scale = chartWidth / 2, so the centre stays where it was;
    // at scale 1 the shift is 0.
    const float shift = static_cast<float>(chartWidth * 0.5 - chartWidth / (2 * scale));
    painter->translate(shift, shift);
    painter->scale(1 / scale, 1 / scale);
    itemScale = 1 / scale;

    if (alignAsc)
        paintAlignAsc(painter, rings, aspectRadius, band);
    else
        paintAlignZodiac(painter, rings, aspectRadius, band);

    if (!directDraw) {
        // The placements hold device boxes, so the wheel's transform has to be gone before they
        // are painted.
        painter->setTransform(itemTransform);
        drawPlacedGlyphs(painter);
        handOverPlacements();
    }
}

// Empties the list and passes on a copy tagged with the current data generation. From another
// thread the call is queued and runs later in the wheel's event loop; Qt discards it if the wheel
// is destroyed first.
void NatalCnartConstructor::handOverPlacements()
{
    const QList<GlyphPlacement> placements = pendingPlacements;
    pendingPlacements.clear();
    const quint64 generation = dataGeneration;
    if (QThread::currentThread() == thread()) {
        applyPlacements(placements, generation);
    } else {
        QMetaObject::invokeMethod(
            this, [this, placements, generation] { applyPlacements(placements, generation); }, Qt::QueuedConnection);
    }
}

// Each chart is turned until its own Ascendant lies at 180, the left side. With a diameter of 700
// the first ring has its house band from 175 to 218, house lines up to 307 and signs from 307 to
// 350.
void NatalCnartConstructor::paintAlignAsc(QPainter *painter, const QList<Ring> &rings, float aspectRadius, int band)
{
    for (int i = 0; i < rings.size(); ++i) {
        const NatalData &chart = charts.at(i);
        const int inner = static_cast<int>(rings.at(i).inner);
        const int zodiacInner = static_cast<int>(rings.at(i).outer - band);
        drawSigns(painter, i, zodiacInner, band, chart.ascendant);
        drawHouses(painter, i, inner, band, chart.ascendant);
        drawHouseLines(painter, i, inner, zodiacInner - inner, chart.ascendant);
        drawPoints(painter, i, chart, chart.ascendant, band, inner, zodiacInner - inner);
        // Arc angles run counter-clockwise: an Ascendant of 10 and an mc of 280 give 450, which is
        // 90, the top of the wheel.
        drawMcAxis(painter, rings.at(i).inner, rings.at(i).outer, 180 - chart.ascendant + chart.mc);
    }

    const float outermost = rings.last().outer;
    for (const NatalData &chart : qAsConst(charts)) {
        drawMcMarker(painter, outermost, static_cast<float>(outermost + m_diameter * 0.0625),
                     180 - chart.ascendant + chart.mc);
    }
    const double secondRotation = charts.size() > 1 ? charts.at(1).ascendant : charts.at(0).ascendant;
    drawAspects(painter, aspects, charts.at(0).ascendant, secondRotation, aspectRadius);
    // One line through the rings is enough, since each chart's Ascendant has been turned to 180
    // here.
    drawAscAxis(painter, aspectRadius, outermost, 180);
    drawAscMarker(painter, outermost, outermost + aspectRadius * 0.25f, 180);
}

// The shared rotation makes equal longitudes line up across the rings. Only the first Ascendant is
// sure to lie at 180, so each chart gets its own Ascendant axis and marker.
void NatalCnartConstructor::paintAlignZodiac(QPainter *painter, const QList<Ring> &rings, float aspectRadius,
                                             int band)
{
    const double asc0 = charts.at(0).ascendant;
    for (int i = 0; i < rings.size(); ++i) {
        const NatalData &chart = charts.at(i);
        const int inner = static_cast<int>(rings.at(i).inner);
        const float depth = static_cast<int>(rings.at(i).outer - inner);
        drawHouses(painter, i, inner, band, asc0);
        drawHouseLines(painter, i, inner, depth, asc0);
        drawPoints(painter, i, chart, asc0, band, inner, depth);
        drawMcAxis(painter, rings.at(i).inner, rings.at(i).outer, 180 - asc0 + chart.mc);
        // drawAscAxis takes a screen angle, the negative of the arc angle used for the MC, hence
        // the swapped signs. With asc0 at 10, an Ascendant of 40 gives 150, which is arc angle
        // 210: 30 degrees past the first one.
        drawAscAxis(painter, rings.at(i).inner, rings.at(i).outer, 180 - chart.ascendant + asc0);
    }

    const float outermost = rings.last().outer;
    drawSigns(painter, 0, outermost, static_cast<float>(m_diameter * 0.0625), asc0);
    const float markerFrom = static_cast<float>(outermost + m_diameter * 0.0625);
    const float markerTo = static_cast<float>(outermost + m_diameter * 0.125);
    for (const NatalData &chart : qAsConst(charts)) {
        drawMcMarker(painter, markerFrom, markerTo, 180 - asc0 + chart.mc);
        drawAscMarker(painter, markerFrom, markerTo, asc0 + 180 - chart.ascendant);
    }
    drawAspects(painter, aspects, asc0, asc0, aspectRadius);
}

// Sign k covers longitudes 30 * k to 30 * k + 30, and the longitude equal to the rotation falls on
// 180. A rotation of 10 puts the first sign from 170 to 200.
void NatalCnartConstructor::drawSigns(QPainter *painter, int ringIndex, float inner, float width, double rotation)
{
    for (int k = 0; k < signSegments.size(); ++k)
        drawSignSegment(painter, ringIndex, signSegments.at(k), inner, width, 180 + 30 * k - rotation, 30);
}

void NatalCnartConstructor::drawHouses(QPainter *painter, int ringIndex, float inner, float width, double rotation)
{
    const QList<double> &cusps = charts.at(ringIndex).cusps;
    // House i borrows segment i for its number, so cusps beyond the segments get no house. Without
    // cusps the count is 0 and the modulo below is not reached.
    const int houses = qMin(cusps.size(), signSegments.size());
    for (int i = 0; i < houses; ++i) {
        const double cusp = cusps.at(i);
        const double next = cusps.at((i + 1) % cusps.size());
        // A house crossing 0 degrees wraps: 350 to 10 gives 360 - 350 + 10 = 20. Two equal cusps
        // give a full circle of 360.
        const double span = next > cusp ? next - cusp : 360 - cusp + next;
        drawHouseSegment(painter, signSegments.at(i), inner, width, cusp + 180 - rotation, span);
    }
}

void NatalCnartConstructor::drawHouseSegment(QPainter *painter, const SignSegment &segment, float inner,
                                             float width, double start, double span)
{
    painter->setBrush(QBrush(backgroundColor, Qt::SolidPattern));
    painter->setPen(Qt::NoPen);
    fillSegmentBand(painter, segment, inner, width, start, span);

    atCentre(painter, [&] {
        painter->setPen(QPen(lineColor, 1));
        painter->setBrush(Qt::NoBrush);
        QPainterPath arcs;
        for (const double r : {double(inner), double(inner + width)}) {
            arcs.arcMoveTo(circle(r), start + span);
            arcs.arcTo(circle(r), start + span, -span);
        }
        painter->drawPath(arcs);

        // Also the pen of the house lines drawn next.
        painter->setPen(QPen(QColor(QStringLiteral("#fff")), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const QPointF c = arcPoint(inner + width * 0.5, start + span * 0.5);
        painter->setFont(labelFont(m_glyphSize));
        // Centred on a small box; on a large wheel the number is wider than the box and must
        // not be cut off by it.
        painter->drawText(QRect(static_cast<int>(c.x() - 10), static_cast<int>(c.y() - 10), 20, 20),
                          Qt::AlignCenter | Qt::TextDontClip, QString::number(segment.index + 1));
    });
}

// Sets no pen, so it has to follow drawHouses directly; a pen set in between would change the
// lines.
void NatalCnartConstructor::drawHouseLines(QPainter *painter, int ringIndex, float radius, float length,
                                           double rotation)
{
    atCentre(painter, [&] {
        painter->setBrush(Qt::NoBrush);
        for (const double cusp : charts.at(ringIndex).cusps) {
            const double angle = cusp + 180 - rotation;
            QPainterPath line(truncated(arcPoint(radius, angle)));
            line.lineTo(truncated(arcPoint(radius + length, angle)));
            line.closeSubpath();
            painter->drawPath(line);
        }
    });
}

// The second line continues the axis on the opposite side of the wheel. No pen is left set, so
// whatever strokes next must bring its own.
void NatalCnartConstructor::drawMcAxis(QPainter *painter, float r1, float r2, double x)
{
    atCentre(painter, [&] {
        painter->setPen(axisPen(mcColour));
        painter->drawLine(arcPoint(r2, x), arcPoint(r1, x));
        painter->drawLine(arcPoint(r2, x - 180), arcPoint(r1, x - 180));
        painter->setPen(Qt::NoPen);
    });
}

void NatalCnartConstructor::drawAscAxis(QPainter *painter, float rIn, float rOut, double x)
{
    atCentre(painter, [&] {
        painter->setPen(axisPen(ascColour));
        painter->drawLine(truncated(screenPoint(rOut, x)), truncated(screenPoint(rIn, x)));
        painter->drawLine(screenPoint(rOut, x - 180), screenPoint(rIn, x - 180));
    });
}

void NatalCnartConstructor::drawMcMarker(QPainter *painter, float p, float r, double x)
{
    atCentre(painter, [&] {
        painter->setPen(axisPen(mcColour));
        painter->drawLine(arcPoint(r - 5, x), arcPoint(p, x));
        drawMarkerLabel(painter, r, -x, QStringLiteral("Mc"));
        painter->drawLine(arcPoint(r, x - 180), arcPoint(p, x - 180));
    });
    // drawArrow expects a screen angle, so the arc angle is negated. It strokes with the axis pen
    // still set, which is why the pen is cleared only afterwards.
    drawArrow(painter, r, -x);
    painter->setPen(Qt::NoPen);
}

void NatalCnartConstructor::drawAscMarker(QPainter *painter, float p, float r, double x)
{
    atCentre(painter, [&] {
        painter->setPen(axisPen(ascColour));
        const QPointF end = screenPoint(r, x);
        painter->drawLine(truncated(end), truncated(screenPoint(p, x)));
        drawMarkerLabel(painter, r, x, QStringLiteral("Asc"));
        painter->drawLine(screenPoint(r, x - 180), screenPoint(p, x - 180));
    });
    drawArrow(painter, r, x);
}

void NatalCnartConstructor::drawMarkerLabel(QPainter *painter, float r, double x, const QString &label)
{
    const QFont font = labelFont(m_glyphSize);
    // The letters' ink, not their line box, is what must clear the arrow.
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(label);
    const QRectF box = WheelGeometry::labelBesideArrow(r, x, ink.size(), painter->pen().widthF());
    painter->setFont(font);
    // drawText positions the baseline origin, from which the ink is measured. Ink at (1, -14) and
    // a box at (300, 20) give (299, 34), so the ink starts exactly at the box corner.
    painter->drawText(box.topLeft() - ink.topLeft(), label);
}

void NatalCnartConstructor::drawArrow(QPainter *painter, float r, double x)
{
    atCentre(painter, [&] {
        QPainterPath chevron;
        chevron.addPolygon(WheelGeometry::arrowHead(r, x));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(chevron);
    });
}

// Follows the inner arc from end to start, steps outwards, then follows the outer arc from start
// to end; closing the path adds the end edge. Sweeping both arcs the same way would make the
// straight edges cross the band.
void NatalCnartConstructor::fillSegmentBand(QPainter *painter, const SignSegment &, float inner, float width,
                                            double start, double span)
{
    atCentre(painter, [&] {
        QPainterPath band;
        band.arcMoveTo(circle(inner), start + span);
        band.arcTo(circle(inner), start + span, -span);
        band.lineTo(arcPoint(inner + width, start));
        band.arcTo(circle(inner + width), start, span);
        band.closeSubpath();
        painter->drawPath(band);
    });
}

void NatalCnartConstructor::drawSegmentRim(QPainter *painter, const SignSegment &segment, float inner, float width,
                                           double start, double span)
{
    atCentre(painter, [&] {
        const double middle = inner + width * 0.5;
        QLinearGradient gradient(arcPoint(middle, start + span), arcPoint(middle, start));
        gradient.setColorAt(0, segment.colorC);
        gradient.setColorAt(1, segment.colorB);
        painter->setBrush(gradient);
        painter->setPen(Qt::NoPen);

        // arcTo first joins the current point to the start of its arc, which forms the end edge.
        // With width 43 and span 30 the way back runs at 0.9 * 43 = 38.7 and stops at 29 degrees,
        // leaving a rim 4.3 thick.
        QPainterPath rim(truncated(arcPoint(inner + 1, start + span)));
        rim.arcTo(circle(inner + width), start + span, -span);
        rim.lineTo(truncated(arcPoint(inner + 0.9 * width, start)));
        rim.arcTo(circle(inner + 0.9 * width), start, span - 1);
        rim.lineTo(truncated(arcPoint(inner + 1, start + span - 1)));
        rim.closeSubpath();
        painter->drawPath(rim);
    });
}

void NatalCnartConstructor::drawSegmentGlyph(QPainter *painter, const int &ringIndex, const SignSegment &segment,
                                             float radius, double angle, const QString &text, const QFont &font,
                                             const QColor &colour)
{
    // Half of the box side below, so the box is centred on the point: a glyph size of 20 gives 34
    // and 68.
    const double half = m_glyphSize * 1.7;
    const QPointF topLeft = arcPoint(radius, angle) - QPointF(half, half);
    const double side = 3.4 * m_glyphSize;
    if (directDraw) {
        atCentre(painter, [&] {
            painter->setFont(font);
            painter->setBrush(QBrush(QColor(QStringLiteral("#7D7D7D")), Qt::SolidPattern));
            painter->setPen(colour);
            painter->drawText(QRectF(topLeft, QSizeF(side, side)), Qt::AlignCenter, text);
        });
    } else {
        queuePlacement(GlyphPlacement::Sign, ringIndex, segment.index, QString(), itemBox(topLeft, side, side), text,
                       font, colour);
    }
}
