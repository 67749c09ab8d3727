#pragma once

#include "GlyphPlacement.h"
#include "Planets.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>

class MapBackground;
class QPainter;

// What the astro-cartography map shows at one moment, as plain values: every point's zenith
// and horizon line, the selected point, the point colours, the background picture's file.
// Paints the map into a rectangle on whichever thread holds the copy: the view paints its own
// on the GUI or render thread, a PNG save paints a copy on a thread of its own. The glyphs are
// either painted as text or handed back as placements that the view turns into items.
class MapDrawing
{
public:
    QMap<int, QPointF> points;
    // Each point's horizon line in map degrees, by point id.
    QMap<int, QMap<float, float>> curves;
    int selectedId = -1;
    Planets planets;
    QString backgroundFile;

    // The whole map into `map`; with glyphsAsText false the glyphs are not painted but returned.
    QList<GlyphPlacement> draw(QPainter *painter, const QRectF &map, MapBackground &background, bool glyphsAsText) const;
    // The map as the saved picture: 2000 layout units wide, glyphs as text, on white. Reads the
    // background file itself.
    QImage picture() const;

private:
    void drawGrid(QPainter *painter, const QRectF &map) const;
    void drawHorizonLines(QPainter *painter, const QRectF &map) const;
    QList<GlyphPlacement> drawGlyphs(QPainter *painter, const QRectF &map, bool asText) const;
    void fillCurveArea(QPainter *painter, const QRectF &map, int id, const QColor &colour, bool toBottom) const;
};
