/*
 * Checks the time zone code: the index pairs and texts for offsets, the offset of a zone at a
 * civil time or at an instant, the reading of skipped and repeated times, and the zone table. Most
 * tests take their expected values from data rows, with offsets in seconds, positive east of
 * Greenwich. Tests of zone offsets repeat their checks under several zones of the computer, since
 * the answer must depend only on the arguments. The last test compares the offsets of more than
 * 500 zones with those a Python script prints.
 */
#include "TestEnvironment.h"
#include "TimeZone.h"
#include "TzdataZone.h"
#include "ZoneTable.h"

#include <QBuffer>
#include <QProcess>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <tuple>

class TestTimeZone : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    // The hour list runs from -12 to -0 at indexes 0 to 12 and from +0 to +12 at 13 to 25. A
    // negative offset therefore lands at 12 plus its whole hours, any other at 13 plus them: -3.5
    // gives 12 - 3 = 9 and fraction index 2, 5.5 gives 13 + 5 = 18 and 2.
    void offsetPairs_data()
    {
        QTest::addColumn<float>("offset");
        QTest::addColumn<int>("hourIndex");
        QTest::addColumn<int>("fractionIndex");
        QTest::addColumn<float>("readBack");
        QTest::newRow("5.5") << 5.5f << 18 << 2 << 5.5f;
        QTest::newRow("-3.5") << -3.5f << 9 << 2 << -3.5f;
        QTest::newRow("5.75") << 5.75f << 18 << 3 << 5.75f;
        // The whole part of -0.5 is zero, which has no sign as an int. The separate "-0" entry at
        // index 12 carries it, so reading back gives -0.5 and not 0.5.
        QTest::newRow("-0.5 keeps its sign") << -0.5f << 12 << 2 << -0.5f;
        QTest::newRow("-0.25 keeps its sign") << -0.25f << 12 << 1 << -0.25f;
        QTest::newRow("0.5") << 0.5f << 13 << 2 << 0.5f;
        QTest::newRow("-1") << -1.0f << 11 << 0 << -1.0f;
        QTest::newRow("-1.75") << -1.75f << 11 << 3 << -1.75f;
        // Between the quarters (local mean time): no fraction is shown as if it were the offset.
        QTest::newRow("5.3 not in the list") << 5.3f << 18 << -1 << 5.0f;
        // 4772 / 3600 is about 1.326. The hour is still found (13 + 1 = 14), the fraction is -1,
        // and reading back treats that as no fraction, giving 1.
        QTest::newRow("Amsterdam +1:19:32") << float(4772 / 3600.0) << 14 << -1 << 1.0f;
        QTest::newRow("0") << 0.0f << 13 << 0 << 0.0f;
        QTest::newRow("-12") << -12.0f << 0 << 0 << -12.0f;
        QTest::newRow("12.75") << 12.75f << 25 << 3 << 12.75f;
        // Index 27 lies outside the 26 entries. Reading back clamps it to 25, so 14 comes back as
        // 12: the pair does not keep offsets beyond the list.
        QTest::newRow("14 beyond the list") << 14.0f << 27 << 0 << 12.0f;
    }

    // An offset from a damaged layout or form: no index, never an int made of NaN.
    void offsetsThatAreNoOffset_data()
    {
        QTest::addColumn<float>("offset");
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("infinite") << -std::numeric_limits<float>::infinity();
        QTest::newRow("beyond an int") << 3e9f;
        // Just outside the range: 14 still gets an index above, 14.5 gets none.
        QTest::newRow("+14:30") << 14.5f;
    }
    void offsetsThatAreNoOffset()
    {
        QFETCH(float, offset);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(TimeZone().timeZoneToIndex(offset), (QList<int>{-1, -1}));
    }
    void offsetPairs()
    {
        QFETCH(float, offset);
        QFETCH(int, hourIndex);
        QFETCH(int, fractionIndex);
        QFETCH(float, readBack);
        TimeZone zone;
        QCOMPARE(zone.timeZoneToIndex(offset), (QList<int>{hourIndex, fractionIndex}));
        // Indexes outside the lists are clamped, never an out-of-range access.
        QCOMPARE(zone.indexToTimeZone(hourIndex, fractionIndex), readBack);
    }

    void listsAndTexts()
    {
        TimeZone zone;
        const QStringList hours = zone.timeZoneList();
        QCOMPARE(hours.size(), 26);
        QCOMPARE(hours.first(), QString("UTC -12"));
        QCOMPARE(hours.at(11), QString("UTC -1"));
        QCOMPARE(hours.at(12), QString("UTC -0"));
        QCOMPARE(hours.at(13), QString("UTC +0"));
        QCOMPARE(hours.last(), QString("UTC +12"));
        QCOMPARE(zone.timeZoneExtraList(), (QStringList{"0", "0.25", "0.5", "0.75"}));
        // Both indexes are clamped, -5 to 0 and 9 to 3. The fraction follows the sign of the hour,
        // so -12 and 0.75 make -12.75, not -11.25.
        QCOMPARE(zone.indexToTimeZone(-5, 9), -12.75f);
        // Zero has no sign here, unlike the "+0:00" of offsetText.
        QCOMPARE(utcText(0), QString("UTC 0"));
        QCOMPARE(utcText(-3.5f), QString("UTC -3.5"));
        QCOMPARE(utcText(5.5f), QString("UTC +5.5"));
    }

    // Seconds appear in the text only when they are not zero, and the hour is not padded. 4772 is
    // 3600 + 19 * 60 + 32, hence "+1:19:32".
    void offsetTexts_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("Amsterdam 1935") << 4772 << "+1:19:32";
        QTest::newRow("Kolkata 1815") << 21208 << "+5:53:28";
        QTest::newRow("Tehran") << 12600 << "+3:30";
        QTest::newRow("Kathmandu") << 20700 << "+5:45";
        QTest::newRow("Chatham") << 45900 << "+12:45";
        // The hour is 0, so the minus sign has to come from the whole offset and not from the
        // hour.
        QTest::newRow("London 1815") << -75 << "-0:01:15";
        QTest::newRow("west, whole hours") << -3 * 3600 << "-3:00";
        QTest::newRow("UTC") << 0 << "+0:00";
    }
    void offsetTexts()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(offsetText(seconds), text);
        // The same offset given in hours must produce the same text, so the fraction has to be
        // brought back to the exact second.
        QCOMPARE(TimeZone().utcOffsetText(seconds / 3600.0), "UTC " + text);
    }

    // A civil time the clocks skipped or showed twice, and the offsets around the change.
    void civilReadings_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("note");
        // The kinds travel as ints, matching the int column; the test casts the result the same
        // way.
        const int once = int(TzdataZone::CivilReading::Kind::Once);
        const int skipped = int(TzdataZone::CivilReading::Kind::Skipped);
        const int repeated = int(TzdataZone::CivilReading::Kind::Repeated);
        const int h = 3600;
        // The clocks went from 00:00 at +3:30 to 01:00 at +4:30, so 00:30 lies in the gap. Counted
        // with the old offset it is 21:00 UTC on the day before, which the new offset shows as
        // 01:30.
        QTest::newRow("Tehran, summer time's first midnight")
            << "Asia/Tehran" << QDate(2022, 3, 22) << QTime(0, 30) << skipped << 3 * h + 1800 << 4 * h + 1800
            << "00:30 did not occur on this day: the clocks were changed. Taken as 00:30 at UTC +3:30, the offset "
               "before the change (01:30 at UTC +4:30).";
        QTest::newRow("Sao Paulo 1995, summer time's first midnight")
            << "America/Sao_Paulo" << QDate(1995, 10, 15) << QTime(0, 30) << skipped << -3 * h << -2 * h
            << "00:30 did not occur on this day: the clocks were changed. Taken as 00:30 at UTC -3:00, the offset "
               "before the change (01:30 at UTC -2:00).";
        // Amsterdam's summer time moved from +1:19:32 to +1:20: 28 seconds were skipped.
        QTest::newRow("Amsterdam 1937, seconds skipped")
            << "Europe/Amsterdam" << QDate(1937, 7, 1) << QTime(0, 0) << skipped << 4772 << 4800
            << "00:00 did not occur on this day: the clocks were changed. Taken as 00:00 at UTC +1:19:32, the offset "
               "before the change (00:00:28 at UTC +1:20).";
        // For a repeated time the offset before the change belongs to the first occurrence and the
        // one after it to the second.
        QTest::newRow("Berlin, autumn hour twice")
            << "Europe/Berlin" << QDate(2024, 10, 27) << QTime(2, 30, 15) << repeated << 2 * h << 1 * h
            << "02:30:15 occurred twice on this day: the clocks were turned back. Taken as the first, at UTC +2:00 "
               "(the second was at UTC +1:00).";
        // With a time that occurred once both offsets are equal and the note is empty.
        QTest::newRow("Berlin, the hour after") << "Europe/Berlin" << QDate(2024, 10, 27) << QTime(3, 0) << once
                                                << 1 * h << 1 * h << "";
        QTest::newRow("London 1815, local mean time") << "Europe/London" << QDate(1815, 12, 10) << QTime(13, 0)
                                                      << once << -75 << -75 << "";
        QTest::newRow("Kolkata 1815") << "Asia/Kolkata" << QDate(1815, 12, 10) << QTime(13, 0) << once << 21208
                                      << 21208 << "";
    }
    void civilReadings()
    {
        QFETCH(QString, id);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(int, kind);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, note);
        for (const char *computerZone : {"UTC", "America/Asuncion", "Asia/Kathmandu"}) {
            TestEnvironment::setComputerZone(computerZone);
            const std::optional<TzdataZone::CivilReading> reading = TzdataZone::civilReading(id, date, time);
            // The optional must be checked before the lines below look into it.
            QVERIFY(reading);
            QCOMPARE(int(reading->kind), kind);
            QCOMPARE(reading->offsetBefore, before);
            QCOMPARE(reading->offsetAfter, after);
            // The reading kept for stored records: the offset before the change.
            QCOMPARE(timeZoneOffsetSeconds(id, date, time), before);
            // The note is asked for with the date and time as text, in the forms dd.MM.yyyy and
            // hh:mm:ss.
            QCOMPARE(TimeZone().civilTimeNote(id, date.toString("dd.MM.yyyy"), time.toString("hh:mm:ss")), note);
        }
        // An unknown zone or an invalid date gives no reading at all, where timeZoneOffsetSeconds
        // gives 0.
        QVERIFY(!TzdataZone::civilReading("Nowhere/Else", date, time));
        QVERIFY(!TzdataZone::civilReading(id, QDate(), time));
    }

    // A birth before 1900 takes its zone's offset at that moment, not the one of 1900.
    void offsetOfTypedMomentsBefore1900_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("seconds");
        QTest::newRow("Kolkata 1815 LMT") << "Asia/Kolkata" << "10.12.1815" << 21208;
        // 19270 seconds, which is neither a whole minute nor a quarter of an hour.
        QTest::newRow("Kolkata 1890 Madras time") << "Asia/Kolkata" << "10.12.1890" << 5 * 3600 + 21 * 60 + 10;
        QTest::newRow("London 1815 LMT") << "Europe/London" << "10.12.1815" << -75;
    }
    void offsetOfTypedMomentsBefore1900()
    {
        QFETCH(QString, id);
        QFETCH(QString, date);
        QFETCH(int, seconds);
        // timeZoneToUtc gives hours, so the comparison goes through offsetHoursToSeconds, which
        // rounds back to the whole second.
        QCOMPARE(offsetHoursToSeconds(TimeZone().timeZoneToUtc(id, date, "13:00:00")), seconds);
    }

    void knownOffsets_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("seconds");
        const int h = 3600;
        QTest::newRow("Berlin summer") << "Europe/Berlin" << QDate(2020, 7, 15) << QTime(12, 0) << 2 * h;
        QTest::newRow("Berlin winter") << "Europe/Berlin" << QDate(2020, 1, 15) << QTime(12, 0) << 1 * h;
        QTest::newRow("Kolkata") << "Asia/Kolkata" << QDate(2020, 1, 15) << QTime(12, 0) << 5 * h + 1800;
        QTest::newRow("New York 1920 summer time") << "America/New_York" << QDate(1920, 7, 1) << QTime(12, 0) << -4 * h;
        QTest::newRow("London 1937 summer time") << "Europe/London" << QDate(1937, 7, 1) << QTime(12, 0) << 1 * h;
        // Local mean time before a zone's first transition, to the second.
        QTest::newRow("Berlin 1890 LMT") << "Europe/Berlin" << QDate(1890, 7, 1) << QTime(12, 0) << 53 * 60 + 28;
        QTest::newRow("Mexico City 1810 LMT") << "America/Mexico_City" << QDate(1810, 9, 16) << QTime(12, 0)
                                              << -(6 * h + 36 * 60 + 36);
        QTest::newRow("Kyiv 1920 +2:02:04") << "Europe/Kyiv" << QDate(1920, 3, 1) << QTime(12, 0) << 2 * h + 2 * 60 + 4;
        QTest::newRow("Manila 1830 LMT beyond 14 h") << "Asia/Manila" << QDate(1830, 1, 1) << QTime(12, 0)
                                                     << -(15 * h + 56 * 60 + 8);
        // A first transition to summer time does not make summer time of the years before it.
        QTest::newRow("EET 1950 summer") << "EET" << QDate(1950, 7, 1) << QTime(12, 0) << 2 * h;
        QTest::newRow("EST5EDT 1910 summer") << "EST5EDT" << QDate(1910, 7, 1) << QTime(12, 0) << -5 * h;
        // Rules of odd times of day, carried past 2037 by the zone's closing rule.
        QTest::newRow("Cairo 2040 summer") << "Africa/Cairo" << QDate(2040, 7, 1) << QTime(12, 0) << 3 * h;
        QTest::newRow("Gaza 2050 summer") << "Asia/Gaza" << QDate(2050, 7, 1) << QTime(12, 0) << 2 * h;
        // The clocks go back from 24:00 to 23:00, so the last hour of 1 April occurs twice. These
        // two rows take 22:00 and 01:00, on either side of it.
        QTest::newRow("Santiago 2045, before the change at 24:00")
            << "America/Santiago" << QDate(2045, 4, 1) << QTime(22, 0) << -3 * h;
        QTest::newRow("Santiago 2045, after the change at 24:00")
            << "America/Santiago" << QDate(2045, 4, 2) << QTime(1, 0) << -4 * h;
        QTest::newRow("Kiritimati beyond 13") << "Pacific/Kiritimati" << QDate(2020, 1, 15) << QTime(12, 0) << 14 * h;
        QTest::newRow("Apia summer +14") << "Pacific/Apia" << QDate(2015, 1, 15) << QTime(12, 0) << 14 * h;
        QTest::newRow("Apia winter +13") << "Pacific/Apia" << QDate(2015, 7, 15) << QTime(12, 0) << 13 * h;
        QTest::newRow("Chatham summer") << "Pacific/Chatham" << QDate(2020, 1, 15) << QTime(12, 0) << 13 * h + 2700;
        // A skipped time takes the offset before the change, here 1 hour. The doubled hour in the
        // next row follows the same rule and takes 2 hours, the first occurrence.
        QTest::newRow("Berlin skipped hour") << "Europe/Berlin" << QDate(2024, 3, 31) << QTime(2, 30) << 1 * h;
        QTest::newRow("Berlin doubled hour") << "Europe/Berlin" << QDate(2024, 10, 27) << QTime(2, 30) << 2 * h;
        QTest::newRow("link of a zone") << "US/Eastern" << QDate(2020, 7, 15) << QTime(12, 0) << -4 * h;
        // From here on the rows expect 0, for ids that are not accepted and for an invalid date.
        // This 0 cannot be told from a real offset of zero; TzdataZone::isKnown answers whether
        // the id is known.
        QTest::newRow("empty id is no zone") << "" << QDate(2020, 7, 15) << QTime(12, 0) << 0;
        QTest::newRow("unknown id") << "Mars/Olympus_Mons" << QDate(2020, 7, 15) << QTime(12, 0) << 0;
        QTest::newRow("invalid date") << "Europe/Berlin" << QDate() << QTime(12, 0) << 0;
        // Texts that are no tzdata id: a POSIX rule string (once an offset of -596,523 h), fixed
        // offsets, the computer's own zone, paths into and out of the zone folder.
        QTest::newRow("POSIX rule") << "XYZ+14:00,M3.2.0,M11.1.0" << QDate(2020, 7, 15) << QTime(12, 0) << 0;
        QTest::newRow("POSIX rule without changes") << "XYZ-5" << QDate(2020, 7, 15) << QTime(12, 0) << 0;
        QTest::newRow("fixed offset id") << "UTC+14:00" << QDate(2020, 1, 15) << QTime(12, 0) << 0;
        QTest::newRow("localtime") << "localtime" << QDate(2020, 7, 15) << QTime(12, 0) << 0;
        QTest::newRow("absolute path") << "/usr/share/zoneinfo/Europe/Berlin" << QDate(2020, 7, 15) << QTime(12, 0) << 0;
        QTest::newRow("relative path") << "Europe/../Europe/Berlin" << QDate(2020, 7, 15) << QTime(12, 0) << 0;
        // Ids are matched exactly and not trimmed.
        QTest::newRow("blank after id") << "Europe/Berlin " << QDate(2020, 7, 15) << QTime(12, 0) << 0;
    }
    void knownOffsets()
    {
        QFETCH(QString, id);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(int, seconds);
        // The zones differ in sign, in summer time and in having half hours, so an answer that
        // leaned on the computer's local time would be off in at least one of them.
        for (const char *computerZone : {"UTC", "Europe/Berlin", "Asia/Kolkata", "America/St_Johns"}) {
            TestEnvironment::setComputerZone(computerZone);
            QCOMPARE(timeZoneOffsetSeconds(id, date, time), seconds);
            QCOMPARE(timeZoneOffset(id, date, time), static_cast<float>(seconds / 3600.0));
        }
    }

    // The offset now is the one at the present instant: an instant just after a change takes the
    // new offset whatever the computer's own zone (its wall clock is no time of the zone's).
    void offsetsAtInstants_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<int>("seconds");
        // London's summer time ended at 01:00 UTC that day. As a civil time 01:59 would be
        // ambiguous, but an instant has just one offset.
        QTest::newRow("London, summer time's last minute")
            << "Europe/London" << QDateTime(QDate(2024, 10, 27), QTime(0, 59), Qt::UTC) << 3600;
        QTest::newRow("London, winter time's first minute")
            << "Europe/London" << QDateTime(QDate(2024, 10, 27), QTime(1, 0), Qt::UTC) << 0;
        // Midnight was skipped at 04:00 UTC, when -4:00 became -3:00. The instant 04:30 UTC is
        // thus 01:30 there, already with the new offset.
        QTest::newRow("Asuncion, the hour after the skipped midnight")
            << "America/Asuncion" << QDateTime(QDate(2023, 10, 1), QTime(4, 30), Qt::UTC) << -3 * 3600;
        QTest::newRow("Kathmandu") << "Asia/Kathmandu" << QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC)
                                   << 5 * 3600 + 45 * 60;
        // 07:15 at +5:45 is 01:30 UTC, half an hour after London's change, so 0 is right. Using
        // the 07:15 or the +5:45 as it stands would be wrong.
        QTest::newRow("instant given in another zone")
            << "Europe/London"
            << QDateTime(QDate(2024, 10, 27), QTime(7, 15), QTimeZone(QByteArrayLiteral("Asia/Kathmandu")))
            << 0;
        QTest::newRow("unknown zone") << "Nowhere/Else" << QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC) << 0;
    }
    void offsetsAtInstants()
    {
        QFETCH(QString, id);
        QFETCH(QDateTime, instant);
        QFETCH(int, seconds);
        for (const char *computerZone : {"UTC", "Asia/Kathmandu", "America/Asuncion", "America/St_Johns"}) {
            TestEnvironment::setComputerZone(computerZone);
            QCOMPARE(timeZoneOffsetSecondsAt(id, instant), seconds);
        }
    }

    // Float hours become seconds by rounding: a float rarely holds a whole second exactly.
    void hoursToSeconds_data()
    {
        QTest::addColumn<float>("hours");
        QTest::addColumn<int>("seconds");
        QTest::newRow("5.75") << 5.75f << 20700;
        QTest::newRow("Kyiv +2:02:04") << static_cast<float>(7324 / 3600.0) << 7324;
        QTest::newRow("Mexico City -6:36:36") << static_cast<float>(-23796 / 3600.0) << -23796;
        // This is about 0.9996 seconds: rounding gives 1, cutting off would give 0.
        QTest::newRow("a hair below a second") << 1.0f / 3600.0f - 1e-7f << 1;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 0;
        // An offset must be shorter than a day. A whole day, like a value that is no finite
        // number, gives 0.
        QTest::newRow("a day") << 24.0f << 0;
        QTest::newRow("huge") << -1e30f << 0;
    }
    void hoursToSeconds()
    {
        QFETCH(float, hours);
        QFETCH(int, seconds);
        QCOMPARE(offsetHoursToSeconds(hours), seconds);
    }

    void localWholeHours_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata");
        QTest::newRow("St Johns") << QByteArray("America/St_Johns");
        QTest::newRow("UTC") << QByteArray("UTC");
    }
    void localWholeHours()
    {
        QFETCH(QByteArray, zone);
        TestEnvironment::setComputerZone(zone);
        // The expected value is worked out when the test runs, because it depends on the season:
        // St Johns is at -3:30 in winter and -2:30 in summer.
        const int seconds = QDateTime::currentDateTime().offsetFromUtc();
        QCOMPARE(localUtcHours(), seconds / 3600); // truncated toward zero: +5:30 gives 5, -3:30 gives -3
    }

    // The zone table read as any file is: rows without an id skipped, an hours field that is no
    // offset within 14 hours kept as no offset; quotes and line ends of either kind taken.
    void zoneTableRows()
    {
        // Nine lines of which seven are kept: the one with an empty id and the blank one drop out.
        // The first ends with a carriage return and line feed, the second has quoted fields, and
        // the last has no line end.
        QByteArray table("Asia/Kolkata,UTC+05:30,5.5\r\n\"Pacific/Kiritimati\",\"UTC+14:00\",\"14\"\n"
                         ",UTC,1\n\nNo/Offset,UTC\nBad/Hours,x,nan\nFar/Away,x,15\nText/Hours,x,5h\nEtc/UTC,UTC,0");
        QBuffer device(&table);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QStringList read;
        // A missing offset is written as "-", so that it stays distinct from the real offset 0 of
        // Etc/UTC.
        for (const ZoneTableRow &row : ZoneTable::read(device))
            read << row.id + '=' + (row.hours ? QString::number(double(*row.hours)) : QStringLiteral("-"));
        QCOMPARE(read, QStringList({"Asia/Kolkata=5.5", "Pacific/Kiritimati=14", "No/Offset=-", "Bad/Hours=-",
                                    "Far/Away=-", "Text/Hours=-", "Etc/UTC=0"}));
    }

    // The zone picker offers what the shipped table lists, every id one the program computes with.
    void shippedTableHoldsKnownZones()
    {
        const QVector<ZoneTableRow> &rows = ZoneTable::shipped();
        // Without this an empty table would pass, as the loop below would check nothing.
        QVERIFY(rows.size() > 500);
        for (const ZoneTableRow &row : rows)
            QVERIFY2(TzdataZone::isKnown(row.id), qPrintable(row.id));
    }

    // Every zone id the program accepts, 1800-2100: the 1st and 15th of each month at 12:00 and the
    // moments around every change of offset, against tzdata as Python's zoneinfo reads it, under
    // several zones of the computer.
    void everyZoneAgreesWithTzdata()
    {
        QProcess python;
        python.start("/usr/bin/python3", {TestEnvironment::sourceDir() + "/tests/data/zone_offsets.py"});
        // Waits up to two minutes. It also returns false when Python could not be started, so the
        // exit code is looked at only after a run that finished.
        QVERIFY2(python.waitForFinished(120000), "python3 did not finish");
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');

        // What the script says about one zone. A grid run is an offset and the number of
        // successive grid days that have it; the moments around changes each carry their own date,
        // time and offset.
        struct Zone { QString id; QVector<QPair<int, int>> gridRuns; QVector<std::tuple<QDate, QTime, int>> aroundChanges; };
        QVector<Zone> zones;
        for (const QByteArray &line : lines) {
            // A line starting with "Z " opens a zone, and the "G " and "T " lines after it belong
            // to that zone. The isEmpty checks keep last() from being called before the first
            // zone.
            if (line.startsWith("Z ")) {
                zones.append({QString::fromUtf8(line.mid(2)), {}, {}});
                QVERIFY2(TzdataZone::isKnown(zones.last().id), qPrintable(zones.last().id));
            } else if (line.startsWith("G ") && !zones.isEmpty()) {
                // A run reads offset*count: "3600*12" means 3600 seconds on twelve grid days in a
                // row.
                for (const QByteArray &run : line.mid(2).split(' ')) {
                    const QList<QByteArray> parts = run.split('*');
                    QCOMPARE(parts.size(), 2);
                    zones.last().gridRuns.append({parts.at(0).toInt(), parts.at(1).toInt()});
                }
            } else if (line.startsWith("T ") && !zones.isEmpty()) {
                for (const QByteArray &moment : line.mid(2).split(' ')) {
                    const QList<QByteArray> parts = moment.split('=');
                    // A zone without changes leaves an empty piece after the split, which has no
                    // "=" and is passed over.
                    if (parts.size() != 2)
                        continue;
                    // Civil date and time apart: a local QDateTime would bend to the computer's zone.
                    const QByteArray &text = parts.at(0);
                    // Cuts fixed places out of the digits: "20241027023000" gives 2024, 10, 27 and
                    // 02:30:00.
                    const auto number = [&text](int from, int length) { return text.mid(from, length).toInt(); };
                    const QDate date(number(0, 4), number(4, 2), number(6, 2));
                    const QTime time(number(8, 2), number(10, 2), number(12, 2));
                    QVERIFY2(date.isValid() && time.isValid(), moment.constData());
                    zones.last().aroundChanges.append({date, time, parts.at(1).toInt()});
                }
            }
        }
        // Guards against a script that ends normally but prints little or nothing.
        QVERIFY(zones.size() > 500);

        for (const char *computerZone : {"UTC", "Europe/Berlin", "Asia/Kolkata", "America/St_Johns"}) {
            TestEnvironment::setComputerZone(computerZone);
            int compared = 0;
            int mismatches = 0;
            QStringList examples;
            // Counts mismatches instead of using the test macros, which would return only from
            // this lambda and let the loops run on. The totals are judged once per computer zone.
            const auto check = [&](const QString &id, const QDate &date, const QTime &time, int expected) {
                ++compared;
                const int seconds = timeZoneOffsetSeconds(id, date, time);
                // Both forms must agree: the offset in seconds, and the one in float hours after
                // rounding back to seconds.
                if (seconds == expected && offsetHoursToSeconds(timeZoneOffset(id, date, time)) == expected)
                    return;
                // All mismatches are counted, but only the first ten are described, to keep the
                // message readable.
                if (++mismatches <= 10)
                    examples << QString("%1 %2 %3 tzdata %4 s, got %5 s")
                                    .arg(id, date.toString(Qt::ISODate), time.toString(Qt::ISODate))
                                    .arg(expected).arg(seconds);
            };
            for (const Zone &zone : qAsConst(zones)) {
                // The 1st and the 15th of each month, 1800-2100.
                QDate day(1800, 1, 1);
                for (const auto &run : zone.gridRuns) {
                    for (int i = 0; i < run.second; ++i) {
                        check(zone.id, day, QTime(12, 0), run.first);
                        // Goes from the 1st to the 15th, and from the 15th back to the 1st and on
                        // by a month: 1 January, 15 January, 1 February. Stepping by month from
                        // the 1st avoids any trouble with month lengths.
                        day = day.day() == 1 ? day.addDays(14) : day.addDays(-14).addMonths(1);
                    }
                }
                // The counts of the runs must add up to the whole grid, 301 years of 24 days or
                // 7224 checks. Any other sum would mean days were left out or offsets compared
                // with the wrong days.
                QCOMPARE(day, QDate(2101, 1, 1));
                for (const auto &[date, time, seconds] : zone.aroundChanges)
                    check(zone.id, date, time, seconds);
            }
            QVERIFY2(mismatches == 0, qPrintable(QString("%1 of %2 moments differ under TZ=%3: %4")
                                                     .arg(mismatches).arg(compared).arg(computerZone)
                                                     .arg(examples.join("; "))));
        }
    }
};

// Nothing here needs a GUI, so the test runs with a core application only and without a display.
QTEST_GUILESS_MAIN(TestTimeZone)
#include "tst_timezone.moc"
