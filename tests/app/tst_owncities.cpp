/*
 * Exercises the user's own city list as EditorCity edits it and as OwnCities reads it back from
 * disk. Each test starts from an emptied data folder, so the list file and the copy kept beside it
 * carry nothing from one test to the next. Edits show in an editor's list at once and reach the
 * file through save(), after which a direct read or another editor checks the result. The last
 * test turns to the time zone choices, which an editor prepares on request and announces by
 * signal.
 */
#include "EditorCity.h"
#include "OwnCities.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// The defaults form a valid place, so a test passes only the values it is about; two calls with
// the same arguments describe the same city.
QVariantMap city(const QString &name, const QString &latitude = "52.5", const QString &longitude = "13.4",
                 const QString &zone = "Europe/Berlin")
{
    return {{"city", name},          {"region", "Region"},      {"country", "Country"},
            {"latitude", latitude},  {"longitude", longitude}, {"timeZone", zone}};
}

// Keeps list order and duplicates, so comparisons also catch a city that moved or was added twice.
QStringList names(const EditorCity &editor)
{
    QStringList found;
    for (const QVariant &entry : editor.listCity())
        found.append(entry.toMap().value("city").toString());
    return found;
}

QString listPath() { return dataLocation() + "/owncity.cast"; }

// Replaces the whole file. It is closed on return, so the content is in place before the caller
// creates an editor.
void writeFile(const QByteArray &content)
{
    QDir().mkpath(dataLocation());
    QFile file(listPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

class TestOwnCities : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    // Runs before every test function and every data row, so a .damaged copy left by one row
    // cannot satisfy the next.
    void init()
    {
        QDir(dataLocation()).removeRecursively();
        QDir().mkpath(dataLocation());
    }

    void addEditDeleteKeepOneOfEach()
    {
        EditorCity editor;
        QVERIFY(editor.addCity(city("Alpha")));
        QVERIFY(!editor.addCity(city("Alpha")));
        // Differs only in its zone: another city.
        QVERIFY(editor.addCity(city("Alpha", "52.5", "13.4", "Europe/Paris")));
        QVERIFY(editor.addCity(city("Beta")));
        // Deleting a city that is not listed leaves the list as it was.
        editor.deleteCity(city("Nowhere"));
        QCOMPARE(names(editor), QStringList({"Alpha", "Alpha", "Beta"}));
        // The new values take the old entry's place: Gamma stands where Beta stood, ahead of the
        // later Delta.
        QVERIFY(editor.editCity(city("Beta"), city("Gamma")));
        // Editing a city no longer listed appends the new values.
        QVERIFY(editor.editCity(city("Gone"), city("Delta")));
        editor.deleteCity(city("Alpha", "52.5", "13.4", "Europe/Paris"));
        QCOMPARE(names(editor), QStringList({"Alpha", "Gamma", "Delta"}));
        QVERIFY(editor.save());
        // Starts false so that the check below passes only if read() itself reports the file as
        // sound.
        bool sound = false;
        QCOMPARE(OwnCities::read(listPath(), &sound).size(), 3);
        QVERIFY(sound);
    }

    void coordinatesOutOfRangeAreRefused_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("south zero") << "-0" << "0" << true;
        // The limits themselves, 90 and 180 degrees, belong to the accepted range.
        QTest::newRow("poles and date line") << "-90" << "180" << true;
        QTest::newRow("latitude beyond the pole") << "90.5" << "0" << false;
        QTest::newRow("longitude beyond") << "0" << "-180.01" << false;
        QTest::newRow("not a number") << "north" << "13" << false;
        // Qt parses this text as a number, but every ordered comparison with NaN is false, so a
        // test for values beyond the limits alone would let it through.
        QTest::newRow("nan") << "nan" << "13" << false;
        QTest::newRow("empty") << "" << "13" << false;
    }
    void coordinatesOutOfRangeAreRefused()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(bool, accepted);
        EditorCity editor;
        QCOMPARE(editor.addCity(city("Place", latitude, longitude)), accepted);
        // "Other" is not listed, so an accepted edit appends Place2. Together with the added Place
        // that makes two entries; a refusal of both calls leaves none.
        QCOMPARE(editor.editCity(city("Other"), city("Place2", latitude, longitude)), accepted);
        QCOMPARE(editor.listCity().size(), accepted ? 2 : 0);
    }

    void shortenedListReadsBackShort()
    {
        {
            EditorCity editor;
            for (const char *name : {"A", "B", "C", "D", "E"})
                editor.addCity(city(name));
            QVERIFY(editor.save());
            // Five entries are already on disk. Saving three must not leave the old fourth and
            // fifth to be read back.
            editor.deleteCity(city("B"));
            editor.deleteCity(city("D"));
            QVERIFY(editor.save());
        }
        EditorCity reread;
        QCOMPARE(names(reread), QStringList({"A", "C", "E"}));
    }

    // Two choosers' pages open at once: what one saves, the other shows and keeps.
    void twoChoosersLoseNothing()
    {
        EditorCity personal;
        EditorCity partner;
        personal.addCity(city("Village"));
        QVERIFY(personal.save());
        // This editor existed before the file did, yet shows the other one's saved city.
        QCOMPARE(names(partner), QStringList({"Village"}));
        partner.addCity(city("Hamlet"));
        QVERIFY(partner.save());
        // Removes only Village; the save that follows must keep Hamlet, which the other editor
        // stored.
        personal.deleteCity(city("Village"));
        QVERIFY(personal.save());
        bool sound = false;
        const QList<CityData> stored = OwnCities::read(listPath(), &sound);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().city(), QString("Hamlet"));
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("size not a count") << QByteArray("[ownCity]\nsize=many\n");
        QTest::newRow("huge size") << QByteArray("[ownCity]\nsize=2000000000\n");
        // Claims three entries but holds a value for the first only.
        QTest::newRow("entries missing") << QByteArray("[ownCity]\n1\\city=A\nsize=3\n");
        QTest::newRow("cut short") << QByteArray("[ownCity]\n1\\city=A\n1\\latitude=1\nsize=1\n1\\longi");
        // Readable as INI, yet without the list's group it counts as damaged, unlike a file that
        // does not exist.
        QTest::newRow("no list at all") << QByteArray("[other]\nkey=value\n");
        // A typed value claiming a list of two billion entries: the INI reader would abort on it.
        QTest::newRow("typed list value") << QByteArray("a=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n");
        QTest::newRow("typed value inside the list")
            << QByteArray("[ownCity]\n1\\city=@Variant(\\0\\0\\0\\b\\x7f\\xff\\xff\\xff)\nsize=1\n");
    }
    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        writeFile(content);
        {
            EditorCity editor;
            QVERIFY(editor.listCity().isEmpty());
            QCOMPARE(editor.damagedFileKeptAs(), listPath() + ".damaged");
            editor.addCity(city("New"));
            QVERIFY(editor.save());
        }
        // Read after the new list was saved, so this also proves that saving leaves the kept copy
        // byte for byte as it was.
        QFile kept(listPath() + ".damaged");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }

    void missingFileGivesAnEmptyList()
    {
        EditorCity editor;
        QVERIFY(editor.listCity().isEmpty());
        QVERIFY(editor.damagedFileKeptAs().isEmpty());
    }

    // The zone choices load every zone's rules for good, so an editor works them out only when
    // asked (its list page opened), on a thread of its own, announced once.
    void zoneChoicesAreWorkedOutWhenAskedWithTheirOffsetToday()
    {
        EditorCity notAsked;
        // Both spies are attached before any work is requested, so no announcement can be missed.
        QSignalSpy notAskedReady(&notAsked, &EditorCity::zoneListChanged);
        EditorCity editor;
        QSignalSpy ready(&editor, &EditorCity::zoneListChanged);
        QElapsedTimer workedOut;
        workedOut.start();
        editor.prepareZones();
        editor.prepareZones(); // under way: not started twice
        QVERIFY(ready.wait(20000));
        // Twice as long again: had the first editor started at its making, it would be done.
        QTest::qWait(static_cast<int>(2 * workedOut.elapsed()) + 100);
        // Counted after the extra wait, so a second run caused by the repeated request would show
        // up here.
        QCOMPARE(ready.count(), 1);
        QCOMPARE(notAskedReady.count(), 0);
        QVERIFY(notAsked.zoneList().isEmpty());
        const QVariantList zones = editor.zoneList();
        QVERIFY(zones.size() > 400);
        // Without this flag the loop would pass silently if the zone were absent from the list.
        bool kolkata = false;
        for (const QVariant &zone : zones) {
            const QVariantMap map = zone.toMap();
            if (map.value("id") == "Asia/Kolkata") {
                kolkata = true;
                // The offset is in decimal hours: 5 h 30 min reads as 5.5. Kolkata keeps no summer
                // time, so the text holds on any day of the year.
                QCOMPARE(map.value("text").toString(), QString("Asia/Kolkata  (UTC +5.5)"));
            }
        }
        QVERIFY(kolkata);
    }
};

QTEST_GUILESS_MAIN(TestOwnCities)
#include "tst_owncities.moc"
