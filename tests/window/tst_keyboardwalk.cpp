#include "ControlPersonalData.h"
#include "MainWindowFixture.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QTest>

// The whole program by keyboard alone, as one walk from a first start on an empty home to Ctrl+Q:
// the start's questions answered, a person entered with a city of one's own (added in the
// chooser's own-city form with its zone, then found by the chooser's search), every page and box opened, a period bar's and a grid cell's reading read, a setting
// far down the settings box changed. Only key events reach the window (no clicks, no calls into
// the pages); each step goes on from where the one before left the keys, so the steps run in
// order and a failed step leaves the rest to fail after it.
class TestKeyboardWalk : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    QQuickItem *item(const char *name, QObject *within = nullptr) const { return m_window.item(name, within); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window.view(), key, modifiers);
    }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window.view(), c.toLatin1());
    }
    // The name of the control with the keys (a field's input goes by its field's name).
    QString focused() const
    {
        for (QQuickItem *at = m_window.view()->activeFocusItem(); at; at = at->parentItem())
            if (!at->objectName().isEmpty() && at->objectName() != "input")
                return at->objectName();
        return QStringLiteral("(none)");
    }
    // Tab until the named control (within `within`, if given) has the keys.
    bool tabTo(const char *name, QQuickItem *within = nullptr)
    {
        const auto there = [&] {
            QQuickItem *at = m_window.view()->activeFocusItem();
            return focused() == QLatin1String(name) && (!within || within->isAncestorOf(at));
        };
        QStringList met;
        for (int step = 0; step < 120 && !there(); ++step) {
            press(Qt::Key_Tab);
            if (!met.contains(focused()))
                met << focused();
        }
        if (!there())
            qWarning("Tab never reached %s, only %s", name, qPrintable(met.join(", ")));
        return there();
    }
    // Tab to a button and press it with Space.
    bool pressButton(const char *name, QQuickItem *within = nullptr)
    {
        if (!tabTo(name, within))
            return false;
        press(Qt::Key_Space);
        return true;
    }
    bool startQuestionShown() const
    {
        for (const char *box : {"mesInfoInNow", "mesInfoCorrectData", "mesNotice", "mesInfoChoosePartner"})
            if (item(box)->isVisible())
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QDir(dataLocation()).removeRecursively();
        QVERIFY(m_window.open(QSize(1280, 800)));
    }

    void cleanupTestCase() { m_window.close(); }

    // The questions of a first start are put away with Escape, one after the other.
    void startQuestionsAnswered()
    {
        QTRY_VERIFY(startQuestionShown());
        for (int round = 0; round < 6 && startQuestionShown(); ++round) {
            press(Qt::Key_Escape);
            // The question fades out, and the next one, if any, comes up.
            QVERIFY(m_window.settled());
        }
        QVERIFY(!startQuestionShown());
    }

    // The person page by Tab and Space: a name, a birth moment, and a place that is a city of
    // one's own, added in the chooser's own-city form with its zone and then chosen by its name.
    void personEnteredWithAnOwnCity()
    {
        QQuickItem *page = item("personalPage");
        QVERIFY(pressButton("buttonPersonal"));
        QTRY_VERIFY(page->isVisible());
        QQuickItem *form = item("personForm", page);
        QVERIFY(tabTo("nameInput", form));
        QTest::keySequence(m_window.view(), QKeySequence::SelectAll);
        type("Walker");
        QVERIFY(tabTo("dateInput", form));
        type("15071960");
        QVERIFY(tabTo("timeInput", form));
        type("1430");

        QVERIFY(pressButton("chooseLocation", form));
        QQuickItem *chooser = item("cityChooser", form);
        QTRY_VERIFY(chooser->isVisible());
        QVERIFY(pressButton("ownCitiesButton", chooser));
        QQuickItem *ownPage = item("ownCityPage", chooser);
        QTRY_VERIFY(ownPage->isVisible());
        QVERIFY(pressButton("addOwnCity", ownPage));
        QQuickItem *cityForm = item("editCityForm", ownPage);
        QTRY_VERIFY(cityForm->isVisible());
        QTRY_COMPARE(focused(), QString("cityNameField"));
        type("Bhaktapur");
        QVERIFY(tabTo("countryField", cityForm));
        type("Nepal");
        QVERIFY(tabTo("latitudeField", cityForm));
        type("27.67");
        QVERIFY(tabTo("longitudeField", cityForm));
        type("85.43");
        QVERIFY(tabTo("longitudeSide", cityForm));
        press(Qt::Key_Down); // east
        QVERIFY(tabTo("zoneFilter", cityForm));
        QQuickItem *zones = item("zoneCombo", cityForm);
        QTRY_VERIFY(zones->property("choices").toList().size() > 300);
        type("kathm");
        QTRY_COMPARE(zones->property("currentIndex").toInt(), 1);
        press(Qt::Key_Return);
        QTRY_VERIFY(!cityForm->isVisible());
        QTRY_COMPARE(item("ownCityList", ownPage)->property("count").toInt(), 1);

        // Back in the chooser, its search finds the own city first; Enter takes it, Enter again
        // is the chooser's Ok.
        QTRY_COMPARE(focused(), QString("addOwnCity"));
        press(Qt::Key_Escape);
        QTRY_VERIFY(!ownPage->isVisible());
        QVERIFY(tabTo("searchField", chooser));
        type("Bhaktap");
        QTRY_VERIFY(item("resultPanel", chooser)->isVisible());
        press(Qt::Key_Return);
        QTRY_VERIFY(!item("resultPanel", chooser)->isVisible());
        press(Qt::Key_Return);
        QTRY_VERIFY(!chooser->isVisible());
        QTRY_VERIFY(page->isVisible());
        QVERIFY(tabTo("shellOk", item("personalShell", page)));
        press(Qt::Key_Return);
        QTRY_VERIFY(!page->isVisible());
        for (int round = 0; round < 3 && startQuestionShown(); ++round)
            press(Qt::Key_Escape);

        auto *person = qobject_cast<ControlPersonalData *>(m_window.context("cPersData"));
        QVERIFY(person);
        const PersonalData stored = person->personalData();
        QCOMPARE(stored.name, QString("Walker"));
        QCOMPARE(stored.date, QDate(1960, 7, 15));
        QCOMPARE(stored.time, QTime(14, 30));
        QCOMPARE(stored.city, QString("Bhaktapur"));
        QCOMPARE(stored.longitudeData, QString("85.43"));
        QCOMPARE(stored.timeZone, QString("Asia/Kathmandu"));
    }

    // Every page of the window and its boxes and data pages, each opened by Tab and Space and,
    // where it lies over the pages, closed again by Escape.
    void everyPageOpens_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("overlay");
        QTest::newRow("aspects") << "buttonAspects" << "pageAspects" << false;
        QTest::newRow("ephemeris table") << "buttonEphemerisTable" << "pageEphemerisTable" << false;
        QTest::newRow("ephemeris graph") << "buttonEphemerisGraph" << "pageEphemerisChart" << false;
        QTest::newRow("map") << "buttonMap" << "pageMap" << false;
        QTest::newRow("forecast") << "buttonForecast" << "pageInfo" << false;
        QTest::newRow("report") << "buttonReport" << "pageInfo" << false;
        QTest::newRow("print") << "buttonChart" << "pagePrint" << false;
        QTest::newRow("wheel") << "buttonWheel" << "pageWheel" << false;
        QTest::newRow("settings") << "buttonAstroSettings" << "settingsArea" << true;
        QTest::newRow("partners") << "buttonPartners" << "partnersPage" << true;
        QTest::newRow("person") << "buttonPersonal" << "personalPage" << true;
    }
    void everyPageOpens()
    {
        QFETCH(QString, button);
        QFETCH(QString, shown);
        QFETCH(bool, overlay);
        QQuickItem *target = item(qPrintable(shown));
        QVERIFY(target);
        QVERIFY(pressButton(qPrintable(button)));
        QTRY_VERIFY(target->isVisible());
        if (!overlay) {
            // The page slides in to its place.
            QTRY_COMPARE(target->x(), 0.0);
            return;
        }
        for (int round = 0; round < 3 && target->isVisible(); ++round) {
            press(Qt::Key_Escape);
            // The box closes, or whatever held the key (an open list) lets it go.
            QVERIFY(m_window.settled());
        }
        QTRY_VERIFY(!target->isVisible());
        for (int round = 0; round < 3 && startQuestionShown(); ++round)
            press(Qt::Key_Escape);
    }

    // On the aspects page: Calculate, then a period bar's reading and a grid cell's reading, each
    // reached by Tab, chosen with an arrow key and read with Enter.
    void periodBarAndGridCellRead()
    {
        QVERIFY(pressButton("buttonAspects"));
        QQuickItem *table = item("periodTable");
        QVERIFY(pressButton("periodCalculate"));
        QTRY_VERIFY_WITH_TIMEOUT(!item("periodBusy")->isVisible(), 60000);
        QTRY_VERIFY(!table->findChildren<QQuickItem *>().isEmpty());
        QObject *reading = item("aspectsPageReading");

        QVERIFY(tabTo("periodTable"));
        press(Qt::Key_Right);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        const QString barReading = reading->property("text").toString();
        QVERIFY(!barReading.isEmpty());

        QVERIFY(tabTo("aspectsPageGrid"));
        press(Qt::Key_Down);
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        const QString cellReading = reading->property("text").toString();
        QVERIFY(!cellReading.isEmpty());
        QVERIFY(cellReading != barReading);
    }

    // The date format, the settings box's control nearest its end that changes a stored setting:
    // reached by Tab through the whole box, changed with an arrow key, kept by the box's Ok.
    void settingFarDownChanged()
    {
        QObject *settings = m_window.context("cAstroSettings");
        QVERIFY(settings);
        const int before = settings->property("indexFormatDate").toInt();
        QQuickItem *area = item("settingsArea");
        QVERIFY(pressButton("buttonAstroSettings"));
        QTRY_VERIFY(area->isVisible());
        QVERIFY(tabTo("formatDateBox", area));
        press(before == 0 ? Qt::Key_Down : Qt::Key_Up);
        QTRY_VERIFY(settings->property("indexFormatDate").toInt() != before);
        const int chosen = settings->property("indexFormatDate").toInt();
        // The box keeps Tab among its own controls: its Ok is the only one there is.
        QVERIFY(tabTo("shellOk"));
        press(Qt::Key_Return);
        QTRY_VERIFY(!area->isVisible());
        QCOMPARE(settings->property("indexFormatDate").toInt(), chosen);
    }

    // Ctrl+Q ends the walk as the window's close button would.
    void ctrlQQuits()
    {
        QVERIFY(m_window.view()->isVisible());
        press(Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!m_window.view()->isVisible());
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestKeyboardWalk test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keyboardwalk.moc"
