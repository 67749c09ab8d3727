#include "AspectPeriodItem.h"

#include "GlobalOptions.h"
#include "Planets.h"

#include <QFont>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

AspectPeriodItem::AspectPeriodItem(int index, const AspectPeriod &period, QQuickItem *parent)
    : QQuickPaintedItem(parent),
      barIndex(index),
      aspectPeriod(period)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    setAntialiasing(true);
}

AspectPeriodItem::AspectPeriodItem(const QRectF &rect, const AspectPeriod &period, QQuickItem *parent)
    : QQuickPaintedItem(parent),
      bar(rect),
      aspectPeriod(period),
      fillAlpha(printAlpha)
{
}

void AspectPeriodItem::setBarGeometry(double x, double y, double w, double h)
{
    setPosition(QPointF(x, y));
    setSize(QSizeF(w, h));
    const double margin = 2.0 * GlobalOptions::ppp();
    bar = QRectF(margin, margin, w - 2.0 * margin, h - 2.0 * margin);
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
    if (bar.width() <= 3.0 * pixelSize)
        return;
    QFont font(QStringLiteral("KelmarithFont"));
    font.setPixelSize(pixelSize);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(bar, Qt::AlignCenter, QStringLiteral("%1 %2").arg(Planets::glyph(aspectPeriod.id2), aspectPeriod.glyph));
}

void AspectPeriodItem::hoverEnterEvent(QHoverEvent *event)
{
    if (hovered)
        return;
    hovered = true;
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
    fillAlpha = selectedAlpha;
    emit itemClicked(barIndex, aspectPeriod);
    update();
}
