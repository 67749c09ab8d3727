#pragma once

#include <QKeyEvent>

// The designer window keeps Escape, Enter and Return for its editing: Escape must not close the
// whole report and Enter must not press its Ok. Its key handler accepts these keys and stops
// there. (The designer's data dialogs take them as every dialog does: DialogDefaultButton.)
inline bool swallowDialogKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return true;
    default: return false;
    }
}
