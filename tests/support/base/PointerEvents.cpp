#include "PointerEvents.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <qtestspontaneevent.h>

namespace PointerEvents {

void move(QWidget *widget, const QPoint &pos, Qt::MouseButtons held)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void wheel(QWidget *widget, const QPoint &pos, int notches)
{
    QWidget *target = widget->childAt(pos);
    if (!target)
        target = widget;
    const QPoint at = target->mapFrom(widget, pos);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The application passes only a wheel event from the window system on to the widgets
    // around the one under the pointer; sendEvent() would mark it as the program's own.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

}
