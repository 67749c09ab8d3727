#include "AspectPeriodItem.h"
#include "AspectPeriodTable.h"
#include "InfoControl.h"
#include "InstanceLock.h"
#include "MainWindowFixture.h"
#include "QuickView.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

// The aspects page of the main window: the range checked before the search, the table and its
// captions filled by "Calculate", the indicator and the grid's moment kept together, and the
// reading of a pressed bar in the page's text pane.
class TestAspectsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuickView> view;

    QObject *item(const char *name) const
    {
        QObject *found = view->rootObject()->findChild<QObject *>(name);
        if (!found)
            qWarning("no item %s", name);
        return found;
    }
    void click(const char *name) { QVERIFY(QMetaObject::invokeMethod(item(name), "clicked")); }
    AspectPeriodTable *table() const { return qobject_cast<AspectPeriodTable *>(item("periodTable")); }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        TestEnvironment::setComputerZone("Europe/Berlin");
        view = std::make_unique<QuickView>(InstanceLock::secondName);
        QCOMPARE(view->status(), QQuickView::Ready);
        view->resize(1280, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get(), MainWindowFixture::patienceMs));
        // The start-up questions lie over the pages.
        for (const char *box : {"mesInfoInNow", "mesInfoCorrectData", "mesNotice"})
            QVERIFY(QMetaObject::invokeMethod(item(box), "hide"));
        click("buttonAspects");
        QVERIFY(table());
    }

    void cleanupTestCase() { view.reset(); }

    // 32 days are one too many: the end is corrected to 31 days after the start and, on Ok, the
    // search runs with it; the captions take the table's 32 columns.
    void tooLongARangeIsShortened()
    {
        item("periodStart")->setProperty("value", "01.03.2024");
        item("periodEnd")->setProperty("value", "02.04.2024");
        item("periodType")->setProperty("currentIndex", 1);
        item("periodStep")->setProperty("currentIndex", 4);
        click("periodCalculate");
        QObject *message = item("periodTooBig");
        QVERIFY(message->property("visible").toBool());
        QCOMPARE(item("periodEnd")->property("value").toString(), QStringLiteral("01.04.2024"));

        QSignalSpy stopped(table(), &AspectPeriodTable::stopCalculate);
        QVERIFY(QMetaObject::invokeMethod(message, "ok"));
        QVERIFY(QMetaObject::invokeMethod(message, "hide"));
        QTRY_VERIFY_WITH_TIMEOUT(stopped.count() == 1, MainWindowFixture::patienceMs);
        QCOMPARE(table()->step(), 60);
        QCOMPARE(table()->numColumn(), 32);
        QCOMPARE(item("periodCaptions")->property("numColumn").toInt(), 32);
        QCOMPARE(item("periodCaptions")->property("dateStart").toString(), QStringLiteral("01.03.2024"));
        QTRY_VERIFY(!table()->barItems().isEmpty());
        QVERIFY(!item("periodTooBig")->property("visible").toBool());
    }

    // A range that ends before it starts is corrected the same way, never searched backwards.
    void endBeforeStart()
    {
        item("periodStart")->setProperty("value", "10.03.2024");
        item("periodEnd")->setProperty("value", "01.03.2024");
        click("periodCalculate");
        QVERIFY(item("periodTooBig")->property("visible").toBool());
        QCOMPARE(item("periodEnd")->property("value").toString(), QStringLiteral("10.04.2024"));
        QVERIFY(QMetaObject::invokeMethod(item("periodTooBig"), "hide"));
        QObject *control = item("aspectControl");
        control->setProperty("dateStart", "01.03.2024");
        control->setProperty("dateEnd", "01.04.2024");
        QCOMPARE(item("periodStart")->property("value").toString(), QStringLiteral("01.03.2024"));
    }

    // The indicator dragged to two and a half columns shows the third day at noon in the grid's
    // date field; "Show" with another moment moves the indicator there.
    void indicatorAndGridDate()
    {
        QObject *control = item("aspectControl");
        QObject *indicator = item("periodIndicator");
        QObject *page = item("periodTablePage");
        QVERIFY(QMetaObject::invokeMethod(page, "indicatorMoved", Q_ARG(qreal, 2.5)));
        QCOMPARE(item("gridDate")->property("value").toString(), QStringLiteral("03.03.2024 12:00:00"));
        const double glyphWidth = page->property("glyphWidth").toDouble();
        const double lineX = indicator->property("x").toDouble() + indicator->property("width").toDouble() / 2;
        QVERIFY(qAbs(lineX - (glyphWidth + 2.5 * table()->widthItem())) < 0.01);

        item("gridDate")->setProperty("value", "31.03.2024 02:30:00");
        click("gridShow");
        QCOMPARE(control->property("dateAspectGrid").toString(), QStringLiteral("31.03.2024 02:30:00"));
        QVERIFY(qAbs(control->property("positionIndicatorDate").toDouble() - (30 + 2.5 / 24)) < 1e-5);
        // The grid below shows the moment, the transits over the person's chart.
        item("gridDate")->setProperty("value", "31.03.2024 14:30:00");
        click("gridShow");
        QObject *grid = item("aspectsPageGrid");
        QCOMPARE(grid->property("currentDate").toString(), QStringLiteral("31.03.2024 14:30:00"));
        QCOMPARE(grid->property("typePlanetPosition").toInt(), 3);

        // A date alone is that day at 00:00 of the local clock, as in the wheel's date field.
        item("gridDate")->setProperty("value", "05.03.2024");
        QVERIFY(!item("gridDate")->property("refused").toBool());
        click("gridShow");
        QCOMPARE(control->property("dateAspectGrid").toString(), QStringLiteral("05.03.2024 00:00:00"));
        QCOMPARE(grid->property("currentDate").toString(), QStringLiteral("05.03.2024 00:00:00"));
        QVERIFY(qAbs(control->property("positionIndicatorDate").toDouble() - 4.0) < 1e-5);
    }

    // Dragging the line sets the indicator's day position from where it is let go, kept inside
    // the table.
    void draggingTheIndicator()
    {
        QObject *control = item("aspectControl");
        // A search still running re-lays the table out under the pointer.
        QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<QQuickItem *>(item("periodBusy"))->isVisible(), MainWindowFixture::patienceMs);
        control->setProperty("positionIndicatorDate", 1.0);
        auto *indicator = qobject_cast<QQuickItem *>(item("periodIndicator"));
        QVERIFY(indicator && indicator->isVisible());
        // The table settles (its scroll position among them) before the grip is taken.
        QVERIFY(itemsSettled(table()));
        const QPoint grip = indicator->mapToScene(QPointF(indicator->width() / 2, indicator->height() / 2)).toPoint();
        const double column = table()->widthItem();
        const QPoint target = grip + QPoint(int(std::lround(4.5 * column)), 0);
        QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(view.get(), grip + QPoint(10, 0));
        QTest::mouseMove(view.get(), target);
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, target);
        // The day under the pointer where it was let go.
        const double released = table()->mapFromScene(QPointF(target)).x() / table()->widthItem();
        QVERIFY2(qAbs(released - 5.5) < 0.25, qPrintable(QString::number(released)));
        QVERIFY2(qAbs(control->property("positionIndicatorDate").toDouble() - released) < 1.5 / column,
                 qPrintable(control->property("positionIndicatorDate").toString()));
        QCOMPARE(item("gridDate")->property("value").toString().left(10), QStringLiteral("06.03.2024"));

        QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, target);
        QTest::mouseMove(view.get(), target - QPoint(10, 0));
        QTest::mouseMove(view.get(), target - QPoint(int(10 * column), 0));
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, target - QPoint(int(10 * column), 0));
        QCOMPARE(control->property("positionIndicatorDate").toDouble(), 0.0);
    }

    // A pressed bar's reading comes from the readings controller.
    void pressedBarShowsItsReading()
    {
        QObject *reading = item("aspectsPageReading");
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (table()->barItems().isEmpty())
                    return false;
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(table()->barItems().first(), &press);
                return !reading->property("text").toString().isEmpty();
            }(),
            MainWindowFixture::patienceMs);
        QVERIFY(!reading->property("text").toString().contains("No data."));
    }

    // The pane keeps a reading only while its source stands: a bar's reading goes with a new
    // search (it read of another range), a cell's with a new grid moment; each survives the
    // other's change.
    void readingGoesWithItsSource()
    {
        QObject *reading = item("aspectsPageReading");
        const auto text = [&] { return reading->property("text").toString(); };
        QVERIFY(!text().isEmpty());
        item("gridDate")->setProperty("value", "02.01.2018 10:00:00");
        click("gridShow");
        QVERIFY(!text().isEmpty());

        item("periodStart")->setProperty("value", "01.01.2018");
        item("periodEnd")->setProperty("value", "05.01.2018");
        QSignalSpy stopped(table(), &AspectPeriodTable::stopCalculate);
        click("periodCalculate");
        QCOMPARE(text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(stopped.count() == 1, 60000);

        QObject *grid = item("aspectsPageGrid");
        QVERIFY(QMetaObject::invokeMethod(grid, "infoAspect", Q_ARG(QString, QStringLiteral("Sun trine Moon"))));
        QCOMPARE(text(), QStringLiteral("Sun trine Moon"));
        click("periodCalculate");
        QTRY_VERIFY_WITH_TIMEOUT(stopped.count() == 2, 60000);
        QCOMPARE(text(), QStringLiteral("Sun trine Moon"));
        item("gridDate")->setProperty("value", "03.01.2018 10:00:00");
        click("gridShow");
        QCOMPARE(text(), QString());
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestAspectsPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_aspectspage.moc"
