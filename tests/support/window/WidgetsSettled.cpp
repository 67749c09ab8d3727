#include "WidgetsSettled.h"
#include "MainWindowFixture.h"
#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QTest>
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
    // As the scene's wait: a look that stays the same over three looks 50 ms apart is one that
    // nothing changes any more.
    QVector<int> last = widgetWindowLook(window);
    int sameLooks = 0;
    QElapsedTimer sinceLook;
    sinceLook.start();
    return QTest::qWaitFor(
        [&] {
            if (sinceLook.elapsed() < 50)
                return false;
            sinceLook.restart();
            const QVector<int> now = widgetWindowLook(window);
            sameLooks = now == last ? sameLooks + 1 : 0;
            last = now;
            return sameLooks >= 3;
        },
        MainWindowFixture::patienceMs);
}
