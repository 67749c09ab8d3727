#include "AspectPeriod.h"
#include "ChartInputs.h"
#include "CivilTime.h"
#include "TestEnvironment.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {
// A place by its zone id, or by a hand-entered offset in hours written as a number ("+5.5").
PersonalData place(const QString &zoneOrHours)
{
    bool isOffset = false;
    const float hours = zoneOrHours.toFloat(&isOffset);
    if (zoneOrHours == QLatin1String("nan"))
        return ChartInputs::inZone({}, QString(), std::numeric_limits<float>::quiet_NaN(), 0.0, 0.0);
    if (isOffset)
        return ChartInputs::inZone({}, QString(), hours, 0.0, 0.0);
    return ChartInputs::inZone({}, zoneOrHours, 0.0f, 0.0, 0.0);
}

QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

QDateTime at(int year, int month, int day, int hour, int minute, int offsetSeconds, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::OffsetFromUTC, offsetSeconds);
}

constexpr int hour = 3600;
constexpr int minute = 60;

// The same date, time and offset: QDateTime's == compares instants only.
void compareReading(const QDateTime &actual, const QDateTime &expected)
{
    QCOMPARE(actual.isValid(), expected.isValid());
    if (!expected.isValid())
        return;
    QCOMPARE(actual.date(), expected.date());
    QCOMPARE(actual.time(), expected.time());
    QCOMPARE(actual.offsetFromUtc(), expected.offsetFromUtc());
}
} // namespace

// The civil-time rules the program shares: a place's date and time to an instant and back, the
// day's first moment, the fixed-offset frame of series and searches, the zone-less wall clock.
// Each case runs in three computer zones, none of which may change an answer.
class TestCivilTime : public QObject
{
    Q_OBJECT
private:
    const QList<QByteArray> computerZones{"UTC", "America/Asuncion", "Asia/Kathmandu"};

private slots:
    void cleanup() { TestEnvironment::setComputerZone("UTC"); }

    // Date and time at the place -> instant, and that instant read back on the place's clock.
    void civilToInstantAndBack_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QDateTime>("civil"); // its date and time only; whether Qt marks it UTC or local does not count
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QDateTime>("readBack");

        QTest::newRow("Berlin, winter") << "Europe/Berlin" << utc(2024, 1, 15, 12, 0) << utc(2024, 1, 15, 11, 0)
                                        << at(2024, 1, 15, 12, 0, hour);
        QTest::newRow("Berlin, skipped 02:30 reads at +1, shown past the gap")
            << "Europe/Berlin" << utc(2024, 3, 31, 2, 30) << utc(2024, 3, 31, 1, 30) << at(2024, 3, 31, 3, 30, 2 * hour);
        QTest::newRow("Berlin, 02:30 twice in autumn names the earlier")
            << "Europe/Berlin" << utc(2024, 10, 27, 2, 30) << utc(2024, 10, 27, 0, 30) << at(2024, 10, 27, 2, 30, 2 * hour);
        QTest::newRow("Asuncion, skipped midnight") << "America/Asuncion" << utc(2024, 10, 6, 0, 30)
                                                    << utc(2024, 10, 6, 4, 30) << at(2024, 10, 6, 1, 30, -3 * hour);
        QTest::newRow("Asuncion, 23:30 twice names the earlier")
            << "America/Asuncion" << utc(2024, 3, 23, 23, 30) << utc(2024, 3, 24, 2, 30)
            << at(2024, 3, 23, 23, 30, -3 * hour);
        QTest::newRow("Santiago, skipped midnight") << "America/Santiago" << utc(2024, 9, 8, 0, 0)
                                                    << utc(2024, 9, 8, 4, 0) << at(2024, 9, 8, 1, 0, -3 * hour);
        QTest::newRow("Kathmandu, +5:45") << "Asia/Kathmandu" << utc(2024, 6, 1, 0, 10) << utc(2024, 5, 31, 18, 25)
                                          << at(2024, 6, 1, 0, 10, 5 * hour + 45 * minute);
        QTest::newRow("Kathmandu, 1986 skips 00:00 to 00:15")
            << "Asia/Kathmandu" << utc(1986, 1, 1, 0, 10) << utc(1985, 12, 31, 18, 40)
            << at(1986, 1, 1, 0, 25, 5 * hour + 45 * minute);
        QTest::newRow("St John's, skipped 02:30") << "America/St_Johns" << utc(2024, 3, 10, 2, 30)
                                                  << utc(2024, 3, 10, 6, 0) << at(2024, 3, 10, 3, 30, -(2 * hour + 30 * minute));
        QTest::newRow("St John's, 01:30 twice names the earlier")
            << "America/St_Johns" << utc(2024, 11, 3, 1, 30) << utc(2024, 11, 3, 4, 0)
            << at(2024, 11, 3, 1, 30, -(2 * hour + 30 * minute));
        QTest::newRow("London 1815, local mean time -0:01:15")
            << "Europe/London" << utc(1815, 6, 18, 12, 0) << utc(1815, 6, 18, 12, 1, 15)
            << at(1815, 6, 18, 12, 0, -75);
        QTest::newRow("fixed +5:30") << "+5.5" << utc(2024, 3, 31, 2, 30) << utc(2024, 3, 30, 21, 0)
                                     << at(2024, 3, 31, 2, 30, 5 * hour + 30 * minute);
        QTest::newRow("fixed -3:30") << "-3.5" << utc(2024, 11, 3, 1, 30) << utc(2024, 11, 3, 5, 0)
                                     << at(2024, 11, 3, 1, 30, -(3 * hour + 30 * minute));
        QTest::newRow("fixed +5:45") << "5.75" << utc(1986, 1, 1, 0, 10) << utc(1985, 12, 31, 18, 25)
                                     << at(1986, 1, 1, 0, 10, 5 * hour + 45 * minute);
    }
    void civilToInstantAndBack()
    {
        QFETCH(QString, where);
        QFETCH(QDateTime, civil);
        QFETCH(QDateTime, instant);
        QFETCH(QDateTime, readBack);
        for (const QByteArray &zone : computerZones) {
            TestEnvironment::setComputerZone(zone);
            const QDateTime named = CivilTime::moment(place(where), civil.date(), civil.time());
            QCOMPARE(named.toUTC(), instant);
            const QDateTime read = CivilTime::localTime(place(where), instant);
            compareReading(read, readBack);
            // The reading names its instant again through the record's own rule.
            QCOMPARE(CivilTime::moment(place(where), read.date(), read.time()).toUTC(), instant);
        }
    }

    // Instants -> the place's clock, whatever time spec they come in: the second pass of a
    // repeated hour, the hour after a change given in UTC or at another offset.
    void instantToCivil_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QDateTime>("reading");

        QTest::newRow("Berlin, second 02:30 in autumn")
            << "Europe/Berlin" << utc(2024, 10, 27, 1, 30) << at(2024, 10, 27, 2, 30, hour);
        QTest::newRow("Berlin, an hour past the spring change, given in UTC")
            << "Europe/Berlin" << utc(2024, 3, 31, 1, 30) << at(2024, 3, 31, 3, 30, 2 * hour);
        QTest::newRow("Berlin, the same given at +5:30")
            << "Europe/Berlin" << at(2024, 3, 31, 7, 0, 5 * hour + 30 * minute) << at(2024, 3, 31, 3, 30, 2 * hour);
        QTest::newRow("Berlin, a second before the spring change")
            << "Europe/Berlin" << utc(2024, 3, 31, 0, 59, 59) << at(2024, 3, 31, 1, 59, hour, 59);
        QTest::newRow("Asuncion, second 23:30 on 23 March")
            << "America/Asuncion" << utc(2024, 3, 24, 3, 30) << at(2024, 3, 23, 23, 30, -4 * hour);
        QTest::newRow("Santiago, second 23:30 on 6 April")
            << "America/Santiago" << utc(2024, 4, 7, 3, 30) << at(2024, 4, 6, 23, 30, -4 * hour);
        QTest::newRow("St John's, second 01:30")
            << "America/St_Johns" << utc(2024, 11, 3, 5, 0) << at(2024, 11, 3, 1, 30, -(3 * hour + 30 * minute));
        QTest::newRow("London 1815") << "Europe/London" << utc(1815, 6, 18, 0, 0) << at(1815, 6, 17, 23, 58, -75, 45);
        QTest::newRow("fixed -3:30, at another offset")
            << "-3.5" << at(2024, 1, 1, 0, 0, 2 * hour) << at(2023, 12, 31, 18, 30, -(3 * hour + 30 * minute));
        // A hand-entered offset that is no offset gives the place no clock: the instant stays as
        // it came.
        QTest::newRow("no offset (not a number)") << "nan" << at(2024, 1, 1, 9, 0, 2 * hour) << at(2024, 1, 1, 9, 0, 2 * hour);
        QTest::newRow("no offset (beyond 14 hours)") << "15" << utc(2024, 1, 1, 9, 0) << utc(2024, 1, 1, 9, 0);
        QTest::newRow("invalid instant") << "Europe/Berlin" << QDateTime() << QDateTime();
    }
    void instantToCivil()
    {
        QFETCH(QString, where);
        QFETCH(QDateTime, instant);
        QFETCH(QDateTime, reading);
        for (const QByteArray &zone : computerZones) {
            TestEnvironment::setComputerZone(zone);
            compareReading(CivilTime::localTime(place(where), instant), reading);
        }
    }

    // A day's first moment: midnight, or the first moment past a gap that swallows it.
    void dayStart_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDateTime>("start");

        QTest::newRow("Asuncion, midnight skipped") << "America/Asuncion" << QDate(2024, 10, 6) << at(2024, 10, 6, 1, 0, -3 * hour);
        QTest::newRow("Asuncion, the day before") << "America/Asuncion" << QDate(2024, 10, 5) << at(2024, 10, 5, 0, 0, -4 * hour);
        QTest::newRow("Asuncion, after the repeated hour")
            << "America/Asuncion" << QDate(2024, 3, 24) << at(2024, 3, 24, 0, 0, -4 * hour);
        QTest::newRow("Santiago, midnight skipped") << "America/Santiago" << QDate(2024, 9, 8) << at(2024, 9, 8, 1, 0, -3 * hour);
        QTest::newRow("Santiago, the day before") << "America/Santiago" << QDate(2024, 9, 7) << at(2024, 9, 7, 0, 0, -4 * hour);
        QTest::newRow("Kathmandu 1986, midnight skipped")
            << "Asia/Kathmandu" << QDate(1986, 1, 1) << at(1986, 1, 1, 0, 15, 5 * hour + 45 * minute);
        QTest::newRow("Berlin, autumn change day") << "Europe/Berlin" << QDate(2024, 10, 27) << at(2024, 10, 27, 0, 0, 2 * hour);
        QTest::newRow("Berlin, the day after") << "Europe/Berlin" << QDate(2024, 10, 28) << at(2024, 10, 28, 0, 0, hour);
        QTest::newRow("St John's") << "America/St_Johns" << QDate(2024, 3, 10) << at(2024, 3, 10, 0, 0, -(3 * hour + 30 * minute));
        QTest::newRow("London 1815") << "Europe/London" << QDate(1815, 6, 18) << at(1815, 6, 18, 0, 0, -75);
        QTest::newRow("fixed +5:30") << "5.5" << QDate(2024, 3, 31) << at(2024, 3, 31, 0, 0, 5 * hour + 30 * minute);
        QTest::newRow("no offset") << "nan" << QDate(2024, 3, 31) << QDateTime();
        QTest::newRow("no day") << "Europe/Berlin" << QDate() << QDateTime();
    }
    void dayStart()
    {
        QFETCH(QString, where);
        QFETCH(QDate, day);
        QFETCH(QDateTime, start);
        for (const QByteArray &zone : computerZones) {
            TestEnvironment::setComputerZone(zone);
            compareReading(CivilTime::dayStart(place(where), day), start);
            const std::optional<float> hours = CivilTime::dayStartOffsetHours(place(where), day);
            QCOMPARE(hours.has_value(), start.isValid());
            if (hours)
                QCOMPARE(*hours, float(start.offsetFromUtc()) / 3600.0f);
        }
    }

    // A search's moments at one offset become each its own offset at the place; what no search
    // set stays unset.
    void periodsTakeTheirOwnOffsets()
    {
        AspectPeriod acrossTheChange;
        acrossTheChange.begin = at(2024, 10, 26, 12, 0, 2 * hour);
        acrossTheChange.end = at(2024, 10, 28, 12, 0, 2 * hour);
        AspectPeriod openEnded;
        openEnded.begin = at(2024, 10, 27, 3, 0, 2 * hour); // 02:00 CET, past the change
        QList<AspectPeriod> periods{acrossTheChange, openEnded};

        CivilTime::ownOffsets(periods, place("Europe/Berlin"));
        compareReading(periods.at(0).begin, at(2024, 10, 26, 12, 0, 2 * hour));
        compareReading(periods.at(0).end, at(2024, 10, 28, 11, 0, hour));
        compareReading(periods.at(1).begin, at(2024, 10, 27, 2, 0, hour));
        QVERIFY(!periods.at(1).end.isValid());
    }

    // The frame of series and searches: one fixed offset, rounded to the second like a record's.
    void fixedOffsetFrame_data()
    {
        QTest::addColumn<float>("hours");
        QTest::addColumn<int>("seconds");
        QTest::newRow("+5:30") << 5.5f << 5 * hour + 30 * minute;
        QTest::newRow("-3:30") << -3.5f << -(3 * hour + 30 * minute);
        QTest::newRow("+5:45") << 5.75f << 5 * hour + 45 * minute;
        QTest::newRow("Kyiv before 1924, +2:02:04") << float(2 + 2 / 60.0 + 4 / 3600.0) << 2 * hour + 2 * minute + 4;
        QTest::newRow("London 1815, -0:01:15") << float(-75 / 3600.0) << -75;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
        QTest::newRow("a day") << 24.0f << 0;
    }
    void fixedOffsetFrame()
    {
        QFETCH(float, hours);
        QFETCH(int, seconds);
        QCOMPARE(CivilTime::offsetSeconds(hours), seconds);
        // The date and time are taken as they read, whatever spec they come in, even a time the
        // computer's zone skips (Berlin's 02:30 on 31 March, Asuncion's midnight on 6 October).
        TestEnvironment::setComputerZone("Europe/Berlin");
        for (const QDateTime &civil : {utc(2024, 3, 31, 2, 30), at(2024, 3, 31, 2, 30, -7 * hour),
                                       at(2024, 10, 6, 0, 30, 14 * hour),
                                       QDateTime(QDate(2024, 10, 6), QTime(0, 30), Qt::LocalTime)}) {
            compareReading(CivilTime::atOffset(civil, seconds),
                           QDateTime(civil.date(), civil.time(), Qt::OffsetFromUTC, seconds));
        }
        // A local time the computer's zone skips is no date-time at all for Qt: it stays none.
        QVERIFY(!CivilTime::atOffset(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::LocalTime), seconds).isValid());
        QVERIFY(!CivilTime::atOffset(QDateTime(), seconds).isValid());
    }

    // The present at a place is now, on that place's clock, whatever the computer's zone.
    void presentAtThePlace()
    {
        for (const QByteArray &zone : computerZones) {
            TestEnvironment::setComputerZone(zone);
            const QDateTime before = QDateTime::currentDateTimeUtc();
            const QDateTime present = CivilTime::present(place("5.75"));
            const QDateTime after = QDateTime::currentDateTimeUtc();
            QCOMPARE(present.offsetFromUtc(), 5 * hour + 45 * minute);
            QVERIFY(before <= present && present <= after);
        }
    }

    // The zone-less wall clock of the time lines: a date and time a change of summer time skips
    // stays as picked, and a day across the change is still a whole day.
    void wallClock_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<double>("days");
        QTest::newRow("skipped 02:30 in Berlin") << CivilTime::wallClock(QDate(2024, 3, 31), QTime(2, 30)) << 1.0 + 2.5 / 24;
        QTest::newRow("noon the day after the change") << CivilTime::wallClock(QDate(2024, 4, 1), QTime(12, 0)) << 2.5;
        QTest::newRow("a zone's reading counts as its clock shows it")
            << at(2024, 3, 31, 3, 0, 2 * hour) << 1.125;
        QTest::newRow("before the start") << CivilTime::wallClock(QDate(2024, 3, 29), QTime(18, 0)) << -0.25;
    }
    void wallClock()
    {
        QFETCH(QDateTime, moment);
        QFETCH(double, days);
        TestEnvironment::setComputerZone("Europe/Berlin");
        QVERIFY(moment.isValid());
        QCOMPARE(CivilTime::wallClockDays(QDate(2024, 3, 30), moment), days);
    }
};

QTEST_GUILESS_MAIN(TestCivilTime)
#include "tst_civiltime.moc"
