#include "PainterLetterCommon.h"

#include <QtMath>

PainterLetterCommon::PainterLetterCommon(QQuickItem *parent)
    : ShownPaintedItem(parent)
{
    // No hover events: none is handled, and while the pointer rests over the window the scene
    // offers each frame's hover to every item that takes them on the way to the pointer.
    setAcceptedMouseButtons(Qt::AllButtons);
}

PainterLetterCommon::~PainterLetterCommon() = default;

void PainterLetterCommon::paint(QPainter *painter)
{
    if (isHighlighted())
        paintHighlighted(painter);
    else
        paintNormal(painter);
}

void PainterLetterCommon::setItemGeometry(float x, float y, float width, float height)
{
    const QRectF rect(0, 0, static_cast<int>(width), static_cast<int>(height));
    // Every paint of the wheel places its glyphs again, a hair's breadth further each tick of
    // the live clock. Moving an item needs no new picture of it: only a glyph of a new size is
    // painted again.
    const bool resized = rect != paintRect;
    paintRect = rect;
    setPosition(QPointF(x, y));
    setSize(paintRect.size());
    m_centre = QPointF(x + width * 0.5f, y + height * 0.5f);
    if (resized)
        update();
}

void PainterLetterCommon::setItemGeometry(const QRectF &rect)
{
    setItemGeometry(static_cast<float>(rect.left()), static_cast<float>(rect.top()),
                    static_cast<float>(rect.width()), static_cast<float>(rect.height()));
}

QRectF PainterLetterCommon::itemRect(const QRectF &rect)
{
    const auto x = static_cast<float>(rect.left());
    const auto y = static_cast<float>(rect.top());
    return QRectF(x, y, static_cast<int>(static_cast<float>(rect.width())),
                  static_cast<int>(static_cast<float>(rect.height())));
}

QPointF PainterLetterCommon::centre() const
{
    return m_centre;
}

void PainterLetterCommon::mousePressEvent(QMouseEvent *)
{
}
