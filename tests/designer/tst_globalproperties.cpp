/*
 * Drives the report-wide property rows of a designer window and checks them against the
 * ReportChartData the window was given. A fresh window is built on reset data before each test, so
 * one test's edits can't reach the next. The tests act on the row editors and read back the stored
 * moment, or change the data and call refresh() before reading the editors. Three offsets are kept
 * apart throughout: that of the application's moment, that of the report's place and that of the
 * computer. A value converted through the wrong one therefore shows as a wrong time.
 */
#include "CPWItem.h"
#include "CPropertiesWidget.h"
#include "CReportCreator.h"
#include "CReportCreatorWin.h"
#include "CReportPE.h"
#include "CStyleManager.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportFolder.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {
// 05:06:07 at +01:00, which is 04:06:07 in UTC. The computer's zone set in initTestCase() is
// +05:30, where the same instant reads 09:36:07.
const QDateTime appMoment(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::OffsetFromUTC, 3600);

// Returns the first row whose caption matches exactly, or null. The tests use the result directly,
// so the caption must be one the grid has.
CPWItem *rowOf(CReportCreator *creator, const QString &caption)
{
    for (CPWItem *row : creator->globalPropList->currentRows()) {
        if (row->caption == caption)
            return row;
    }
    return nullptr;
}
} // namespace

class TestGlobalProperties : public QObject
{
    Q_OBJECT
    ReportChartData data;
    // Made once and shared by the windows through a raw pointer, so it has to outlive them.
    std::unique_ptr<CStyleManager> style;
    // Declared last and so destroyed first: it holds pointers to data and style.
    std::unique_ptr<CReportCreatorWin> window;

    CReportCreator *creator() const { return window->creator(); }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::setComputerZone("Asia/Kolkata");
        style = std::make_unique<CStyleManager>(QString());
    }
    void init()
    {
        // Assigned in place, after cleanup() has destroyed the previous window. The address handed
        // to the new window stays the same from test to test.
        data = ReportChartData();
        // The report's place keeps the application moment's offset.
        PersonalData place;
        // In hours: 1.0 matches the 3600 seconds of appMoment.
        place.utc = 1.0f;
        place.useUtc = true;
        data.setAppLocalData(place);
        data.setAppDateTime(appMoment);
        window = std::make_unique<CReportCreatorWin>(&data, style.get(), 1);
    }
    void cleanup() { window.reset(); }

    void aNewReportUsesTheApplicationsData()
    {
        QStringList captions;
        for (CPWItem *row : creator()->globalPropList->currentRows())
            captions << row->caption;
        // Comparing the whole list also fixes the order and number of the rows.
        QCOMPARE(captions, QStringList({"Planetary Returns", "Other", "Current Date", "Personal Settings",
                                        "Partner Settings", "Kelmarith Settings"}));
        QVERIFY(!rowOf(creator(), "Other")->checkBox->isChecked());
        QDateTimeEdit *date = rowOf(creator(), "Current Date")->dateTimeEdit;
        QVERIFY(!date->isEnabled());
        QCOMPARE(date->time(), appMoment.time());
        // These three stay disabled while "Other" is unchecked; the returns button doesn't depend
        // on it.
        for (const char *caption : {"Personal Settings", "Partner Settings", "Kelmarith Settings"})
            QVERIFY(!rowOf(creator(), caption)->button->isEnabled());
        QVERIFY(rowOf(creator(), "Planetary Returns")->button->isEnabled());
    }

    void theReportsOwnDateIsStoredAtOnce()
    {
        window->show();
        rowOf(creator(), "Other")->checkBox->click();
        QVERIFY(data.custom);
        // Never set: the editor keeps the application's moment and the report's stays null.
        QVERIFY(data.customDateTime().isNull());
        QDateTimeEdit *date = rowOf(creator(), "Current Date")->dateTimeEdit;
        QVERIFY(date->isEnabled());
        date->setTime(QTime(9, 0));
        QCOMPARE(data.customDateTime().time(), QTime(9, 0));
        // Switching back shows the application's 05:06:07 again but keeps the stored 09:00, so the
        // report's own date isn't lost.
        rowOf(creator(), "Other")->checkBox->click();
        QVERIFY(!data.custom);
        QCOMPARE(date->time(), appMoment.time());
        QCOMPARE(data.customDateTime().time(), QTime(9, 0));
    }

    // The report's own date starts from the application's moment and keeps its offset: moved on
    // by a minute it is a minute later, whatever the computer's zone (here +05:30).
    void theOwnDateKeepsTheShownOffset()
    {
        window->show();
        rowOf(creator(), "Other")->checkBox->click();
        QDateTimeEdit *date = rowOf(creator(), "Current Date")->dateTimeEdit;
        // 05:07:07 at +01:00 is 04:07:07 in UTC, 60 seconds on. Read at the computer's +05:30 it
        // would be 16140 seconds too early.
        date->setTime(appMoment.time().addSecs(60));
        QCOMPARE(data.customDateTime().offsetFromUtc(), appMoment.offsetFromUtc());
        QCOMPARE(appMoment.secsTo(data.customDateTime()), qint64(60));
        // The second edit starts from the stored moment instead of the application's, so the
        // offset has to survive the first one.
        date->setTime(appMoment.time().addSecs(120));
        QCOMPARE(appMoment.secsTo(data.customDateTime()), qint64(120));
    }

    // A date moved by the arrow keys is read at the offset the report's place has on that date:
    // the moment typed is the moment stored, across a change of summer time either way.
    void theOwnDateTakesItsOwnDatesOffset_data()
    {
        QTest::addColumn<QString>("zone");
        // In hours, and used only in the row with an empty zone.
        QTest::addColumn<float>("fixedOffset");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("monthsStepped");
        QTest::addColumn<QDateTime>("stored"); // in UTC, from the zones' known offsets
        // Four steps lead from 20 March to 20 July. 12:00 at +10:00 is 02:00 in UTC; keeping the
        // starting +11:00 would give 01:00.
        QTest::newRow("Sydney, summer time to standard time")
            << "Australia/Sydney" << 0.0f << QDateTime(QDate(2031, 3, 20), QTime(12, 0), Qt::OffsetFromUTC, 11 * 3600) << 4
            << QDateTime(QDate(2031, 7, 20), QTime(2, 0), Qt::UTC);
        // 08:30 on 10 July is at -04:00, so 12:30 in UTC; the January offset of -05:00 would give
        // 13:30.
        QTest::newRow("New York, standard time to summer time")
            << "America/New_York" << 0.0f << QDateTime(QDate(2031, 1, 10), QTime(8, 30), Qt::OffsetFromUTC, -5 * 3600) << 6
            << QDateTime(QDate(2031, 7, 10), QTime(12, 30), Qt::UTC);
        // 5.5 hours are 19800 seconds, and 08:30 less 5:30 is 03:00 in UTC.
        QTest::newRow("a fixed offset stays")
            << "" << 5.5f << QDateTime(QDate(2031, 1, 10), QTime(8, 30), Qt::OffsetFromUTC, 19800) << 6
            << QDateTime(QDate(2031, 7, 10), QTime(3, 0), Qt::UTC);
    }
    void theOwnDateTakesItsOwnDatesOffset()
    {
        QFETCH(QString, zone);
        QFETCH(float, fixedOffset);
        QFETCH(QDateTime, start);
        QFETCH(int, monthsStepped);
        QFETCH(QDateTime, stored);
        PersonalData place;
        place.timeZone = zone;
        // Exactly one of autoDst and useUtc is set, depending on whether the row names a zone.
        place.autoDst = !zone.isEmpty();
        place.utc = fixedOffset;
        place.useUtc = zone.isEmpty();
        place.date = start.date();
        place.time = start.time();
        data.setAppLocalData(place);
        data.setAppDateTime(start);
        // The grid was built in init() from the earlier place and moment, so it has to take over
        // the new ones.
        creator()->refresh();
        window->show();
        rowOf(creator(), "Other")->checkBox->click();
        QDateTimeEdit *date = rowOf(creator(), "Current Date")->dateTimeEdit;
        date->setFocus();
        // Up steps the section the cursor is in, so the month must be chosen first. Each press is
        // an edit of its own and passes through the months between.
        date->setCurrentSection(QDateTimeEdit::MonthSection);
        for (int i = 0; i < monthsStepped; ++i)
            QTest::keyClick(date, Qt::Key_Up);
        QCOMPARE(data.customDateTime().toUTC(), stored);
        // The field still reads the civil time typed.
        QCOMPARE(date->time(), start.time());
        QCOMPARE(data.customDateTime().time(), start.time());
    }

    // A report using its own data without a moment of its own shows the application's moment,
    // never a default date, and reading it back stores nothing.
    void withoutItsOwnMomentTheApplicationsIsShown()
    {
        // Set directly instead of through the checkbox, so the editors follow only after
        // refresh().
        data.custom = true;
        creator()->refresh();
        QDateTimeEdit *date = rowOf(creator(), "Current Date")->dateTimeEdit;
        QCOMPARE(date->date(), appMoment.date());
        QCOMPARE(date->time(), appMoment.time());
        QVERIFY(data.customDateTime().isNull());
    }

    // Loading fills data through the document at once; the rows are checked only after refresh().
    void aReadLayoutsOwnDataIsShownAfterTheRefresh()
    {
        // A layout whose data set is the report's own.
        ReportChartData own;
        own.custom = true;
        own.setCustomDateTime(QDateTime(QDate(1999, 1, 1), QTime(12, 0), Qt::OffsetFromUTC, 0));
        {
            // The writer works on its own data and is gone before the file is loaded, so the date
            // can reach the other window only through the file.
            CReportCreatorWin writer(&own, style.get(), 1);
            QCOMPARE(ReportFile::saveFile(ReportFolder::path() + "own.qkl", writer.creator()->pageEditor()->document()), 0);
        }
        QCOMPARE(ReportFile::loadFile(ReportFolder::path() + "own.qkl", creator()->pageEditor()->document()), 0);
        QVERIFY(data.custom);
        creator()->refresh();
        QVERIFY(rowOf(creator(), "Other")->checkBox->isChecked());
        QCOMPARE(rowOf(creator(), "Current Date")->dateTimeEdit->date(), QDate(1999, 1, 1));
        QDir(ReportFolder::path()).removeRecursively();
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestGlobalProperties)
#include "tst_globalproperties.moc"
