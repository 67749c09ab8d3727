/*
 * Checks an ephemeris table, one row per day of a month and one column per point, against
 * positions computed separately by swetest. Most tests build a table, ask it for a month, wait in
 * the event loop for its finish signal and then read back texts, dates and sizes. Expected cell
 * texts are rebuilt here from reference longitudes, with a small tolerance where a minute turns
 * over. Months reach the table either as report data or through the shared Mediator, whose
 * broadcasts the on-screen table follows. The computer's time zone and locale are process-wide
 * state, set deliberately so that a table depending on them would fail.
 */
#include "ChartInputs.h"
#include "EphemerisTable.h"
#include "EventWait.h"
#include "Mediator.h"
#include "Planets.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"
#include "ZodiacSign.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <functional>

namespace {

const QString degreeMark = QString(QChar(ushort(0xF526)));
// A reference this close to a minute's boundary may print either side of it.
const double boundary = 0.005 / 3600.0;

// Expects a longitude from 0 up to but not including 360, which gives signs 0 to 11. For 45.5 the
// sign is 1, the degree within it 15.5 and the minutes 930, printed as 15 degrees 30'. Numbers are
// not padded, so five minutes read 5'.
QString cellOf(double longitude)
{
    const int sign = int(std::floor(longitude / 30.0));
    const double degree = longitude - 30.0 * sign;
    // Rounding down keeps the last minute of a sign at 29 degrees 59'; rounding to nearest could
    // print 30 degrees.
    const qint64 minutes = qint64(std::floor(degree * 60.0));
    return QStringLiteral("%1 %2%3%4'").arg(zodiacSignAt(sign).glyph).arg(minutes / 60).arg(degreeMark).arg(minutes % 60);
}

// Gives the texts accepted for one reference longitude: the value itself and the value moved by
// the tolerance either way. Both shifts wrap round the circle: 0.000001 less the tolerance is
// negative, becomes about 359.9999996 and reads 29 degrees 59' of sign 11.
QStringList candidates(double longitude)
{
    QStringList texts{cellOf(std::fmod(longitude - boundary + 360.0, 360.0)), cellOf(longitude),
                      cellOf(std::fmod(longitude + boundary, 360.0))};
    // Away from a minute's boundary the three texts are equal, so just one is accepted.
    texts.removeDuplicates();
    return texts;
}

PersonalData berlin()
{
    return ChartInputs::record(QStringLiteral("Local"), QDate(2024, 3, 1), QTime(12, 0), 1.0f, 52.52, 13.405);
}

// Adds three points to the ten that are on by default, which makes the 13 columns
// cellsAgainstSwetest expects.
AstroSettings everyBody()
{
    AstroSettings settings;
    settings.ascendingNode = true;
    settings.descendingNode = true;
    settings.lilith = true;
    return settings;
}

// The spy is connected before the request, so the finish signal cannot be missed. The month and
// offset are passed apart from the record, whose own date does not choose the month.
bool calculateMonth(EphemerisTable &table, const QDate &month, float utc, const AstroSettings &settings = everyBody())
{
    QSignalSpy finished(&table, &EphemerisTable::calcFinish);
    table.setReportData(PersonalData(), berlin(), settings, month, utc);
    return EventWait::until([&] { return finished.count() == 1; });
}

} // namespace

class TestEphemerisTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
        // main() gave the computer a German language; the table must not follow it.
        QVERIFY(QLocale::system().name().startsWith("de"));
    }
    // Qt Test runs this after each test function and each data row, failed ones included, so a
    // zone set by one case does not leak into the next.
    void cleanup() { TestEnvironment::setComputerZone("UTC"); }

    // Every cell of a month, against swetest at 00:00 of each day at the table's offset, while
    // the computer's own zone changes to or from summer time within the month, or skips the
    // month's first midnight.
    // A table without data shows sample days from today's UTC date, in any computer zone.
    void sampleDaysFollowTheUtcDate()
    {
        // These zones are at +14 and -11. From 10:00 UTC the first is already on the next date,
        // and before 11:00 UTC the second is still on the previous one, so at any hour at least
        // one differs from the UTC date.
        for (const char *zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
            TestEnvironment::setComputerZone(zone);
            EphemerisTable table(false, false);
            QVERIFY(!table.dateList().isEmpty());
            QCOMPARE(table.dateList().first(), QDateTime(QDateTime::currentDateTimeUtc().date().addDays(1), QTime(0, 0), Qt::UTC));
        }
    }

    void cellsAgainstSwetest_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<float>("utc");
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<QByteArray>("computerZone");
        QTest::newRow("March 2024 at +1") << QDate(2024, 3, 1) << 1.0f << "1 Fri" << QByteArray("Europe/Berlin");
        QTest::newRow("October 2024 at +2") << QDate(2024, 10, 1) << 2.0f << "1 Tue" << QByteArray("Europe/Berlin");
        QTest::newRow("March 2024 at +5:30") << QDate(2024, 3, 1) << 5.5f << "1 Fri" << QByteArray("Europe/Berlin");
        QTest::newRow("October 2023 at -3, computer at Asuncion")
            << QDate(2023, 10, 1) << -3.0f << "1 Sun" << QByteArray("America/Asuncion");
    }
    void cellsAgainstSwetest()
    {
        QFETCH(QDate, month);
        QFETCH(float, utc);
        QFETCH(QString, firstDay);
        QFETCH(QByteArray, computerZone);
        TestEnvironment::setComputerZone(computerZone);
        EphemerisTable table(true, true);
        QVERIFY(calculateMonth(table, month, utc));
        QCOMPARE(table.rowCount(), 31);
        QCOMPARE(table.columnCount(), 13);
        QCOMPARE(table.cellText(1, 0), firstDay);
        // Midnight at the table's offset, expressed in UTC. At +5:30 this subtracts 19800 seconds,
        // so 1 March 2024 starts at 18:30 UTC on 29 February.
        const QDateTime firstMidnight = QDateTime(month, QTime(0, 0), Qt::UTC).addSecs(qint64(-utc * 3600));
        // Steps of exactly 86400 seconds fit because the table's offset is fixed for the month,
        // even where the computer's zone has a day of 23 or 25 hours.
        const QList<SwetestReference::Moment> reference = SwetestReference::series(firstMidnight, 31, 86400);
        for (int row = 0; row < 31; ++row) {
            QCOMPARE(table.dateList().at(row).toUTC(), reference.at(row).ut);
            QCOMPARE(table.cellText(row + 1, 0).section(' ', 0, 0).toInt(), row + 1);
            for (int column = 0; column < table.columnCount(); ++column) {
                // Text row 0 is the header and text column 0 the day, while the date and point
                // lists start at 0; hence the +1 on both indexes below.
                const int id = table.ephemerisList().at(column).id;
                const QString text = table.cellText(row + 1, column + 1);
                const QStringList expected = candidates(reference.at(row).point(id).x());
                QVERIFY2(expected.contains(text),
                         qPrintable(QString("day %1 point %2: %3 not in %4").arg(row + 1).arg(id).arg(text, expected.join(" | "))));
            }
        }
    }

    void daysOfTheMonth_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("rows");
        QTest::newRow("leap February") << QDate(2024, 2, 1) << 29;
        QTest::newRow("February") << QDate(2023, 2, 1) << 28;
        QTest::newRow("April") << QDate(2024, 4, 1) << 30;
        // QDate has no year 0, so this date is invalid. The calculation must still signal its
        // finish, or calculateMonth would fail.
        QTest::newRow("no date: year 0") << QDate(0, 5, 1) << 0;
    }
    void daysOfTheMonth()
    {
        QFETCH(QDate, month);
        QFETCH(int, rows);
        EphemerisTable table(true, true);
        table.setPrintSize(700, 500);
        QVERIFY(calculateMonth(table, month, 1.0f));
        QCOMPARE(table.rowCount(), rows);
        if (rows > 0)
            QCOMPARE(table.dateList().first().date(), month);
        // The cells fill the report's size, however many rows there are.
        QCOMPARE(table.contentHeight(), 501);
        // The header takes one share beside the days: 29 rows give 500 / 30, and with no rows the
        // header alone takes all 500.
        QCOMPARE(table.cellHeight(), 500.0f / (rows + 1));
    }

    // The designer's preview: 31 days of 15 points at the given size, in the table's bands.
    void sampleReport()
    {
        EphemerisTable table(false, true);
        table.setPrintSize(800, 640);
        QCOMPARE(table.rowCount(), 31);
        QCOMPARE(table.columnCount(), 15);
        // One column for the day and 15 for the points share 800 pixels, 800 / 16 = 50; likewise
        // the header and 31 days give 640 / 32 = 20.
        QCOMPARE(table.cellWidth(), 50.0f);
        QCOMPARE(table.cellHeight(), 20.0f);
        QCOMPARE(table.cellText(5, 3), zodiacSignAt(0).glyph + " 0" + degreeMark + "0'");
        QCOMPARE(table.cellText(0, 1), Planets::glyph(0));
        QImage image(800, 640, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        table.paint(&painter);
        painter.end();
        // With rows 20 pixels high, y = 3, 23 and 43 fall in the header, the first day and the
        // second day.
        QCOMPARE(image.pixelColor(3, 3), QColor("#202020"));
        QCOMPARE(image.pixelColor(3, 23), QColor("#606060"));
        QCOMPARE(image.pixelColor(3, 43), QColor("#484848"));
    }

    // The on-screen table: cells of ten by two base pixels; with no point only the day column.
    void screenSizeWithoutPoints()
    {
        EphemerisTable table;
        AstroSettings none;
        none.sun = none.moon = none.mercury = none.venus = none.mars = false;
        none.jupiter = none.saturn = none.uranus = none.neptune = none.pluto = false;
        QVERIFY(calculateMonth(table, QDate(2024, 5, 1), 1.0f, none));
        QCOMPARE(table.columnCount(), 0);
        QCOMPARE(table.contentWidth(), int(table.cellWidth()) + 1);
        // May's 31 days and the header make 32 rows.
        QCOMPARE(table.contentHeight(), int(32 * table.cellHeight()) + 1);
    }

    // On screen each month takes the present place's offset of its own first midnight, whatever
    // moment the chart shows (here a summer day of 1995 at Sao Paulo, at -2): Sao Paulo keeps
    // no summer time since 2019, Berlin changes between its months. An offset the user picks
    // stays for later months until "Current date" goes back to the place's.
    void monthsAtThePlacesOwnOffset()
    {
        EphemerisTable table;
        QSignalSpy finished(&table, &EphemerisTable::calcFinish);
        Mediator *mediator = Mediator::instance();
        // The count is taken just before the start, so finishes from earlier calculations do not
        // satisfy the wait.
        const auto showMonth = [&](int year, int month) {
            table.setYear(year);
            table.setMonth(month);
            const int before = finished.count();
            table.startCalculate();
            return EventWait::until([&] { return finished.count() > before; });
        };
        const PersonalData saoPaulo = ChartInputs::inZone(QDateTime(QDate(1995, 10, 15), QTime(12, 0)),
                                                          "America/Sao_Paulo", 0.0f, -23.55, -46.63);
        // Makes sure the chart's own offset really differs from the -3 expected of the table.
        QCOMPARE(saoPaulo.utcOffset(), -2.0f);
        emit mediator->dataUpdate(PersonalData(), saoPaulo, PersonalData(), UpdateAll);
        QVERIFY(showMonth(2026, 12));
        QCOMPARE(table.utc(), -3.0f);
        QCOMPARE(table.dateList().first(), QDateTime(QDate(2026, 12, 1), QTime(0, 0), Qt::OffsetFromUTC, -3 * 3600));
        // Midnight at -3 is 03:00 UTC. Point 1 stands in text column 2, after the day and point 0.
        const SwetestReference::Moment first =
            SwetestReference::series(QDateTime(QDate(2026, 12, 1), QTime(3, 0), Qt::UTC), 1, 86400).first();
        QVERIFY(candidates(first.point(1).x()).contains(table.cellText(1, 2)));

        const PersonalData berlin = ChartInputs::inZone(QDateTime(QDate(2026, 7, 14), QTime(12, 0)), "Europe/Berlin",
                                                        0.0f, 52.52, 13.405);
        emit mediator->dataUpdate(PersonalData(), berlin, PersonalData(), UpdateAll);
        // The table still shows December 2026, so Berlin gives +1 although the chart's July moment
        // is at +2.
        QVERIFY(EventWait::until([&] { return qFuzzyCompare(table.utc(), 1.0f); }));
        QVERIFY(showMonth(2027, 4));
        QCOMPARE(table.utc(), 2.0f);
        QCOMPARE(table.dateList().first().offsetFromUtc(), 7200);

        QSignalSpy offsetShown(&table, &EphemerisTable::utcChanged);
        table.setUtc(0.0f);
        // Berlin would be at +1 in January; staying at 0 shows that the picked offset holds.
        QVERIFY(showMonth(2027, 1));
        QCOMPARE(table.utc(), 0.0f);
        QCOMPARE(table.dateList().first(), QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC));

        table.currentDate();
        QVERIFY(EventWait::until([&] { return table.dateList().first().date().month() == table.month()
                                              && table.dateList().first().date().year() == table.year(); }));
        // This is the first day of the month shown, not the present day. In a month when the
        // clocks change the two can have different offsets, and the first midnight's counts.
        const QDate today = table.dateList().first().date();
        QCOMPARE(table.dateList().first().offsetFromUtc(),
                 QDateTime(today, QTime(0, 0), QTimeZone("Europe/Berlin")).offsetFromUtc());
        QCOMPARE(table.utc(), float(table.dateList().first().offsetFromUtc()) / 3600.0f);
        QVERIFY(offsetShown.count() >= 1);
        Mediator::release();
    }

    // Only full updates recalculate; months requested quickly show the last one asked for.
    void updatesAndOverlappingRequests()
    {
        EphemerisTable table;
        QSignalSpy finished(&table, &EphemerisTable::calcFinish);
        Mediator *mediator = Mediator::instance();
        emit mediator->dataUpdate(PersonalData(), berlin(), PersonalData(), UpdateRenewal);
        // Nothing signals that no calculation began, so the test can only wait a while and find
        // the count still 0.
        QTest::qWait(200);
        QCOMPARE(finished.count(), 0);

        table.setYear(2025);
        // The loop never returns to the event loop, so all twelve requests are made before any
        // finish can be delivered to the table there.
        for (int month = 1; month <= 12; ++month) {
            table.setMonth(month);
            table.startCalculate();
        }
        QVERIFY(EventWait::until([&] { return finished.count() >= 1; }));
        // Leaves time for results of the superseded months to turn up; any that were announced
        // would raise the count above 1.
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(table.dateList().first().date(), QDate(2025, 12, 1));

        emit mediator->dataUpdate(PersonalData(), berlin(), PersonalData(), UpdateAll);
        QVERIFY(EventWait::until([&] { return finished.count() == 2; }));
        Mediator::release();
    }
};

int main(int argc, char **argv)
{
    // A computer in German: the weekday names must stay those of the program's C-locale dates.
    qputenv("LC_ALL", "de_DE.UTF-8");
    // Both variables must be set before QApplication is constructed, since on Unix it adopts the
    // locale from the environment.
    qputenv("LANG", "de_DE.UTF-8");
    QApplication app(argc, argv);
    TestEphemerisTable test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ephemeristable.moc"
