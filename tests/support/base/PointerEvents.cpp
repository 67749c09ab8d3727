#include "PointerEvents.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace PointerEvents {

void move(QWidget *widget, const QPoint &pos, Qt::MouseButtons held)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}
