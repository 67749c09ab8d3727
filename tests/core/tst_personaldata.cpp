/*
 * Checks how a PersonalData record turns its own date, time, offset and place into a moment in UTC
 * and into text, and how it survives the map and the binary stream it is stored in. Most tests
 * come in pairs: a slot ending in _data lists the rows, and the slot of the same name fetches one
 * row, builds a record with person() and adjusts its fields. The computer's zone and the date
 * format are shared by the whole process, so a test that changes one sets it back at its end.
 * Streams are written and read with recordStreamVersion on both sides, because the bytes of a
 * QDataStream depend on it.
 */
#include "AppSettings.h"
#include "PersonalData.h"
#include "StreamVersion.h"
#include "TestEnvironment.h"
#include "TimeZone.h"

#include <QTest>

#include <limits>

namespace {
// A default record takes its offset from the computer, so the tests pass their own. It stays in
// force until a test names a zone and turns autoDst on.
PersonalData person(const QDate &date, const QTime &time, float utc)
{
    PersonalData data;
    data.date = date;
    data.time = time;
    data.utc = utc;
    return data;
}
} // namespace

class TestPersonalData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
    }

    void defaults()
    {
        // Has to come before the record is made, since the constructor reads the computer's
        // offset. Kolkata is at +5:30, so 5.0 shows that the half hour is dropped.
        TestEnvironment::setComputerZone("Asia/Kolkata");
        const PersonalData data;
        QCOMPARE(data.name, QString("User"));
        QCOMPARE(data.latitudeData, QString("0.0"));
        QCOMPARE(data.utc, 5.0f); // the computer's whole-hour offset
        QVERIFY(data.timeZone.isEmpty());
        QVERIFY(!data.autoDst && !data.useUtc && !data.isEnabled);
        QCOMPARE(data.utcOffset(), 5.0f);
        TestEnvironment::setComputerZone("UTC");
    }

    void signedCoordinates_data()
    {
        QTest::addColumn<QString>("text");
        // Side 0 reads as North and West, side 1 as South and East. North and east are positive,
        // so 33.9 on side 0 gives latitude 33.9 and longitude -33.9, and side 1 the reverse.
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("south / west") << "33.9" << 0 << 33.9 << -33.9;
        QTest::newRow("north / east") << "33.9" << 1 << -33.9 << 33.9;
        QTest::newRow("not a number") << "abc" << 1 << 0.0 << 0.0;
    }
    void signedCoordinates()
    {
        QFETCH(QString, text);
        QFETCH(int, side);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        PersonalData data;
        data.latitudeData = data.longitudeData = text;
        data.latitudeSide = data.longitudeSide = side;
        // Adding 0.0 turns a negative zero, which negating the 0 of an unreadable text would give,
        // into a plain one.
        QCOMPARE(data.latitude() + 0.0, latitude);
        QCOMPARE(data.longitude() + 0.0, longitude);
        // The display text keeps what was typed, even when it is not a number: "abc" on side 1
        // reads "abc South".
        QCOMPARE(data.latitudeText(), text + (side ? " South" : " North"));
        QCOMPARE(data.longitudeText(), text + (side ? " East" : " West"));
    }

    void offsetRule()
    {
        // The manual 3.0 differs from Berlin's summer offset of 2.0, so each step shows which of
        // the two was used. The zone counts only with autoDst on, useUtc off and a zone named;
        // otherwise the manual offset does.
        PersonalData data = person(QDate(2020, 7, 15), QTime(12, 0), 3.0f);
        data.timeZone = "Europe/Berlin";
        QCOMPARE(data.utcOffset(), 3.0f); // autoDst off
        data.autoDst = true;
        QCOMPARE(data.utcOffset(), 2.0f);
        data.useUtc = true;
        QCOMPARE(data.utcOffset(), 3.0f); // forced manual offset
        data.useUtc = false;
        data.timeZone.clear();
        QCOMPARE(data.utcOffset(), 3.0f); // no zone
    }

    // The moment in UTC depends on the record's own offset only, whatever the computer's zone.
    void momentInUtcIgnoresTheComputersZone_data()
    {
        QTest::addColumn<QByteArray>("computerZone");
        for (const char *zone : {"UTC", "Europe/Berlin", "Asia/Kolkata", "America/St_Johns"})
            QTest::newRow(zone) << QByteArray(zone);
    }
    void momentInUtcIgnoresTheComputersZone()
    {
        QFETCH(QByteArray, computerZone);
        TestEnvironment::setComputerZone(computerZone);

        // 00:30 at +2 is 22:30 on the day before, which in the leap year 2020 is 29 February. The
        // date has to move along with the hours.
        const PersonalData leap = person(QDate(2020, 3, 1), QTime(0, 30), 2.0f);
        QCOMPARE(leap.utcDate(), QDate(2020, 2, 29));
        QCOMPARE(leap.utcHours(), 22.5);

        // 02:00 less 5:30 is 20:30 on the day before.
        const PersonalData manual = person(QDate(2001, 6, 10), QTime(2, 0), 5.5f);
        QCOMPARE(manual.utcDate(), QDate(2001, 6, 9));
        QCOMPARE(manual.utcHours(), 20.5);

        // 12:00 less 5:45 is 06:15, or 6.25 as decimal hours.
        PersonalData quarter = person(QDate(2001, 6, 10), QTime(12, 0), 5.75f);
        QCOMPARE(quarter.utcHours(), 6.25);

        // A civil time the computer's zone skips (Berlin, 2021-03-28 02:30) is kept as it is.
        PersonalData skipped = person(QDate(2021, 3, 28), QTime(2, 30), 0.0f);
        // New York was already on summer time, at -4, so 02:30 becomes 06:30 UTC. The record's
        // manual 0.0 plays no part because autoDst is on.
        skipped.timeZone = "America/New_York";
        skipped.autoDst = true;
        QCOMPARE(skipped.dateTime().time(), QTime(2, 30));
        QCOMPARE(skipped.utcDateTime(), QDateTime(QDate(2021, 3, 28), QTime(6, 30), Qt::UTC));

        // Historical summer time of the record's zone.
        PersonalData newYork1920 = person(QDate(1920, 7, 1), QTime(12, 0), 0.0f);
        newYork1920.timeZone = "America/New_York";
        newYork1920.autoDst = true;
        // 12:00 at -4 is 16:00; standard time, at -5, would give 17:00.
        QCOMPARE(newYork1920.utcHours(), 16.0);
        TestEnvironment::setComputerZone("UTC");
    }

    // Offsets that carry seconds move the moment by every one of them, whether they come from
    // the zone or from a hand-entered offset that holds them as float hours.
    void offsetsToTheSecond_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<float>("utc");
        QTest::addColumn<QDate>("date"); // at 12:00
        QTest::addColumn<QDateTime>("utcMoment");
        // 7324 seconds are 2:02:04. As float hours that is not exact, so the typed row passes only
        // if the offset is rounded to whole seconds.
        const float kyivHours = static_cast<float>(7324 / 3600.0);
        // 12:00:00 less 2:02:04 is 09:57:56.
        QTest::newRow("Kyiv 1920 +2:02:04 from the zone")
            << "Europe/Kyiv" << 0.0f << QDate(1920, 3, 1) << QDateTime(QDate(1920, 3, 1), QTime(9, 57, 56), Qt::UTC);
        // The same offset without a zone: autoDst is on in this test too, but with an empty zone
        // the typed hours count.
        QTest::newRow("Kyiv 1920 +2:02:04 typed")
            << "" << kyivHours << QDate(1920, 3, 1) << QDateTime(QDate(1920, 3, 1), QTime(9, 57, 56), Qt::UTC);
        // West of Greenwich the offset is added: 12:00:00 and 6:36:36 make 18:36:36.
        QTest::newRow("Mexico City 1810 -6:36:36")
            << "America/Mexico_City" << 0.0f << QDate(1810, 9, 16) << QDateTime(QDate(1810, 9, 16), QTime(18, 36, 36), Qt::UTC);
    }
    void offsetsToTheSecond()
    {
        QFETCH(QString, zone);
        QFETCH(float, utc);
        QFETCH(QDate, date);
        QFETCH(QDateTime, utcMoment);
        PersonalData data = person(date, QTime(12, 0), utc);
        data.timeZone = zone;
        data.autoDst = true;
        // One record is asked again under each computer zone, so a value that depended on the
        // computer would differ between the rounds.
        for (const char *computerZone : {"UTC", "Europe/Berlin", "Asia/Kolkata", "America/St_Johns"}) {
            TestEnvironment::setComputerZone(computerZone);
            QCOMPARE(data.utcDateTime(), utcMoment);
            // The hours are the UTC time of day as a decimal: 09:57:56 is 35876 seconds, about
            // 9.9656 hours.
            QCOMPARE(data.utcHours(), utcMoment.time().msecsSinceStartOfDay() / 3600000.0);
        }
        TestEnvironment::setComputerZone("UTC");
    }

    // A typed offset beyond 14 hours, or no number, is no offset: the record has no moment. A
    // zone's own local mean time beyond 14 hours is tzdata's and counts.
    void offsetBeyondFourteenHours_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<float>("utc");
        QTest::addColumn<QDate>("date"); // at 12:00
        // An invalid QDateTime here stands for a record without a moment.
        QTest::addColumn<QDateTime>("utcMoment");
        // The limit itself is allowed: 12:00 less 14 hours is 22:00 on the last day of 2019.
        QTest::newRow("typed 14") << "" << 14.0f << QDate(2020, 1, 1) << QDateTime(QDate(2019, 12, 31), QTime(22, 0), Qt::UTC);
        QTest::newRow("typed 14.25") << "" << 14.25f << QDate(2020, 1, 1) << QDateTime();
        // This many hours make -2147482800 seconds, which still just fits a 32-bit int, so a check
        // for overflow alone would let it through.
        QTest::newRow("typed -596523") << "" << -596523.0f << QDate(2020, 1, 1) << QDateTime();
        // A comparison with NaN is false, so a plain test for more than 14 hours would not catch
        // it.
        QTest::newRow("typed NaN") << "" << std::numeric_limits<float>::quiet_NaN() << QDate(2020, 1, 1) << QDateTime();
        // 12:00:00 and 15:56:08 run past midnight to 03:56:08 on 2 January.
        QTest::newRow("Manila 1830 LMT -15:56:08")
            << "Asia/Manila" << 0.0f << QDate(1830, 1, 1) << QDateTime(QDate(1830, 1, 2), QTime(3, 56, 8), Qt::UTC);
        // 12:00:00 less 15:02:19 falls back to 20:57:41 on the last day of 1849.
        QTest::newRow("Juneau 1850 LMT +15:02:19")
            << "America/Juneau" << 0.0f << QDate(1850, 1, 1) << QDateTime(QDate(1849, 12, 31), QTime(20, 57, 41), Qt::UTC);
    }
    void offsetBeyondFourteenHours()
    {
        QFETCH(QString, zone);
        QFETCH(float, utc);
        QFETCH(QDate, date);
        QFETCH(QDateTime, utcMoment);
        PersonalData data = person(date, QTime(12, 0), utc);
        data.timeZone = zone;
        data.autoDst = true;
        QCOMPARE(data.utcDateTime(), utcMoment);
        // The offset in seconds is absent in just the rows that have no moment, so callers can
        // test either one.
        QCOMPARE(data.utcOffsetSeconds().has_value(), utcMoment.isValid());
    }

    // A zone text that tzdata does not know is no zone, whatever else it reads as.
    void zoneTextThatIsNoZone_data()
    {
        // Each text is something a system or library may take for a zone in another way: a rule, a
        // fixed offset, a file.
        QTest::addColumn<QString>("zone");
        QTest::newRow("POSIX rule") << "XYZ+14:00,M3.2.0,M11.1.0";
        QTest::newRow("fixed offset") << "UTC-14:00";
        QTest::newRow("path") << "/etc/localtime";
    }
    void zoneTextThatIsNoZone()
    {
        QFETCH(QString, zone);
        PersonalData data = person(QDate(2020, 7, 15), QTime(12, 0), 3.0f);
        data.timeZone = zone;
        data.autoDst = true;
        // With autoDst on, an unknown zone gives offset 0, not the manual 3.0, and the time is
        // read as UTC. An empty zone differs: there the manual offset counts, as offsetRule()
        // shows.
        QCOMPARE(data.utcOffset(), 0.0f);
        QCOMPARE(data.utcDateTime(), QDateTime(QDate(2020, 7, 15), QTime(12, 0), Qt::UTC));
    }

    void equalityIgnoresTheManualOffset()
    {
        PersonalData a = person(QDate(2000, 1, 1), QTime(1, 2, 3), 1.0f);
        PersonalData b = a;
        // The typed offset and the flag that forces it are left out of the comparison, while
        // autoDst and the zone belong to it.
        b.utc = 7.0f;
        b.useUtc = true;
        QVERIFY(a == b);
        b.autoDst = true;
        QVERIFY(a != b);
        // Starts again from an equal record, so that the zone alone makes the difference below.
        b = a;
        b.timeZone = "Europe/Paris";
        QVERIFY(a != b);
    }

    void placeText_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QString>("expected");
        // Without a city the text is empty, even when a region and a country are known.
        QTest::newRow("no city") << "" << "Bavaria" << "Germany" << false << "";
        QTest::newRow("plain") << "Munich" << "Bavaria" << "Germany" << false << "Munich, Bavaria, Germany";
        // An empty part goes together with its comma.
        QTest::newRow("no region") << "Paris" << "" << "France" << false << "Paris, France";
        // The break comes after the comma and the space, and the text is split once: the region
        // and the country stay together on the second line.
        QTest::newRow("long parts wrap") << "Abcdefghijklmn" << "Opqrstuvwxyzab" << "Cdefgh" << true
                                         << "Abcdefghijklmn, \nOpqrstuvwxyzab, Cdefgh";
        QTest::newRow("country wraps") << "Rome" << "Lazio" << "Italian Republic" << true
                                       << "Rome, Lazio, \nItalian Republic";
        QTest::newRow("no region wraps") << "Johannesburg" << "" << "South Africa" << true
                                         << "Johannesburg, \nSouth Africa";
        // Breaks fall between parts, so a city standing alone stays on one line however long it
        // is.
        QTest::newRow("city alone") << "Location of the time zone Australia/Lord_Howe" << "" << "" << true
                                    << "Location of the time zone Australia/Lord_Howe";
        QTest::newRow("no country") << "Springfield" << "Illinois" << "" << false << "Springfield, Illinois";
    }
    void placeText()
    {
        QFETCH(QString, city);
        QFETCH(QString, region);
        QFETCH(QString, country);
        QFETCH(bool, wrap);
        QFETCH(QString, expected);
        PersonalData data;
        data.city = city;
        data.region = region;
        data.country = country;
        QCOMPARE(data.placeText(wrap), expected);
    }

    void mapFormRoundTrip()
    {
        // In this format the month comes first: 3 April 1975 is written 04.03.1975. The map's date
        // text follows the setting, so it must not change between writing the map and reading it
        // back.
        AppSettings::setIndexFormatDate(*AppSettings::instance(), 2);
        // The manual 0.0 is deliberately not Berlin's offset of 1.0 on that day, so the map shows
        // which of the two it stores.
        PersonalData data = person(QDate(1975, 4, 3), QTime(21, 15, 7), 0.0f);
        data.name = "Ada";
        data.timeZone = "Europe/Berlin";
        data.autoDst = true;
        data.latitudeData = "52.52";
        data.longitudeSide = 1;
        data.longitudeData = "13.40";
        data.city = "Berlin";
        data.indexCity = 12;
        data.isEnabled = true;
        const QVariantMap map = data.toVariantMap();
        QCOMPARE(map.value("date").toString(), QString("04.03.1975"));
        QCOMPARE(map.value("utc").toDouble(), 1.0); // the effective offset, not the stored field
        const PersonalData back = PersonalData::fromVariant(map);
        // Equal although the offset field went from 0.0 to 1.0 on the way, because equality
        // ignores that field.
        QVERIFY(back == data);
        QCOMPARE(back.utc, 1.0f);

        // A map without entries does not bring back the constructor's defaults: the name is empty
        // rather than "User", and the date falls back to the first day of 1900.
        const PersonalData empty = PersonalData::fromVariant(QVariantMap());
        QCOMPARE(empty.name, QString());
        QCOMPARE(empty.date, QDate(1900, 1, 1));
        AppSettings::setIndexFormatDate(*AppSettings::instance(), 0);
        // One release for each of the two calls to instance() in this test.
        AppSettings::release();
        AppSettings::release();
    }

    void streamVersions_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("262 without offset") << 262;
        QTest::newRow("263 with offset") << 263;
    }
    void streamVersions()
    {
        QFETCH(int, version);
        // The values differ from those the reading record starts with, so a field that is not read
        // shows up.
        PersonalData written = person(QDate(1980, 2, 29), QTime(23, 59, 58), 5.75f);
        written.name = "Bo";
        written.useUtc = true;
        written.timeZone = "Asia/Kathmandu";
        written.isEnabled = true;
        written.latitudeSide = 1;

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(recordStreamVersion);
            if (version >= 263) {
                written.writeToStream(out);
            } else {
                // An old report: one bool where the offset fields stand now.
                out << written.name << written.date << written.time << qint32(written.latitudeSide)
                    << qint32(written.longitudeSide) << written.latitudeData << written.longitudeData << true
                    << written.isEnabled;
            }
            // If the reader took one byte too many or too few from the record, this marker would
            // come out wrong.
            out << qint32(0x7eadbeef); // whatever follows the record
        }

        // Filled beforehand to tell a field that was read from one that was left alone. The stream
        // holds neither city nor autoDst, so both must still be there afterwards.
        PersonalData read = person(QDate(2000, 1, 1), QTime(0, 0), 0.0f);
        read.timeZone.clear();
        read.city = "kept";
        read.autoDst = true;
        QDataStream in(bytes);
        in.setVersion(recordStreamVersion);
        read.readFromStream(in, version);
        qint32 marker = 0;
        in >> marker;
        QCOMPARE(marker, qint32(0x7eadbeef));
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(read.name, written.name);
        QCOMPARE(read.date, written.date);
        QCOMPARE(read.time, written.time);
        QCOMPARE(read.latitudeSide, 1);
        QCOMPARE(read.isEnabled, true);
        QCOMPARE(read.city, QString("kept")); // fields the stream lacks keep their values
        QCOMPARE(read.autoDst, true);
        if (version >= 263) {
            QCOMPARE(read.utc, 5.75f);
            QCOMPARE(read.useUtc, true);
            QCOMPARE(read.timeZone, QString("Asia/Kathmandu"));
        } else {
            // From an old report the offset fields keep what the record started with. The single
            // bool in their place, written as true, is read past and does not end up in useUtc.
            QCOMPARE(read.utc, 0.0f);
            QCOMPARE(read.useUtc, false);
            QVERIFY(read.timeZone.isEmpty());
        }
    }

    // Stored reports hold the record in this layout; the offset takes 8 bytes, as a double.
    void streamLayoutOfStoredReports()
    {
        PersonalData record = person(QDate(1980, 2, 29), QTime(23, 59, 58), 5.75f);
        record.name = "Bo";
        record.timeZone = "Asia/Kathmandu";
        record.useUtc = true;
        record.latitudeSide = 1;
        QByteArray written;
        QByteArray expected;
        {
            QDataStream out(&written, QIODevice::WriteOnly);
            out.setVersion(recordStreamVersion);
            record.writeToStream(out);
            QDataStream layout(&expected, QIODevice::WriteOnly);
            layout.setVersion(recordStreamVersion);
            // Spelled out by hand instead of through writeToStream(), so a change there to the
            // order, type or width of a field shows as different bytes. The two sides go out as
            // 32-bit integers, and 5.75 is exact in float and double alike, so widening it alters
            // nothing.
            layout << record.name << record.date << record.time << qint32(1) << qint32(0) << record.latitudeData
                   << record.longitudeData << 5.75 << true << record.timeZone << false;
        }
        // Compared as hex, so that a failure shows readable bytes.
        QCOMPARE(written.toHex(), expected.toHex());
    }

    void truncatedStreamFailsCleanly()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(recordStreamVersion);
            PersonalData().writeToStream(out);
        }
        // The last nine bytes are the enabled flag (1), the length of the empty zone (4), useUtc
        // (1) and three of the offset's eight, so the stream breaks off inside a number.
        bytes.chop(9);
        QDataStream in(bytes);
        in.setVersion(recordStreamVersion);
        PersonalData read;
        read.readFromStream(in, 263);
        // Running out of bytes is reported as such, unlike a complete record with an impossible
        // place, which is corrupt data.
        QCOMPARE(in.status(), QDataStream::ReadPastEnd);
    }

    // Coordinates are checked where they come in: a stream holding a place that is not on Earth
    // is corrupt; a cleared field (empty text) is not.
    void coordinatesFromAStream_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a place") << "52.52" << "13.405" << true;
        // The limits belong to the range: 90 and 180 are accepted, 180.5 is not.
        QTest::newRow("poles and date line") << "90" << "180.0" << true;
        QTest::newRow("cleared fields") << "" << "" << true;
        // "nan" and "inf" can be read as a double, so it takes more than a successful conversion
        // to turn them down.
        QTest::newRow("latitude NaN") << "nan" << "13" << false;
        QTest::newRow("longitude infinite") << "52" << "inf" << false;
        QTest::newRow("latitude 95") << "95" << "13" << false;
        QTest::newRow("longitude 180.5") << "52" << "180.5" << false;
        QTest::newRow("latitude -91") << "-91" << "13" << false;
        QTest::newRow("latitude no number") << "north" << "13" << false;
        // Beyond the largest double, so the text has no finite value.
        QTest::newRow("longitude 1e400") << "52" << "1e400" << false;
    }
    void coordinatesFromAStream()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(bool, accepted);
        // The text checks and the stream reader have to agree on every row, since both are
        // measured against the same expectation.
        QCOMPARE(PersonalData::isLatitudeText(latitude) && PersonalData::isLongitudeText(longitude), accepted);
        PersonalData written;
        written.latitudeData = latitude;
        written.longitudeData = longitude;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(recordStreamVersion);
            // Writing has to let the bad text pass, so that it is the reader that meets it.
            written.writeToStream(out);
        }
        QDataStream in(bytes);
        in.setVersion(recordStreamVersion);
        PersonalData read;
        read.readFromStream(in, 263);
        QCOMPARE(in.status(), accepted ? QDataStream::Ok : QDataStream::ReadCorruptData);
    }

    // An offset from a damaged layout (NaN, huge) gives no moment, never an int made of it.
    // A form hands back the map it was given, with what the user changed. Only the changed
    // fields are read from it: a stored date before 1900, a zone's record whose stored offset
    // differs from the zone's, the fields the form has no input for, all stay as they were.
    void editedFromKeepsWhatWasNotChanged_data()
    {
        // Key and value are the one change made to the map; an invalid value means that the key is
        // taken out. The last column is the line expected to differ afterwards, or empty when
        // nothing should.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("changedFields");
        QTest::newRow("nothing changed") << QString() << QVariant() << "";
        // JavaScript has no separate integers, so a side of 0 may come back as 0.0. That must
        // count as unchanged.
        QTest::newRow("a number as JavaScript hands it") << "latitudeSide" << QVariant(0.0) << "";
        QTest::newRow("the name") << "name" << QVariant("Ann") << "name=Ann";
        // With the date format at 0 the day comes first, so this is 11 December, one day after the
        // stored date.
        QTest::newRow("a typed date before 1900") << "date" << QVariant("11.12.1815") << "date=1815-12-11";
        QTest::newRow("the offset picked by hand") << "utc" << QVariant(1.25) << "utc=1.25";
        QTest::newRow("a field the form lacks") << "indexCity" << QVariant() << "";
    }
    void editedFromKeepsWhatWasNotChanged()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, changedFields);
        // London kept local mean time in 1815, 1:15 behind Greenwich, so the offset in the map
        // differs from the stored 0.0. With nothing changed, the stored 0.0 has to survive.
        PersonalData stored = person(QDate(1815, 12, 10), QTime(13, 0, 7), 0.0f);
        stored.name = QStringLiteral("Ada");
        stored.timeZone = QStringLiteral("Europe/London");
        stored.autoDst = true;
        stored.indexCity = 9;
        QVariantMap map = stored.toVariantMap();
        // Taken out in every row, as by a form without an input for it; the edited record must
        // still have it on.
        map.remove(QStringLiteral("autoDst"));
        if (!value.isValid())
            map.remove(key);
        else if (!key.isEmpty())
            map.insert(key, value);
        const PersonalData edited = PersonalData::editedFrom(stored, map);
        // Turns a record into lines such as "utc=1.25", so that a failed comparison names the
        // field it failed on.
        const auto fields = [](const PersonalData &r) {
            return QStringList{"name=" + r.name, "date=" + r.date.toString(Qt::ISODate),
                               "time=" + r.time.toString(Qt::ISODate), "utc=" + QString::number(double(r.utc)),
                               "autoDst=" + QString::number(r.autoDst), "indexCity=" + QString::number(r.indexCity),
                               "latitudeSide=" + QString::number(r.latitudeSide), "zone=" + r.timeZone};
        };
        QStringList expected = fields(stored);
        if (!changedFields.isEmpty()) {
            // The name before the equals sign finds the line to replace. Every other line stays as
            // stored, so the comparison also catches a field that changed without being asked to.
            const QString field = changedFields.section('=', 0, 0);
            for (QString &line : expected) {
                if (line.startsWith(field + '='))
                    line = changedFields;
            }
        }
        QCOMPARE(fields(edited), expected);
        // Holds for the row with the new offset too: autoDst stays on, so the zone still decides
        // the moment and the typed 1.25 does not move it.
        if (!changedFields.startsWith("date"))
            QCOMPARE(edited.dateTime(), stored.dateTime());
    }

    void offsetThatIsNoNumber_data()
    {
        QTest::addColumn<float>("utc");
        QTest::addColumn<bool>("moment");
        QTest::newRow("+14") << 14.0f << true;
        QTest::newRow("-12") << -12.0f << true;
        // The limit is 14 hours, not 14 and a fraction, so half an hour more already leaves the
        // record without a moment.
        QTest::newRow("+14:30") << 14.5f << false;
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << false;
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << false;
        // A thousand million hours are 3.6e12 seconds, while an int ends near 2.1e9. The range has
        // to be checked before the value is converted.
        QTest::newRow("beyond an int in seconds") << 1e9f << false;
    }
    void offsetThatIsNoNumber()
    {
        QFETCH(float, utc);
        QFETCH(bool, moment);
        PersonalData data = person(QDate(2020, 1, 1), QTime(12, 0), utc);
        // Forces the typed offset, so that the row's value is the one being judged.
        data.useUtc = true;
        // The local moment is invalid as well, not just the one in UTC, because it carries the
        // same offset.
        QCOMPARE(data.dateTime().isValid(), moment);
        QCOMPARE(data.utcDateTime().isValid(), moment);
    }

    // Float hours become seconds by rounding: Kyiv before 1924 was +2:02:04.
    void offsetSecondsAreRounded()
    {
        // A float near 2 has steps of about 0.0009 seconds when counted in hours, so the product
        // can land just under 7324. Cutting off the fraction would then give 2:02:03.
        const PersonalData kyiv = person(QDate(1920, 1, 1), QTime(12, 0), float(2.0 + 2.0 / 60 + 4.0 / 3600));
        QCOMPARE(kyiv.dateTime().offsetFromUtc(), 2 * 3600 + 2 * 60 + 4);
    }
};

QTEST_GUILESS_MAIN(TestPersonalData)
#include "tst_personaldata.moc"
