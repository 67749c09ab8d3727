/*
 * Draws one bar as a translucent box with an outline and, where there is room, a label, and turns
 * hover and press on a screen bar into signals. The constructor chooses the mode: a screen bar
 * gets its box from setBarGeometry() in its own coordinates, while a printed one takes it
 * ready-made in the painter's coordinates. select() and deselect() change only the fill's opacity
 * and ask for a repaint.
 */
#include "AspectPeriodItem.h"

#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "Planets.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

AspectPeriodItem::AspectPeriodItem(int index, const AspectPeriod &period, QQuickItem *parent)
    : ShownPaintedItem(parent),
      barIndex(index),
      aspectPeriod(period)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    setAntialiasing(true);
}

AspectPeriodItem::AspectPeriodItem(const QRectF &rect, const AspectPeriod &period, QQuickItem *parent)
    : ShownPaintedItem(parent),
      bar(rect),
      aspectPeriod(period),
      fillAlpha(printAlpha),
      printed(true)
{
}

void AspectPeriodItem::setBarGeometry(double x, double y, double w, double h)
{
    setPosition(QPointF(x, y));
    setSize(QSizeF(w, h));
    // The outline pen is as wide as this margin and centred on the box's edge, so the half that
    // falls outside the box still lies within the item.
    const double margin = 2.0 * GlobalOptions::ppp();
    bar = QRectF(margin, margin, w - 2.0 * margin, h - 2.0 * margin);
    update();
}

void AspectPeriodItem::select()
{
    fillAlpha = selectedAlpha;
    update();
}

void AspectPeriodItem::deselect()
{
    fillAlpha = restAlpha;
    update();
}

void AspectPeriodItem::paint(QPainter *painter)
{
    const QColor outline = aspectPeriod.color;
    QColor fill = outline;
    fill.setAlpha(fillAlpha);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(outline, 2.0 * GlobalOptions::ppp(), Qt::SolidLine));
    painter->setBrush(fill);
    painter->drawRect(bar);

    const int pixelSize = GlobalOptions::pixelSize();
    const QString label = QStringLiteral("%1 %2").arg(Planets::glyph(aspectPeriod.id2), aspectPeriod.glyph);
    QFont font = GlyphFont::atPixelSize(pixelSize);
    if (printed) {
        // On paper the label is dark on the pale fill and no taller than its bar; a label that
        // does not fit inside its bar is left out, so labels of neighbouring bars never meet.
        const double inner = bar.height() - 2.0;
        // Measured on the painter's own device, whose resolution can differ from the screen's. A
        // 20 pixel font 24 high, with 12 free inside the bar, shrinks to 10 pixels.
        const double height = QFontMetricsF(font, painter->device()).height();
        if (height > inner)
            font.setPixelSize(int(pixelSize * inner / height));
        if (font.pixelSize() < 4)
            return;
        // Measured again, because a size cut to whole pixels need not shrink the height in exact
        // proportion.
        const QFontMetricsF metrics(font, painter->device());
        if (metrics.height() > inner || metrics.horizontalAdvance(label) > bar.width() - 4.0)
            return;
        painter->setFont(font);
        painter->setPen(outline.darker(250));
    } else {
        if (bar.width() <= 3.0 * pixelSize)
            return;
        painter->setFont(font);
        painter->setPen(Qt::white);
    }
    painter->drawText(bar, Qt::AlignCenter, label);
}

void AspectPeriodItem::hoverEnterEvent(QHoverEvent *event)
{
    if (hovered)
        return;
    hovered = true;
    // The event's position counts from the item's corner, so the item's own position is added to
    // reach the table's coordinates.
    emit itemEnter(aspectPeriod, QPoint(int(x() + event->posF().x()), int(y() + bar.height())));
    update();
}

void AspectPeriodItem::hoverLeaveEvent(QHoverEvent *)
{
    if (!hovered)
        return;
    hovered = false;
    emit itemLeave();
    update();
}

void AspectPeriodItem::mousePressEvent(QMouseEvent *)
{
    select();
    emit itemClicked(barIndex, aspectPeriod);
}
