#pragma once

#include <QStringList>

class QWidget;

// The mouse wheel turned over each value box (combo and spin boxes, date and time editors) of a
// widget form in turn, as the window system sends it, each box first brought into view where it
// lies in a scroll area. For the widget suites of the forms; GUI thread.
namespace WheelSweep {

struct Outcome
{
    int boxes = 0;
    // Boxes over which the scroll area around them moved.
    int scrolled = 0;
    // A box whose value changed (named by its class and object name), a scroll area that stayed.
    QStringList faults;
};

// Every visible box inside `form` (shown), none of them with the keyboard focus.
Outcome overEveryBox(QWidget *form);

// A box's value as its text (and its entry, for a combo box).
QString valueOf(const QWidget *box);

}
