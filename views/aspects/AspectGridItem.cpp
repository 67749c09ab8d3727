/*
 * Draws one aspect glyph and turns a mouse press and release on it into two signals. The pressed
 * flag links input to painting: the press sets it, the release clears it, and isHighlighted()
 * returns it.
 */
#include "AspectGridItem.h"

#include "GlyphFont.h"

#include <QMouseEvent>
#include <QPainter>

AspectGridItem::AspectGridItem(const QString &key, const Planet &planet, const Aspect &aspect, const QString &glyph,
                               const QColor &colour, QQuickItem *parent)
    : PainterLetterCommon(parent)
    , m_key(key)
{
    setData(planet, aspect, glyph, colour);
}

// Leaves pressed alone, so a release after new data arrives mid-press reports the new planet and
// aspect.
void AspectGridItem::setData(const Planet &planet, const Aspect &aspect, const QString &glyph, const QColor &colour)
{
    m_planet = planet;
    m_aspect = aspect;
    m_glyph = glyph;
    m_colour = colour;
}

void AspectGridItem::mousePressEvent(QMouseEvent *event)
{
    pressed = true;
    emit enteredArea(position(), m_aspect);
    update();
    // Kept accepted: the release comes to this cell.
    event->accept();
}

void AspectGridItem::mouseReleaseEvent(QMouseEvent *event)
{
    pressed = false;
    emit itemData(m_planet, m_aspect);
    update();
    event->accept();
}

bool AspectGridItem::isHighlighted()
{
    return pressed;
}

void AspectGridItem::paintNormal(QPainter *painter)
{
    paintGlyph(painter, 2.1);
}

void AspectGridItem::paintHighlighted(QPainter *painter)
{
    if (!pressed) {
        paintNormal(painter);
        return;
    }
    // The grey ground goes down before the glyph, which it would otherwise cover.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(QColor(QStringLiteral("#7D7D7D")), Qt::SolidPattern));
    painter->drawRect(paintRect);
    paintGlyph(painter, 1.3);
}

void AspectGridItem::paintGlyph(QPainter *painter, double sizeDivisor)
{
    // A width of 42 gives 20 pixels normally and 32 while pressed; qMax keeps a tiny cell from
    // truncating to size 0.
    painter->setFont(GlyphFont::atPixelSize(qMax(1, static_cast<int>(paintRect.width() / sizeDivisor))));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(m_colour, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawText(paintRect, Qt::AlignCenter, m_glyph);
}
