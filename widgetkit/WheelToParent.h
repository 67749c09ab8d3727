#pragma once

#include <QObject>

class QWidget;

// Keeps the mouse wheel from changing a combo or spin box (date and time editors included) that
// does not have the keyboard focus: the wheel turned over such a box goes to the widget around
// it, so that a scrolling grid or form scrolls and none of the values it passes change. A box
// being edited still steps with the wheel; the wheel no longer gives a box the focus (a click or
// Tab does). One filter per box, a child of the box; GUI thread.
class WheelToParent : public QObject
{
    Q_OBJECT
public:
    // The box `widget`, or every box inside it (a form, or an editor made of several boxes),
    // made so far. A box guarded before is left as it is.
    static void guardBoxes(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelToParent(QWidget *box);
    static void guard(QWidget *box);

    QWidget *box;
};
