#include "EphemerisCurveCache.h"

#include "Planets.h"

#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {
// The graph area in device pixels, widened to whole pixels: the image's place in the item. Its
// corner is a whole device pixel, so the curves fall on the same pixels as drawn in place.
QRect devicePixels(const QRectF &graph, qreal ratio)
{
    const QPoint topLeft(int(std::floor(graph.left() * ratio)), int(std::floor(graph.top() * ratio)));
    const QPoint end(int(std::ceil(graph.right() * ratio)), int(std::ceil(graph.bottom() * ratio)));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}
} // namespace

bool EphemerisCurveCache::Layout::operator==(const Layout &other) const
{
    return qFuzzyCompare(pixelRatio, other.pixelRatio) && graph == other.graph && scroll == other.scroll
        && shiftY == other.shiftY && scaleStart == other.scaleStart && scaleEnd == other.scaleEnd
        && stepPx == other.stepPx && firstSample == other.firstSample && generation == other.generation;
}

void EphemerisCurveCache::update(const Layout &layout, const QList<EphemerisList> &series, int sampleCount,
                                 const SamplePosition &at)
{
    if (layout != drawn || sampleCount < drawnSamples) {
        drawn = layout;
        drawnSamples = 0;
    }
    const QRect area = devicePixels(drawn.graph, drawn.pixelRatio);
    // A segment needs two samples; until then the image is neither made nor cleared.
    if (area.isEmpty() || sampleCount <= std::max(drawnSamples, 1))
        return;
    if (drawnSamples == 0) {
        if (curves.size() != area.size())
            curves = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        curves.setDevicePixelRatio(drawn.pixelRatio);
        curves.fill(Qt::transparent);
        origin = QPointF(area.topLeft()) / drawn.pixelRatio;
    }
    // The last drawn sample starts the first new segment.
    drawSegments(series, std::max(1, drawnSamples), sampleCount, at);
    drawnSamples = sampleCount;
}

void EphemerisCurveCache::release()
{
    curves = QImage();
    drawnSamples = 0;
}

void EphemerisCurveCache::paint(QPainter *painter, qreal offsetX) const
{
    if (drawnSamples < 2)
        return;
    painter->save();
    painter->setClipRect(drawn.graph);
    painter->drawImage(origin + QPointF(offsetX, 0), curves);
    painter->restore();
}

void EphemerisCurveCache::drawSegments(const QList<EphemerisList> &series, int from, int to, const SamplePosition &at)
{
    QPainter painter(&curves);
    painter.setRenderHint(QPainter::Antialiasing);
    // Item coordinates, as the samples are placed.
    painter.translate(-origin);
    painter.setClipRect(drawn.graph);
    const double height = drawn.graph.height();
    const double jump = height / 3.0;
    const bool wholeCircle = drawn.scaleStart == 0 && drawn.scaleEnd == 360;
    const Planets planets;
    QVector<QLineF> lines;
    QVector<QLineF> crossings;
    for (int curve = 0; curve < series.size(); ++curve) {
        const int n = std::min(to, int(series.at(curve).items.size()));
        lines.clear();
        crossings.clear();
        for (int i = from; i < n; ++i) {
            const QPointF a = at(curve, i - 1);
            const QPointF b = at(curve, i);
            const double rise = b.y() - a.y();
            if (std::abs(rise) <= jump) {
                lines.append(QLineF(a, b));
                continue;
            }
            // Leaving through the top (rise > jump: from 359 to 0 degrees) or the bottom edge.
            const double shift = rise > 0 ? -height : height;
            lines.append(QLineF(a, QPointF(b.x(), b.y() + shift)));
            lines.append(QLineF(QPointF(a.x(), a.y() - shift), b));
            if (wholeCircle) {
                const double edge = shift < 0 ? drawn.graph.top() : drawn.graph.bottom();
                const double t = (edge - a.y()) / (b.y() + shift - a.y());
                const double x = a.x() + (b.x() - a.x()) * t;
                crossings.append(QLineF(x, drawn.graph.top(), x, drawn.graph.bottom()));
            }
        }
        const QColor colour = planets.color(series.at(curve).id);
        if (!crossings.isEmpty()) {
            painter.setPen(QPen(colour.darker(200), 1));
            painter.drawLines(crossings);
        }
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLines(lines);
    }
}
