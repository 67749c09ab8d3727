/*
 * Each data row gets a newly opened window: openWithDateOrder closes the previous one, stores the
 * row's date order and the person records, and opens the next, so text typed for one row can't
 * reach another. typeIntoDateField then sends the row's characters as key presses, and the slots
 * compare the inner input's text with the expected string. One slot goes on through Enter to the
 * wheel's control and the keyboard focus, while the other stops at the text of unfinished moments.
 */
#include "AppSettings.h"
#include "ChartInputs.h"
#include "ControlPersonalData.h"
#include "ControlWidgetWheel.h"
#include "GlobalOptions.h"
#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "UserDataSamples.h"

#include <QApplication>
#include <QQuickItem>
#include <QTest>

#include <memory>

// Moments typed as bare digits into the wheel page's date field, in each date order the settings
// offer: the field puts in the separators as the digits come, and Enter shows the moment as
// "Show" does.
namespace {

// Built before main creates the QApplication, so making it must not depend on one.
const PersonalData person = ChartInputs::inCity(
    ChartInputs::record("Pat", {1977, 8, 14}, {6, 30, 15}, -3.5f, 47.5615, -52.7126), "St. John's", "Region",
    "Country");

} // namespace

class TestDateDigits : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    QQuickItem *item(const char *name) const { return m_window.item(name); }
    ControlWidgetWheel *control() const
    {
        return m_window.root()->findChild<ControlWidgetWheel *>("wheelControl");
    }
    // Looked up on every call, because each row closes the window and opens it again.
    QQuickItem *dateInput() const { return item("dateField")->findChild<QQuickItem *>("input"); }

    void openWithDateOrder(int order)
    {
        m_window.close();
        TestEnvironment::clearSettings();
        {
            // The block ends before the window opens: destroying the settings object writes out
            // its pending changes.
            const auto settings = constructAppSettings();
            // Clearing the settings removed this version mark too; with it back, the start isn't
            // taken for the first of a version.
            AppSettings::setPrevMajorVersionProgram(*settings, GlobalOptions::majorVersion());
            AppSettings::setIndexFormatDate(*settings, order);
            ControlPersonalData entered;
            UserDataSamples::enter(entered, person, person, {});
        }
        QVERIFY(m_window.open(QSize(1280, 800)));
        m_window.hideStartMessages();
        QVERIFY(control());
    }

    void typeIntoDateField(const QString &text)
    {
        // The keys go to the window, which hands them to the item with focus, so the click must
        // come first.
        QVERIFY(m_window.click(item("dateField")));
        QVERIFY(dateInput()->hasActiveFocus());
        for (const QChar c : text)
            QTest::keyClick(m_window.view(), c.toLatin1());
    }

private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }
    void cleanupTestCase() { m_window.close(); }

    void digitsBecomeTheMoment_data()
    {
        QTest::addColumn<int>("order"); // index of the settings' date order
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The typed space parts date from time: 15032000 becomes 15.03.2000 and 103000 becomes
        // 10:30:00.
        QTest::newRow("D.M.Y, date and time") << 0 << "15032000 103000" << "15.03.2000 10:30:00";
        QTest::newRow("D-M-Y, date and time") << 1 << "15032000 103000" << "15-03-2000 10:30:00";
        QTest::newRow("M.D.Y, date and time") << 2 << "03152000 103000" << "03.15.2000 10:30:00";
        QTest::newRow("M-D-Y, date and time") << 3 << "03152000 103000" << "03-15-2000 10:30:00";
        // Separators typed by hand must not be doubled by those the field puts in.
        QTest::newRow("D.M.Y, separators typed") << 0 << "15.03.2000 10:30:00" << "15.03.2000 10:30:00";
        QTest::newRow("M-D-Y, separators typed") << 3 << "03-15-2000 10:30:00" << "03-15-2000 10:30:00";
    }
    void digitsBecomeTheMoment()
    {
        QFETCH(int, order);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        openWithDateOrder(order);
        typeIntoDateField(typed);
        QCOMPARE(dateInput()->property("text").toString(), shown);

        QTest::keyClick(m_window.view(), Qt::Key_Return);
        // The field keeps the keys (a Tab goes on from it, not from the window's start).
        QVERIFY(dateInput()->hasActiveFocus());
        QVERIFY(!item("dateRefused")->isVisible());
        QVERIFY(!control()->isNow());
        // Only the beginning is compared, so the control's date may carry more after the seconds.
        QVERIFY2(control()->currentDate().startsWith(shown), qPrintable(control()->currentDate()));
        QTest::keyClick(m_window.view(), Qt::Key_Tab);
        QQuickItem *next = m_window.view()->activeFocusItem();
        // Focus may land on the button or on an item inside it.
        QVERIFY(next && (next == item("showButton") || item("showButton")->isAncestorOf(next)));
    }

    // Digits short of a whole moment keep their places as they come.
    void digitsFallIntoPlace_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("D.M.Y") << 0 << "01012027" << "01.01.2027";
        QTest::newRow("M-D-Y") << 3 << "12312027" << "12-31-2027";
        // No space is typed here: the first eight digits fill the date, and the field itself adds
        // the space before 10:30.
        QTest::newRow("D-M-Y, time without seconds") << 1 << "150320001030" << "15-03-2000 10:30";
    }
    void digitsFallIntoPlace()
    {
        QFETCH(int, order);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        openWithDateOrder(order);
        typeIntoDateField(typed);
        QCOMPARE(dateInput()->property("text").toString(), shown);
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestDateDigits test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_datedigits.moc"
