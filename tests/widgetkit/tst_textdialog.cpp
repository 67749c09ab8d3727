// The "Style" dialog: a font goes in, is edited through the controls and comes back out, in
// pixel and in point mode; odd inputs keep the font's own values.
#include "CStyleManager.h"
#include "CTextDlg.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTest>

#include <memory>

class TestTextDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void familyShownIsTheResolvedOne();
    void pixelSizeOnly();
    void badSizeTextKeepsSize_data();
    void badSizeTextKeepsSize();
    void chosenSizeChangesOnlyTheSample();
    void closeWithoutOk_data();
    void closeWithoutOk();
    void hiddenBoldToggle();

private:
    std::unique_ptr<CTextDlg> makeDialog(int mode, bool hideBold = false);
    std::unique_ptr<CStyleManager> style;
    int modeValue = 1;
};

void TestTextDialog::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    style = std::make_unique<CStyleManager>(QString());
}

std::unique_ptr<CTextDlg> TestTextDialog::makeDialog(int mode, bool hideBold)
{
    modeValue = mode;
    auto dialog = std::make_unique<CTextDlg>(style.get(), &modeValue, nullptr, hideBold);
    // The mode is read once; a later change of the caller's value does not count.
    modeValue = 1 - mode;
    return dialog;
}

void TestTextDialog::roundTrip_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("pixel sizes") << 0;
    QTest::newRow("point sizes") << 1;
}

// Family, size and the three toggles set through the controls come back in textFont().
void TestTextDialog::roundTrip()
{
    QFETCH(int, mode);
    auto dialog = makeDialog(mode);
    QFont font(QStringLiteral("Liberation Serif"));
    if (mode == 0)
        font.setPixelSize(14);
    else
        font.setPointSize(14);
    dialog->setTextFont(font);
    dialog->setText(QStringLiteral("Example Text"));
    QCOMPARE(dialog->m_pSizeCombo->currentText(), QStringLiteral("14"));
    QCOMPARE(dialog->m_pFontCombo->currentText(), QStringLiteral("Liberation Serif"));
    QCOMPARE(dialog->m_pTextEdit->toPlainText(), QStringLiteral("Example Text"));
    // The sample shows the text in the font being edited.
    QTextCursor sample(dialog->m_pTextEdit->document());
    sample.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(sample.charFormat().font().family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(sample.charFormat().fontPointSize(), 14.0);
    QVERIFY(dialog->m_pTextEdit->isReadOnly());

    const int monoIndex = dialog->m_pFontCombo->findText(QStringLiteral("Liberation Mono"));
    QVERIFY(monoIndex >= 0);
    dialog->m_pFontCombo->setCurrentIndex(monoIndex);
    dialog->OnTextFamily(QStringLiteral("Liberation Mono"));
    dialog->m_pSizeCombo->setEditText(QStringLiteral("22"));
    for (QPushButton *toggle : {dialog->actionTextBold, dialog->actionTextItalic, dialog->actionTextUnderline}) {
        QVERIFY(!toggle->isChecked());
        toggle->click();
    }
    QCOMPARE(dialog->m_pTextEdit->currentFont().family(), QStringLiteral("Liberation Mono"));
    QVERIFY(dialog->m_pTextEdit->currentFont().bold());
    dialog->show();
    dialog->m_pOk->click();
    QCOMPARE(dialog->result, 0);

    const QFont chosen = dialog->textFont();
    QCOMPARE(chosen.family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(mode == 0 ? chosen.pixelSize() : chosen.pointSize(), 22);
    QCOMPARE(mode == 0 ? chosen.pointSize() : chosen.pixelSize(), -1);
    QCOMPARE(chosen.weight(), int(QFont::Bold));
    QVERIFY(chosen.italic());
    QVERIFY(chosen.underline());

    // The chosen font loads back with its toggles set.
    auto again = makeDialog(mode);
    again->setTextFont(chosen);
    QVERIFY(again->actionTextBold->isChecked());
    QVERIFY(again->actionTextItalic->isChecked());
    QVERIFY(again->actionTextUnderline->isChecked());
    QCOMPARE(again->m_pSizeCombo->currentText(), QStringLiteral("22"));
}

// "Arial" is what the program asks for; the box names the family fontconfig gives for it.
void TestTextDialog::familyShownIsTheResolvedOne()
{
    auto dialog = makeDialog(1);
    QFont noFamily;
    noFamily.setFamily(QString());
    dialog->setTextFont(noFamily);
    QCOMPARE(dialog->textFont().family(), QStringLiteral("Arial"));
    QCOMPARE(dialog->textFont().pointSize(), 10);
    QVERIFY(!dialog->m_pFontCombo->currentText().isEmpty());
    QCOMPARE(dialog->m_pFontCombo->currentText(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
    QCOMPARE(dialog->m_pSizeCombo->currentText(), QStringLiteral("10"));
}

// A font of a pixel size shows that number and, in pixel mode, gives it back as pixels.
void TestTextDialog::pixelSizeOnly()
{
    auto dialog = makeDialog(0);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    dialog->setTextFont(font);
    QCOMPARE(dialog->m_pSizeCombo->currentText(), QStringLiteral("14"));
    dialog->show();
    dialog->m_pOk->click();
    QCOMPARE(dialog->textFont().pixelSize(), 14);
}

void TestTextDialog::badSizeTextKeepsSize_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-4";
    QTest::newRow("not a number") << "big";
}

void TestTextDialog::badSizeTextKeepsSize()
{
    QFETCH(QString, typed);
    auto dialog = makeDialog(1);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(16);
    dialog->setTextFont(font);
    dialog->m_pSizeCombo->setEditText(typed);
    dialog->show();
    dialog->m_pOk->click();
    QCOMPARE(dialog->result, 0);
    QCOMPARE(dialog->textFont().pointSize(), 16);
}

// A size picked in the list shows on the sample at once; the font takes the box's text at Ok.
void TestTextDialog::chosenSizeChangesOnlyTheSample()
{
    auto dialog = makeDialog(1);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(12);
    dialog->setTextFont(font);
    dialog->setText(QStringLiteral("Example Text"));
    dialog->OnTextSize(QStringLiteral("36"));
    QCOMPARE(dialog->textFont().pointSize(), 12);
    QTextCursor cursor(dialog->m_pTextEdit->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().fontPointSize(), 36.0);
}

void TestTextDialog::closeWithoutOk_data()
{
    QTest::addColumn<bool>("byCancel");
    QTest::newRow("Cancel") << true;
    QTest::newRow("title-bar close") << false;
}

void TestTextDialog::closeWithoutOk()
{
    QFETCH(bool, byCancel);
    auto dialog = makeDialog(1);
    dialog->setTextFont(QFont(QStringLiteral("Liberation Sans"), 11));
    QTimer::singleShot(0, [&dialog, byCancel] {
        if (byCancel)
            dialog->m_pCancel->click();
        else
            dialog->close();
    });
    dialog->exec();
    QCOMPARE(dialog->result, -1);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Style"));
}

void TestTextDialog::hiddenBoldToggle()
{
    auto dialog = makeDialog(1, true);
    QFont bold(QStringLiteral("Liberation Sans"), 11);
    bold.setBold(true);
    dialog->setTextFont(bold);
    dialog->show();
    QVERIFY(!dialog->actionTextBold->isVisible());
    QVERIFY(dialog->actionTextItalic->isVisible());
    dialog->m_pOk->click();
    QVERIFY(dialog->textFont().bold());
}

QTEST_MAIN(TestTextDialog)
#include "tst_textdialog.moc"
