#include "AspectGridItem.h"
#include "AspectPeriodItem.h"
#include "AspectPeriodTable.h"
#include "ControlPersonalData.h"
#include "MainWindowFixture.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

// Enter and Escape in the boxes, prompts and overlays of the main window, and Tab through its
// controls, pressed as a user presses them: key events into the real window.
class TestKeyboard : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    QQuickItem *item(const char *name, QObject *within = nullptr) const { return m_window.item(name, within); }

    void press(Qt::Key key) { QTest::keyClick(m_window.view(), key); }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window.view(), c.toLatin1());
    }

    // A box of the window as the program raises it, over whatever had the keys before.
    QQuickItem *raise(const char *name)
    {
        QQuickItem *box = item(name);
        if (box)
            QMetaObject::invokeMethod(box, "show");
        return box;
    }

    void openPersonPage()
    {
        QQuickItem *page = item("personalPage");
        QVERIFY(page);
        QVERIFY(m_window.click(item("buttonPersonal")));
        QTRY_VERIFY(page->isVisible());
        QVERIFY(m_window.settled(page));
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QDir(dataLocation()).removeRecursively();
        QVERIFY(m_window.open(QSize(1280, 800)));
        m_window.hideStartMessages();
    }

    void cleanupTestCase() { m_window.close(); }

    void cleanup()
    {
        m_window.hideStartMessages();
        for (const char *name : {"mesInfoChoosePartner", "personalPage", "partnersPage", "periodTooBig"})
            QMetaObject::invokeMethod(item(name), "hide");
    }

    // Enter is the right-hand button, Escape the cancel button; a box with Ok alone closes on
    // Escape without its Ok.
    void messageBoxesAnswerEnterAndEscape_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer"); // the box's signal the key must raise, empty for none
        QTest::newRow("quick start, Escape") << "mesInfoInNow" << int(Qt::Key_Escape) << "cancel";
        QTest::newRow("choose a partner, Escape") << "mesInfoChoosePartner" << int(Qt::Key_Escape) << "cancel";
        QTest::newRow("choose a partner, Enter") << "mesInfoChoosePartner" << int(Qt::Key_Return) << "ok";
        QTest::newRow("choose a partner, keypad Enter") << "mesInfoChoosePartner" << int(Qt::Key_Enter) << "ok";
        QTest::newRow("notice, Enter") << "mesNotice" << int(Qt::Key_Return) << "ok";
        QTest::newRow("notice, Escape") << "mesNotice" << int(Qt::Key_Escape) << QString();
        QTest::newRow("birth place, Escape") << "mesInfoCorrectData" << int(Qt::Key_Escape) << QString();
    }
    void messageBoxesAnswerEnterAndEscape()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(QString, answer);
        QQuickItem *message = raise(qPrintable(box));
        QVERIFY(message && message->isVisible());
        QSignalSpy ok(message, SIGNAL(ok()));
        QSignalSpy cancel(message, SIGNAL(cancel()));

        press(Qt::Key(key));
        QVERIFY(!message->isVisible());
        QCOMPARE(ok.count(), answer == "ok" ? 1 : 0);
        QCOMPARE(cancel.count(), answer == "cancel" ? 1 : 0);
    }

    // "Choose" of the partner question opens the partner page: Escape closes it again.
    void partnerQuestionLeadsToAPageEscapeCloses()
    {
        QQuickItem *partners = item("partnersPage");
        raise("mesInfoChoosePartner");
        press(Qt::Key_Return);
        QTRY_VERIFY(partners->isVisible());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!partners->isVisible());
    }

    // Two boxes raised one over the other: each Escape closes the top one only.
    void escapeClosesTheTopBoxOnly()
    {
        QQuickItem *first = raise("mesInfoInNow");
        QQuickItem *second = raise("mesInfoChoosePartner");
        press(Qt::Key_Escape);
        QVERIFY(!second->isVisible());
        QVERIFY(first->isVisible());
        QTRY_VERIFY(first->hasActiveFocus());
        press(Qt::Key_Escape);
        QVERIFY(!first->isVisible());
    }

    // Escape in the city chooser closes the chooser alone; the person page is back with the keys
    // and the next Escape cancels it, leaving the stored person as it was.
    void escapeClosesTheCityChooserThenThePersonPage()
    {
        auto *data = qobject_cast<ControlPersonalData *>(m_window.context("cPersData"));
        const QString storedName = data->name();
        openPersonPage();
        QQuickItem *page = item("personalPage");
        QQuickItem *form = item("personForm", page);
        QVERIFY(m_window.click(item("nameInput", form)));
        QTest::keySequence(m_window.view(), QKeySequence::SelectAll);
        type("Typed then dropped");

        QVERIFY(m_window.click(item("chooseLocation", form)));
        QQuickItem *chooser = item("cityChooser", form);
        QTRY_VERIFY(chooser->isVisible());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!chooser->isVisible());
        QVERIFY(page->isVisible());
        QTRY_VERIFY(item("personalShell", page)->isVisible());

        press(Qt::Key_Escape);
        QTRY_VERIFY(!page->isVisible());
        QCOMPARE(data->name(), storedName);
    }

    // Enter in the chooser's search field with its list closed is the page's Ok; Enter on the
    // person page is its Ok, which keeps what was typed.
    void enterAcceptsTheCityChooserThenThePersonPage()
    {
        auto *data = qobject_cast<ControlPersonalData *>(m_window.context("cPersData"));
        openPersonPage();
        QQuickItem *page = item("personalPage");
        QQuickItem *form = item("personForm", page);
        QVERIFY(m_window.click(item("chooseLocation", form)));
        QQuickItem *chooser = item("cityChooser", form);
        QTRY_VERIFY(chooser->isVisible());
        QVERIFY(!item("resultPanel", chooser)->isVisible());
        press(Qt::Key_Return);
        QTRY_VERIFY(!chooser->isVisible());
        QTRY_VERIFY(item("personalShell", page)->isVisible());

        QVERIFY(m_window.click(item("nameInput", form)));
        QTest::keySequence(m_window.view(), QKeySequence::SelectAll);
        type("Kept by Enter");
        press(Qt::Key_Return);
        QTRY_VERIFY(!page->isVisible());
        QCOMPARE(data->name(), QString("Kept by Enter"));
    }

    // Tab walks every control of the wheel page and of the bottom row in reading order (the
    // page's left column from the top, then its right column, then the page buttons and the
    // person panel from the left) and comes round again; Shift+Tab walks the same way back.
    // Each control shows a mark while it holds the focus, and the mark is on the screen.
    void tabWalksThePageInReadingOrder()
    {
        QVERIFY(m_window.click(item("buttonWheel")));
        m_window.root()->forceActiveFocus();
        const QStringList forward = tabWalk(Qt::NoModifier);
        QVERIFY2(forward.size() > 12, qPrintable(forward.join(", ")));
        QVERIFY2(!forward.contains("(off the screen)") && !forward.contains("(no mark)"), qPrintable(forward.join(", ")));
        const QStringList buttons = {"buttonWheel", "buttonForecast", "buttonAspects", "buttonEphemerisTable",
                                     "buttonEphemerisGraph", "buttonMap", "buttonReport", "buttonChart",
                                     "buttonAstroSettings", "buttonPersonal", "buttonPartners"};
        const int first = forward.indexOf(buttons.first());
        QVERIFY2(first > 0, qPrintable(forward.join(", ")));
        QCOMPARE(forward.mid(first, buttons.size()), buttons);
        QVERIFY2(forward.contains("typeCombo") && forward.contains("dateField"), qPrintable(forward.join(", ")));
        QVERIFY2(forward.indexOf("typeCombo") < forward.indexOf("dateField"), qPrintable(forward.join(", ")));

        m_window.root()->forceActiveFocus();
        QStringList backward = tabWalk(Qt::ShiftModifier);
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, forward);
    }

    // A two-chart type with Custom open at 1280x800: the Custom block takes the lower half of
    // the left column. Tab reaches the planet table's switch all the same, in the part of the
    // column that shows (scrolled there when the column is longer), clear of the block.
    void tabReachesTheColumnUnderAnOpenCustomBlock()
    {
        QVERIFY(m_window.click(item("buttonWheel")));
        QObject *control = m_window.root()->findChild<QObject *>("wheelControl");
        QQuickItem *custom = item("customPanel");
        QQuickItem *column = item("infoArea");
        QVERIFY(control && custom && column);
        const int type = control->property("indexTypeNatal").toInt();
        control->setProperty("indexTypeNatal", 3);
        m_window.hideStartMessages();
        QMetaObject::invokeMethod(item("mesInfoChoosePartner"), "hide");
        custom->setProperty("custom", true);
        QTRY_VERIFY(custom->height() > m_window.view()->height() / 4);

        m_window.root()->forceActiveFocus();
        QQuickItem *focused = nullptr;
        for (int step = 0; step < 40 && controlName(focused ? focused : m_window.root()) != "tableSwitch"; ++step) {
            QTest::keyClick(m_window.view(), Qt::Key_Tab);
            focused = m_window.view()->activeFocusItem();
        }
        QVERIFY(focused);
        QCOMPARE(controlName(focused), QString("tableSwitch"));
        QTRY_VERIFY(!column->property("moving").toBool());
        const QRectF switchRect = focused->mapRectToScene(focused->boundingRect());
        const QRectF shown = column->mapRectToScene(column->boundingRect());
        const QRectF block = custom->mapRectToScene(custom->boundingRect());
        QVERIFY2(shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(switchRect), qPrintable(QString("switch %1..%2, column %3..%4")
                                                             .arg(switchRect.top()).arg(switchRect.bottom())
                                                             .arg(shown.top()).arg(shown.bottom())));
        QVERIFY(!switchRect.intersects(block));
        QVERIFY(hasVisibleMark(focused));

        custom->setProperty("custom", false);
        control->setProperty("indexTypeNatal", type);
    }

    // Tab walks each part of the window in reading order and comes round, every control shown
    // with its mark on the way; Shift+Tab walks the same way back. `expected` are controls in
    // the order Tab must meet them; every other visible control of `within` is met too.
    void tabWalksEachPartInReadingOrder_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("within");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("aspects page") << "buttonAspects" << "pageAspects"
                                      << QStringList{"periodStart", "periodEnd", "periodType", "periodStep", "periodData",
                                                     "periodCalculate", "gridDate", "gridShow", "buttonWheel"};
        QTest::newRow("print page") << "buttonChart" << "pagePrint"
                                    << QStringList{"layoutBox", "newButton", "buttonWheel"};
        QTest::newRow("two charts with Custom") << "two charts" << "pageWheel"
                                                << QStringList{"typeCombo", "styleCombo", "alignCombo", "dateField",
                                                               "showButton", "tableSwitch", "buttonWheel"};
        QTest::newRow("person page") << "buttonPersonal" << "personalShell"
                                     << QStringList{"nameInput", "dateInput", "timeInput", "latitudeInput",
                                                    "latitudeSide", "longitudeInput", "longitudeSide", "comboHour", "comboFraction",
                                                    "chooseLocation", "importButton", "recentButton", "exportButton",
                                                    "shellCancel", "shellOk"};
        QTest::newRow("partner page") << "buttonPartners" << "partnersShell"
                                      << QStringList{"shellCancel", "shellOk"};
    }
    void tabWalksEachPartInReadingOrder()
    {
        QFETCH(QString, part);
        QFETCH(QString, within);
        QFETCH(QStringList, expected);
        QObject *control = m_window.root()->findChild<QObject *>("wheelControl");
        QQuickItem *custom = item("customPanel");
        const int type = control->property("indexTypeNatal").toInt();
        if (part == "two charts") {
            QVERIFY(m_window.click(item("buttonWheel")));
            control->setProperty("indexTypeNatal", 3);
            m_window.hideStartMessages();
            QMetaObject::invokeMethod(item("mesInfoChoosePartner"), "hide");
            custom->setProperty("custom", true);
            QTRY_COMPARE(item("pageWheel")->x(), 0.0);
            QTRY_VERIFY(custom->height() > m_window.view()->height() / 4);
            QVERIFY(m_window.settled(custom)); // the switches' area opens
        } else if (part == "buttonPersonal") {
            openPersonPage();
        } else {
            QVERIFY(m_window.click(item(qPrintable(part))));
            if (part == "buttonPartners")
                QTRY_VERIFY(item("partnersPage")->isVisible());
            QVERIFY(m_window.settled(item(qPrintable(within)))); // the page slides in, or settles into its open state
        }
        QQuickItem *area = item(qPrintable(within));
        QVERIFY(area);
        QTRY_VERIFY(area->isVisible());
        m_window.root()->forceActiveFocus();

        QList<QQuickItem *> reached;
        const QStringList forward = tabWalk(Qt::NoModifier, &reached);
        QVERIFY2(forward.size() > 1, qPrintable(forward.join(", ")));
        QVERIFY2(!forward.contains("(off the screen)") && !forward.contains("(no mark)"), qPrintable(forward.join(", ")));
        int at = -1;
        for (const QString &name : expected) {
            const int found = forward.indexOf(name, at + 1);
            QVERIFY2(found > at, qPrintable(name + " not after the one before in: " + forward.join(", ")));
            at = found;
        }
        const QStringList missed = controlsNotReached(area, reached);
        QVERIFY2(missed.isEmpty(), qPrintable("not reached: " + missed.join(", ")));

        m_window.root()->forceActiveFocus();
        QStringList backward = tabWalk(Qt::ShiftModifier);
        std::reverse(backward.begin(), backward.end());
        QVERIFY2(backward == forward, qPrintable("forward: " + forward.join(", ") + "\nbackward: " + backward.join(", ")));

        custom->setProperty("custom", false);
        control->setProperty("indexTypeNatal", type);
        QVERIFY(m_window.click(item("buttonWheel")));
    }

    // With a data page, the city chooser or a box open over the pages, Tab and Shift+Tab go round
    // what is open: the focus stays inside and reaches more than one of its controls, while the
    // pages behind stay enabled.
    void tabStaysOnWhatIsOpen_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("person page, Tab") << "personalPage" << int(Qt::NoModifier);
        QTest::newRow("person page, Shift+Tab") << "personalPage" << int(Qt::ShiftModifier);
        QTest::newRow("city chooser, Tab") << "cityChooser" << int(Qt::NoModifier);
        QTest::newRow("city chooser, Shift+Tab") << "cityChooser" << int(Qt::ShiftModifier);
        QTest::newRow("partner question, Tab") << "mesInfoChoosePartner" << int(Qt::NoModifier);
        QTest::newRow("partner question, Shift+Tab") << "mesInfoChoosePartner" << int(Qt::ShiftModifier);
        QTest::newRow("box over the person page, Tab") << "box over personalPage" << int(Qt::NoModifier);
        QTest::newRow("box over the person page, Shift+Tab") << "box over personalPage" << int(Qt::ShiftModifier);
    }
    void tabStaysOnWhatIsOpen()
    {
        QFETCH(QString, open);
        QFETCH(int, modifiers);
        QQuickItem *shown = nullptr;
        if (open == "personalPage" || open == "box over personalPage") {
            openPersonPage();
            shown = item("personalShell");
        }
        if (open == "cityChooser") {
            openPersonPage();
            QQuickItem *form = item("personForm", item("personalPage"));
            QVERIFY(m_window.click(item("chooseLocation", form)));
            shown = item("cityChooser", form);
            QTRY_VERIFY(shown->isVisible());
        }
        if (open == "box over personalPage" || open == "mesInfoChoosePartner")
            shown = raise("mesInfoChoosePartner");
        QVERIFY(shown && shown->isVisible());
        QVERIFY(item("mainForm")->isEnabled());

        QStringList outside;
        QSet<QQuickItem *> reached;
        for (int step = 0; step < 40; ++step) {
            QTest::keyClick(m_window.view(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
            QQuickItem *focused = m_window.view()->activeFocusItem();
            if (!focused || !shown->isAncestorOf(focused))
                outside << (focused ? controlName(focused) : QStringLiteral("(none)"));
            else
                reached << focused;
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
        QVERIFY(reached.size() > 1);
        if (open == "cityChooser")
            QMetaObject::invokeMethod(shown, "hide");
    }

    // Enter presses the push button that holds the keys, as Space does: on the pages, and in a
    // box, where the button with the keys goes before the box's default button (Enter on
    // "Cancel" of the person page drops what was typed instead of keeping it).
    void enterPressesTheButtonWithTheKeys_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("aspects page, Calculate") << "buttonAspects" << "periodCalculate" << int(Qt::Key_Return);
        QTest::newRow("aspects page, Show, keypad Enter") << "buttonAspects" << "gridShow" << int(Qt::Key_Enter);
        QTest::newRow("print page, refresh") << "buttonChart" << "refreshButton" << int(Qt::Key_Return);
        QTest::newRow("person page, Cancel") << "buttonPersonal" << "shellCancel" << int(Qt::Key_Return);
    }
    void enterPressesTheButtonWithTheKeys()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(int, key);
        auto *data = qobject_cast<ControlPersonalData *>(m_window.context("cPersData"));
        const QString storedName = data->name();
        if (page == "buttonPersonal") {
            openPersonPage();
            QVERIFY(m_window.click(item("nameInput", item("personForm", item("personalPage")))));
            QTest::keySequence(m_window.view(), QKeySequence::SelectAll);
            type("Typed then dropped");
        } else {
            QVERIFY(m_window.click(item(qPrintable(page))));
            QVERIFY(m_window.settled(item(page == "buttonChart" ? "pagePrint" : "pageAspects"))); // the page slides in
        }
        QQuickItem *target = item(qPrintable(button), page == "buttonPersonal" ? item("personalShell") : nullptr);
        QVERIFY(target);
        QTRY_VERIFY(target->isVisible() && target->isEnabled());
        QQuickItem *focused = nullptr;
        for (int step = 0; step < 60 && focused != target; ++step) {
            QTest::keyClick(m_window.view(), Qt::Key_Tab);
            focused = m_window.view()->activeFocusItem();
        }
        QCOMPARE(focused, target);
        QSignalSpy pressed(target, SIGNAL(clicked()));

        press(Qt::Key(key));
        QCOMPARE(pressed.count(), 1);
        if (page == "buttonPersonal") {
            QTRY_VERIFY(!item("personalPage")->isVisible());
            QCOMPARE(data->name(), storedName);
        }
        m_window.hideStartMessages();
        QVERIFY(m_window.click(item("buttonWheel")));
    }

    // Enter in a date field of the aspects page counts the typed moment and presses the button of
    // its row (Calculate for the range, Show for the grid's moment); the field keeps the keys,
    // with its mark, so that the next Tab goes on from it.
    void enterInAnAspectsDateFieldPressesItsRow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("typed");
        QTest::newRow("start") << "periodStart" << "dateStart" << "periodCalculate" << "05012027" << "05.01.2027";
        QTest::newRow("end") << "periodEnd" << "dateEnd" << "periodCalculate" << "25012027" << "25.01.2027";
        QTest::newRow("grid moment") << "gridDate" << "dateAspectGrid" << "gridShow" << "05032027153000"
                                     << "05.03.2027 15:30";
    }
    void enterInAnAspectsDateFieldPressesItsRow()
    {
        QFETCH(QString, field);
        QFETCH(QString, property);
        QFETCH(QString, button);
        QFETCH(QString, digits);
        QFETCH(QString, typed);
        QVERIFY(m_window.click(item("buttonAspects")));
        QVERIFY(m_window.settled(item("pageAspects"))); // the page slides in
        QQuickItem *edit = item(qPrintable(field));
        QObject *control = m_window.root()->findChild<QObject *>("aspectControl");
        QVERIFY(edit && control);
        // A range short enough to be calculated at once, whichever end is typed.
        control->setProperty("dateStart", "01.01.2027");
        control->setProperty("dateEnd", "20.01.2027");
        QTRY_VERIFY(item(qPrintable(button))->isEnabled());
        QVERIFY(m_window.click(edit));
        QSignalSpy pressed(item(qPrintable(button)), SIGNAL(clicked()));

        type(digits);
        press(Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
        QVERIFY2(control->property(qPrintable(property)).toString().startsWith(typed),
                 qPrintable(control->property(qPrintable(property)).toString()));
        QQuickItem *focused = m_window.view()->activeFocusItem();
        QVERIFY(focused && edit->isAncestorOf(focused));
        QVERIFY(hasVisibleMark(focused));
        QTest::keyClick(m_window.view(), Qt::Key_Tab);
        focused = m_window.view()->activeFocusItem();
        QVERIFY(focused && !edit->isAncestorOf(focused) && item("pageAspects")->isAncestorOf(focused));
        m_window.hideStartMessages();
        QVERIFY(m_window.click(item("buttonWheel")));
    }

    // A typed day or moment of the aspects page that does not read (cut short, a moment without
    // its seconds) stays in its field, marked, and is not used: the range or the grid's moment
    // stays as it was instead of the field going back to it without a word. A readable one
    // typed over it clears the mark and counts.
    void unreadableAspectsDatesStayMarked_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("readable");
        QTest::newRow("start cut short") << "periodStart" << "dateStart" << "0301" << "03.01" << "03012027";
        QTest::newRow("end cut short") << "periodEnd" << "dateEnd" << "150120" << "15.01.20" << "15012027";
        QTest::newRow("grid moment without seconds") << "gridDate" << "dateAspectGrid" << "050320271530"
                                                     << "05.03.2027 15:30" << "05032027153000";
    }
    void unreadableAspectsDatesStayMarked()
    {
        QFETCH(QString, field);
        QFETCH(QString, property);
        QFETCH(QString, digits);
        QFETCH(QString, kept);
        QFETCH(QString, readable);
        QVERIFY(m_window.click(item("buttonAspects")));
        QVERIFY(m_window.settled(item("pageAspects"))); // the page slides in
        QQuickItem *edit = item(qPrintable(field));
        QObject *control = m_window.root()->findChild<QObject *>("aspectControl");
        QVERIFY(edit && control);
        control->setProperty("dateStart", "01.01.2027");
        control->setProperty("dateEnd", "20.01.2027");
        control->setProperty("dateAspectGrid", "10.01.2027 12:00:00");
        QTRY_VERIFY(item("periodCalculate")->isEnabled());
        const QString before = control->property(qPrintable(property)).toString();

        QVERIFY(m_window.click(edit));
        type(digits);
        press(Qt::Key_Return);
        QCOMPARE(edit->property("value").toString(), kept);
        QVERIFY(edit->property("refused").toBool());
        QVERIFY(hasVisibleMark(m_window.view()->activeFocusItem())); // red, and still showing the keys
        QCOMPARE(control->property(qPrintable(property)).toString(), before);
        QVERIFY(!item("periodTooBig")->isVisible());

        QVERIFY(m_window.click(edit));
        type(readable);
        press(Qt::Key_Return);
        QVERIFY(!edit->property("refused").toBool());
        QVERIFY(control->property(qPrintable(property)).toString() != before);
        m_window.hideStartMessages();
        QVERIFY(m_window.click(item("buttonWheel")));
    }

    // Tab through the chart settings box, taller than the window's smallest height: each control
    // that takes the keys is scrolled into the box's view first, so that Space never opens a
    // list nobody sees.
    void tabScrollsEachSettingIntoView()
    {
        m_window.view()->resize(1071, 570);
        // The window lays itself out at the new size on its next turn (a window manager's later).
        QTRY_COMPARE(m_window.view()->rootObject()->height(), 570.0);
        QVERIFY(m_window.click(item("buttonAstroSettings")));
        QQuickItem *area = item("settingsArea");
        QVERIFY(area);
        QTRY_VERIFY(area->isVisible());
        QTRY_VERIFY(area->property("contentHeight").toReal() > area->height());
        QStringList hidden;
        QSet<QQuickItem *> reached;
        for (int step = 0; step < 60; ++step) {
            QTest::keyClick(m_window.view(), Qt::Key_Tab);
            QQuickItem *focused = m_window.view()->activeFocusItem();
            if (!focused || !area->isAncestorOf(focused))
                continue;
            reached << focused;
            const QRectF shown = focused->mapRectToItem(area, focused->boundingRect());
            if (!QRectF(0, 0, area->width(), area->height()).contains(shown.center()))
                hidden << controlName(focused);
        }
        QVERIFY(reached.size() > 10);
        QVERIFY2(hidden.isEmpty(), qPrintable("out of view: " + hidden.join(", ")));
        QTest::keyClick(m_window.view(), Qt::Key_Escape);
        QTRY_VERIFY(!area->isVisible());
        m_window.view()->resize(1280, 800);
        QTRY_COMPARE(m_window.view()->rootObject()->height(), 800.0);
    }

    // Tab reaches the reading, to scroll it with the keys, and the reading shows that it has them.
    void tabMarksTheReading()
    {
        QVERIFY(m_window.click(item("buttonReport")));
        QQuickItem *reading = nullptr;
        QTRY_VERIFY((reading = m_window.root()->findChild<QQuickItem *>("readingText")) && reading->isVisible());
        const auto inReading = [&] { return reading->isAncestorOf(m_window.view()->activeFocusItem()); };
        for (int step = 0; step < 40 && !inReading(); ++step)
            press(Qt::Key_Tab);
        QVERIFY(inReading());
        const QList<QQuickItem *> marks = reading->findChildren<QQuickItem *>("focusMark");
        QVERIFY(std::any_of(marks.begin(), marks.end(), [](QQuickItem *mark) {
            return mark->isVisible() && mark->width() > 0 && mark->height() > 0;
        }));
        QVERIFY(m_window.click(item("buttonWheel")));
    }

    // The period bars by keys: Tab reaches the table with its mark; each arrow chooses a bar that
    // way (or keeps the bar where none lies that way), shown in the table's view with its mark and
    // named in the tooltip as a hovered bar is; Enter shows the reading a press on the bar shows.
    void periodBarsByKeys()
    {
        QVERIFY(m_window.click(item("buttonAspects")));
        auto *table = qobject_cast<AspectPeriodTable *>(item("periodTable"));
        QVERIFY(table);
        QSignalSpy stopped(table, &AspectPeriodTable::stopCalculate);
        QVERIFY(QMetaObject::invokeMethod(item("periodCalculate"), "clicked"));
        QTRY_VERIFY_WITH_TIMEOUT(stopped.count() >= 1, 60000);
        QTRY_VERIFY(table->barItems().size() > 3);
        QVERIFY(tabTo(table));
        QVERIFY(hasVisibleMark(table));
        // The bars are taken where they stay: a table still laid out anew (its view taking its
        // final width) would move them under the steps checked against them.
        QVERIFY(m_window.settled(item("pageAspects")));

        QList<QRectF> bars;
        for (AspectPeriodItem *bar : table->barItems())
            bars << bar->barRect().translated(bar->position());
        QQuickItem *area = item("periodArea");
        QQuickItem *toolTip = item("periodToolTip");
        const auto chosen = [&] { return table->property("keyRect").toRectF(); };
        press(Qt::Key_Right);
        QVERIFY(chosen().isValid());
        int moved = 0;
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right}) {
            const QRectF before = chosen();
            press(key);
            const QRectF after = chosen();
            QVERIFY2(stepGoesThatWay(bars, before, after, key), qPrintable(describeStep(before, after, key)));
            moved += after != before;
            QTRY_VERIFY(!area->property("moving").toBool());
            const QRectF onScene = table->mapRectToScene(after);
            QVERIFY(area->mapRectToScene(area->boundingRect()).contains(onScene.center()));
            QVERIFY(hasVisibleMark(table));
            QVERIFY(toolTip->isVisible());
        }
        QVERIFY(moved >= 3);

        QObject *reading = item("aspectsPageReading");
        press(Qt::Key_Return);
        const QString byKey = reading->property("text").toString();
        QVERIFY(!byKey.isEmpty());
        reading->setProperty("text", QString());
        AspectPeriodItem *bar = nullptr;
        for (AspectPeriodItem *candidate : table->barItems())
            if (QRectF(candidate->position(), candidate->size()).contains(chosen().center()))
                bar = candidate;
        QVERIFY(bar);
        QVERIFY(m_window.click(bar));
        QCOMPARE(reading->property("text").toString(), byKey);
        QVERIFY(m_window.click(item("buttonWheel")));
    }

    // The aspect-grid cells by keys, on the aspects page and beside the wheel: Tab reaches the
    // grid with its mark, the arrow keys go across the grid (each step a cell that way, or the
    // same cell where none lies that way), the chosen cell named in the tooltip as a held press
    // names it, and Enter shows the reading a click on the cell shows.
    void gridCellsByKeys_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("grid");
        QTest::newRow("aspects page") << "buttonAspects" << "aspectsPageGrid";
        QTest::newRow("wheel page") << "buttonWheel" << "aspectGrid";
    }
    void gridCellsByKeys()
    {
        QFETCH(QString, page);
        QFETCH(QString, grid);
        QObject *control = m_window.root()->findChild<QObject *>("wheelControl");
        const bool gridShown = control->property("isViewTableAspect").toBool();
        control->setProperty("isViewTableAspect", true);
        QVERIFY(m_window.click(item(qPrintable(page))));
        QQuickItem *view = item(qPrintable(grid));
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        QTRY_VERIFY(view->findChildren<AspectGridItem *>().size() > 4);
        QVERIFY(m_window.settled()); // the page slides in
        QVERIFY(tabTo(view));
        QVERIFY(hasVisibleMark(view));

        QList<QRectF> cells;
        for (AspectGridItem *cell : view->findChildren<AspectGridItem *>())
            cells << QRectF(cell->position(), cell->size());
        const auto chosen = [&] { return view->property("keyRect").toRectF(); };
        press(Qt::Key_Down);
        QVERIFY(chosen().isValid());
        int moved = 0;
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up,
                            Qt::Key_Right, Qt::Key_Right}) {
            const QRectF before = chosen();
            press(key);
            const QRectF after = chosen();
            QVERIFY2(stepGoesThatWay(cells, before, after, key), qPrintable(describeStep(before, after, key)));
            moved += after != before;
            QVERIFY(hasVisibleMark(view));
            QVERIFY(item("toolTip")->isVisible());
        }
        QVERIFY(moved >= 4);

        AspectGridItem *cell = nullptr;
        for (AspectGridItem *candidate : view->findChildren<AspectGridItem *>())
            if (QRectF(candidate->position(), candidate->size()).contains(chosen().center()))
                cell = candidate;
        QVERIFY(cell);
        QQuickItem *popup = item("aspectInfo");
        QObject *reading = page == "buttonAspects" ? item("aspectsPageReading") : popup;
        reading->setProperty("text", QString());
        press(Qt::Key_Return);
        const QString byKey = reading->property("text").toString();
        QVERIFY(!byKey.isEmpty());
        if (page == "buttonWheel") {
            QTRY_VERIFY(popup->isVisible());
            press(Qt::Key_Escape);
            QTRY_VERIFY(!popup->isVisible());
        }
        reading->setProperty("text", QString());
        QVERIFY(m_window.click(cell));
        QTRY_COMPARE(reading->property("text").toString(), byKey);
        QMetaObject::invokeMethod(popup, "hide");
        control->setProperty("isViewTableAspect", gridShown);
        QVERIFY(m_window.click(item("buttonWheel")));
    }

    // The glyphs of the wheel and of the map by keys: Tab reaches the view with its mark, each
    // arrow chooses a glyph that way (or keeps it where none lies that way), marked, and the
    // tooltip shows what a press on that glyph shows.
    void glyphTooltipsByKeys_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("view");
        QTest::newRow("wheel") << "buttonWheel" << "natalChart";
        QTest::newRow("map") << "buttonMap" << "projectionOnMap";
    }
    void glyphTooltipsByKeys()
    {
        QFETCH(QString, page);
        QFETCH(QString, view);
        // The window opens on the present moment, which the live clock moves every second, and
        // the glyphs with it: the clock stops while the keys walk them, so that the glyphs
        // measured before a step are those the step chooses among.
        QObject *wheelControl = m_window.root()->findChild<QObject *>("wheelControl");
        const bool wasNow = wheelControl->property("isNow").toBool();
        wheelControl->setProperty("isNow", false);
        const auto restartClock = qScopeGuard([&] { wheelControl->setProperty("isNow", wasNow); });
        QVERIFY(m_window.click(item(qPrintable(page))));
        QQuickItem *shown = item(qPrintable(view));
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        const auto glyphs = [shown] {
            QList<QQuickItem *> found;
            for (QQuickItem *glyph : shown->findChildren<QQuickItem *>())
                if (QByteArray(glyph->metaObject()->className()) == "PainterLetter" && glyph->isVisible()
                    && glyph->width() > 0)
                    found << glyph;
            return found;
        };
        QTRY_VERIFY(glyphs().size() > 5);
        QVERIFY(m_window.settled()); // the page slides in
        QVERIFY(tabTo(shown));
        QVERIFY(hasVisibleMark(shown));

        QList<QRectF> boxes;
        for (QQuickItem *glyph : glyphs())
            boxes << glyph->mapRectToItem(shown, glyph->boundingRect());
        QQuickItem *toolTip = item("toolTip");
        const auto chosen = [&] { return shown->property("keyRect").toRectF(); };
        press(Qt::Key_Right);
        QVERIFY(chosen().isValid());
        int moved = 0;
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
            const QRectF before = chosen();
            toolTip->setProperty("visible", false);
            press(key);
            const QRectF after = chosen();
            QVERIFY2(stepGoesThatWay(boxes, before, after, key), qPrintable(describeStep(before, after, key)));
            moved += after != before;
            QVERIFY(hasVisibleMark(shown));
            QVERIFY(toolTip->isVisible());
        }
        QVERIFY(moved >= 3);

        const QString byKey = toolTip->property("text").toString();
        QVERIFY(!byKey.isEmpty());
        QQuickItem *glyph = nullptr;
        for (QQuickItem *candidate : glyphs())
            if (candidate->mapRectToItem(shown, candidate->boundingRect()) == chosen())
                glyph = candidate;
        QVERIFY(glyph);
        toolTip->setProperty("text", QString());
        QVERIFY(m_window.click(glyph));
        QCOMPARE(toolTip->property("text").toString(), byKey);
        QVERIFY(m_window.click(item("buttonWheel")));
    }

    // Ctrl+Q ends the program as the window's close button does, wherever the keys are, a data
    // page open included. (Last: it closes the window the suite shares.)
    void ctrlQClosesTheWindow()
    {
        openPersonPage();
        QVERIFY(m_window.view()->isVisible());
        QTest::keyClick(m_window.view(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!m_window.view()->isVisible());
    }

private:
    // Presses Tab until `target` holds the keys; false when it never does.
    bool tabTo(QQuickItem *target)
    {
        for (int step = 0; step < 80 && m_window.view()->activeFocusItem() != target; ++step)
            press(Qt::Key_Tab);
        return m_window.view()->activeFocusItem() == target;
    }

    static QString describeStep(const QRectF &before, const QRectF &after, Qt::Key key)
    {
        const auto text = [](const QRectF &r) { return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
        return QString("key %1 from %2 to %3").arg(QKeySequence(key).toString(), text(before), text(after));
    }

    // An arrow key took the keyboard's choice from `before` to `after` among `parts`: to a part
    // lying that way, preferably in the same row or column, or nowhere when no part lies that way.
    static bool stepGoesThatWay(const QList<QRectF> &parts, const QRectF &before, const QRectF &after, Qt::Key key)
    {
        const auto along = [key](const QRectF &from, const QRectF &to) {
            const QPointF d = to.center() - from.center();
            return key == Qt::Key_Right ? d.x() : key == Qt::Key_Left ? -d.x() : key == Qt::Key_Down ? d.y() : -d.y();
        };
        const auto sameLine = [key](const QRectF &from, const QRectF &to) {
            return (key == Qt::Key_Left || key == Qt::Key_Right) ? to.top() < from.bottom() && to.bottom() > from.top()
                                                                 : to.left() < from.right() && to.right() > from.left();
        };
        const bool anyThatWay = std::any_of(parts.begin(), parts.end(), [&](const QRectF &part) { return along(before, part) > 0.5; });
        if (after == before)
            return !anyThatWay;
        if (!parts.contains(after) || along(before, after) <= 0.5)
            return false;
        // Along a row or column first: another part there, nearer than the one chosen, is a fault.
        const bool anyInLine = std::any_of(parts.begin(), parts.end(), [&](const QRectF &part) {
            return along(before, part) > 0.5 && sameLine(before, part);
        });
        if (anyInLine && !sameLine(before, after))
            return false;
        return std::none_of(parts.begin(), parts.end(), [&](const QRectF &part) {
            return along(before, part) > 0.5 && sameLine(before, part) == sameLine(before, after)
                && sameLine(before, part) && along(before, part) < along(before, after) - 0.5;
        });
    }

    // Presses Tab (with `modifiers`) until the focus comes back to the first control it reached;
    // returns the names of the controls on the way, each followed by "(off the screen)" or
    // "(no mark)" when it is not shown in the window or carries no visible focus mark.
    QStringList tabWalk(Qt::KeyboardModifiers modifiers, QList<QQuickItem *> *reached = nullptr)
    {
        QStringList names;
        QList<QQuickItem *> seen;
        for (int step = 0; step < 120; ++step) {
            QTest::keyClick(m_window.view(), Qt::Key_Tab, modifiers);
            QQuickItem *focused = m_window.view()->activeFocusItem();
            if (!focused) {
                qWarning("Tab left no item with the focus");
                return {};
            }
            if (!seen.isEmpty() && focused == seen.first()) {
                if (reached)
                    *reached = seen;
                return names;
            }
            if (seen.contains(focused)) {
                qWarning("Tab went round without the first control");
                return {};
            }
            seen << focused;
            const QString name = controlName(focused);
            names << name;
            const QRectF onScene = focused->mapRectToScene(focused->boundingRect());
            if (!focused->isVisible() || !QRectF(QPointF(0, 0), m_window.view()->size()).contains(onScene.center()))
                names << QStringLiteral("(off the screen)");
            if (!hasVisibleMark(focused))
                names << QStringLiteral("(no mark)");
        }
        qWarning("Tab never came round");
        return {};
    }

    // The visible, enabled controls inside `area` (buttons, boxes, switches, text fields) that
    // hold none of the `reached` items and lie in none of them, by name.
    static QStringList controlsNotReached(QQuickItem *area, const QList<QQuickItem *> &reached)
    {
        static const QStringList kinds = {"Button_QMLTYPE", "ComboBox_QMLTYPE", "CheckBox_QMLTYPE",
                                          "SpinBox_QMLTYPE", "Slider_QMLTYPE", "MCheckBox_QMLTYPE",
                                          "ButtonRound_QMLTYPE", "ButtonPanel_QMLTYPE", "QQuickTextInput"};
        QStringList missed;
        QList<QQuickItem *> pending{area};
        while (!pending.isEmpty()) {
            QQuickItem *at = pending.takeFirst();
            if (!at->isVisible() || !at->isEnabled() || at->width() <= 0 || at->height() <= 0)
                continue;
            const QString kind = at->metaObject()->className();
            const bool isControl = std::any_of(kinds.begin(), kinds.end(), [&](const QString &k) { return kind.startsWith(k); });
            if (!isControl) {
                pending << at->childItems();
                continue;
            }
            const bool met = std::any_of(reached.begin(), reached.end(), [at](QQuickItem *focused) {
                return focused == at || at->isAncestorOf(focused) || focused->isAncestorOf(at);
            });
            if (!met)
                missed << controlName(at) + " (" + kind.section('_', 0, 0) + ")";
        }
        return missed;
    }

    // The nearest name of the control or of its parents.
    static QString controlName(QQuickItem *focused)
    {
        for (QQuickItem *at = focused; at; at = at->parentItem())
            if (!at->objectName().isEmpty() && at->objectName() != "input")
                return at->objectName();
        return QStringLiteral("(unnamed)");
    }

    // Part of the item lies outside an area that clips it (a scrolled column), so that the
    // user sees it cut.
    static bool clippedAway(QQuickItem *item)
    {
        const QRectF onScene = item->mapRectToScene(item->boundingRect());
        for (QQuickItem *at = item->parentItem(); at; at = at->parentItem())
            if (at->clip() && !at->mapRectToScene(at->boundingRect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(onScene))
                return true;
        return false;
    }

    // A focus mark shown whole within the control or around its text field (the field's own blue
    // frame is the parent's border, or a mark beside the text that names it as its target).
    static bool hasVisibleMark(QQuickItem *focused)
    {
        QList<QQuickItem *> pending{focused};
        if (QQuickItem *frame = focused->parentItem())
            for (QQuickItem *sibling : frame->childItems())
                if (sibling->objectName() == "focusMark" && sibling->property("target").value<QQuickItem *>() == focused)
                    pending << sibling;
        while (!pending.isEmpty()) {
            QQuickItem *at = pending.takeFirst();
            if (at->objectName() == "focusMark" && at->isVisible() && at->opacity() > 0)
                return !clippedAway(at);
            pending << at->childItems();
        }
        QQuickItem *frame = focused->parentItem();
        return focused->inherits("QQuickTextInput") && frame
            && frame->property("border").value<QObject *>()
            && frame->property("border").value<QObject *>()->property("color").value<QColor>() == QColor("#1775F5");
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestKeyboard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keyboard.moc"
