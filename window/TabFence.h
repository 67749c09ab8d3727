#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

class QQuickItem;
class QQuickWindow;

// Keeps Tab and Shift+Tab inside a box or data page that lies over the window (`area`) while
// the area is shown: the focus walks the area's controls in their usual order and comes round
// from the last to the first (and back), but never reaches the pages behind it, which stay
// enabled, so that their controls keep their own focus state. The control that has the focus
// keeps its own Tab handling as long as the next control is inside the area.
//
// While shown, the fence watches its window's key presses; of several areas shown at once, the
// one shown last holds Tab. A non-visual QML object on the GUI thread, owned by the QML object it
// is declared in.
class TabFence : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)

public:
    explicit TabFence(QObject *parent = nullptr);
    ~TabFence() override;

    QQuickItem *area() const;
    void setArea(QQuickItem *area);

    // The control Tab (forward) or Shift+Tab leads to from `from` when it must stay inside
    // `area`: the first control inside on the window's focus chain; null when there is none.
    static QQuickItem *nextInside(QQuickItem *area, QQuickItem *from, bool forward);

    static void registerQmlType();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void areaChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Watches the window's keys while the area is shown, and stops when it is not.
    void followArea();
    void watch(QQuickWindow *window);
    bool moveFocus(bool forward);
    // Shown last of the fences on its window.
    bool isTopmost() const;

    QPointer<QQuickItem> m_area;
    QPointer<QQuickWindow> watched;
    bool complete = false;
};
