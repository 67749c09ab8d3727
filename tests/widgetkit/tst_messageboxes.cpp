// The kit's message box driven offscreen: its buttons and results, Enter and Escape,
// the title-bar close, where it is placed, and a prompt built on it.
#include "CInfoDlg.h"
#include "CInfoDlgWin.h"
#include "CStyleManager.h"
#include "MessageBoxes.h"
#include "PromptBox.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Runs `action` on the box once it is up; the caller then runs the box modally.
void whenShown(std::function<void(CInfoDlgWin *)> action)
{
    // The zero timer fires only when an event loop runs, here the one of the modal box, so
    // whenShown has to be called before the call that opens the box. The action is captured by
    // copy because whenShown has returned by then.
    QTimer::singleShot(0, [action] {
        auto *box = qobject_cast<CInfoDlgWin *>(QApplication::activeModalWidget());
        // A failed check returns from this lambda alone, not from the test that queued it, so
        // callers keep a flag or a preset value to notice an action that did not run through.
        QVERIFY(box);
        action(box);
    });
}

} // namespace

// Each test queues an action with whenShown, then makes the blocking call that opens the box; the
// action answers the box and the call's return value is compared. A slot ending in _data fills the
// rows for the slot of the same name, which runs once for each row.
class TestMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void questionButtons();
    void answers_data();
    void answers();
    void keysAnswerTheBox_data();
    void keysAnswerTheBox();
    void messageHasOneButton();
    void placement_data();
    void placement();
    void longTextsWrapOnTheScreen_data();
    void longTextsWrapOnTheScreen();
    void promptKeepsValueUnlessOk_data();
    void promptKeepsValueUnlessOk();

private:
    // Built once before the tests and lent to the boxes as a raw pointer, so it has to outlive
    // them.
    std::unique_ptr<CStyleManager> style;
};

void TestMessageBoxes::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    style = std::make_unique<CStyleManager>(QString());
}

void TestMessageBoxes::questionButtons()
{
    // Set just before the closing click, so it stays false if one of the checks above it fails.
    bool checked = false;
    whenShown([&checked, this](CInfoDlgWin *box) {
        CInfoDlg *body = box->body();
        QCOMPARE(box->windowTitle(), QStringLiteral("Remove"));
        QCOMPARE(body->winText->text(), QStringLiteral("Remove the layout?"));
        QCOMPARE(body->m_pOk->text(), QStringLiteral("Yes"));
        QCOMPARE(body->m_pCancel->text(), QStringLiteral("No"));
        QVERIFY(body->m_pCancel->isVisible());
        // QRect::right() is the last column inside the rectangle: a button at 10 that is 80 wide
        // ends at 89, so a neighbour starting at 90 passes.
        QVERIFY(body->m_pCancel->geometry().right() < body->m_pOk->geometry().left());
        QCOMPARE(box->styleSheet(), style->currentSheet(StyleSheetCatalogue::DialogSheet));
        QCOMPARE(body->m_pOk->styleSheet(), style->currentSheet(StyleSheetCatalogue::GeneralSheet));
        QVERIFY(box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!box->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        checked = true;
        body->m_pOk->click();
    });
    QCOMPARE(askQuestion(style.get(), QStringLiteral("Remove"), QStringLiteral("Remove the layout?"), nullptr), 0);
    QVERIFY(checked);
}

void TestMessageBoxes::answers_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("expected");
    QTest::newRow("Yes") << 0 << 0;
    // No and the title-bar close both give -1, so a caller cannot tell them apart.
    QTest::newRow("No") << 1 << -1;
    QTest::newRow("title-bar close") << 2 << -1;
}

void TestMessageBoxes::answers()
{
    QFETCH(int, how);
    QFETCH(int, expected);
    whenShown([how](CInfoDlgWin *box) {
        if (how == 0)
            box->body()->m_pOk->click();
        else if (how == 1)
            box->body()->m_pCancel->click();
        else
            box->close();
    });
    QCOMPARE(askQuestion(style.get(), QStringLiteral("Q"), QStringLiteral("Sure?"), nullptr), expected);
}

void TestMessageBoxes::keysAnswerTheBox_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    // These numbers pick the call in keysAnswerTheBox, where anything but 0 and 1 opens the
    // message.
    const int question = 0, save = 1, message = 2;
    QTest::newRow("question: Return is Yes") << question << QString() << int(Qt::Key_Return) << 0;
    QTest::newRow("question: keypad Enter is Yes") << question << QString() << int(Qt::Key_Enter) << 0;
    QTest::newRow("question: Escape is No") << question << QString() << int(Qt::Key_Escape) << -1;
    // The name is the button's object name, which findChild looks up; an empty one leaves the
    // focus where the box put it.
    QTest::newRow("question: Return on the focused No") << question << "m_pCancel" << int(Qt::Key_Return) << -1;
    QTest::newRow("save: Return is Save") << save << QString() << int(Qt::Key_Return) << 0;
    QTest::newRow("save: Return on the focused Discard") << save << "m_pDiscard" << int(Qt::Key_Return) << 1;
    QTest::newRow("save: Escape is Cancel") << save << QString() << int(Qt::Key_Escape) << -1;
    QTest::newRow("message: Return is Ok") << message << QString() << int(Qt::Key_Return) << 0;
    // Even with Ok as the one visible button, Escape gives -1 and not Ok's 0.
    QTest::newRow("message: Escape closes") << message << QString() << int(Qt::Key_Escape) << -1;
}

// Enter and Return press the focused button or else the first one; Escape ends the box as the
// title-bar close does. The key goes where the keyboard sends it: to the box's focus widget.
void TestMessageBoxes::keysAnswerTheBox()
{
    QFETCH(int, kind);
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(int, expected);
    bool shown = false;
    // Capturing by reference is sound here, as the action runs inside the modal call below, while
    // these locals still exist.
    whenShown([&](CInfoDlgWin *box) {
        shown = true;
        if (!focused.isEmpty()) {
            auto *button = box->findChild<QPushButton *>(focused);
            QVERIFY(button);
            button->setFocus(Qt::TabFocusReason);
        }
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, Qt::Key(key));
        // keyClick delivers the key before it returns, so a box still visible has ignored it. It
        // is closed before QFAIL, which leaves the lambda at once; otherwise the modal call would
        // go on waiting.
        if (box->isVisible()) {
            box->close();
            QFAIL("the key left the box open");
        }
    });
    // No row expects -2, so it cannot pass for an answer.
    int answer = -2;
    if (kind == 0)
        answer = askQuestion(style.get(), QStringLiteral("Q"), QStringLiteral("Sure?"), nullptr);
    else if (kind == 1)
        answer = askSaveChanges(style.get(), QStringLiteral("Close"), QStringLiteral("Save the report?"), nullptr);
    else
        answer = showMessage(style.get(), QStringLiteral("Note"), QStringLiteral("Saved."), nullptr);
    QVERIFY(shown);
    QCOMPARE(answer, expected);
}

void TestMessageBoxes::messageHasOneButton()
{
    whenShown([](CInfoDlgWin *box) {
        QVERIFY(!box->body()->m_pCancel->isVisible());
        QCOMPARE(box->body()->m_pOk->text(), QStringLiteral("Ok"));
        box->body()->m_pOk->click();
    });
    QCOMPARE(showMessage(style.get(), QStringLiteral("Note"), QStringLiteral("Saved."), nullptr), 0);
    // One whenShown serves one box, so the second message needs its own.
    whenShown([](CInfoDlgWin *box) { box->close(); });
    QCOMPARE(showMessage(style.get(), QStringLiteral("Note"), QStringLiteral("Saved."), nullptr), -1);
}

void TestMessageBoxes::placement_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<bool>("withGrandParent");
    QTest::addColumn<bool>("clampedToCorner");
    QTest::newRow("over the parent") << QRect(100, 50, 600, 500) << false << false;
    QTest::newRow("over the grand-parent") << QRect(100, 50, 600, 500) << true << false;
    // The box is at least 200 x 80, so centring gives at most x = 10 + (100 - 200) / 2 = -40 and y
    // = 5 + (60 - 80) / 2 = -5. Both are off the screen, and the box is expected at 0,0.
    QTest::newRow("small anchor near the corner") << QRect(10, 5, 100, 60) << false << true;
}

void TestMessageBoxes::placement()
{
    QFETCH(QRect, anchor);
    QFETCH(bool, withGrandParent);
    QFETCH(bool, clampedToCorner);
    QWidget top;
    top.setGeometry(anchor);
    // With a grand-parent the box centres over it, not over the small parent inside it.
    auto *child = new QWidget(&top);
    // The child's centre is 30,30 inside the top widget, far from the 300,250 of a 600 x 500
    // anchor, so centring over the wrong widget shows up in the position.
    child->setGeometry(5, 5, 50, 50);
    // The box is never shown: its size and position must be settled by the constructor.
    CInfoDlgWin box(style.get(), withGrandParent ? child : &top, 1.0, 400);
    const QPoint centred(anchor.x() + (anchor.width() - box.width()) / 2,
                         anchor.y() + (anchor.height() - box.height()) / 2);
    QCOMPARE(box.pos(), clampedToCorner ? QPoint(0, 0) : centred);
    QVERIFY(box.width() >= 200 && box.height() >= 80);
}

void TestMessageBoxes::longTextsWrapOnTheScreen_data()
{
    QTest::addColumn<QString>("text");
    const QString folder = QStringLiteral("/home/someone/Documents/Kelmarith/");
    QTest::newRow("many words") << QStringLiteral("The layout could not be read because it is damaged. ").repeated(30);
    // The run of 200 letters offers no space to wrap at, unlike the sentences of the row above.
    QTest::newRow("long path") << QStringLiteral("The layout file \"%1%2.quenrod\" cannot be used.").arg(folder, QString(200, 'x'));
    QTest::newRow("long word") << QString(300, 'w');
    QTest::newRow("markup") << QStringLiteral("Name \"<b>Eve</b> <img src=x>\" is already in use.");
}

// A long text wraps, the whole box stays on the screen even when its window sits at the edge,
// and the text reads as it was given, markup included.
void TestMessageBoxes::longTextsWrapOnTheScreen()
{
    QFETCH(QString, text);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget top;
    // The window ends one pixel short of the right edge: with a last column of 799 it covers 499
    // to 798. Its centre is about 150 pixels from the edge, so a box much wider than 300 would
    // hang over unless it is moved back.
    top.setGeometry(area.right() - 300, area.top() + 20, 300, 200);
    auto *child = new QWidget(&top);
    QString shown;
    // Starts as something other than the expected PlainText, so the comparison fails if the action
    // never reads the label.
    Qt::TextFormat format = Qt::AutoText;
    QRect frame;
    int labelHeight = 0;
    whenShown([&](CInfoDlgWin *box) {
        QLabel *label = box->body()->winText;
        // Zero-width spaces (U+200B) let a line break inside a long word without being seen; they
        // are taken out of this copy so that the rest can be compared with the given text.
        shown = label->text().remove(QChar(0x200B));
        format = label->textFormat();
        // Everything is read before the click, because the box is gone once showMessage returns.
        // The frame geometry counts any window border too.
        frame = box->frameGeometry();
        labelHeight = label->height();
        box->body()->m_pOk->click();
    });
    QCOMPARE(showMessage(style.get(), QStringLiteral("Error"), text, child), 0);
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                                  .arg(frame.width()).arg(frame.height())));
    // A text wider than the screen is on several lines.
    const QFontMetrics metrics(QApplication::font());
    // Short texts, such as the markup row, may fit on one line and are not held to this. With a
    // font 15 pixels high, a wrapped label must be at least 30 high.
    if (metrics.horizontalAdvance(text) > area.width())
        QVERIFY(labelHeight >= 2 * metrics.height());
}

void TestMessageBoxes::promptKeepsValueUnlessOk_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("answer");
    QTest::newRow("Ok takes the text") << 0 << "Evening" << 0;
    QTest::newRow("Return in the field takes the text") << 1 << "Evening" << 0;
    QTest::newRow("keypad Enter in the field takes the text") << 2 << "Evening" << 0;
    QTest::newRow("Cancel keeps the value") << 3 << "Morning" << -1;
    QTest::newRow("Escape in the field keeps the value") << 4 << "Morning" << -1;
    QTest::newRow("title-bar close keeps the value") << 5 << "Morning" << -1;
}

// The prompt (the layout manager's "New setting"): a line edit under the text, holding the
// focus, so that the user types the name and presses Enter.
void TestMessageBoxes::promptKeepsValueUnlessOk()
{
    QFETCH(int, how);
    QFETCH(QString, expected);
    QFETCH(int, answer);
    // Goes into askText and is compared afterwards: it must come back changed after Ok or Enter
    // and untouched after the other ways out.
    QString value = QStringLiteral("Morning");
    bool shown = false;
    whenShown([how, &shown](CInfoDlgWin *box) {
        shown = true;
        auto *edit = box->findChild<QLineEdit *>(QStringLiteral("promptEdit"));
        QVERIFY(edit);
        QVERIFY(edit->isVisible());
        // The test sets no focus itself, so this shows that the prompt gives it to the field.
        QCOMPARE(box->focusWidget(), edit);
        QVERIFY(edit->geometry().top() > box->body()->winText->geometry().top());
        // With everything selected, the typed name replaces whatever the field holds instead of
        // being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Evening"));
        // Indexed by `how`: 1 is Return, 2 keypad Enter, 4 Escape. Entries 0 and 3 only fill the
        // gaps, since those rows click a button, and 5 lies past the end, so it has to be caught
        // before the final else.
        const Qt::Key keys[] = {Qt::Key_unknown, Qt::Key_Return, Qt::Key_Enter, Qt::Key_unknown, Qt::Key_Escape};
        if (how == 0)
            box->body()->m_pOk->click();
        else if (how == 3)
            box->body()->m_pCancel->click();
        else if (how == 5)
            box->close();
        else
            QTest::keyClick(edit, keys[how]);
        if (box->isVisible()) {
            box->close();
            QFAIL("the prompt stayed open");
        }
    });
    QCOMPARE(askText(style.get(), QStringLiteral("Layout name"), QStringLiteral("Name:"), value, nullptr), answer);
    QVERIFY(shown);
    QCOMPARE(value, expected);
}

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
