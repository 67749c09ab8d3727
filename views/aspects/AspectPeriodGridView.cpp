#include "AspectPeriodGridView.h"

#include "AspectPeriodTable.h"

#include <QPainter>

AspectPeriodGridView::AspectPeriodGridView(AspectPeriodTable *owner)
    : ShownPaintedItem(owner), table(owner)
{
    setAntialiasing(true);
    // Beneath the bars, which are the table's later children.
    setZ(-1);
}

void AspectPeriodGridView::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(-x(), -y());
    table->drawGrid(painter, QRectF(position(), size()));
}
