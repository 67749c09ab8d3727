// The kit's message box driven offscreen: its buttons and results, keys that must do nothing,
// the title-bar close, where it is placed, and a prompt built on it.
#include "CInfoDlg.h"
#include "CInfoDlgWin.h"
#include "CStyleManager.h"
#include "MessageBoxes.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Runs `action` on the box once it is up; the caller then runs the box modally.
void whenShown(std::function<void(CInfoDlgWin *)> action)
{
    QTimer::singleShot(0, [action] {
        auto *box = qobject_cast<CInfoDlgWin *>(QApplication::activeModalWidget());
        QVERIFY(box);
        action(box);
    });
}

void pressKey(QWidget *widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void questionButtons();
    void answers_data();
    void answers();
    void keysDoNothing();
    void messageHasOneButton();
    void placement_data();
    void placement();
    void longTextsWrapOnTheScreen_data();
    void longTextsWrapOnTheScreen();
    void promptKeepsValueUnlessOk_data();
    void promptKeepsValueUnlessOk();

private:
    std::unique_ptr<CStyleManager> style;
};

void TestMessageBoxes::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    style = std::make_unique<CStyleManager>(QString());
}

void TestMessageBoxes::questionButtons()
{
    bool checked = false;
    whenShown([&checked, this](CInfoDlgWin *box) {
        CInfoDlg *body = box->body();
        QCOMPARE(box->windowTitle(), QStringLiteral("Remove"));
        QCOMPARE(body->winText->text(), QStringLiteral("Remove the layout?"));
        QCOMPARE(body->m_pOk->text(), QStringLiteral("Yes"));
        QCOMPARE(body->m_pCancel->text(), QStringLiteral("No"));
        QVERIFY(body->m_pCancel->isVisible());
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

// Escape, Enter and Return neither close the box nor press the focused button.
void TestMessageBoxes::keysDoNothing()
{
    whenShown([](CInfoDlgWin *box) {
        box->body()->m_pOk->setFocus();
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            pressKey(box->body()->m_pOk, key);
            pressKey(box, key);
        }
        QVERIFY(box->isVisible());
        QCOMPARE(box->body()->result, -1);
        box->body()->m_pCancel->click();
    });
    QCOMPARE(askQuestion(style.get(), QStringLiteral("Q"), QStringLiteral("Sure?"), nullptr), -1);
}

void TestMessageBoxes::messageHasOneButton()
{
    whenShown([](CInfoDlgWin *box) {
        QVERIFY(!box->body()->m_pCancel->isVisible());
        QCOMPARE(box->body()->m_pOk->text(), QStringLiteral("Ok"));
        box->body()->m_pOk->click();
    });
    QCOMPARE(showMessage(style.get(), QStringLiteral("Note"), QStringLiteral("Saved."), nullptr), 0);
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
    child->setGeometry(5, 5, 50, 50);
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
    top.setGeometry(area.right() - 300, area.top() + 20, 300, 200);
    auto *child = new QWidget(&top);
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QRect frame;
    int labelHeight = 0;
    whenShown([&](CInfoDlgWin *box) {
        QLabel *label = box->body()->winText;
        shown = label->text().remove(QChar(0x200B));
        format = label->textFormat();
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
    if (metrics.horizontalAdvance(text) > area.width())
        QVERIFY(labelHeight >= 2 * metrics.height());
}

void TestMessageBoxes::promptKeepsValueUnlessOk_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Ok takes the text") << 0 << "Evening";
    QTest::newRow("Cancel keeps the value") << 1 << "Morning";
    QTest::newRow("title-bar close keeps the value") << 2 << "Morning";
}

// A prompt as callers build it: the box with a line edit under the text.
void TestMessageBoxes::promptKeepsValueUnlessOk()
{
    QFETCH(int, how);
    QFETCH(QString, expected);
    QString value = QStringLiteral("Morning");
    auto *box = new CInfoDlgWin(style.get(), nullptr, 1.0, 400);
    box->setWindowTitle(QStringLiteral("Layout name"));
    box->body()->winText->setText(QStringLiteral("Name:"));
    auto *edit = new QLineEdit(box->body());
    edit->setText(value);
    style->applyStyleSheet(edit, StyleEdit);
    box->body()->addWidget(edit);
    edit->setFocus(Qt::OtherFocusReason);
    whenShown([how, edit](CInfoDlgWin *shown) {
        QVERIFY(edit->isVisible());
        QVERIFY(edit->geometry().top() > shown->body()->winText->geometry().top());
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Evening"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(shown->isVisible());
        if (how == 0)
            shown->body()->m_pOk->click();
        else if (how == 1)
            shown->body()->m_pCancel->click();
        else
            shown->close();
    });
    box->exec();
    if (box->body()->result == 0)
        value = edit->text();
    delete box;
    QCOMPARE(value, expected);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
