#pragma once

#include <Qt>

class QPoint;
class QWidget;

// Pointer events as the window system delivers them, for widget tests: QTest moves the cursor
// instead, which sends no move event on the offscreen platform and carries no held button, and
// has no wheel.
namespace PointerEvents {

void move(QWidget *widget, const QPoint &pos, Qt::MouseButtons held = Qt::LeftButton);

// Turns the wheel by `notches` (positive: away from the user) at `pos` of `widget`: the widget
// under that point gets the event first and, while none accepts it, the widgets around it, as
// with a real wheel.
void wheel(QWidget *widget, const QPoint &pos, int notches);

}
