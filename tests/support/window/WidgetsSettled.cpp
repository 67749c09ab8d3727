#include "WidgetsSettled.h"
#include "LookSettles.h"
#include "MainWindowFixture.h"
#include <QAbstractItemView>
#include <QVector>
#include <QWidget>

namespace {

// What the eye sees of a widget window: where each widget stands, its size, whether it shows,
// and how many rows each list holds at its top level.
QVector<int> widgetWindowLook(QWidget *window)
{
    QVector<int> look;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : qAsConst(widgets)) {
        const QRect box = widget->geometry();
        look << box.x() << box.y() << box.width() << box.height() << (widget->isVisible() ? 1 : 0);
        if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model())
            look << view->model()->rowCount(view->rootIndex());
    }
    return look;
}

} // namespace

bool widgetsSettled(QWidget *window)
{
    return lookSettles([window] { return widgetWindowLook(window); }, MainWindowFixture::patienceMs);
}
