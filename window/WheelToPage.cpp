/*
 * While the parent item lacks active focus, an event filter on it and on the items found beneath
 * it stops wheel events and leaves them unaccepted. It is installed in componentComplete(), on the
 * items that exist by then.
 */
#include "WheelToPage.h"

#include <QEvent>
#include <QQuickItem>
#include <QtQml>

WheelToPage::WheelToPage(QObject *parent) : QObject(parent) {}

void WheelToPage::componentComplete()
{
    box = qobject_cast<QQuickItem *>(parent());
    if (!box) {
        qWarning("WheelToPage: declared outside an item");
        return;
    }
    box->installEventFilter(this);
    const auto parts = box->findChildren<QQuickItem *>();
    for (QQuickItem *part : parts)
        part->installEventFilter(this);
}

bool WheelToPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !box || box->hasActiveFocus())
        return QObject::eventFilter(watched, event);
    // Unaccepted, the window offers the wheel to the next item under the pointer.
    event->ignore();
    // Returning true keeps the event from the box, which could otherwise step its value and accept
    // it.
    return true;
}

void WheelToPage::registerQmlType()
{
    qmlRegisterType<WheelToPage>("WheelToPage", 1, 0, "WheelToPage");
}
