/*
 * Paints the astro-cartography map from plain values, in layers: frame and fill, background
 * picture, grid, horizon lines, glyphs, then the translucent shading. Positions go through
 * MapGeometry, so the layers line up in whatever rectangle is given. draw() serves both the
 * screen, where glyphs come back as placements, and picture(), which paints them as text into an
 * image of its own.
 */
#include "MapDrawing.h"

#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "MapBackground.h"
#include "MapGeometry.h"

#include <QPainter>
#include <QPainterPath>

// The order is the stacking order: the shading comes last and tints the lines, the grid and glyphs
// painted as text. The returned list is empty when the glyphs are painted as text.
QList<GlyphPlacement> MapDrawing::draw(QPainter *painter, const QRectF &map, MapBackground &background,
                                       bool glyphsAsText) const
{
    painter->setPen(QColor("#00aaff"));
    painter->setBrush(QColor("#AAD3FF"));
    painter->drawRect(map);
    background.setFile(backgroundFile);
    background.draw(painter, map);
    drawGrid(painter, map);
    drawHorizonLines(painter, map);
    const QList<GlyphPlacement> placements = drawGlyphs(painter, map, glyphsAsText);
    // Night lies on the side of the Sun's horizon line away from the Sun's declination.
    if (points.contains(0))
        fillCurveArea(painter, map, 0, Qt::black, points.value(0).y() >= 0.0);
    // The selected point's side of its line: where it stands above the horizon.
    if (selectedId != -1 && points.contains(selectedId))
        fillCurveArea(painter, map, selectedId, planets.color(selectedId), points.value(selectedId).y() < 0.0);
    return placements;
}

QImage MapDrawing::picture() const
{
    const float width = static_cast<float>(GlobalOptions::ppp()) * 2000.0f;
    const float height = width / static_cast<float>(MapGeometry::aspectRatio);
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // A background of its own, left in its direct mode, so the file is read and drawn before
    // draw() returns and the image is complete.
    MapBackground background;
    draw(&painter, QRectF(0, 0, width, height), background, true);
    return image;
}

// Eleven meridians and five parallels, 30 degrees apart, with the edges of the map left out. The
// middle ones are white: i = 6 gives 30 x 6 - 180 = 0 and j = 3 gives 90 - 30 x 3 = 0.
void MapDrawing::drawGrid(QPainter *painter, const QRectF &map) const
{
    const double unit = GlobalOptions::pixelSize();
    painter->setBrush(Qt::NoBrush);
    const double across = map.width() / 12.0;
    for (int i = 1; i <= 11; ++i) {
        painter->setPen(QPen(i == 6 ? Qt::white : Qt::yellow, 1, Qt::SolidLine));
        const int x = static_cast<int>(map.left() + i * across);
        painter->drawLine(x, static_cast<int>(map.top()), x, static_cast<int>(map.top() + map.height()));
        painter->drawText(QRectF(map.left() + i * across, map.top(), 8 * unit, 1.5 * unit), QString::number(30 * i - 180));
    }
    const double down = map.height() / 6.0;
    for (int j = 1; j <= 5; ++j) {
        painter->setPen(QPen(j == 3 ? Qt::white : Qt::yellow, 1, Qt::SolidLine));
        const int y = static_cast<int>(map.top() + j * down);
        painter->drawLine(static_cast<int>(map.left()), y, static_cast<int>(map.left() + map.width()), y);
        painter->drawText(QRectF(map.left(), map.top() + j * down, 8 * unit, 1.5 * unit), QString::number(90 - 30 * j));
    }
}

// The map's keys are sorted, so each line is drawn from left to right without a stroke jumping
// back across the map where the longitudes wrap. An empty curve is skipped before its first key is
// asked for.
void MapDrawing::drawHorizonLines(QPainter *painter, const QRectF &map) const
{
    painter->setBrush(Qt::NoBrush);
    for (auto it = curves.cbegin(); it != curves.cend(); ++it) {
        const QMap<float, float> pixels = MapGeometry::curvePixels(map, it.value());
        if (pixels.isEmpty())
            continue;
        painter->setPen(QPen(planets.color(it.key()), 3, Qt::SolidLine));
        QPainterPath path;
        path.moveTo(pixels.firstKey(), pixels.first());
        for (auto p = pixels.cbegin(); p != pixels.cend(); ++p)
            path.lineTo(p.key(), p.value());
        painter->drawPath(path);
    }
}

QList<GlyphPlacement> MapDrawing::drawGlyphs(QPainter *painter, const QRectF &map, bool asText) const
{
    const double size = GlobalOptions::pixelSize() * 1.8;
    const QFont font = GlyphFont::atPixelSize(static_cast<int>(size));
    QList<GlyphPlacement> placements;
    for (auto it = points.cbegin(); it != points.cend(); ++it) {
        const QPointF position = MapGeometry::toPixels(map, QPointF(MapGeometry::wrapped(static_cast<float>(it->x())), it->y()));
        // A square of twice the glyph size on each side, centred on the zenith. The text is
        // centred in the same box that the placements carry, so printed and on-screen glyphs share
        // their positions.
        const QRectF box(position.x() - size, position.y() - size, 2 * size, 2 * size);
        if (asText) {
            painter->setPen(QPen(planets.color(it.key()), 3));
            painter->setFont(font);
            painter->drawText(box, Qt::AlignCenter, Planets::glyph(it.key()));
            continue;
        }
        GlyphPlacement placement;
        placement.id = it.key();
        placement.box = box;
        placement.text = Planets::glyph(it.key());
        placement.font = font;
        placement.colour = planets.color(it.key());
        placements << placement;
    }
    return placements;
}

// Follows the curve from left to right, then goes to the right and the left corner of the chosen
// edge and closes. Taking the corners in the other order would make the outline cross itself. An
// id without a curve gives an empty map and paints nothing.
void MapDrawing::fillCurveArea(QPainter *painter, const QRectF &map, int id, const QColor &colour, bool toBottom) const
{
    const QMap<float, float> pixels = MapGeometry::curvePixels(map, curves.value(id));
    if (pixels.isEmpty())
        return;
    const double edge = toBottom ? map.top() + map.height() : map.top();
    QPainterPath path;
    path.moveTo(pixels.firstKey(), pixels.first());
    for (auto p = pixels.cbegin(); p != pixels.cend(); ++p)
        path.lineTo(p.key(), p.value());
    path.lineTo(map.left() + map.width(), edge);
    path.lineTo(map.left(), edge);
    path.closeSubpath();
    // Pen, brush and the opacity of 0.3 are put back afterwards, so a second fill or later
    // painting doesn't inherit them.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->setOpacity(0.3);
    painter->drawPath(path);
    painter->restore();
}
