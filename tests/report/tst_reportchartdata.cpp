/*
 * Exercises the data record behind a report: which set of data its getters hand out, what filling
 * it from the application copies, and how it is stored and read back. Seeded helpers build records
 * whose fields differ, and others flatten a record to text lines, so a failed comparison names the
 * field. For reading, one helper writes the bytes of a given layout version, another works out the
 * record expected from them, and the two are compared over a record that already holds data.
 * Damaged or cut input must be refused with the held record unchanged. The computer's zone is
 * fixed before the tests run, because date-times with offsets and zones are used throughout.
 */
#include "AddressSpaceLimit.h"
#include "EphemerisChartSettings.h"
#include "EphemerisTableSettings.h"
#include "ReportChartData.h"
#include "StreamVersion.h"
#include "TestEnvironment.h"

#include <QTest>

#include <limits>

namespace {
// QDateTime's own == compares instants, so the same instant given in UTC and in an offset would
// pass as equal. The ISO text shows the offset, and the spec number tells a fixed offset from a
// named zone that happens to have the same offset at that moment.
QString moment(const QDateTime &dateTime)
{
    if (dateTime.isNull())
        return QStringLiteral("null");
    return dateTime.toString(Qt::ISODateWithMs) + QStringLiteral(" spec ") + QString::number(dateTime.timeSpec());
}

// Every field of a person, utc and useUtc included (the record's own == leaves them out).
QStringList fields(const QString &prefix, const PersonalData &p)
{
    // The values and the names below are matched by position, so a new field has to go into both
    // lists at the same place. Nine significant digits are enough to tell two different floats
    // apart, so a slightly changed offset shows in the text.
    const QStringList values = {
        p.name, p.date.toString(Qt::ISODate), p.time.toString(QStringLiteral("hh:mm:ss.zzz")),
        QString::number(p.latitudeSide), QString::number(p.longitudeSide), p.country, p.region, p.city,
        QString::number(p.indexCountry), QString::number(p.indexRegion), QString::number(p.indexCity),
        p.latitudeData, p.longitudeData, QString::number(p.isEnabled), p.timeZone, QString::number(p.autoDst),
        QString::number(double(p.utc), 'g', 9), QString::number(p.useUtc)};
    static const QStringList names = {"name", "date", "time", "latitudeSide", "longitudeSide", "country", "region",
                                      "city", "indexCountry", "indexRegion", "indexCity", "latitudeData",
                                      "longitudeData", "isEnabled", "timeZone", "autoDst", "utc", "useUtc"};
    QStringList lines;
    for (int i = 0; i < names.size(); ++i)
        lines << prefix + '.' + names.at(i) + '=' + values.at(i);
    return lines;
}

// One character per flag in index order, so the position of the first difference in the two
// strings is the index of the flag that differs.
QString flags(const AstroSettings &settings)
{
    QString text;
    for (int i = 0; i < AstroSettings::flagCount; ++i)
        text += settings.flag(i) ? '1' : '0';
    return text;
}

// One line per field of the record, caches and application set included, so that a comparison
// names the first field that differs.
QStringList fields(const ReportChartData &d)
{
    QStringList lines;
    lines << fields("appPersonal", d.appPersonalData()) << fields("appLocal", d.appLocalData());
    const QList<PersonalData> partners = d.appPartnerList();
    // The position goes into the prefix, as in appPartners[1].name, so partners that swapped
    // places show up as different lines.
    for (int i = 0; i < partners.size(); ++i)
        lines << fields(QStringLiteral("appPartners[%1]").arg(i), partners.at(i));
    lines << "appAstroSettings=" + flags(d.appAstroSettings()) << "appDateTime=" + moment(d.appDateTime());
    lines << fields("customPersonal", d.customPersonalData()) << fields("customLocal", d.customLocalData())
          << fields("customPartner", d.customPartnerData());
    lines << "customAstroSettings=" + flags(d.customAstroSettings()) << "customDateTime=" + moment(d.customDateTime());
    lines << QStringLiteral("custom=%1").arg(d.custom) << QStringLiteral("personalIndex=%1").arg(d.personalIndex())
          << QStringLiteral("partnerIndex=%1").arg(d.partnerIndex());
    for (const ReturnDateEntry &entry : d.returnDates)
        lines << QStringLiteral("returnDate=%1 %2").arg(entry.planet).arg(moment(entry.dateTime));
    for (auto it = d.ephemerisCache.cbegin(); it != d.ephemerisCache.cend(); ++it) {
        // A series is shown by its id and the number of its items, not by what the items hold:
        // heldRecord puts in series 5 with two default items, which reads "5 x2".
        for (const EphemerisList &list : it->rows)
            lines << QStringLiteral("ephemerisCache[%1]=%2 x%3").arg(QString::fromLatin1(it.key())).arg(list.id).arg(list.items.size());
        for (const QDateTime &date : it->dates)
            lines << QStringLiteral("ephemerisCache[%1] date=").arg(QString::fromLatin1(it.key())) + moment(date);
    }
    for (auto it = d.moonCache.cbegin(); it != d.moonCache.cend(); ++it)
        lines << QStringLiteral("moonCache[%1]=%2 %3").arg(QString::fromLatin1(it.key())).arg(it->longitude).arg(it->illumination);
    for (auto it = d.periodCache.cbegin(); it != d.periodCache.cend(); ++it) {
        // A period and the line positions get separate lines under the same key, so a change in
        // either one is reported by itself.
        for (const AspectPeriod &period : it->periods)
            lines << QStringLiteral("periodCache[%1]=%2-%3 line %4").arg(QString::fromLatin1(it.key())).arg(period.id1).arg(period.id2).arg(period.linePosition);
        for (auto line = it->linePositions.cbegin(); line != it->linePositions.cend(); ++line)
            lines << QStringLiteral("periodCache[%1] lines %2:%3").arg(QString::fromLatin1(it.key())).arg(line.key()).arg(line.value());
    }
    return lines;
}

// The seed decides the fields, so two persons with different seeds can be told apart and the same
// call gives the same person again. Seed 1 gives 1951-02-02, 01:30:15.251, latitude side 1,
// longitude side 0, indexes 1, 2 and 3, Asia/Kolkata and 5.5. An odd seed is enabled and uses its
// offset with autoDst off; an even seed is the reverse, in America/St_Johns.
PersonalData person(const QString &name, int seed)
{
    PersonalData p;
    p.name = name;
    p.date = QDate(1950 + seed, 1 + seed % 12, 1 + seed);
    // The seed also shifts the milliseconds, so a reader or writer that drops them gives a
    // different text in fields().
    p.time = QTime(seed % 24, 30, 15, 250 + seed);
    p.latitudeSide = seed % 2;
    p.longitudeSide = 1 - seed % 2;
    p.country = QStringLiteral("Country %1").arg(seed);
    p.region = QStringLiteral("Region %1").arg(seed);
    p.city = QStringLiteral("City %1").arg(seed);
    // Three neighbouring numbers rather than one repeated, so that a mix-up of country, region and
    // city index is noticed.
    p.indexCountry = seed;
    p.indexRegion = seed + 1;
    p.indexCity = seed + 2;
    p.latitudeData = QStringLiteral("%1.25").arg(10 + seed);
    p.longitudeData = QStringLiteral("%1.75").arg(100 + seed);
    p.isEnabled = seed % 2 == 1;
    p.timeZone = seed % 2 ? QStringLiteral("Asia/Kolkata") : QStringLiteral("America/St_Johns");
    p.autoDst = seed % 2 == 0;
    p.utc = seed % 2 ? 5.5f : -3.5f; // half-hour zones
    p.useUtc = seed % 2 == 1;
    p.autoDst = seed % 2 == 0;
    return p;
}

// Sets one flag in three, shifted by the seed: seed 0 sets flags 0, 3, 6 and so on, seed 1 sets 2,
// 5, 8, seed 2 sets 1, 4, 7. The three seeds used here share no set flag, so settings taken from
// the wrong source cannot pass as equal. Seeds that differ by three give the same pattern.
AstroSettings settingsWithSeed(int seed)
{
    AstroSettings settings;
    for (int i = 0; i < AstroSettings::flagCount; ++i)
        settings.setFlag(i, (i + seed) % 3 == 0);
    return settings;
}

// The report's own data as a layout holds it.
ReportChartData storedReport(bool custom, int personalIndex, int partnerIndex)
{
    ReportChartData report;
    report.custom = custom;
    report.setPersonalIndex(personalIndex);
    report.setPartnerIndex(partnerIndex);
    // The name has letters outside ASCII, so a text stored in a narrower encoding would not come
    // back as it was.
    report.setCustomPersonalData(person(QStringLiteral("Åsa Ørsted 李"), 1));
    report.setCustomLocalData(person(QStringLiteral("Here and now"), 2));
    report.setCustomPartnerData(person(QStringLiteral("Partner"), 3));
    report.setCustomAstroSettings(settingsWithSeed(1));
    // The offset is 19800 seconds, that is +05:30. With the milliseconds at 997 just before
    // midnight, a lost offset, a lost fraction or a shift of the day is visible in moment().
    report.setCustomDateTime(QDateTime(QDate(2031, 8, 9), QTime(23, 59, 58, 997), Qt::OffsetFromUTC, 19800));
    // One date in UTC and one at -12600 seconds, that is -03:30. The last entry has to stay one
    // with an offset: damagedValuesAreRefused replaces the final 17 bytes of the stored report,
    // which is the size of such a date-time, while a UTC one takes 13.
    report.returnDates = {{QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7), Qt::UTC), 0},
                          {QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1), Qt::OffsetFromUTC, -12600), 9}};
    return report;
}

// A record the print page holds: filled from the application, with caches and a report read before.
ReportChartData heldRecord()
{
    ReportChartData record;
    record.setAppPersonalData(person(QStringLiteral("Application person"), 10));
    record.setAppLocalData(person(QStringLiteral("Application place"), 11));
    // Partner 1 is the active one, so P1 is also copied into the report's own partner, and
    // partnerIndex() becomes 1.
    record.setAppPartners({person("P0", 12), person("P1", 13), person("P2", 14)}, 1);
    record.setAppAstroSettings(settingsWithSeed(2));
    record.setAppDateTime(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC));
    // The held indexes are 0 and 1, not the -1 of a fresh record, so a test can see whether
    // reading a report left them alone or reset them.
    record.setPersonalIndex(0);
    record.setCustomDateTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::OffsetFromUTC, 3600));
    record.returnDates = {{QDateTime(QDate(2010, 6, 7), QTime(8, 9, 10), Qt::UTC), 4}};
    EphemerisList series;
    series.id = 5;
    series.items = {EphemerisItem(), EphemerisItem()};
    // The three caches get one entry apiece. readInto() does not touch them, so the comparisons
    // after a read also demand that reading neither clears nor changes a cache.
    record.ephemerisCache.insert("table", {{series}, {QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC)}});
    MoonInfo moon;
    moon.longitude = 123.5;
    moon.illumination = 42;
    record.moonCache.insert("moon", moon);
    AspectPeriod period;
    period.id1 = 1;
    period.id2 = 6;
    period.linePosition = 2;
    record.periodCache.insert("periods", {{period}, {{1, 3}, {6, 1}}});
    return record;
}

// The bytes of the report as a layout of that version stores them.
QByteArray layoutBytes(const ReportChartData &report, int version)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(recordStreamVersion);
    // The record's write() takes no version and stores the present form, so it serves from this
    // version on. The older forms are put together by hand below.
    if (version >= ReportChartData::firstVersionWithWholePersons) {
        report.write(out);
        return bytes;
    }
    // Two four-byte indexes and a one-byte flag, nine bytes in all, so what comes next starts at
    // byte 9. damagedValuesAreRefused counts on this position.
    out << qint32(report.personalIndex()) << qint32(report.partnerIndex()) << report.custom;
    if (version >= ReportChartData::firstVersionWithOwnMoment) {
        // Persons with their offset and zone but without the zone choice or the place.
        out << report.customDateTime();
        // The order is person, local data, partner, and the reader depends on it: persons carry no
        // label in the stream, so a swapped pair would read without an error and end up in the
        // wrong place.
        for (const PersonalData &p : {report.customPersonalData(), report.customLocalData(), report.customPartnerData()})
            p.writeToStream(out);
        report.customAstroSettings().writeToStream(out);
        // The return dates have to stay last in this form. withReturnCount() cuts the count off
        // the end of the bytes, and damagedValuesAreRefused replaces the date-time of the last
        // entry there.
        writeReturnDates(report.returnDates, out);
        return bytes;
    }
    // Older layouts: no own date-time, local data or return dates; persons without offset or zone.
    for (const PersonalData &p : {report.customPersonalData(), report.customPartnerData()}) {
        // The integers are cast to qint32 to fix their width at four bytes. The constant true
        // before isEnabled has no counterpart in carried(): a reader has to consume that byte, or
        // what follows is read one byte too early.
        out << p.name << p.date << p.time << qint32(p.latitudeSide) << qint32(p.longitudeSide) << p.latitudeData
            << p.longitudeData << true << p.isEnabled;
    }
    report.customAstroSettings().writeToStream(out);
    return bytes;
}

// What a person read from a layout of that version holds: the stored fields over a default
// record, so nothing of the person it replaces (city, zone choice) survives; since 265 the
// person whole.
PersonalData carried(const PersonalData &stored, int version)
{
    if (version >= ReportChartData::firstVersionWithWholePersons)
        return stored;
    // Fields that are not assigned below keep their default. City, region, country and their
    // indexes are among them for these versions, so the expected person has none of the stored
    // place names.
    PersonalData before;
    before.name = stored.name;
    before.date = stored.date;
    before.time = stored.time;
    before.latitudeSide = stored.latitudeSide;
    before.longitudeSide = stored.longitudeSide;
    before.latitudeData = stored.latitudeData;
    before.longitudeData = stored.longitudeData;
    before.isEnabled = stored.isEnabled;
    // For these versions the zone choice is worked out from the zone name. Person 1 is stored with
    // Asia/Kolkata and autoDst off, yet comes back with autoDst on, because its zone name is not
    // empty.
    if (version >= ReportChartData::firstVersionWithOwnMoment) {
        before.utc = stored.utc;
        before.useUtc = stored.useUtc;
        before.timeZone = stored.timeZone;
        // The zone choice was not stored: a named zone was the one in use.
        before.autoDst = !stored.timeZone.isEmpty();
    }
    return before;
}

// The record `before` after reading `stored` from a layout of that version.
ReportChartData readInto(ReportChartData before, const ReportChartData &stored, int version)
{
    // This is the expectation written out independently of read(): start from the held record and
    // replace what the layout of that version stores. What is not assigned here, such as the
    // application's data and the caches, must come through a read unchanged.
    before.custom = stored.custom;
    // A stored index counts when the report uses its own data and the index is not -1. Stored
    // indexes 1 and 3 with the flag off leave the held 0 and 1 in place, and so do stored indexes
    // of -1 with the flag on.
    if (stored.custom && stored.personalIndex() != -1)
        before.setPersonalIndex(stored.personalIndex());
    if (stored.custom && stored.partnerIndex() != -1)
        before.setPartnerIndex(stored.partnerIndex());
    before.setCustomPersonalData(carried(stored.customPersonalData(), version));
    before.setCustomPartnerData(carried(stored.customPartnerData(), version));
    before.setCustomAstroSettings(stored.customAstroSettings());
    // Layouts before this version hold no local data, moment or return dates, so the record keeps
    // the ones it had instead of being emptied.
    if (version >= ReportChartData::firstVersionWithOwnMoment) {
        before.setCustomLocalData(carried(stored.customLocalData(), version));
        before.setCustomDateTime(stored.customDateTime());
        before.returnDates = stored.returnDates;
    }
    return before;
}

// Gives a 264 report whose return list claims `count` entries while `after` holds the entries
// really there. With the list cleared, its count is the last four bytes, which are cut off and
// replaced. A count of 2000000000 with one entry after it is a list that breaks off after the
// first.
QByteArray withReturnCount(qint32 count, const QByteArray &after = QByteArray())
{
    ReportChartData report = storedReport(true, 1, 2);
    report.returnDates.clear();
    QByteArray bytes = layoutBytes(report, 264);
    bytes.chop(4); // the empty list's count
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(recordStreamVersion);
    out << count;
    return bytes + after;
}

// The indexes, the flag and the date-time, then the first byte of the person's name.
QByteArray withNameLength(quint32 length)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(recordStreamVersion);
    // The length is a quint32 because QDataStream stores a string as its size in bytes followed by
    // UTF-16 data, and the person's name is the first thing after the date-time.
    out << qint32(1) << qint32(2) << true << QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC) << length;
    // 64 bytes are far too few for a length of 0xfffffffc but more than enough for one of 7, so in
    // the second case the odd size itself has to be refused, not a shortage of data.
    return bytes + QByteArray(64, 'x');
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the ending runs once per row. The tests build their own records, so they
// do not depend on each other; what they share is the settings and the computer's zone.
class TestReportChartData : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots. The isolated home is demanded before the
    // settings are cleared, and that order should stay. Cleared settings also matter to
    // returnDateList, which expects the default date order.
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        TestEnvironment::setComputerZone("Asia/Kolkata");
    }

    // heldRecord() sets no own person, place, partner or chart settings, so what the own set holds
    // here can have come from the application setters alone.
    void fillingFromTheApplication()
    {
        const ReportChartData record = heldRecord();
        QCOMPARE(fields("p", record.customPersonalData()), fields("p", record.appPersonalData()));
        QCOMPARE(fields("p", record.customLocalData()), fields("p", record.appLocalData()));
        QCOMPARE(fields("p", record.customPartnerData()), fields("p", record.appPartnerList().at(1)));
        QCOMPARE(record.partnerIndex(), 1);
        // A report's own chart settings start as the user's.
        QCOMPARE(flags(record.customAstroSettings()), flags(record.appAstroSettings()));

        const ReportChartData fresh;
        QCOMPARE(fresh.personalIndex(), -1);
        QCOMPARE(fresh.partnerIndex(), -1);
        QVERIFY(!fresh.custom && fresh.moonCache.isEmpty());
        // A fresh record has neither a moment of its own nor one of the application, so dateTime()
        // has nothing to fall back on and is null.
        QVERIFY(fresh.customDateTime().isNull() && fresh.dateTime().isNull());
    }

    void gettersFollowTheChosenSet()
    {
        // The own set is made different from the application's in each part, with flag seed 0
        // against 2, so a getter that takes the wrong set is caught. The own moment already
        // differs, as heldRecord() sets it.
        ReportChartData record = heldRecord();
        record.setCustomPersonalData(person("own person", 20));
        record.setCustomLocalData(person("own place", 21));
        record.setCustomPartnerData(person("own partner", 22));
        record.setCustomAstroSettings(settingsWithSeed(0));

        QCOMPARE(fields("p", record.personalData()), fields("p", record.appPersonalData()));
        QCOMPARE(fields("p", record.localData()), fields("p", record.appLocalData()));
        QCOMPARE(fields("p", record.partnerData()), fields("p", record.appPartnerList().at(1)));
        QCOMPARE(flags(record.astroSettings()), flags(record.appAstroSettings()));
        QCOMPARE(moment(record.dateTime()), moment(record.appDateTime()));

        // Setting the flag is enough to change what the getters return. Nothing is copied, and
        // both sets stay in the record.
        record.custom = true;
        QVERIFY(record.isCustom());
        QCOMPARE(fields("p", record.personalData()), fields("p", person("own person", 20)));
        QCOMPARE(fields("p", record.localData()), fields("p", person("own place", 21)));
        QCOMPARE(fields("p", record.partnerData()), fields("p", person("own partner", 22)));
        QCOMPARE(flags(record.astroSettings()), flags(settingsWithSeed(0)));
        QCOMPARE(moment(record.dateTime()), moment(record.customDateTime()));
        // Without a moment of its own, the report is of the application's moment, as the
        // designer shows it, never of none.
        record.setCustomDateTime(QDateTime());
        // The flag is still on here, so the fallback applies to the moment by itself while the
        // other getters go on using the own set.
        QCOMPARE(moment(record.dateTime()), moment(record.appDateTime()));
        QCOMPARE(moment(record.shownDateTime()), moment(record.dateTime()));
    }

    void applicationPartnerByIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("none chosen") << -1 << "User";
        QTest::newRow("first") << 0 << "P0";
        QTest::newRow("last") << 2 << "P2";
        // The list has three partners, at 0 to 2, so 3 is the position just after them, which
        // stands for the report's own partner. With the flag off this gives a default record, not
        // the own partner.
        QTest::newRow("the report's own position") << 3 << "User";
        QTest::newRow("far past the end") << 1000 << "User";
    }
    void applicationPartnerByIndex()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        ReportChartData record = heldRecord();
        record.setPartnerIndex(index);
        QCOMPARE(record.partnerData().name, name); // "User": a default record
    }

    void activePartnerBecomesTheReportPartner_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        // The rows show the rule for the copy: -1 takes the first partner if there is one, index 3
        // is still taken, and index 4 is not, even though the list has a fifth partner. An index
        // equal to the size of the list copies nothing.
        QTest::addColumn<int>("copied"); // -1: the report's partner stays as it was
        QTest::newRow("no active partner") << 2 << -1 << 0;
        QTest::newRow("first") << 1 << 0 << 0;
        QTest::newRow("fourth") << 4 << 3 << 3;
        QTest::newRow("fifth") << 5 << 4 << -1;
        QTest::newRow("index past the list") << 3 << 3 << -1;
        QTest::newRow("empty list") << 0 << -1 << -1;
    }
    void activePartnerBecomesTheReportPartner()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(int, copied);
        QList<PersonalData> partners;
        // person() gives them names, so none counts as a blank slot and the record keeps the whole
        // list.
        for (int i = 0; i < count; ++i)
            partners << person(QStringLiteral("Partner %1").arg(i), 30 + i);
        ReportChartData record;
        const PersonalData before = person("own partner", 40);
        // Set before the application's partners, because setAppPartners() is the call that may
        // replace it. Where nothing is to be copied, this person must still be there afterwards.
        record.setCustomPartnerData(before);
        record.setAppPartners(partners, index);
        // The index is kept as given even when it copies nothing: 3 with three partners stays 3.
        QCOMPARE(record.partnerIndex(), index);
        QCOMPARE(record.appPartnerList().size(), count);
        QCOMPARE(fields("p", record.customPartnerData()), fields("p", copied < 0 ? before : partners.at(copied)));
    }

    // The main window keeps blank partner slots (the default record at 0°/0°, switched off):
    // they are nobody, so the report neither offers nor takes them, whatever their date. A
    // partner the user named, placed or switched on is kept.
    void blankPartnerSlotsAreLeftOut_data()
    {
        QTest::addColumn<QList<int>>("blanks"); // positions of blank slots among four
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("keptIndex");
        QTest::addColumn<QString>("reportPartner"); // empty: the report's partner stays as it was
        // With no active partner the first one kept is copied, and the index stays -1.
        QTest::newRow("one partner, two blanks after it, none active")
            << QList<int>{1, 2, 3} << -1 << QStringList{"Partner 0"} << -1 << "Partner 0";
        // The index has to move with the partner it points to. Two blanks before position 3 are
        // dropped, so the active partner ends up at 1 and is still Partner 3.
        QTest::newRow("blanks before the active partner")
            << QList<int>{0, 1} << 3 << QStringList{"Partner 2", "Partner 3"} << 1 << "Partner 3";
        QTest::newRow("only blanks") << QList<int>{0, 1, 2, 3} << -1 << QStringList() << -1 << "";
        QTest::newRow("none blank") << QList<int>() << 2 << QStringList{"Partner 0", "Partner 1", "Partner 2", "Partner 3"}
                                    << 2 << "Partner 2";
        // Index 4 is the place after four slots, that is the report's own entry. Two slots are
        // dropped and the index becomes 2, again the place after the list, so nothing is copied.
        QTest::newRow("the report's own entry after blanks") << QList<int>{1, 3} << 4 << QStringList{"Partner 0", "Partner 2"}
                                                              << 2 << "";
    }
    void blankPartnerSlotsAreLeftOut()
    {
        QFETCH(QList<int>, blanks);
        QFETCH(int, index);
        QFETCH(QStringList, offered);
        QFETCH(int, keptIndex);
        QFETCH(QString, reportPartner);
        QList<PersonalData> partners;
        for (int i = 0; i < 4; ++i) {
            PersonalData partner = person(QStringLiteral("Partner %1").arg(i), 30 + i);
            // A blank slot is a default record with a different date, from 2020-02-03 for slot 0
            // to 2023-02-03 for slot 3. A check that compared whole records with the default would
            // let these through.
            if (blanks.contains(i)) {
                partner = PersonalData();
                partner.date = QDate(2020 + i, 2, 3); // saved on another day
            }
            partners << partner;
        }
        ReportChartData record;
        const PersonalData before = person("own partner", 40);
        record.setCustomPartnerData(before);
        record.setAppPartners(partners, index);
        QStringList names;
        for (const PersonalData &partner : record.appPartnerList())
            names << partner.name;
        QCOMPARE(names, offered);
        QCOMPARE(record.partnerIndex(), keptIndex);
        QCOMPARE(record.customPartnerData().name, reportPartner.isEmpty() ? before.name : reportPartner);
    }

    // A slot the user gave anything of is a partner.
    void aPartnerGivenAnythingIsKept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("named") << "name";
        QTest::newRow("placed") << "latitude";
        QTest::newRow("a city") << "city";
        QTest::newRow("a zone") << "zone";
        QTest::newRow("switched on") << "enabled";
    }
    void aPartnerGivenAnythingIsKept()
    {
        QFETCH(QString, field);
        // Starts from a default record, and each row changes one field, so that field alone must
        // be enough to keep the partner.
        PersonalData partner;
        if (field == "name")
            partner.name = QStringLiteral("Kim");
        else if (field == "latitude")
            partner.latitudeData = QStringLiteral("12.5");
        else if (field == "city")
            partner.city = QStringLiteral("Accra");
        else if (field == "zone")
            partner.timeZone = QStringLiteral("Africa/Accra");
        else
            partner.isEnabled = true;
        ReportChartData record;
        // The blank in front is dropped, so the partner at index 1 is expected at 0 in a list of
        // one.
        record.setAppPartners({PersonalData(), partner}, 1);
        QCOMPARE(record.appPartnerList().size(), 1);
        QCOMPARE(record.partnerIndex(), 0);
        QVERIFY(record.customPartnerData() == partner);
    }

    void ownPersonStaysOnceChosen_data()
    {
        QTest::addColumn<int>("personalIndex");
        QTest::addColumn<bool>("follows");
        QTest::newRow("never chosen") << -1 << true;
        QTest::newRow("application person") << 0 << true;
        QTest::newRow("own data") << 1 << false;
    }
    // The own person and place follow the application while the personal index is -1 or 0. With
    // index 1 they belong to the report and must not be overwritten.
    void ownPersonStaysOnceChosen()
    {
        QFETCH(int, personalIndex);
        QFETCH(bool, follows);
        ReportChartData record;
        record.setCustomPersonalData(person("own person", 50));
        record.setCustomLocalData(person("own place", 51));
        // The index has to be set before the application's data, since the setters below decide by
        // it whether to copy.
        record.setPersonalIndex(personalIndex);
        record.setAppPersonalData(person("app person", 52));
        record.setAppLocalData(person("app place", 53));
        // The application's side is filled whatever the index says; the index decides about the
        // copy into the own set.
        QCOMPARE(record.appPersonalData().name, QString("app person"));
        QCOMPARE(record.appLocalData().name, QString("app place"));
        QCOMPARE(record.customPersonalData().name, QString(follows ? "app person" : "own person"));
        QCOMPARE(record.customLocalData().name, QString(follows ? "app place" : "own place"));
    }

    void readsEveryLayoutVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("personalIndex");
        QTest::addColumn<int>("partnerIndex");
        QTest::newRow("265 own data") << 265 << true << 1 << 2;
        // With -1 stored, the record is expected to keep the indexes 0 and 1 it held before.
        QTest::newRow("265 own data, no index stored") << 265 << true << -1 << -1;
        // With the flag off the stored indexes 1 and 3 are passed over, but the own persons and
        // settings are still read.
        QTest::newRow("265 application data") << 265 << false << 1 << 3;
        QTest::newRow("264 own data") << 264 << true << 1 << 2;
        QTest::newRow("264 own data, no index stored") << 264 << true << -1 << -1;
        QTest::newRow("264 application data") << 264 << false << 1 << 3;
        QTest::newRow("263 own data") << 263 << true << 0 << 3;
        QTest::newRow("263 application data") << 263 << false << 1 << 0;
        QTest::newRow("262 own data") << 262 << true << 1 << 0;
        QTest::newRow("262 application data") << 262 << false << 1 << 2;
        QTest::newRow("261 own data") << 261 << true << 1 << 3;
    }
    void readsEveryLayoutVersion()
    {
        QFETCH(int, version);
        QFETCH(bool, custom);
        QFETCH(int, personalIndex);
        QFETCH(int, partnerIndex);
        const ReportChartData stored = storedReport(custom, personalIndex, partnerIndex);
        ReportChartData record = heldRecord();
        // Both records start from the same heldRecord(), so a difference afterwards comes from
        // read() and not from the data.
        const ReportChartData expected = readInto(heldRecord(), stored, version);

        const QByteArray bytes = layoutBytes(stored, version);
        QDataStream in(bytes);
        in.setVersion(recordStreamVersion);
        QVERIFY(record.read(in, version));
        QCOMPARE(in.status(), QDataStream::Ok);
        // The report has to consume exactly its own bytes: one left over or taken too many would
        // shift whatever is read next from the same stream.
        QVERIFY(in.atEnd());
        QCOMPARE(fields(record), fields(expected));
    }

    // A report that never had an own set (a shipped layout, a new report) stores none: read
    // back, its own set is the application's, chart settings included, whatever the record held
    // before. One with an own set, or that uses it, stores it.
    void layoutWithoutOwnSetFollowsTheApplication()
    {
        // The application's data and the return dates are set, but nothing of the own set is, so
        // hasOwnSet() is false and write() leaves the set out.
        ReportChartData shipped;
        shipped.setAppPersonalData(person(QStringLiteral("Builder"), 4));
        shipped.setAppLocalData(person(QStringLiteral("Build place"), 5));
        shipped.setAppAstroSettings(settingsWithSeed(0));
        shipped.returnDates = storedReport(true, 1, 2).returnDates;
        QVERIFY(!shipped.hasOwnSet());
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(recordStreamVersion);
        shipped.write(out);

        // The record is given the leftovers of another report: an own person, an own partner and
        // index 1, which marks the person as the report's own. Reading must undo all three, or one
        // report's data would show up in the next.
        ReportChartData record = heldRecord();
        record.setCustomPersonalData(person(QStringLiteral("Another layout's person"), 6));
        record.setCustomPartnerData(person(QStringLiteral("Another layout's partner"), 7));
        record.setPersonalIndex(1);
        QDataStream in(bytes);
        in.setVersion(recordStreamVersion);
        QVERIFY(record.read(in, 265));
        QVERIFY(in.atEnd());
        QVERIFY(!record.hasOwnSet() && !record.custom);
        QCOMPARE(record.personalIndex(), -1);
        QCOMPARE(fields("p", record.customPersonalData()), fields("p", record.appPersonalData()));
        QCOMPARE(fields("p", record.customLocalData()), fields("p", record.appLocalData()));
        // P1 was the active partner when heldRecord() was filled, so the own partner goes back to
        // it and not to a default record.
        QCOMPARE(fields("p", record.customPartnerData()), fields("p", record.appPartnerList().at(1)));
        QCOMPARE(flags(record.customAstroSettings()), flags(record.appAstroSettings()));
        // heldRecord() had an own moment in 2001. It is dropped, so dateTime() gives the
        // application's moment even once the flag is set.
        QVERIFY(record.customDateTime().isNull());
        QCOMPARE(record.returnDates.size(), 2);
        // Ticking "Other" then shows the application's data, and from then on the set is stored.
        record.custom = true;
        QCOMPARE(record.personalData().name, QString("Application person"));
        QVERIFY(record.hasOwnSet());
        // With the flag on, the own set counts as present and its persons are written out, so the
        // same form takes more bytes than the shipped report did.
        QVERIFY(layoutBytes(record, 265).size() > bytes.size());
        // Data of its own, given and then no longer used, is stored all the same.
        ReportChartData edited;
        edited.setCustomPersonalData(person(QStringLiteral("Typed in"), 8));
        QVERIFY(edited.hasOwnSet() && !edited.custom);
    }

    // The record has to use its own stream version inside read() and write() whatever the caller
    // has set, and put the caller's version back when done. Otherwise the caller's next values
    // would be written or read in another form.
    void keepsItsFormInAnyStream()
    {
        const ReportChartData stored = storedReport(true, 1, 2);
        const QByteArray expected = layoutBytes(stored, 265);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0); // a version that stores date-times without their offset
        stored.write(out);
        QCOMPARE(bytes, expected);
        QCOMPARE(out.version(), int(QDataStream::Qt_4_0));

        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_0);
        ReportChartData record = heldRecord();
        QVERIFY(record.read(in, 265));
        QCOMPARE(in.version(), int(QDataStream::Qt_4_0));
        QCOMPARE(fields(record), fields(readInto(heldRecord(), stored, 265)));
    }

    void everyCutIsRefused_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("265") << 265;
        QTest::newRow("264") << 264;
        QTest::newRow("262") << 262;
    }
    // Tries each proper beginning of the stored bytes, from none up to one byte short of the
    // whole. The full length is left out because it is valid input.
    void everyCutIsRefused()
    {
        QFETCH(int, version);
        const QByteArray bytes = layoutBytes(storedReport(true, 1, 2), version);
        const QStringList before = fields(heldRecord());
        for (int length = 0; length < bytes.size(); ++length) {
            ReportChartData record = heldRecord();
            // The stream keeps its own reference to the shortened bytes, so passing a temporary
            // here is fine.
            QDataStream in(bytes.left(length));
            in.setVersion(recordStreamVersion);
            QVERIFY2(!record.read(in, version), qPrintable(QStringLiteral("cut at %1").arg(length)));
            QVERIFY(in.status() != QDataStream::Ok);
            // This holds if read() collects its values first and puts them into the record after
            // the last one was read. A read that assigned fields on the way would fail here at the
            // first cut behind such a field.
            QCOMPARE(fields(record), before);
        }
    }

    void refusesDamagedStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QByteArray entry;
        QDataStream out(&entry, QIODevice::WriteOnly);
        out.setVersion(recordStreamVersion);
        // One return date as the list stores it: the planet as four bytes, then the date-time.
        out << qint32(3) << QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("empty") << QByteArray() << int(QDataStream::ReadPastEnd);
        QTest::newRow("two billion return dates, none there") << withReturnCount(2000000000) << int(QDataStream::ReadPastEnd);
        QTest::newRow("two billion return dates, one there") << withReturnCount(2000000000, entry) << int(QDataStream::ReadPastEnd);
        QTest::newRow("largest return count") << withReturnCount(0x7fffffff, entry + entry) << int(QDataStream::ReadPastEnd);
        // A negative count is bad data and not a lack of it, hence the other status. It must not
        // be taken for an empty list either.
        QTest::newRow("negative return count") << withReturnCount(-1) << int(QDataStream::ReadCorruptData);
        // The size is in bytes, so 4294967292 of them make 2147483646 characters. The value is
        // even, and it is not 0xffffffff, which QDataStream uses for a null string.
        QTest::newRow("name of two billion characters") << withNameLength(0xfffffffc) << int(QDataStream::ReadPastEnd);
        // A character takes two bytes, so a size of 7 cannot be a string.
        QTest::newRow("name of an odd byte count") << withNameLength(7) << int(QDataStream::ReadCorruptData);
    }
    void refusesDamagedStreams()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        ReportChartData record = heldRecord();
        {
            // The limit is 256 MiB, so memory reserved according to a count of two billion would
            // fail, even at one byte per entry. The inner block ends its life before the records
            // are compared, also when a check inside returns early.
            const AddressSpaceLimit limit(256 * 1024 * 1024);
            QDataStream in(bytes);
            in.setVersion(recordStreamVersion);
            QVERIFY(!record.read(in, 264));
            QCOMPARE(int(in.status()), status);
        }
        QCOMPARE(fields(record), fields(heldRecord()));
    }

    void damagedValuesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A date-time in a zone this computer does not know: Qt would crash writing it back.
        QByteArray zoned;
        QDataStream out(&zoned, QIODevice::WriteOnly);
        out.setVersion(recordStreamVersion);
        // Written field by field in the form QDataStream gives a date-time: date, time, the kind
        // of time as one byte, then the zone's id in place of the offset.
        out << QDate(2001, 2, 3) << QTime(4, 5) << qint8(Qt::TimeZone) << QStringLiteral("Mars/Olympus_Mons");
        const QByteArray good = layoutBytes(storedReport(true, 1, 2), 264);
        // After the two indexes and the flag; an offset date-time takes 17 bytes.
        QTest::newRow("own date-time in an unknown zone") << QByteArray(good).replace(9, 17, zoned);
        // A return date ends with its date-time, and the last one has an offset, so its 17 bytes
        // are the end of the data: 8 for the date, 4 for the time, 1 for the kind and 4 for the
        // offset.
        QTest::newRow("return date in an unknown zone") << QByteArray(good).replace(good.size() - 17, 17, zoned);
        ReportChartData report = storedReport(true, 1, 2);
        // The getter's result is copied, changed and set back, as the record has a setter for the
        // whole person and not for its offset.
        PersonalData partner = report.customPartnerData();
        partner.utc = std::numeric_limits<float>::quiet_NaN();
        report.setCustomPartnerData(partner);
        QTest::newRow("partner's offset not a number") << layoutBytes(report, 264);
    }
    void damagedValuesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        ReportChartData record = heldRecord();
        QDataStream in(bytes);
        in.setVersion(recordStreamVersion);
        QVERIFY(!record.read(in, 264));
        // The bytes are complete and have the right form, so the stream by itself would stay Ok.
        // read() has to judge the values and set this status.
        QCOMPARE(in.status(), QDataStream::ReadCorruptData);
        QCOMPARE(fields(record), fields(heldRecord()));
    }

    // A moment in a zone this computer does not know, put into the record by code rather than
    // read: Qt crashes writing such a value, so the record's writer fails the stream instead.
    void damagedMomentFailsTheWrite_data()
    {
        QTest::addColumn<bool>("ownMoment");
        QTest::newRow("own date-time") << true;
        QTest::newRow("return date") << false;
    }
    void damagedMomentFailsTheWrite()
    {
        QFETCH(bool, ownMoment);
        QByteArray zoned;
        QDataStream zonedOut(&zoned, QIODevice::WriteOnly);
        // This stream and the one that reads it back both keep the default version, so they agree
        // on the form of the date-time.
        zonedOut << QDate(2001, 2, 3) << QTime(4, 5) << qint8(Qt::TimeZone) << QStringLiteral("Mars/Olympus_Mons");
        QDataStream zonedIn(zoned);
        QDateTime damaged;
        zonedIn >> damaged;
        ReportChartData record = storedReport(true, 1, 2);
        if (ownMoment)
            record.setCustomDateTime(damaged);
        else
            record.returnDates[1].dateTime = damaged;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(recordStreamVersion);
        record.write(out);
        // write() returns nothing that is checked here; the stream's status is how its caller
        // learns that the bytes cannot be used.
        QCOMPARE(out.status(), QDataStream::WriteFailed);
    }

    void returnMomentOfAChartItem()
    {
        ReportChartData record = heldRecord();
        record.returnDates = storedReport(true, 1, 2).returnDates;
        // 0 asks for no return; a number past the list (an entry removed since) gives the
        // report's moment, never a null one.
        for (int number : {0, 3, 100, -1})
            QCOMPARE(moment(record.returnMoment(number)), moment(record.appDateTime()));
        // The numbers count from 1 while the list counts from 0, so number 1 is the entry at 0.
        QCOMPARE(moment(record.returnMoment(1)), moment(record.returnDates.at(0).dateTime));
        QCOMPARE(moment(record.returnMoment(2)), moment(record.returnDates.at(1).dateTime));
        // The fallback goes through the chosen set: with the flag on, the same number 3 gives the
        // report's own moment.
        record.custom = true;
        QCOMPARE(moment(record.returnMoment(3)), moment(record.customDateTime()));
    }

    void returnDateList()
    {
        const QList<ReturnDateEntry> list = storedReport(true, 1, 2).returnDates;
        QCOMPARE(returnDateAt(list, 1).planet, 9);
        QCOMPARE(moment(returnDateAt(list, 0).dateTime), moment(list.at(0).dateTime));
        // Here the index counts from 0, unlike in returnMoment(). Outside the list the entry has a
        // null date-time and no fallback to the report's moment.
        QVERIFY(returnDateAt(list, 2).dateTime.isNull());
        QVERIFY(returnDateAt(list, -1).dateTime.isNull());

        // In the entry's own offset, whatever the computer's zone, in the default date order.
        QCOMPARE(returnDateText(list.at(1)), QString("Pluto (31.12.1999 00:00:01)"));
        // Had the times been turned into the computer's zone, +05:30, the first would read
        // 20:00:07 and the second 09:00:01. The planet numbers 0 and 9 are shown by name.
        QCOMPARE(returnDateTexts(list), QStringList({"Sun (05.03.2024 14:30:07)", "Pluto (31.12.1999 00:00:01)"}));
        QVERIFY(returnDateTexts({}).isEmpty());
    }

    // The settings older layouts store with every item: read as stored; an item that read none
    // keeps no moment and no offset, in any computer zone (a day ahead of UTC or behind it).
    void legacyItemSettings()
    {
        // The zone is set before the two objects are made, since the check is whether their
        // default values pick up anything from it.
        for (const char *zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Asia/Kathmandu", "America/St_Johns"}) {
            TestEnvironment::setComputerZone(zone);
            const EphemerisChartSettings chart;
            const EphemerisTableSettings table;
            // Put back before the check, which leaves the test when it fails; later tests would
            // otherwise run in the wrong zone.
            TestEnvironment::setComputerZone("Asia/Kolkata");
            QVERIFY2(chart.dateTime.isNull() && chart.utc == 0 && table.date.isNull() && table.utc == 0, zone);
        }
        const EphemerisChartSettings chartDefaults;
        const EphemerisTableSettings tableDefaults;
        QCOMPARE(chartDefaults.angleEnd, 360);
        QCOMPARE(chartDefaults.count, 50);
        QCOMPARE(chartDefaults.typeStep, 1);

        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(recordStreamVersion);
        const QDateTime start(QDate(1990, 5, 6), QTime(7, 8), Qt::OffsetFromUTC, -3600);
        // The chart's values and the table's stand one after the other in a single stream, so the
        // chart has to stop at the right byte for the table to be read properly.
        out << qint32(30) << qint32(90) << start << qint32(3) << qint32(12) << true << QDate(1985, 2, 3) << false;

        QDataStream in(bytes);
        in.setVersion(recordStreamVersion);
        EphemerisChartSettings chart;
        EphemerisTableSettings table;
        QVERIFY(chart.readFromStream(in));
        QVERIFY(table.readFromStream(in));
        QVERIFY(in.atEnd());
        // The stored moment has an offset of -3600 seconds, but utc is still 0: the offset stays
        // with the date-time and is not copied into the field.
        QCOMPARE(QList<int>({chart.angleStart, chart.angleEnd, chart.typeStep, chart.count, chart.utc}), QList<int>({30, 90, 3, 12, 0}));
        QCOMPARE(moment(chart.dateTime), moment(start));
        QCOMPARE(table.date, QDate(1985, 2, 3));

        // The missing byte is the table's last one. The chart before it is complete and still
        // reads, while the table must fail and keep its default date, although the bytes of its
        // date are there.
        QDataStream cut(bytes.left(bytes.size() - 1));
        cut.setVersion(recordStreamVersion);
        EphemerisChartSettings chartAgain;
        QVERIFY(chartAgain.readFromStream(cut));
        EphemerisTableSettings tableAgain;
        QVERIFY(!tableAgain.readFromStream(cut));
        QCOMPARE(tableAgain.date, tableDefaults.date);
    }
};

// The guiless form needs no window system, so the tests also run without a display. The include
// below has to stay, because the Q_OBJECT class is defined in a .cpp file and its moc output is
// compiled in here.
QTEST_GUILESS_MAIN(TestReportChartData)
#include "tst_reportchartdata.moc"
