/*
 * A paint device that records the text drawn on it, with its place, and ignores all other drawing.
 * A QPainter asks paintEngine for the engine, which follows the painter's transform and appends an
 * entry for each text item. The query methods read that list afterwards, in drawing order. Nothing
 * empties it, so several paintings on one device add up.
 */
#include "TextCapture.h"

#include <QPaintEngine>
#include <QRectF>
#include <QStringList>
#include <QTransform>

class TextCapture::Engine : public QPaintEngine
{
public:
    // Claiming every feature keeps the painter from emulating any, so text arrives untransformed
    // and the engine maps it itself.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        // The painter reports only what changed, so the last transform has to be kept for later
        // text items.
        if (state.state() & QPaintEngine::DirtyTransform)
            transform = state.transform();
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // p lies on the baseline and y grows downwards. With ascent 12 and descent 4 the middle is
        // (4 - 12) / 2 = -4, four units above the baseline.
        const QPointF middle = p + QPointF(item.width() / 2, (item.descent() - item.ascent()) / 2);
        const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        // For turned text mapRect gives the upright rectangle around the turned box, which is
        // larger than the text itself.
        texts.append({item.text(), transform.map(p), transform.map(middle), transform.mapRect(box)});
    }

    // Nothing but text is kept.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}

    QTransform transform;
    QList<TextCapture::Text> texts;
};

TextCapture::TextCapture(const QSize &size) : deviceSize(size), engine(std::make_unique<Engine>()) {}

// Defined here, where Engine is a complete type, as the owning pointer needs that to delete it.
TextCapture::~TextCapture() = default;

QPaintEngine *TextCapture::paintEngine() const
{
    // The device keeps ownership; the pointer is valid only as long as the device lives.
    return engine.get();
}

QList<TextCapture::Text> TextCapture::texts() const
{
    return engine->texts;
}

QStringList TextCapture::textsIn(const QRectF &area) const
{
    QStringList found;
    for (const Text &text : engine->texts) {
        if (area.contains(text.at))
            found.append(text.text);
    }
    return found;
}

QStringList TextCapture::allTexts() const
{
    QStringList found;
    for (const Text &text : engine->texts)
        found.append(text.text);
    return found;
}

int TextCapture::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return deviceSize.width();
    case PdmHeight: return deviceSize.height();
    // 254 / 960 is 25.4 mm per 96 pixels in whole numbers, matching the 96 dpi below: 960 pixels
    // give 254 mm. Fractions are cut off.
    case PdmWidthMM: return deviceSize.width() * 254 / 960;
    case PdmHeightMM: return deviceSize.height() * 254 / 960;
    case PdmNumColors: return 0xffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    // Qt expects the ratio multiplied by this fixed factor, so returning the factor itself means a
    // ratio of 1.
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
}
