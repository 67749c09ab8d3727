/*
 * Drives the planetary returns dialog through its widgets and compares what it shows and stores
 * with a fixed report and with longitudes from swetest. Report data is set up once and shared by
 * the tests, with the stored returns put back before each one. A search runs in the background: a
 * click disables Calculate, and its being enabled again marks the end. The dialog edits a working
 * list, and the report's own list changes on Ok.
 */
#include "CStyleManager.h"
#include "ChartInputs.h"
#include "EventWait.h"
#include "FormatDateTime.h"
#include "ReportChartData.h"
#include "ReturnPlanetDialog.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
QDateTime utcMoment(const char *text)
{
    // The text is parsed as local time, then relabelled as UTC with the same clock reading.
    // Converting with toUTC() instead would shift it by the computer's zone.
    QDateTime value = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd hh:mm:ss");
    value.setTimeSpec(Qt::UTC);
    return value;
}

// Initialised before main, so before initTestCase sets the zone; the relabelling in utcMoment
// keeps it independent of that.
const QDateTime birth = utcMoment("1977-08-14 06:30:00");

double sunLongitude(const QDateTime &moment)
{
    return SwetestReference::series(moment.toUTC(), 1, 1).first().point(0).x();
}

void press(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Calculate (or Prev, Next) and wait for the shown return.
void search(ReturnPlanetDialog &dialog, QPushButton *button)
{
    // A failing QVERIFY returns from this helper only, so the calling test carries on with its
    // next line.
    press(button);
    QVERIFY(!dialog.pBtnCalculate->isEnabled());
    QVERIFY(EventWait::until([&dialog] { return dialog.pBtnCalculate->isEnabled(); }, 60000));
}

// Order counts: the same entries in another sequence are not equal. QDateTime compares instants,
// so a differing offset alone makes no difference.
bool sameEntries(const QList<ReturnDateEntry> &a, const QList<ReturnDateEntry> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).dateTime != b.at(i).dateTime || a.at(i).planet != b.at(i).planet)
            return false;
    }
    return true;
}
} // namespace

class TestReturnPlanetDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<CStyleManager> style;
    ReportChartData data;
    QList<ReturnDateEntry> stored;

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        // This zone's half-hour offset matches none of the offsets in the records below, so a time
        // shown in the computer's zone would fail the comparisons.
        TestEnvironment::setComputerZone("America/St_Johns");
        style = std::make_unique<CStyleManager>(QString());
        // The application's person differs from the report's own: the returns are the report's.
        data.setAppPersonalData(ChartInputs::record("Application", QDate(1990, 1, 1), QTime(12, 0), 0.0f, 10, 10));
        // 5.5 hours are 19800 seconds, so 06:30 UTC becomes 12:00 civil time on the same day. The
        // record takes civil time plus offset, and the two must lead back to birth.
        const QDateTime civil = birth.toOffsetFromUtc(int(5.5 * 3600));
        data.setCustomPersonalData(ChartInputs::record("Report", civil.date(), civil.time(), 5.5f, 52.52, 13.405));
        data.setCustomLocalData(ChartInputs::record("Here", QDate(2024, 5, 1), QTime(10, 0), 1.0f, 52.52, 13.405));
        // Midnight at +1 hour is 23:00 UTC on 31 May, so a lost offset would change even the date.
        data.setCustomDateTime(QDateTime(QDate(2001, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600));
        data.setPersonalIndex(1);
        data.custom = true;
        stored = {{utcMoment("2000-08-13 12:00:00"), 0}, {utcMoment("2001-03-01 00:00:00"), 1}};
    }
    // Runs before each test function and each data row, because pressing Ok overwrites the list in
    // the shared data.
    void init() { data.returnDates = stored; }
    // The dialogs hold a plain pointer from style.get(), so the style must outlive them; each is
    // gone when its test ends.
    void cleanupTestCase() { style.reset(); }

    // A report that uses its own data but has no moment of its own yet searches near the
    // application's moment, shown in the program's date format.
    void withoutItsOwnMomentTheNearDateIsTheApplications()
    {
        ReportChartData fresh;
        const QDateTime appMoment(QDate(2024, 3, 20), QTime(12, 30), Qt::OffsetFromUTC, 3600);
        fresh.setAppDateTime(appMoment);
        fresh.custom = true;
        ReturnPlanetDialog dialog(&fresh, style.get());
        QCOMPARE(dialog.nearDate(), appMoment);
        // Equality of QDateTime ignores the offset, so the comparison above would also pass for
        // 11:30 UTC.
        QCOMPARE(dialog.nearDate().offsetFromUtc(), 3600);
        QCOMPARE(dialog.pDtEditNearDate->time(), QTime(12, 30));
        QCOMPARE(dialog.pDtEditNearDate->displayFormat(), dateFormat() + QStringLiteral(" hh:mm:ss"));
    }

    void opensOnTheReportsReturns()
    {
        ReturnPlanetDialog dialog(&data, style.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Planetary Returns"));
        QCOMPARE(dialog.pListReturns->count(), 2);
        QCOMPARE(dialog.pListReturns->item(1)->text(), returnDateText(stored.at(1)));
        QCOMPARE(dialog.nearDate(), data.dateTime());
        QCOMPARE(dialog.pDtEditNearDate->time(), QTime(0, 0)); // the report's civil time
        QCOMPARE(dialog.pCBoxListPlanet->count(), 10);
        QCOMPARE(dialog.pCBoxListPlanet->itemText(0), QStringLiteral("Sun"));
        QCOMPARE(dialog.pCBoxListPlanet->itemData(9).toInt(), 9);
        // These three act on a shown return, and none exists before the first search.
        for (QPushButton *locked : {dialog.pBtnPrevDate, dialog.pBtnNextDate, dialog.pBtnAddToList})
            QVERIFY(!locked->isEnabled());
        QVERIFY(dialog.pLEditCurrentDate->text().isEmpty());
    }

    void findsTheReportPersonsReturnAndAddsIt()
    {
        ReturnPlanetDialog dialog(&data, style.get());
        dialog.show();
        search(dialog, dialog.pBtnCalculate);
        QVERIFY(!dialog.pLEditCurrentDate->text().isEmpty());
        QVERIFY(dialog.pLabelMessage->text().isEmpty());
        press(dialog.pBtnAddToList);
        // The second click adds the same return again: duplicates are kept, giving 2 stored + 2
        // added = 4.
        press(dialog.pBtnAddToList);
        const QList<ReturnDateEntry> working = dialog.workingReturns();
        QCOMPARE(working.size(), 4);
        QCOMPARE(working.at(2).dateTime, working.at(3).dateTime);
        QCOMPARE(working.at(2).planet, 0);
        // The first solar return after the near date, on the report person's natal Sun (swetest).
        const QDateTime found = working.at(2).dateTime;
        // The Sun comes back about once a year, so a limit of 366 days admits the first return
        // after the near date and excludes the second.
        QVERIFY(found > data.dateTime() && data.dateTime().daysTo(found) < 366);
        // Wraps the difference into -180 to 180 degrees, so positions on either side of 0 count as
        // close. For 0.0001 and 359.9999: -359.9998 + 540 = 180.0002, less 180 gives 0.0002
        // degrees, or 0.72 arcseconds, within the limit of 1.
        double off = std::fmod(sunLongitude(found) - sunLongitude(birth) + 540.0, 360.0) - 180.0;
        QVERIFY2(std::fabs(off) * 3600.0 <= 1.0, qPrintable(QString::number(off * 3600.0)));

        // Next steps a year on, for the same planet.
        search(dialog, dialog.pBtnNextDate);
        press(dialog.pBtnAddToList);
        // daysTo counts calendar dates, not full 24-hour spans, hence a range rather than one
        // number.
        const int days = int(found.daysTo(dialog.workingReturns().last().dateTime));
        QVERIFY(days >= 364 && days <= 366);

        // Another planet forgets the shown return until the next Calculate.
        dialog.pCBoxListPlanet->setCurrentIndex(3);
        QVERIFY(dialog.pLEditCurrentDate->text().isEmpty());
        for (QPushButton *locked : {dialog.pBtnPrevDate, dialog.pBtnNextDate, dialog.pBtnAddToList})
            QVERIFY(!locked->isEnabled());
        // A click on a disabled button has no effect, so the list stays at 2 stored + 2 duplicates
        // + 1 from Next = 5.
        press(dialog.pBtnAddToList);
        QCOMPARE(dialog.workingReturns().size(), 5);

        press(dialog.pBtnOk);
        QCOMPARE(dialog.result, 0);
        QVERIFY(sameEntries(data.returnDates, dialog.workingReturns()));
    }

    void okAndCancelAfterDeleting_data()
    {
        // Holds an object name for findChild, which returns null if no button has it; empty means
        // no delete click.
        QTest::addColumn<QString>("deleteButton");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("left");
        QTest::newRow("nothing deleted, Ok") << "" << true << 2;
        QTest::newRow("Delete All, Cancel") << "pBtnDeleteAll" << false << 2;
        QTest::newRow("Delete All, Ok") << "pBtnDeleteAll" << true << 0;
        QTest::newRow("Delete Item, Ok") << "pBtnDeleteItem" << true << 1;
    }
    void okAndCancelAfterDeleting()
    {
        QFETCH(QString, deleteButton);
        QFETCH(bool, ok);
        ReturnPlanetDialog dialog(&data, style.get());
        dialog.show();
        // Delete Item removes the current row, so with row 0 chosen the entry left over is
        // stored.at(1).
        dialog.pListReturns->setCurrentRow(0);
        if (!deleteButton.isEmpty())
            press(dialog.findChild<QPushButton *>(deleteButton));
        press(ok ? dialog.pBtnOk : dialog.pBtnCancel);
        QCOMPARE(dialog.result, ok ? 0 : -1);
        // QTEST needs the exact type of the column, hence the cast to int.
        QTEST(int(data.returnDates.size()), "left");
        if (data.returnDates.size() == 1)
            QVERIFY(sameEntries(data.returnDates, {stored.at(1)}));
        if (data.returnDates.size() == 2)
            QVERIFY(sameEntries(data.returnDates, stored));
    }

    void deleteItemWithoutACurrentRowDoesNothing()
    {
        ReturnPlanetDialog dialog(&data, style.get());
        // Row -1 clears the current item, leaving Delete Item nothing to act on.
        dialog.pListReturns->setCurrentRow(-1);
        press(dialog.pBtnDeleteItem);
        QCOMPARE(dialog.workingReturns().size(), 2);
        QCOMPARE(dialog.pListReturns->count(), 2);
    }

    void closingDuringASearchDropsItsResult()
    {
        for (int i = 0; i < 3; ++i) {
            auto dialog = std::make_unique<ReturnPlanetDialog>(&data, style.get());
            dialog->show();
            press(dialog->pBtnCalculate);
            QVERIFY(!dialog->pBtnCalculate->isEnabled());
            dialog->close();
            // Destroys the dialog just after its search began; the wait that follows runs the
            // event loop, so anything still queued is delivered while the dialog no longer exists.
            dialog.reset();
            QTest::qWait(50);
        }
        QCOMPARE(data.returnDates.size(), stored.size());
    }
};

QTEST_MAIN(TestReturnPlanetDialog)
#include "tst_returnplanetdialog.moc"
