/*
 * Opens the main window in a view and finds, clicks and watches the items in it. open() has to
 * come first, because root(), context() and what builds on them use the view that close()
 * destroys. Items are looked up among the QObject children and then in the scene, and settling
 * compares repeated snapshots of the scene.
 */
#include "MainWindowFixture.h"
#include "InstanceLock.h"
#include "LookSettles.h"
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

namespace {

// Searches depth first and returns the first match; the starting item itself is not tested.
QQuickItem *namedInScene(QQuickItem *within, const QString &name)
{
    const QList<QQuickItem *> children = within->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = namedInScene(child, name))
            return found;
    }
    return nullptr;
}

// What the eye sees of the items under `within`: where each stands, its size, opacity and whether
// it shows.
QVector<qreal> sceneLook(QQuickItem *within)
{
    // Six numbers per item, so an item that is added or removed changes the length and counts as
    // movement too.
    QVector<qreal> look;
    // Scene coordinates make a sliding parent show in its children as well.
    const QPointF at = within->mapToScene(QPointF());
    look << at.x() << at.y() << within->width() << within->height() << within->opacity()
         << (within->isVisible() ? 1 : 0);
    const QList<QQuickItem *> children = within->childItems();
    for (QQuickItem *child : children)
        look << sceneLook(child);
    return look;
}

} // namespace

QQuickItem *namedItem(QObject *within, const char *name)
{
    if (auto *child = within->findChild<QQuickItem *>(name))
        return child;
    if (auto *visual = qobject_cast<QQuickItem *>(within)) {
        if (QQuickItem *found = namedInScene(visual, QString::fromLatin1(name)))
            return found;
    }
    qWarning("no item %s", name);
    return nullptr;
}

bool itemsSettled(QQuickItem *watched)
{
    return lookSettles([watched] { return sceneLook(watched); }, MainWindowFixture::patienceMs);
}

bool MainWindowFixture::open(const QSize &size)
{
    m_view = std::make_unique<QuickView>(InstanceLock::secondName);
    m_view->resize(size);
    m_view->show();
    // The data pages and the first page's combo boxes are made after the first frame. Suites
    // started together all read and compile the window's QML at once: the start gets twice the
    // limit.
    return QTest::qWaitForWindowExposed(m_view.get(), 2 * patienceMs)
        && QTest::qWaitFor([this] { return root()->property("firstPageComplete").toBool(); }, 2 * patienceMs);
}

void MainWindowFixture::close() { m_view.reset(); }

QuickView *MainWindowFixture::view() const { return m_view.get(); }

QQuickItem *MainWindowFixture::root() const { return m_view->rootObject(); }

QObject *MainWindowFixture::context(const char *name) const
{
    return m_view->rootContext()->contextProperty(name).value<QObject *>();
}

QQuickItem *MainWindowFixture::item(const char *name, QObject *within) const
{
    // Without a starting item this needs the window's root, so the view must be open.
    return namedItem(within ? within : root(), name);
}

void MainWindowFixture::hideStartMessages() const
{
    for (const char *box : {"mesInfoInNow", "mesInfoCorrectData", "mesNotice"})
        QMetaObject::invokeMethod(root()->findChild<QQuickItem *>(box), "hide");
}

bool MainWindowFixture::click(QQuickItem *target) const
{
    if (!target || !QTest::qWaitFor([target] { return target->isVisible(); }, patienceMs))
        return false;
    // The click goes to the window at this point, so an item lying over the target would get it
    // instead. Start messages should be hidden and slides ended before.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

bool MainWindowFixture::settled(QQuickItem *within) const { return itemsSettled(within ? within : root()); }
