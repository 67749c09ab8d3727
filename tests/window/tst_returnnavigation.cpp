#include "ChartInputs.h"
#include "ControlPersonalData.h"
#include "FormatDateTime.h"
#include "InstanceLock.h"
#include "MainWindowFixture.h"
#include "Mediator.h"
#include "QuickView.h"
#include "ReturnDatePlanets.h"
#include "TestEnvironment.h"
#include "UserDataSamples.h"

#include <QApplication>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The return navigator of the wheel page, used with the mouse as the page shows it.
namespace {

// Born at the UTC moment, at a hand-entered offset.
PersonalData record(const QDateTime &utc, float offsetHours)
{
    const QDateTime civil = utc.toOffsetFromUtc(static_cast<int>(offsetHours * 3600.0f));
    return ChartInputs::record(QStringLiteral("Someone"), civil.date(), civil.time(), offsetHours, 52.52, 13.405);
}

const QDateTime birthUtc(QDate(1977, 8, 14), QTime(6, 30), Qt::UTC);
PersonalData born()
{
    return record(birthUtc, 5.5f);
}
// The place the wheel is shown for, at the present moment.
PersonalData here()
{
    return record(QDateTime::currentDateTimeUtc(), 1.0f);
}

// By object name among the visual children, where the cells a Repeater makes are found too.
QQuickItem *findItem(QQuickItem *parent, const QString &name)
{
    const QList<QQuickItem *> children = parent->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QString longText(const QDateTime &moment)
{
    return QLocale().toString(moment, longDateFormat(-1) + " hh:mm");
}

} // namespace

class TestReturnNavigation : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QuickView> m_view;
    std::unique_ptr<QObject> m_navigation;
    std::unique_ptr<QSignalSpy> m_published;

    QQuickItem *item(const QString &name) const
    {
        QQuickItem *found = findItem(qobject_cast<QQuickItem *>(m_navigation.get()), name);
        if (!found)
            qFatal("no item %s", qPrintable(name));
        return found;
    }
    QString text(const char *name) const { return item(name)->property("text").toString(); }
    bool enabled(const char *name) const { return item(name)->isEnabled(); }

    // The current return the navigator announced last.
    QDateTime published() const
    {
        auto *returns = qobject_cast<ReturnDatePlanets *>(m_navigation->property("returns").value<QObject *>());
        return returns ? returns->currentReturnDateTime() : QDateTime();
    }

    // A click on the item, then the wait for the return it makes the navigator announce.
    QDateTime clickAndWait(const QString &name)
    {
        m_published->clear();
        QQuickItem *target = item(name);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // The click may already have brought it: a step within the found returns searches nothing.
        if (m_published->isEmpty() && !m_published->wait(60000))
            return QDateTime();
        return published();
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        TestEnvironment::setComputerZone("Asia/Kolkata");
        {
            // The window's own broadcasts, the wheel page's clock among them, carry the same person.
            ControlPersonalData entered;
            UserDataSamples::enter(entered, here(), born(), {});
        }
        m_view = std::make_unique<QuickView>(InstanceLock::secondName);
        m_view->resize(1100, 600);
        QCOMPARE(m_view->status(), QQuickView::Ready);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), MainWindowFixture::patienceMs));

        QQmlComponent component(m_view->engine(), QUrl("qrc:/qml/controls/ReturnPlanetsNavigation.qml"));
        QVERIFY2(!component.isError(), qPrintable(component.errorString()));
        auto *navigation = qobject_cast<QQuickItem *>(component.create(qmlContext(m_view->rootObject())));
        QVERIFY(navigation);
        m_navigation.reset(navigation);
        navigation->setParentItem(m_view->rootObject());
        navigation->setZ(1000);
        navigation->setSize(QSizeF(600, 120));
        m_published = std::make_unique<QSignalSpy>(navigation, SIGNAL(returnCalculated()));

        // The page hands its stored planet on, the Mediator the person.
        navigation->setProperty("currentIndex", 0);
        QVERIFY(QMetaObject::invokeMethod(navigation, "updateScene"));
        emit Mediator::instance()->dataUpdate(born(), here(), PersonalData(), UpdateAll);
        Mediator::release();
    }

    void cleanupTestCase()
    {
        m_navigation.reset();
        m_view.reset();
    }

    void showingGivesBirthAndFirstTwoReturns()
    {
        m_published->clear();
        QVERIFY(QMetaObject::invokeMethod(m_navigation.get(), "show"));
        QVERIFY(m_published->wait(60000));
        QVERIFY(m_navigation->property("visible").toBool());
        // The birth at the offset of the place the wheel is shown for.
        QCOMPARE(text("prevText"), longText(birthUtc.toOffsetFromUtc(3600)));
        QVERIFY(!text("currentText").isEmpty());
        QVERIFY(!text("nextText").isEmpty());
        QVERIFY(enabled("backArrow"));
        QVERIFY(enabled("forwardArrow"));
        QCOMPARE(longText(published()), text("currentText"));
        QCOMPARE(published().date().year(), 1978);
    }

    void arrowsStepAndStopAtTheBirth()
    {
        const QString first = text("currentText");
        const QString second = text("nextText");
        QVERIFY(clickAndWait("forwardArrow").isValid());
        QCOMPARE(text("prevText"), first);
        QCOMPARE(text("currentText"), second);

        QVERIFY(clickAndWait("backArrow").isValid());
        QCOMPARE(text("currentText"), first);
        QVERIFY(clickAndWait("backArrow").isValid());
        QCOMPARE(text("currentText"), longText(birthUtc.toOffsetFromUtc(3600)));
        QVERIFY(text("prevText").isEmpty());
        QVERIFY(!enabled("backArrow"));
        QCOMPARE(text("nextText"), first);
    }

    void planetCellChoosesThePlanet()
    {
        const QDateTime moment = clickAndWait("planet1");
        QCOMPARE(m_navigation->property("currentIndex").toInt(), 1);
        // The Moon comes back within a month of the birth.
        QCOMPARE(moment.date().year(), 1977);
        QCOMPARE(moment.date().month(), 9);
        QCOMPARE(item("planet1")->property("border").value<QObject *>()->property("width").toDouble(),
                 m_view->rootObject()->property("ppp").toDouble());
        QCOMPARE(item("planet0")->property("border").value<QObject *>()->property("width").toDouble(), 0.0);
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestReturnNavigation test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_returnnavigation.moc"
