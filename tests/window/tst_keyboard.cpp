#include "ControlPersonalData.h"
#include "MainWindowFixture.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

// Enter and Escape in the boxes, prompts and overlays of the main window, pressed as a user
// presses them: key events into the real window.
class TestKeyboard : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    QQuickItem *item(const char *name, QObject *within = nullptr) const
    {
        auto *found = (within ? within : m_window.root())->findChild<QQuickItem *>(name);
        if (!found)
            qWarning("no item %s", name);
        return found;
    }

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
        QTest::qWait(400); // the page settles into its open state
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
        for (const char *name : {"mesInfoChoosePartner", "personalPage", "partnersPage"})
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
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestKeyboard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keyboard.moc"
