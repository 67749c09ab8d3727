/*
 * Draws longitudes over time as curves, with a grid, a date axis below, a degree axis on the left
 * and a column of glyphs at either side. sampleX() and yOf() map a sample's index and a longitude
 * to painter coordinates, and verticalScale() supplies the pixels per degree. Curves and grid
 * lines may run past the graph area; drawFrame() paints over the margins to cut them off. So they
 * have to be drawn before it, and the axes and glyphs, which lie in the margins, after it.
 */
#include "EphemerisChart.h"

#include "FormatDateTime.h"
#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "Planets.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A jump between two samples larger than this is a crossing of 0 degrees, not real motion.
constexpr double crossingJump = 100.0;
// Relaxation settles within a few passes; the cap only guards against labels that keep
// trading a hundredth of a degree at the edges.
constexpr int maximumRelaxationPasses = 1000;

// Where the straight line from a to b reaches the chartHeight y (a and b differ in chartHeight).
double crossingX(const QPointF &a, const QPointF &b, double y)
{
    // A level line has no single crossing point, and the division below would be by zero.
    if (qFuzzyCompare(a.y(), b.y()))
        return a.x();
    return a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
}

} // namespace

EphemerisChart::EphemerisChart()
    : margin(float(5 * GlobalOptions::pixelSize())),
      pixelSize(GlobalOptions::pixelSize()),
      pointSize(GlobalOptions::pointSize()),
      font(GlobalOptions::baseFont())
{
}

EphemerisChart::~EphemerisChart() = default;

// Pixels per degree: a graph 400 high over a scale of 0 to 200 gives 2. The result is 0 without a
// range or without room, and the methods that draw by degrees then stop early.
float EphemerisChart::verticalScale() const
{
    const float graphHeight = chartHeight - 1.5f * margin;
    if (scaleEnd == scaleStart || graphHeight <= 0)
        return 0;
    return graphHeight / float(scaleEnd - scaleStart);
}

// Painter coordinates grow downwards, so scaleStart lies on the graph's bottom edge and larger
// longitudes above it. With that edge at 415, a scale from 0 and 2 pixels per degree, 50 degrees
// lands at 315; dy shifts the result down.
double EphemerisChart::yOf(double longitude, int dy) const
{
    const double e = verticalScale();
    return float((chartHeight - 1.25 * margin) - e * longitude + e * scaleStart + dy);
}

// Two margins stay free on the left, one on the right, a quarter above and one and a quarter
// below. A chart of 840 by 490 with a margin of 60 leaves an area of 660 by 400 starting at (120,
// 15).
QRectF EphemerisChart::graphArea() const
{
    return QRectF(2 * margin, 0.25 * margin, chartWidth - 3 * margin, chartHeight - 1.5 * margin);
}

float EphemerisChart::sampleX(int i, float x0) const
{
    // n samples have n - 1 distances between them: 12 samples over a width of 660 stand 60 apart.
    // A single sample stands at the left edge, and x0 shifts the whole row.
    const int n = dates.size();
    const float step = n > 1 ? (chartWidth - 3 * margin) / float(n - 1) : 0.0f;
    return 2 * margin + i * step + x0;
}

bool EphemerisChart::insideGraphX(float x) const
{
    return x >= 2 * margin && x <= chartWidth - margin;
}

int EphemerisChart::sampleLabelEvery() const
{
    const int n = dates.size();
    const float step = n > 1 ? (chartWidth - 3 * margin) / float(n - 1) : 0.0f;
    // Returning the number of samples leaves only sample 0 with a label, since the callers test i
    // % every.
    if (step <= 0)
        return std::max(1, n);
    // Labels stand on whole multiples of the sample distance at least spacing apart; with less
    // than a pixel per sample the same rule runs on the fractional distance.
    const float cell = step >= 1 ? float(int(step)) : step;
    // With a spacing of 30, a sample distance of 7.5 counts as 7 and every fifth sample is
    // labelled; a distance of 0.5 gives every sixtieth.
    return std::max(1, int(std::ceil(spacing / cell)));
}

int EphemerisChart::gridDegreeInterval() const
{
    const float graphHeight = chartHeight - 1.5f * margin;
    if (graphHeight <= 0)
        return 1;
    // The number of degrees that fill one spacing, rounded down: 360 degrees at a spacing of 30 on
    // a height of 400 give 27. It is at least 1 because the callers use it as a divisor.
    return std::max(1, int((angleEnd - angleStart) * spacing / graphHeight));
}

int EphemerisChart::labelDegreeInterval() const
{
    int f = gridDegreeInterval();
    const int range = angleEnd - angleStart;
    if (range == 0 || range % f == 0)
        return f;
    // Looks for the next larger interval that divides the range evenly, staying below twice the
    // first one. From 27 a range of 360 leads to 30 and one of 100 to 50; 97 has no such divisor
    // and keeps 27.
    for (int candidate = f + 1; candidate < 2 * f; ++candidate) {
        if (range % candidate == 0)
            return candidate;
    }
    return f;
}

QString EphemerisChart::dateLabel(int index) const
{
    // An index outside the list yields an invalid moment, whose text is empty.
    const QDateTime moment = dates.value(index);
    switch (labelStep) {
    case 0: return moment.toString(dayMonthFormat() + QStringLiteral(" hh"));
    case 1:
    case 2: return moment.toString(dateFormat());
    case 3:
    case 4: return moment.toString(QStringLiteral("MM.yyyy"));
    case 5: return moment.toString(QStringLiteral("yyyy"));
    default: return QString();
    }
}

void EphemerisChart::drawGrid(QPainter *painter, float x0)
{
    painter->setOpacity(0.5);
    painter->setPen(QPen(QColor(QStringLiteral("#333333")), 1, Qt::SolidLine));
    const int every = sampleLabelEvery();
    for (int i = 0; i < dates.size(); ++i) {
        const float x = sampleX(i, x0);
        if (insideGraphX(x) && i % every == 0)
            painter->drawLine(QPointF(x, 0.25 * margin), QPointF(x, chartHeight - 1.25 * margin));
    }
    drawDegreeLines(painter);
    // The painter is shared with the later drawing steps, which expect full opacity.
    painter->setOpacity(1);
}

void EphemerisChart::drawDegreeLines(QPainter *painter)
{
    const float e = verticalScale();
    if (e <= 0)
        return;
    const int f = gridDegreeInterval();
    for (int i = 0; i <= 360; ++i) {
        // Degrees count up from angleStart at the bottom edge; those falling outside the graph's
        // height are skipped by the test below.
        const float y = (chartHeight - 1.25f * margin) - i * e + angleStart * e;
        if (y >= 0.25f * margin && y <= chartHeight - 1.25f * margin && i % f == 0)
            painter->drawLine(QPointF(margin, y), QPointF(chartWidth - margin, y));
    }
}

// Fills the margins with the background colour, which hides whatever ran out of the graph area, as
// drawCurves() does not clip. It leaves the frame pen and an empty brush set, and drawDateAxis()
// draws its ticks with the pen it finds.
void EphemerisChart::drawFrame(QPainter *painter)
{
    const int m = int(margin);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(int(2 * margin), int(0.25 * margin), int(chartWidth - 3 * margin), int(chartHeight - 1.5 * margin));
    const QRect strip(m, int(0.25 * margin), m, int(chartHeight - 1.5 * margin));
    painter->drawRect(strip);

    painter->setPen(Qt::NoPen);
    painter->setBrush(backgroundColor);
    painter->drawRect(0, 0, int(2 * margin), int(chartHeight));

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(frameColor, 1));
    // Drawn a second time because the fill of the left margin has just covered it.
    painter->drawRect(strip);

    painter->setPen(Qt::NoPen);
    painter->setBrush(backgroundColor);
    painter->drawRect(int(chartWidth - margin), 0, int(1.1 * margin), int(chartHeight));
    painter->drawRect(0, 0, int(chartWidth), int(0.25 * margin));
    painter->drawRect(0, int(chartHeight - 1.24 * margin), int(chartWidth), int(1.3 * margin));

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(frameColor, 1, Qt::SolidLine));
}

void EphemerisChart::drawDateAxis(QPainter *painter, float x0)
{
    const int every = sampleLabelEvery();
    for (int i = 0; i < dates.size(); ++i) {
        const float x = sampleX(i, x0);
        if (insideGraphX(x) && i % every == 0)
            drawDateLabel(painter, i, QPointF(x, chartHeight - 1.25 * margin), QPointF(x, chartHeight - 1.25 * margin + 10));
    }
}

void EphemerisChart::drawDateLabel(QPainter *painter, int index, const QPointF &top, const QPointF &bottom)
{
    painter->drawLine(top, bottom);
    // After the turn by -90 degrees the text runs up the page. The origin lies one margin below
    // the tick and half a spacing to its left, so the box is centred on the tick and right
    // alignment ends the text next to it.
    const QPointF origin(bottom.x() - spacing / 2, bottom.y() + margin);
    painter->translate(origin);
    painter->rotate(-90);
    // A label longer than the strip below the graph is made smaller rather than run past it.
    const QString label = dateLabel(index);
    QFont labelFont = font;
    const double wide = QFontMetricsF(labelFont, painter->device()).horizontalAdvance(label);
    // A font is sized either in pixels or in points and reports -1 for the other, hence two
    // branches. A label 90 wide in a margin of 60 takes a 12 pixel font down to 8.
    if (wide > margin && labelFont.pixelSize() > 0)
        labelFont.setPixelSize(qMax(1, int(labelFont.pixelSize() * margin / wide)));
    else if (wide > margin && labelFont.pointSizeF() > 0)
        labelFont.setPointSizeF(labelFont.pointSizeF() * margin / wide);
    painter->setFont(labelFont);
    painter->drawText(QRectF(0, 0, margin, spacing), Qt::AlignRight | Qt::AlignVCenter, label);
    // Undone in reverse order, the turn before the shift, so that the next label starts from the
    // same coordinates.
    painter->rotate(90);
    painter->translate(-origin);
    painter->setBrush(Qt::NoBrush);
}

void EphemerisChart::drawDegreeAxis(QPainter *painter, int)
{
    const float e = verticalScale();
    if (e <= 0)
        return;
    const int f = labelDegreeInterval();
    const float u = margin / 1.5f;
    painter->setFont(font);
    for (int i = 0; i <= 360; ++i) {
        const float y = (chartHeight - 1.25f * margin) - i * e + angleStart * e;
        // Both sides are rounded up to whole pixels: with the top edge at 15, a degree at 14.3
        // still gets its label.
        if (std::ceil(y) < std::ceil(0.25f * margin) || std::ceil(chartHeight - 1.25f * margin) < std::ceil(y)
            || i % f != 0)
            continue;
        painter->drawLine(QPointF(margin, y), QPointF(0.9 * margin, y));
        painter->drawText(QRectF(0.9 * margin - u, y - u / 4, u / 2 + 10, u / 2), Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(i));
    }
}

void EphemerisChart::drawCurves(QPainter *painter, float x0, int dy)
{
    painter->setPen(QPen(frameColor, 1));
    const float e = verticalScale();
    if (e <= 0 || dates.isEmpty())
        return;
    const Planets planets;
    const double top = 0.25 * margin;
    const double bottom = chartHeight - 1.25 * margin;
    for (const EphemerisList &line : qAsConst(series)) {
        // A series and the dates can differ in length; only samples that have both are drawn.
        const int n = std::min(line.items.size(), dates.size());
        if (n == 0)
            continue;
        const QColor colour = planets.color(line.id);
        painter->setPen(QPen(colour, 2, Qt::SolidLine));
        QPainterPath path(QPointF(sampleX(0, x0), yOf(line.items.at(0).longitude, dy)));
        for (int i = 1; i < n; ++i) {
            const double previous = line.items.at(i - 1).longitude;
            const double current = line.items.at(i).longitude;
            if (std::fabs(current - previous) > crossingJump) {
                // Passing 360 to 0 the curve leaves through the top edge and comes back at the
                // bottom; passing 0 to 360 backwards (retrograde, the nodes) the mirror image.
                const bool upwards = current < previous;
                const double edge = upwards ? top : bottom;
                const QPointF from(sampleX(i - 1, x0), yOf(previous, dy));
                // The target is moved by a full circle so that the line keeps its true direction.
                // From 358 to 3 it aims at 363, and with the top edge at 360 it gets there after 2
                // of the 5 degrees.
                const QPointF to(sampleX(i, x0), yOf(upwards ? current + 360 : current - 360, dy));
                const double xc = crossingX(from, to, edge);
                path.lineTo(xc, edge);
                // The path ends at the edge and a new one starts at the other side; kept in one
                // path, the jump would be a solid stroke across the graph. A thin dotted line
                // joins the two pieces instead.
                painter->drawPath(path);
                const double resume = yOf(upwards ? 1.0 : 359.0, dy);
                painter->setPen(QPen(colour, 1, Qt::DotLine));
                painter->drawLine(QPointF(xc, edge), QPointF(xc, resume));
                painter->setPen(QPen(colour, 2, Qt::SolidLine));
                path = QPainterPath(QPointF(xc, resume));
            }
            path.lineTo(sampleX(i, x0), yOf(current, dy));
        }
        painter->drawPath(path);
    }
    painter->setPen(QPen(frameColor, 1));
}

// Works out each series' longitude exactly at a side of the graph, which can lie between two
// samples. The pixel offset a becomes a share of the sample distance: 15 of 60 is 0.25, so on the
// left side a sample of 10 after one of 6 gives 10 - 4 * 0.25 = 9. Series without samples are left
// out.
QList<EphemerisChart::EdgeValue> EphemerisChart::edgeValues(int index, int a, bool leftSide) const
{
    QList<EdgeValue> values;
    const float c = sampleCount > 1 ? (chartWidth - 3 * margin) / float(sampleCount - 1) : 0.0f;
    // The share of a sample distance between the edge and the sample at index.
    const double part = c > 0 ? std::min(1.0, std::fabs(double(a)) / c) : 0.0;
    for (const EphemerisList &line : series) {
        const int n = line.items.size();
        if (n == 0)
            continue;
        const int at = qBound(0, index, n - 1);
        double value = line.items.at(at).longitude;
        if (a != 0 && part > 0) {
            const int other = leftSide ? (at == 0 ? n - 1 : at - 1) : (at == n - 1 ? n - 1 : at + 1);
            double from = leftSide ? line.items.at(other).longitude : value;
            double to = leftSide ? value : line.items.at(other).longitude;
            // Interpolating straight from 358 to 3 would run backwards through the whole circle.
            // With 363 as the target, half way is 360.5, which is brought back to 0.5 below.
            if (std::fabs(to - from) > crossingJump) {
                if (to < from)
                    to += 360;
                else
                    from += 360;
            }
            value = leftSide ? to - (to - from) * part : from + (to - from) * part;
            if (value > 360)
                value -= 360;
        }
        values.append(qMakePair(line.id, value));
    }
    // spreadLabels() compares neighbours only and so needs ascending values. Equal values keep the
    // order of the series.
    std::stable_sort(values.begin(), values.end(),
                     [](const EdgeValue &x, const EdgeValue &y) { return x.second < y.second; });
    return values;
}

// Pushes ascending positions apart until neighbours are size degrees from each other, keeping them
// between 0 and 360. Each pair that is too close shares the correction: 100 and 102 with a size of
// 6 become 98 and 104. This can crowd the next pair, hence the repeated passes.
QList<double> EphemerisChart::spreadLabels(const QList<double> &values, double size, double limit)
{
    QList<double> p = values;
    const int count = p.size();
    // With no room for all labels side by side they could never settle, so the values are returned
    // as they came.
    if (count * size >= limit)
        return p;
    for (int pass = 0; pass < maximumRelaxationPasses; ++pass) {
        bool moved = false;
        for (int k = 0; k + 1 < count; ++k) {
            if (p[k] < 0)
                p[k] = 0;
            const double h = size - (p[k + 1] - p[k]);
            // A gap short by a hundredth of a degree or less counts as settled; without this slack
            // the ever smaller halved corrections would keep the passes going.
            if (h > 0.01 || p[k] > p[k + 1]) {
                p[k] -= h / 2;
                p[k + 1] += h / 2;
                if (p[k] < 0) {
                    // Below 0 the pair is lifted as a whole, which keeps its gap: 1 and 2 with a
                    // size of 6 move to -1.5 and 4.5, then to 0 and 6.
                    const double lift = -p[k];
                    p[k] += lift;
                    p[k + 1] += lift;
                }
                moved = true;
            }
        }
        // The same from the top down, with 360 as the bound, so that labels crowded at the upper
        // edge are pushed downwards.
        for (int j = count - 1; j >= 1; --j) {
            if (p[j] > 360) {
                p[j] = 360;
                moved = true;
            }
            const double h = size - (p[j] - p[j - 1]);
            if (h > 0.01 || p[j - 1] > p[j]) {
                p[j] += h / 2;
                p[j - 1] -= h / 2;
                if (p[j] > 360) {
                    const double drop = p[j] - 360;
                    p[j] -= drop;
                    p[j - 1] -= drop;
                }
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    return p;
}

void EphemerisChart::drawGlyphs(QPainter *painter)
{
    drawGlyphColumn(painter, edgeValues(firstVisible, int(leftRemainder), true), true);
    drawGlyphColumn(painter, edgeValues(lastVisible, int(rightRemainder), false), false);
    painter->setPen(QPen(frameColor, 1));
}

void EphemerisChart::drawGlyphColumn(QPainter *painter, const QList<EdgeValue> &pairs, bool leftSide)
{
    const float e = verticalScale();
    // The side of a glyph's box in pixels, a fifth of the margin; in a chart too small for one
    // pixel no glyphs are drawn.
    const int g = int(margin / 5);
    if (e <= 0 || g <= 0 || pairs.isEmpty())
        return;
    QList<double> values;
    for (const EdgeValue &pair : pairs)
        values.append(pair.second);
    // The glyph box is measured in pixels, the positions in degrees.
    const QList<double> positions = spreadLabels(values, g / e, (chartHeight - 1.5 * margin) / e);
    const Planets planets;
    painter->setFont(GlyphFont::atPointSize(std::max(1, pointSize)));
    const double top = 0.25 * margin;
    const double bottom = chartHeight - 1.25 * margin;
    for (int i = 0; i < pairs.size(); ++i) {
        const double yLabel = yOf(positions.at(i), dragY);
        const double yCurve = yOf(pairs.at(i).second, dragY);
        // Skipped only here, because pairs and positions share their index. A point outside the
        // graph has therefore still taken part in the spreading.
        if (yCurve < top || yCurve > bottom)
            continue;
        painter->setPen(planets.color(pairs.at(i).first));
        const QRectF box = leftSide ? QRectF(1.5 * margin - g, yLabel - g / 2, g, g)
                                    : QRectF(chartWidth - 0.5 * margin, yLabel - g / 2, g, g);
        // The label may have been moved away from its curve, so a line leads from its height to
        // the curve's true height at the graph's edge.
        if (leftSide)
            painter->drawLine(QPointF(1.5 * margin, yLabel), QPointF(2 * margin, yCurve));
        else
            painter->drawLine(QPointF(chartWidth - 0.5 * margin, yLabel), QPointF(chartWidth - margin, yCurve));
        painter->drawText(box, Qt::AlignVCenter | Qt::AlignHCenter, Planets::glyph(pairs.at(i).first));
    }
}
