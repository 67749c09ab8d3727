/*
 * Checks how a time zone id is turned into a latitude and longitude, in three layers. The first
 * parses a bare coordinate text, the second finds a zone's line in a table held in memory, and the
 * third looks an id up in a folder holding up to two tables. Refusals get as much attention as
 * results: text out of range or of the wrong shape, and tables that are too large, must give an
 * empty optional. The folder is passed through the TZDIR environment variable, which the last test
 * sets for one call and then puts back.
 */
#include "ZoneLocation.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Two lines as tzdata writes them: a comment, then country codes, coordinates, id and a comment.
const QByteArray sampleTable = "# tzdb timezone descriptions\n"
                               "#codes\tcoordinates\tTZ\tcomments\n"
                               "AU\t-3133+15905\tAustralia/Lord_Howe\tLord Howe Island\n"
                               "AQ\t-720041+0023206\tAntarctica/Troll\tTroll\n";

// The text is taken by value because QBuffer works on a byte array it does not own and needs a
// modifiable one. The copy lives until the lookup has returned.
std::optional<ZoneLocation::Location> findIn(QByteArray text, const QString &zone)
{
    QBuffer table(&text);
    table.open(QIODevice::ReadOnly);
    return ZoneLocation::findInTable(table, zone);
}

// A failed check here returns from this helper only. The test is marked as failed, but its caller
// carries on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}
} // namespace

// The position of a zone in tzdata's zone tables, the few-kilobyte text files of the system's
// zoneinfo folder: read as tzdata writes them, and as any file is when it does not.
class TestZoneLocation : public QObject
{
    Q_OBJECT
private slots:
    void coordinatesReadAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        // Two digits of degrees for latitude, three for longitude, then two of minutes. The sign
        // covers the whole angle: -3133 is -(31 + 33/60) = -31.55, not -31 + 0.55.
        QTest::newRow("minutes") << "-3133+15905" << true << -(31 + 33 / 60.0) << 159 + 5 / 60.0;
        // Two more digits on each side are seconds: -720041 is 72 degrees, 0 minutes and 41
        // seconds south, about -72.0114.
        QTest::newRow("seconds") << "-720041+0023206" << true << -(72 + 41 / 3600.0) << 2 + 32 / 60.0 + 6 / 3600.0;
        QTest::newRow("north west") << "+4043-07400" << true << 40 + 43 / 60.0 << -74.0;
        // Exactly 90 and 180 degrees are still positions; the next two rows go one degree further
        // and are refused.
        QTest::newRow("poles and date line") << "+9000-18000" << true << 90.0 << -180.0;
        QTest::newRow("beyond a pole") << "+9100+00000" << false << 0.0 << 0.0;
        QTest::newRow("beyond the date line") << "+0000+18100" << false << 0.0 << 0.0;
        // Sixty is refused rather than carried over, so 40 degrees 60 minutes does not become 41.
        QTest::newRow("sixty minutes") << "+4060+00131" << false << 0.0 << 0.0;
        QTest::newRow("sixty seconds") << "+404060+0013100" << false << 0.0 << 0.0;
        QTest::newRow("no sign") << "4230+00131" << false << 0.0 << 0.0;
        QTest::newRow("one angle") << "+4230" << false << 0.0 << 0.0;
        QTest::newRow("short longitude") << "+4230+0131" << false << 0.0 << 0.0;
        QTest::newRow("seconds on one side only") << "+423000+00131" << false << 0.0 << 0.0;
        QTest::newRow("letters") << "+42a0+00131" << false << 0.0 << 0.0;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
    }
    void coordinatesReadAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const std::optional<ZoneLocation::Location> location = ZoneLocation::parseCoordinates(text);
        QCOMPARE(location.has_value(), reads);
        if (reads) {
            // QCOMPARE allows doubles a tiny relative difference, so the sums need not match to
            // the last bit. That works because no expected angle is zero, where a relative
            // tolerance has no width.
            QCOMPARE(location->latitude, latitude);
            QCOMPARE(location->longitude, longitude);
        }
    }

    // A zone's line is found by its id alone; a line that does not read, or a table beyond the
    // size such tables have, places nothing.
    void tableLineOfTheZone_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("latitude");
        QTest::newRow("first line") << sampleTable << "Australia/Lord_Howe" << true << -(31 + 33 / 60.0);
        QTest::newRow("last line, no end of line") << sampleTable.chopped(1) << "Antarctica/Troll" << true
                                                   << -(72 + 41 / 3600.0);
        QTest::newRow("carriage returns") << QByteArray(sampleTable).replace("\n", "\r\n") << "Antarctica/Troll"
                                          << true << -(72 + 41 / 3600.0);
        QTest::newRow("not listed") << sampleTable << "Europe/Berlin" << false << 0.0;
        // "Troll" is both the comment of the last line and the end of its id, so matching either
        // loosely would find it. Only the whole id may match.
        QTest::newRow("id in a comment") << sampleTable << "Troll" << false << 0.0;
        QTest::newRow("part of an id") << sampleTable << "Australia/Lord" << false << 0.0;
        QTest::newRow("no id") << sampleTable << "" << false << 0.0;
        QTest::newRow("spaces for tabs") << QByteArray("AU -3133+15905 Australia/Lord_Howe\n") << "Australia/Lord_Howe"
                                         << false << 0.0;
        // The id matches, but 99 minutes is no valid angle, so the line gives no position.
        QTest::newRow("coordinates that do not read") << QByteArray("AU\t-3199+15905\tAustralia/Lord_Howe\n")
                                                      << "Australia/Lord_Howe" << false << 0.0;
        // The length is given because the text begins with a zero byte, where a plain C string
        // would end.
        QTest::newRow("binary") << QByteArray("\x00\xff\t\t\n\t\x01", 7) << "Australia/Lord_Howe" << false << 0.0;
        // The filler alone uses up the permitted size, so the table is too large although the line
        // asked for is in it and well formed.
        QTest::newRow("oversized") << QByteArray(ZoneLocation::maximumBytes, '#') + "\n" + sampleTable
                                   << "Australia/Lord_Howe" << false << 0.0;
    }
    void tableLineOfTheZone()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, zone);
        QFETCH(bool, found);
        QFETCH(double, latitude);
        const std::optional<ZoneLocation::Location> location = findIn(table, zone);
        QCOMPARE(location.has_value(), found);
        if (found)
            QCOMPARE(location->latitude, latitude);
    }

    // zone1970.tab is asked first; zone.tab answers for an id it lacks or when it is no table.
    void folderTablesInTheirOrder_data()
    {
        QTest::addColumn<QByteArray>("zone1970");
        QTest::addColumn<QByteArray>("zoneTab");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("longitude");
        // Same id and latitude as in the sample, but 150 degrees east instead of about 159.08, so
        // the longitude shows which table answered.
        const QByteArray otherPlace = "AU\t-3133+15000\tAustralia/Lord_Howe\n";
        QTest::newRow("newer table first") << sampleTable << otherPlace << true << 159 + 5 / 60.0;
        QTest::newRow("older table for an id the newer lacks") << QByteArray("#\n") << otherPlace << true << 150.0;
        // One byte above the limit, the smallest size that must be passed over in favour of the
        // other table.
        QTest::newRow("older table for an oversized newer") << QByteArray(ZoneLocation::maximumBytes + 1, '#')
                                                            << otherPlace << true << 150.0;
        QTest::newRow("neither places it") << QByteArray("#\n") << QByteArray() << false << 0.0;
        QTest::newRow("no tables") << QByteArray() << QByteArray() << false << 0.0;
    }
    void folderTablesInTheirOrder()
    {
        QFETCH(QByteArray, zone1970);
        QFETCH(QByteArray, zoneTab);
        QFETCH(bool, found);
        QFETCH(double, longitude);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // An empty value in a row means the file is not created at all, so "no tables" runs
        // against an empty folder.
        if (!zone1970.isEmpty())
            writeFile(folder.filePath("zone1970.tab"), zone1970);
        if (!zoneTab.isEmpty())
            writeFile(folder.filePath("zone.tab"), zoneTab);
        const QByteArray before = qgetenv("TZDIR");
        qputenv("TZDIR", folder.path().toLocal8Bit());
        const std::optional<ZoneLocation::Location> location = ZoneLocation::find("Australia/Lord_Howe");
        // Put back before the checks, because a failed one returns at once and would leave the
        // variable naming a folder that is deleted with the test.
        if (before.isEmpty())
            qunsetenv("TZDIR");
        else
            qputenv("TZDIR", before);
        QCOMPARE(location.has_value(), found);
        if (found)
            QCOMPARE(location->longitude, longitude);
    }
};

QTEST_GUILESS_MAIN(TestZoneLocation)
#include "tst_zonelocation.moc"
