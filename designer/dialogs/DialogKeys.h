#pragma once

#include <QKeyEvent>

// The designer's dialogs are ended by their buttons only: Escape must not close them and Enter or
// Return must not press a button. Their key handlers accept these keys and stop there.
inline bool swallowDialogKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return true;
    default: return false;
    }
}
