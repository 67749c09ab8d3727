#pragma once

#include <Qt>

class QPoint;
class QWidget;

// Pointer events as the window system delivers them, for widget tests: QTest moves the cursor
// instead, which sends no move event on the offscreen platform and carries no held button.
namespace PointerEvents {

void move(QWidget *widget, const QPoint &pos, Qt::MouseButtons held = Qt::LeftButton);

}
