#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

class QQuickItem;

// Passes the mouse wheel over a value box (a combo or spin box of the controls module) on to the
// items beneath it while the box does not have the keyboard focus: turning the wheel over a form
// scrolls the form and changes none of the values it passes on the way. A box being edited (the
// one with the keyboard focus) still steps with the wheel.
//
// Declared inside the box, whose object child it is: on completion it watches the wheel events
// of the box and of the items the box was made with (the controls take the wheel in an inner mouse
// area) and hands back, unaccepted, those that reach it while the box has no focus, so that the
// window delivers them to the next item under the pointer (the page's flickable). A non-visual QML
// object on the GUI thread, owned by the box.
class WheelToPage : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit WheelToPage(QObject *parent = nullptr);

    static void registerQmlType();

    void classBegin() override {}
    void componentComplete() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickItem> box;
};
