// The page properties dialog driven offscreen: paper sizes, orientation and units in step, the
// size that Ok gives back, the report name checked against the report folder, and the keys and
// title-bar close that must not accept it.
#include "CPaperSizeDlg.h"
#include "CPaperSizeDlgWin.h"
#include "CStyleManager.h"
#include "ReportFolder.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <memory>

// Each test gets a new dialog window from init(), already set to a Letter page, and works directly
// on the form's widgets. The form's result, width and height are what a caller reads afterwards;
// the two sizes are in inches, whatever unit is shown.
class TestPagePropertiesDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newReportState();
    void paperSizes_data();
    void paperSizes();
    void blankRowsSelectCustom();
    void orientationWorksFromTheStart();
    void unitsConvert();
    void okLimitsSize_data();
    void okLimitsSize();
    void okKeepsExactSize();
    void pageOfAListedPaper_data();
    void pageOfAListedPaper();
    void nameCheck();
    void unsafeNamesAreMarked_data();
    void unsafeNamesAreMarked();
    void titleBarCloseCancels();

private:
    // Goes through the window on each call, so it may only be used between init() and cleanup().
    CPaperSizeDlg *form() const { return window->form(); }
    // Declared first so that it is destroyed after the window that was built with it.
    std::unique_ptr<CStyleManager> style;
    std::unique_ptr<CPaperSizeDlgWin> window;
};

void TestPagePropertiesDialog::initTestCase()
{
    // Must stay ahead of everything else, because init() deletes the whole report folder.
    TestEnvironment::requireIsolatedHome();
    style = std::make_unique<CStyleManager>(QString());
}

void TestPagePropertiesDialog::init()
{
    // The name check looks at the files in this folder, so leftovers from an earlier test would
    // change which names count as taken.
    QDir(ReportFolder::path()).removeRecursively();
    window = std::make_unique<CPaperSizeDlgWin>(style.get(), nullptr);
    form()->setPageSize(8.5, 11.0);
}

void TestPagePropertiesDialog::cleanup()
{
    window.reset();
}

void TestPagePropertiesDialog::newReportState()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Properties"));
    QCOMPARE(form()->m_pWidth->text(), QStringLiteral("8.50"));
    QCOMPARE(form()->m_pHeight->text(), QStringLiteral("11.00"));
    // A new report's Letter page shows as Letter.
    QCOMPARE(form()->m_pPaperSizes->currentText(), QStringLiteral("Letter (8.5\" x 11\")"));
    // Twelve rows, with Custom at 0 and the blank separators at 1 and 7 included.
    QCOMPARE(form()->m_pPaperSizes->count(), 12);
    QCOMPARE(form()->m_pOrientation->currentText(), QStringLiteral("Vertical"));
    QCOMPARE(form()->m_pUnits->currentText(), QStringLiteral("inches"));
    // A listed paper fixes the size and unit, so these fields are locked; only Custom opens them.
    QVERIFY(!form()->m_pWidth->isEnabled() && !form()->m_pHeight->isEnabled() && !form()->m_pUnits->isEnabled());
    // The result stays -1 until Ok sets it to 0.
    QCOMPARE(form()->result, -1);
}

void TestPagePropertiesDialog::paperSizes_data()
{
    // The row is the index in the combo box, blank rows counted, so adding or moving a paper there
    // shifts these numbers.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("orientation");
    QTest::newRow("A4") << 9 << "210.00" << "297.00" << "mm" << "Vertical";
    // Papers listed with the longer side first come up as Horizontal without being turned.
    QTest::newRow("Ledger") << 5 << "17.00" << "11.00" << "inches" << "Horizontal";
    QTest::newRow("Junior Legal") << 4 << "8.00" << "5.00" << "inches" << "Horizontal";
    QTest::newRow("A6") << 11 << "105.00" << "148.50" << "mm" << "Vertical";
}

void TestPagePropertiesDialog::paperSizes()
{
    QFETCH(int, row);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, unit);
    QFETCH(QString, orientation);
    form()->m_pPaperSizes->setCurrentIndex(row);
    QCOMPARE(form()->m_pWidth->text(), width);
    QCOMPARE(form()->m_pHeight->text(), height);
    QCOMPARE(form()->m_pUnits->currentText(), unit);
    QCOMPARE(form()->m_pOrientation->currentText(), orientation);
    QVERIFY(!form()->m_pWidth->isEnabled() && !form()->m_pHeight->isEnabled() && !form()->m_pUnits->isEnabled());

    // A chosen paper can be turned.
    form()->m_pOrientation->setCurrentIndex(1 - form()->m_pOrientation->currentIndex());
    // Turning swaps the two texts and keeps the unit.
    QCOMPARE(form()->m_pWidth->text(), height);
    QCOMPARE(form()->m_pHeight->text(), width);

    form()->m_pOk->click();
    QCOMPARE(form()->result, 0);
    // The result is always in inches, so millimetre texts are divided by 25.4. For the turned A4
    // page the width is 297 / 25.4, about 11.69.
    const double factor = unit == QLatin1String("mm") ? 25.4 : 1.0;
    // The page was turned above, so the row's height is now the width.
    QVERIFY(qFuzzyCompare(form()->width, height.toDouble() / factor));
    QVERIFY(qFuzzyCompare(form()->height, width.toDouble() / factor));
}

void TestPagePropertiesDialog::blankRowsSelectCustom()
{
    for (int blank : {1, 7}) {
        // Going back to A4 gives each round a known size, which the blank row must then leave
        // alone.
        form()->m_pPaperSizes->setCurrentIndex(9);
        form()->m_pPaperSizes->setCurrentIndex(blank);
        // A blank row cannot stay selected; the choice falls to Custom, which keeps the last size
        // and unit and opens the fields for editing.
        QCOMPARE(form()->m_pPaperSizes->currentIndex(), 0);
        QVERIFY(form()->m_pWidth->isEnabled());
        QCOMPARE(form()->m_pWidth->text(), QStringLiteral("210.00"));
        QCOMPARE(form()->m_pUnits->currentText(), QStringLiteral("mm"));
    }
}

// A new report turned to "Horizontal" at once is landscape, and a typed size follows the
// orientation as soon as the edit is finished.
void TestPagePropertiesDialog::orientationWorksFromTheStart()
{
    // Index 1 is Horizontal. The Letter page has to swap even though no paper was picked first.
    form()->m_pOrientation->setCurrentIndex(1);
    QCOMPARE(form()->m_pWidth->text(), QStringLiteral("11.00"));
    QCOMPARE(form()->m_pHeight->text(), QStringLiteral("8.50"));
    form()->m_pWidth->setText(QStringLiteral("3"));
    // setText() does not send this signal, so it is sent by hand to stand for the end of typing.
    emit form()->m_pWidth->editingFinished();
    QCOMPARE(form()->m_pWidth->text(), QStringLiteral("8.50"));
    // 3 is less than 8.50, so the two change places to keep the page wide. The typed text moves
    // over as it is, without becoming 3.00.
    QCOMPARE(form()->m_pHeight->text(), QStringLiteral("3"));
    form()->m_pOk->click();
    QVERIFY(form()->width > form()->height);
}

void TestPagePropertiesDialog::unitsConvert()
{
    // Index 1 is mm: 8.5 x 25.4 = 215.9 and 11 x 25.4 = 279.4. Going back must land on the old
    // texts again.
    form()->m_pUnits->setCurrentIndex(1);
    QCOMPARE(form()->m_pWidth->text(), QStringLiteral("215.90"));
    QCOMPARE(form()->m_pHeight->text(), QStringLiteral("279.40"));
    form()->m_pUnits->setCurrentIndex(0);
    QCOMPARE(form()->m_pWidth->text(), QStringLiteral("8.50"));
    QCOMPARE(form()->m_pHeight->text(), QStringLiteral("11.00"));
}

void TestPagePropertiesDialog::okLimitsSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("inches");
    // The limits are 0.1 and 50 inches.
    QTest::newRow("zero") << "0" << 0 << 0.1;
    // Text that is not a number counts as too small and gives the lower limit; Ok still accepts.
    QTest::newRow("no number") << "abc" << 0 << 0.1;
    QTest::newRow("too wide") << "60" << 0 << 50.0;
    // The limit applies after conversion: 2000 / 25.4 is about 78.7 inches, which is cut to 50.
    QTest::newRow("too wide in mm") << "2000" << 1 << 50.0;
    QTest::newRow("mm") << "254" << 1 << 10.0;
}

void TestPagePropertiesDialog::okLimitsSize()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(double, inches);
    // Set the unit before the text, since changing it converts what is in the fields.
    form()->m_pUnits->setCurrentIndex(unit);
    form()->m_pWidth->setText(text);
    form()->m_pOk->click();
    QCOMPARE(form()->result, 0);
    QVERIFY(qFuzzyCompare(form()->width, inches));
}

void TestPagePropertiesDialog::okKeepsExactSize()
{
    // 101.6 units make an inch, so 840 units are about 8.2677 inches, or 210 mm. The fields show
    // only two decimals, but Ok has to return the size that was set.
    form()->setPageSize(840 / 101.6, 1188 / 101.6);
    QCOMPARE(form()->m_pWidth->text(), QStringLiteral("210.00"));
    QCOMPARE(form()->m_pHeight->text(), QStringLiteral("297.00"));
    form()->m_pOk->click();
    QCOMPARE(form()->width, 840 / 101.6);
    QCOMPARE(form()->height, 1188 / 101.6);
}

void TestPagePropertiesDialog::pageOfAListedPaper_data()
{
    QTest::addColumn<double>("width"); // inches
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("widthText");
    QTest::newRow("A4, as a layout stores it") << 840 / 101.6 << 1188 / 101.6 << "A4 (210mm x 297mm)" << "Vertical" << "mm" << "210.00";
    // The same two sides the other way round still match A4; the wider first side makes it
    // Horizontal.
    QTest::newRow("A4 turned") << 1188 / 101.6 << 840 / 101.6 << "A4 (210mm x 297mm)" << "Horizontal" << "mm" << "297.00";
    QTest::newRow("Letter") << 8.5 << 11.0 << "Letter (8.5\" x 11\")" << "Vertical" << "inches" << "8.50";
    QTest::newRow("Legal turned") << 14.0 << 8.5 << "Legal (8.5\" x 14\")" << "Horizontal" << "inches" << "14.00";
    // Sides that match no row fall back to Custom, shown in inches.
    QTest::newRow("no listed paper") << 5.0 << 7.0 << "Custom" << "Vertical" << "inches" << "5.00";
}

// The page dialog shows the paper a page is of, and Ok gives back the page's own size.
void TestPagePropertiesDialog::pageOfAListedPaper()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, paper);
    QFETCH(QString, orientation);
    QFETCH(QString, unit);
    QFETCH(QString, widthText);
    form()->setPageSize(width, height);
    QCOMPARE(form()->m_pPaperSizes->currentText(), paper);
    QCOMPARE(form()->m_pOrientation->currentText(), orientation);
    QCOMPARE(form()->m_pUnits->currentText(), unit);
    QCOMPARE(form()->m_pWidth->text(), widthText);
    // Only Custom leaves the width open for editing.
    QCOMPARE(form()->m_pWidth->isEnabled(), paper == QLatin1String("Custom"));
    form()->m_pOk->click();
    QCOMPARE(form()->width, width);
    QCOMPARE(form()->height, height);
}

void TestPagePropertiesDialog::nameCheck()
{
    QDir().mkpath(ReportFolder::path());
    for (const char *name : {"report.qkl", "report1.qkl"}) {
        // The name is appended without a separator, so path() has to end with one. The files stay
        // empty, as only their existence counts, and each is closed when it goes out of scope.
        QFile file(ReportFolder::path() + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QLineEdit *name = form()->m_pReportName;
    name->setText(QStringLiteral("report"));
    // "report" and "report1" both exist, so the first free number is 2. The grey text marks a name
    // that can be used.
    QCOMPARE(name->text(), QStringLiteral("report2"));
    QCOMPARE(name->styleSheet(), QStringLiteral("color: #A0A0A0"));
    name->setText(QStringLiteral("report1"));
    // This taken name is not changed but stays as typed, in red.
    QCOMPARE(name->text(), QStringLiteral("report1"));
    QCOMPARE(name->styleSheet(), QStringLiteral("color: #FF5C5C"));
    // Differs from an existing file only in its capital letter, and counts as free.
    name->setText(QStringLiteral("Report"));
    QCOMPARE(name->styleSheet(), QStringLiteral("color: #A0A0A0"));

    // Without the check a taken name is neither renamed nor coloured.
    CPaperSizeDlgWin other(style.get(), nullptr);
    // Switch the check off before setting the name, because the check runs when the text changes.
    other.form()->setNameCheck(false);
    other.form()->m_pReportName->setText(QStringLiteral("report"));
    QCOMPARE(other.form()->m_pReportName->text(), QStringLiteral("report"));
    QVERIFY(!other.form()->m_pReportName->styleSheet().startsWith(QStringLiteral("color")));
}

void TestPagePropertiesDialog::unsafeNamesAreMarked_data()
{
    QTest::addColumn<QString>("name");
    // Each row breaks one rule: names that climb out of the folder, contain either kind of slash,
    // start with a dot or consist of blanks.
    QTest::newRow("path") << "../elsewhere";
    QTest::newRow("separator") << "a/b";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("hidden") << ".hidden";
    QTest::newRow("blank") << "   ";
}

void TestPagePropertiesDialog::unsafeNamesAreMarked()
{
    QFETCH(QString, name);
    // The taken-name check is off, which shows that these names are marked by a separate rule that
    // still applies.
    form()->setNameCheck(false);
    form()->m_pReportName->setText(name);
    // The name is only coloured, never rewritten.
    QCOMPARE(form()->m_pReportName->text(), name);
    QCOMPARE(form()->m_pReportName->styleSheet(), QStringLiteral("color: #FF5C5C"));
    QVERIFY(!ReportFolder::isSafeName(name));
    QVERIFY(!ReportFolder::isSafeName(QString()));
    // Spaces and a dot inside a name are allowed; only a leading dot is refused.
    QVERIFY(ReportFolder::isSafeName(QStringLiteral("My report 2.1")));
}

// The title-bar close is a cancel (Enter and Escape: tst_designerdialogkeys).
void TestPagePropertiesDialog::titleBarCloseCancels()
{
    // exec() blocks, so the close is queued first and runs inside the dialog's event loop.
    QTimer::singleShot(0, this, [this] {
        // Edits a field first, so the close is tested on a dialog with changed contents.
        form()->m_pWidth->setText(QStringLiteral("5.00"));
        window->close();
    });
    window->exec();
    QCOMPARE(form()->result, -1);
}

QTEST_MAIN(TestPagePropertiesDialog)
#include "tst_pagepropertiesdialog.moc"
