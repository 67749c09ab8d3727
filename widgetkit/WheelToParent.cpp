#include "WheelToParent.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>

namespace {

bool isValueBox(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

} // namespace

WheelToParent::WheelToParent(QWidget *box) : QObject(box), box(box) {}

void WheelToParent::guardBoxes(QWidget *widget)
{
    if (isValueBox(widget))
        guard(widget);
    const auto children = widget->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (isValueBox(child))
            guard(child);
    }
}

void WheelToParent::guard(QWidget *box)
{
    if (box->findChild<WheelToParent *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // A box that takes the focus from the wheel would take the next notch as its own.
    if (box->focusPolicy() == Qt::WheelFocus)
        box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(new WheelToParent(box));
}

bool WheelToParent::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || box->hasFocus())
        return QObject::eventFilter(watched, event);
    // Unaccepted, the application offers the wheel to the widget around the box.
    event->ignore();
    return true;
}
