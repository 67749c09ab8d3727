#include "MainWindowFixture.h"
#include "InstanceLock.h"
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

bool MainWindowFixture::open(const QSize &size)
{
    m_view = std::make_unique<QuickView>(InstanceLock::secondName);
    m_view->resize(size);
    m_view->show();
    // The data pages and the first page's combo boxes are made after the first frame.
    return QTest::qWaitForWindowExposed(m_view.get())
        && QTest::qWaitFor([this] { return root()->property("firstPageComplete").toBool(); }, 5000);
}

void MainWindowFixture::close() { m_view.reset(); }

QuickView *MainWindowFixture::view() const { return m_view.get(); }

QQuickItem *MainWindowFixture::root() const { return m_view->rootObject(); }

QObject *MainWindowFixture::context(const char *name) const
{
    return m_view->rootContext()->contextProperty(name).value<QObject *>();
}

void MainWindowFixture::hideStartMessages() const
{
    for (const char *box : {"mesInfoInNow", "mesInfoCorrectData", "mesNotice"})
        QMetaObject::invokeMethod(root()->findChild<QQuickItem *>(box), "hide");
}

bool MainWindowFixture::click(QQuickItem *target) const
{
    if (!target || !QTest::qWaitFor([target] { return target->isVisible(); }, 5000))
        return false;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}
