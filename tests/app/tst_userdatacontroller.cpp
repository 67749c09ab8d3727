/*
 * Exercises ControlPersonalData from outside and checks it twice over: through its getters and
 * signals, and through the bytes of userData.ast and recentData in the data folder. A control
 * loads both files when it is built and saves when it is destroyed, so many tests keep one in an
 * inner block, let it close, and then look at the files or build a second control as the next
 * start. Input that must be found at start is therefore written before the control exists.
 * Settings and data folder are emptied ahead of every test row, while the temporary folder for
 * imports and exports lasts for the whole run.
 */
#include "AppSettings.h"
#include "AtomicIniWriter.h"
#include "ControlPersonalData.h"
#include "DamagedFile.h"
#include "FileSizeLimit.h"
#include "Paths.h"
#include "ProcessResources.h"
#include "TestEnvironment.h"
#include "TimeZone.h"
#include "UserDataFile.h"
#include "UserDataSamples.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include <memory>

using namespace UserDataSamples;

namespace {
// Has to be the very file the controller loads and saves: tests plant content here before building
// a control and read it back after the control is gone.
QString userDataPath()
{
    return dataLocation() + "/userData.ast";
}

// Berlin at a hand-entered +1.
PersonalData here()
{
    PersonalData p = presentPlace("Berlin", "52.52", "13.405", "Europe/Berlin");
    // With automatic summer time off, the fixed offset counts. The sample person has it on, which
    // lets the birth-place test tell whose flag was taken.
    p.autoDst = false;
    p.utc = 1.0f;
    return p;
}

// Every local field but the moment, which loading sets to now.
QString placeFields(PersonalData record)
{
    // The record is a copy, so the caller keeps its real moment. The fixed values matter only in
    // being the same on both sides of a comparison.
    record.date = QDate(2000, 1, 1);
    record.time = QTime(0, 0);
    return fields(record);
}

} // namespace

// The folder in dir is shared by all tests and not emptied between them, so each test uses file
// names of its own there.
class TestUserDataController : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // Comes before anything else because init() deletes the data folder with all its content,
        // which must not be the one of a real user.
        TestEnvironment::requireIsolatedHome();
        // Qt builds its default settings and data locations from these two names, so they are set
        // before the first control or settings object is made.
        QCoreApplication::setOrganizationName("Kelmarith");
        QCoreApplication::setApplicationName("Kelmarith");
        QVERIFY(dir.isValid());
    }

    // Qt Test calls this before every data row, but after the row's _data function has run. Files
    // that a _data function leaves in the data folder are gone when its rows start.
    void init()
    {
        TestEnvironment::clearSettings();
        QDir(dataLocation()).removeRecursively();
    }

    void freshMachineGivesDefaultsAndCreatesTheFolder()
    {
        // Without this check the test could pass on a folder left from before, and would not show
        // that the control creates it.
        QVERIFY(!QDir(dataLocation()).exists());
        {
            // The block ends before the files are looked for, because closing the control is what
            // saves them.
            ControlPersonalData control;
            QCOMPARE(control.name(), QString("New user"));
            QCOMPARE(control.personalData().date, QDate::currentDate());
            QCOMPARE(control.partners().size(), 3);
            for (const PersonalData &partner : control.partners())
                QCOMPARE(fields(partner).section(" | ", 3), fields(PersonalData()).section(" | ", 3));
            // -1 means that no partner is active; otherwise the number is an index into
            // partners().
            QCOMPARE(control.activePartner(), -1);
            QVERIFY(!control.usePersonalData());
            QVERIFY(control.notice().isEmpty());
            QCOMPARE(control.localDataRecord().date, QDate::currentDate());
        }
        QVERIFY(QFile::exists(userDataPath()));
        QVERIFY(QFile::exists(dataLocation() + "/recentData"));
    }

    // A new user's present place is in the computer's time zone, with that zone's summer time:
    // at the city the zone is named after, else at the zone's location in tzdata's table (a zone
    // that names no city of the database is still the place's zone). A zone id tzdata does not
    // know leaves the place at 0°N 0°W. An existing file's place is the user's own and stays.
    void firstStartTakesThePlaceOfTheComputersZone_data()
    {
        QTest::addColumn<QByteArray>("computerZone");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("country");
        // Coordinates are text without a sign. For the two rows without a city they are worked out
        // from the table's degrees, minutes and seconds: -3133 is 31 + 33/60 = 31.550000, +15905
        // is 159 + 5/60 = 159.083333, and -720041 is 72 + 41/3600 = 72.011389.
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        // The sign lives in the side numbers: 1 for south and for east, 0 for north and for west.
        // Buenos Aires is thus 34.613150 with south true and 58.377230 with east false.
        QTest::addColumn<bool>("south");
        QTest::addColumn<bool>("east");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << "Europe/Berlin" << "Berlin" << "Germany"
                                << "52.524370" << "13.410530" << false << true;
        // TZ may start with a colon and give the path of the zone file; the zone id is what
        // follows the zoneinfo folder.
        QTest::newRow("path form") << QByteArray(":/usr/share/zoneinfo/Asia/Kolkata") << "Asia/Kolkata" << "Kolkata"
                                   << "India" << "22.562630" << "88.363040" << false << true;
        // "New_York" is only the start of the database's "New York City", so the underscore has to
        // count as a space and a name that merely begins alike has to be accepted.
        QTest::newRow("name beginning") << QByteArray("America/New_York") << "America/New_York" << "New York City"
                                        << "United States" << "40.714270" << "74.005970" << false << false;
        // The id has three parts, and only the last one names the city.
        QTest::newRow("south and west") << QByteArray("America/Argentina/Buenos_Aires")
                                        << "America/Argentina/Buenos_Aires" << "Buenos Aires" << "Argentina"
                                        << "34.613150" << "58.377230" << true << false;
        // "St_Johns" finds "St. John's" only if dot and apostrophe are left out of the comparison.
        QTest::newRow("apostrophe and dot") << QByteArray("America/St_Johns") << "America/St_Johns" << "St. John's"
                                            << "Canada" << "47.564940" << "52.709310" << false << false;
        QTest::newRow("accent") << QByteArray("America/Sao_Paulo") << "America/Sao_Paulo"
                                << QString::fromUtf8("São Paulo") << "Brazil" << "23.547500" << "46.636110" << true
                                << false;
        // tzdata: "AU -3133+15905 Australia/Lord_Howe", a half-hour summer time.
        QTest::newRow("half-hour summer, no city") << QByteArray("Australia/Lord_Howe") << "Australia/Lord_Howe"
                                                   << "Location of the time zone Australia/Lord_Howe" << QString()
                                                   << "31.550000" << "159.083333" << true << true;
        // tzdata: "AQ -720041+0023206 Antarctica/Troll", two hours' summer time.
        QTest::newRow("seconds in the table, no city") << QByteArray("Antarctica/Troll") << "Antarctica/Troll"
                                                       << "Location of the time zone Antarctica/Troll" << QString()
                                                       << "72.011389" << "2.535000" << true << true;
        // UTC is a known zone but has no place, so the zone is kept and automatic summer time is
        // on, while the coordinates stay at zero.
        QTest::newRow("no place for the zone") << QByteArray("UTC") << "UTC" << QString() << QString() << "0.0"
                                               << "0.0" << false << false;
        // The empty zone expected here sends the row into the branch that compares sides and
        // summer time with an untouched record.
        QTest::newRow("no zone of tzdata") << QByteArray("Mars/Olympus") << QString() << QString() << QString() << "0.0"
                                           << "0.0" << false << false;
    }
    void firstStartTakesThePlaceOfTheComputersZone()
    {
        QFETCH(QByteArray, computerZone);
        QFETCH(QString, zone);
        QFETCH(QString, city);
        QFETCH(QString, country);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(bool, south);
        QFETCH(bool, east);
        // The time zone belongs to the whole process, so the value found is kept here and handed
        // back at the end for the tests that follow.
        const QByteArray before = qgetenv("TZ");
        // Must come before the control is built, since the place of a new user is chosen at the
        // start.
        TestEnvironment::setComputerZone(computerZone);
        PersonalData local;
        {
            ControlPersonalData control;
            local = control.localDataRecord();
        }
        const PersonalData unplaced;
        QCOMPARE(local.city, city);
        QCOMPARE(local.country, country);
        QCOMPARE(local.latitudeData, latitude);
        QCOMPARE(local.longitudeData, longitude);
        QCOMPARE(local.timeZone, zone);
        if (zone.isEmpty()) {
            QCOMPARE(local.latitudeSide, unplaced.latitudeSide);
            QCOMPARE(local.longitudeSide, unplaced.longitudeSide);
            QCOMPARE(local.autoDst, unplaced.autoDst);
        } else {
            QCOMPARE(local.latitudeSide, south ? 1 : 0);
            QCOMPARE(local.longitudeSide, east ? 1 : 0);
            QVERIFY(local.autoDst);
            QVERIFY(!local.useUtc);
            // The present's offset in the place is the zone's, as Qt's own reading of tzdata has it.
            const QTimeZone qtZone(zone.toUtf8());
            const QDateTime present(local.date, local.time, qtZone);
            // The record counts in hours, Qt in seconds: in the Kolkata row 5.5 hours must equal
            // 19800 seconds. Both the result of utcOffset() and the stored utc are held to it, so
            // the two cannot drift apart.
            QCOMPARE(offsetHoursToSeconds(local.utcOffset()), qtZone.offsetFromUtc(present));
            QCOMPARE(offsetHoursToSeconds(local.utc), qtZone.offsetFromUtc(present));
        }

        // The next start reads the saved place, whatever the zone then.
        TestEnvironment::setComputerZone("Asia/Tokyo");
        // The temporary control loads what the first one saved. A place chosen anew for Tokyo
        // would not match the row's city.
        QCOMPARE(ControlPersonalData().localDataRecord().city, city);
        TestEnvironment::setComputerZone(before);
    }

    // The person, three partners (a half-hour zone, manual offsets) and the place come back
    // unchanged after a restart, and the unchanged state stays one recent entry.
    void dataSurviveARestart()
    {
        // The copies are declared outside the block so that they outlive the first control and can
        // be compared with what the second one loads.
        PersonalData person;
        QList<PersonalData> partners;
        PersonalData local;
        {
            ControlPersonalData control;
            enter(control, here());
            person = control.personalData();
            partners = control.partners();
            local = control.localDataRecord();
        }
        // The setters receive records as maps, so the expected samples go through the map form as
        // well before they are compared.
        QCOMPARE(fields(person), fields(viaMap(UserDataSamples::person())));
        QCOMPARE(fields(partners), fields(viaMap(UserDataSamples::partners())));

        // Loaded at a later moment: the local date and time differ, nothing the user chose does.
        QTest::qSleep(2);
        {
            ControlPersonalData control;
            QCOMPARE(fields(control.personalData()), fields(person));
            QCOMPARE(fields(control.partners()), fields(partners));
            QCOMPARE(placeFields(control.localDataRecord()), placeFields(local));
            // QTime counts milliseconds, so the pause of two is enough for a newly taken moment to
            // differ. Equal times would mean that the stored moment had been loaded.
            QVERIFY(control.localDataRecord().time != local.time);
            QCOMPARE(control.personalData().timeZone, QString("Asia/Kolkata"));
            QCOMPARE(control.personalData().utcOffset(), 5.5f);
            QCOMPARE(control.partners().at(1).utcOffset(), -3.5f);
            QCOMPARE(control.partners().at(2).utc, 5.75f);
            QVERIFY(control.partners().at(2).useUtc);
            QCOMPARE(control.activePartner(), 1);
            QCOMPARE(control.activePartnerData().name, QString("Chen"));
            QVERIFY(control.notice().isEmpty());
        }
        // Its save at shutdown recorded the same state again.
        QCOMPARE(ControlPersonalData().recentDatas().size(), 1);
    }

    // The recent list holds ten states, newest first. P1 to P11 are recorded in turn and the last
    // pushes out P1, which leaves P11 at index 0 and P2 at index 9.
    void theEleventhStateDropsTheOldestRecentEntry()
    {
        ControlPersonalData control;
        for (int i = 1; i <= 11; ++i) {
            PersonalData p = person();
            p.name = QString("P%1").arg(i);
            control.setPersData(p.toVariantMap());
            control.updateData();
        }
        // A second update of the same state must not add a row. If it did, P2 would drop out too
        // and the last entry would be P3.
        control.updateData();
        const QVariantList recent = control.recentDatas();
        QCOMPARE(recent.size(), 10);
        QCOMPARE(recent.first().toMap()["name"].toString(), QString("P11"));
        QCOMPARE(recent.last().toMap()["name"].toString(), QString("P2"));

        // Reading an entry back changes nothing: the page commits it, or not.
        QSignalSpy changed(&control, &ControlPersonalData::changedCurrentData);
        const QVariantMap entry = control.recentEntry(9);
        QCOMPARE(entry.value("persData").toMap().value("name").toString(), QString("P2"));
        QCOMPARE(entry.value("partnersData").toList().size(), 3);
        QCOMPARE(control.name(), QString("P11"));
        // With ten entries the valid indexes are 0 to 9. One past the end and a negative index
        // both give an empty map.
        QVERIFY(control.recentEntry(10).isEmpty());
        QVERIFY(control.recentEntry(-1).isEmpty());
        QCOMPARE(changed.count(), 0);
        control.clearRecentDatas();
        QCOMPARE(control.recentDatas().size(), 0);
    }

    void commitAnnouncesInOrder()
    {
        ControlPersonalData control;
        QStringList order;
        // Sender and receiver live in one thread, so each slot runs during the emission and the
        // list shows the true order.
        connect(&control, &ControlPersonalData::nameChanged, this, [&] { order << "name"; });
        connect(&control, &ControlPersonalData::dateChanged, this, [&] { order << "date"; });
        connect(&control, &ControlPersonalData::dateDisplayChanged, this, [&] { order << "dateDisplay"; });
        connect(&control, &ControlPersonalData::changedCurrentData, this, [&] { order << "changedCurrentData"; });
        control.setPersData(person().toVariantMap());
        control.updateData();
        // The list covers setPersData() and updateData() together, so a signal that came twice
        // would fail the test as well as one out of order.
        QCOMPARE(order, (QStringList{"name", "date", "dateDisplay", "changedCurrentData"}));
    }

    void datesFollowTheDateOrder()
    {
        ControlPersonalData control;
        // There is no updateData() here: the date texts already show the entered record before it
        // is committed.
        control.setPersData(person().toVariantMap());
        QCOMPARE(control.date(), QString("29.02.1984"));
        QCOMPARE(control.dateDisplay(), QString("29 Feb 1984"));
        // The record is not set again, so both texts must be formed from the setting at the time
        // they are asked for. The 29th cannot be a month, which makes a mixed-up order plain to
        // see.
        AppSettings::setIndexFormatDate(threadAppSettings(), 3);
        QCOMPARE(control.date(), QString("02-29-1984"));
        QCOMPARE(control.dateDisplay(), QString("Feb 29, 1984"));
    }

    void partnerIdsOutsideTheListAreIgnored()
    {
        ControlPersonalData control;
        const QString before = fields(control.partners());
        // A fresh control has three partners with ids 0 to 2, so 3 is the first id past the end.
        control.setPartnersData(person().toVariantMap(), 3);
        control.setPartnersData(person().toVariantMap(), -1);
        QCOMPARE(fields(control.partners()), before);
    }

    // localData() gives the place the file keeps, not the one being edited; it survives while the
    // birth place is used and comes back when that is switched off.
    void theStoredPlaceOutlivesUsingTheBirthPlace()
    {
        {
            ControlPersonalData control;
            // Until the update, the place shown is the one the control started with (empty, or
            // the city of the computer's zone where it names one).
            const QString startingCity = control.localData()["city"].toString();
            control.setPersData(person().toVariantMap());
            control.setLocalData(here().toVariantMap());
            // setLocalData() changes only the place being edited; localData() follows once
            // updateData() has committed it.
            QCOMPARE(control.localData()["city"].toString(), startingCity);
            control.updateData();
            QCOMPARE(control.localData()["city"].toString(), QString("Berlin"));

            QSignalSpy switched(&control, &ControlPersonalData::usePersonalDataChanged);
            control.setUsePersonalData(true);
            // Setting the value it already has must stay silent, which is why the spy counts one
            // signal for two calls.
            control.setUsePersonalData(true);
            QCOMPARE(switched.count(), 1);
            control.updateData();
            // The place of birth, with the local choice of automatic summer time.
            QCOMPARE(control.localDataRecord().city, QString("New Delhi"));
            QVERIFY(!control.localDataRecord().autoDst);
            QCOMPARE(control.localData()["city"].toString(), QString("Berlin"));
        }
        ControlPersonalData control;
        QVERIFY(control.usePersonalData());
        // Loading copies the whole person, automatic summer time included.
        QCOMPARE(control.localDataRecord().city, QString("New Delhi"));
        QVERIFY(control.localDataRecord().autoDst);
        // Berlin has to return at once, without an updateData(): the stored place was loaded
        // beside the birth place and not replaced by it.
        control.setUsePersonalData(false);
        QCOMPARE(control.localDataRecord().city, QString("Berlin"));
        QCOMPARE(control.localData()["city"].toString(), QString("Berlin"));
    }

    void importTakesOverPersonAndPartners()
    {
        const QString file = dir.filePath("one-partner.ast");
        PersonalData imported = person();
        imported.name = "Imported";
        imported.date = QDate(1980, 3, 4);
        PersonalData only = partners().first();
        only.name = "Only";
        // Makes this the active partner: after the import activePartner() must be 0, where a fresh
        // control gives -1.
        only.isEnabled = true;
        {
            // The records go into the writer's draft, and commit() puts the finished file in
            // place. The place and its flag are not written, as a person file holds only persons
            // and partners.
            AtomicIniWriter writer(file);
            UserDataFile out(&writer.draft());
            out.writePersons({imported});
            out.writePartners({only});
            QVERIFY(writer.commit());
        }
        ControlPersonalData control;
        QSignalSpy changed(&control, &ControlPersonalData::changedCurrentData);
        QVERIFY(control.importFrom(file));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(control.name(), QString("Imported"));
        QCOMPARE(control.personalData().date, QDate(1980, 3, 4));
        // The file holds one partner, and the list is filled up to three again.
        QCOMPARE(control.partners().size(), 3);
        QCOMPARE(control.partners().at(0).name, QString("Only"));
        QCOMPARE(control.activePartner(), 0);
        // Read while the control is still alive, so the import itself must have saved and not just
        // the close. A missing file would read as "New user" and fail here.
        QCOMPARE(UserDataFile(userDataPath()).readPersons().first().name, QString("Imported"));
        QVERIFY(control.notice().isEmpty());
    }

    // A file that is not a readable person file is refused: the data in memory and on disk stay.
    void importRefusesWhatIsNotAPersonFile_data() { addHostileRows(personFile()); }
    void importRefusesWhatIsNotAPersonFile()
    {
        QFETCH(QByteArray, content);
        const QString file = dir.filePath("hostile.ast");
        writeFile(file, content);
        ControlPersonalData control;
        enter(control, here());
        const QString before = fields(control.personalData()) + fields(control.partners());
        // Taken after enter() has committed, so the comparison below is with a complete file and
        // not with an absent one.
        const QByteArray stored = readFile(userDataPath());
        QSignalSpy changed(&control, &ControlPersonalData::changedCurrentData);
        QSignalSpy told(&control, &ControlPersonalData::noticeChanged);

        QVERIFY(!control.importFrom(file));
        QCOMPARE(fields(control.personalData()) + fields(control.partners()), before);
        QCOMPARE(readFile(userDataPath()), stored);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(told.count(), 1);
        QVERIFY(control.notice().contains("hostile.ast"));
        // An imported file belongs to the user: unlike damaged user data it is neither moved aside
        // nor changed.
        QCOMPARE(readFile(file), content);
        control.clearNotice();
        QVERIFY(control.notice().isEmpty());
    }

    void exportWritesAPersonFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("with suffix") << "out.ast" << "out.ast";
        QTest::newRow("without suffix") << "out" << "out.ast";
        // Only the lower-case suffix counts as present, so ".AST" gets a second one.
        QTest::newRow("upper-case suffix") << "out.AST" << "out.AST.ast";
        QTest::newRow("new folder") << "new/folder/out.ast" << "new/folder/out.ast";
    }
    void exportWritesAPersonFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        // Each row has a folder of its own. The first two rows both expect out.ast, and in a
        // shared folder the second could pass on the file of the first.
        QTemporaryDir target;
        ControlPersonalData control;
        enter(control, here());
        QVERIFY(control.exportTo(target.filePath(name)));
        const QString path = target.filePath(written);
        QVERIFY(QFile::exists(path));
        UserDataFile file(path);
        QCOMPARE(fields(file.readPersons()), fields(control.personalData()));
        QCOMPARE(fields(file.readPartners()), fields(control.partners()));
        QVERIFY(!file.isDamaged());
        // The present place stays out of an export, although the control has one set.
        QVERIFY(!readFile(path).contains("[localData]"));
    }

    // The user confirmed the overwrite: nothing of the old file stays.
    void exportReplacesAnExistingFileWhole()
    {
        const QString path = dir.filePath("existing.ast");
        // Everything here would show if the export wrote into the old file: the foreign key, the
        // old place, and a fourth partner where only three are exported.
        writeFile(path, "[General]\nforeign=1\n[localData]\nname=Old place\n"
                        "[partnersData]\n1\\name=A\n2\\name=B\n3\\name=C\n4\\name=D\nsize=4\n");
        ControlPersonalData control;
        enter(control, here());
        QVERIFY(control.exportTo(path));
        const QByteArray text = readFile(path);
        QVERIFY(!text.contains("foreign"));
        QVERIFY(!text.contains("Old place"));
        QCOMPARE(UserDataFile(path).arraySize("partnersData"), 3);
    }

    void exportThatCannotBeWrittenFails()
    {
        // A plain file where a folder is needed makes the path impossible to create, even for a
        // user whom file permissions do not stop.
        const QString blocker = dir.filePath("a-file");
        writeFile(blocker, "not a folder");
        ControlPersonalData control;
        QVERIFY(!control.exportTo(blocker + "/out.ast"));
    }

    // A damaged user-data file is kept aside untouched and the user is told once; the next save
    // writes a sound file in its place.
    void damagedUserDataIsKeptAside_data()
    {
        // No init() has run since the previous test when Qt Test calls this function, so leftovers
        // of that test are removed here.
        QDir(dataLocation()).removeRecursively();
        {
            ControlPersonalData control;
            enter(control, here());
        }
        // The rows carry the bytes themselves, because init() deletes this file before the first
        // of them runs.
        addHostileRows(readFile(userDataPath()));
    }
    void damagedUserDataIsKeptAside()
    {
        QFETCH(QByteArray, content);
        writeFile(userDataPath(), content);
        // A file that is empty or holds only white space counts as no data, not as damage: no
        // notice, nothing kept aside, and the defaults of a new user.
        const bool blank = content.trimmed().isEmpty();
        const QString aside = userDataPath() + ".damaged";
        {
            ControlPersonalData control;
            // At least three, not exactly three: a damaged file may still yield partners that
            // could be read, and the list is filled up only to the minimum.
            QVERIFY(control.partners().size() >= 3);
            QCOMPARE(control.notice().isEmpty(), blank);
            QCOMPARE(QFile::exists(aside), !blank);
            if (!blank) {
                QVERIFY(control.notice().contains(aside));
                QCOMPARE(readFile(aside), content);
            } else {
                QCOMPARE(control.name(), QString("New user"));
            }
        }
        UserDataFile file(userDataPath());
        // The records themselves are not needed. Damage is noticed while reading, so isDamaged()
        // says something about the file only after these calls.
        file.readPersons();
        file.readPartners();
        file.readLocal();
        QVERIFY(!file.isDamaged());
        QCOMPARE(file.arraySize("personalData"), 1);
        if (!blank)
            QCOMPARE(readFile(aside), content);
        // The next start finds the sound file the close has written, so the user is not told a
        // second time.
        ControlPersonalData again;
        QVERIFY(again.notice().isEmpty());
    }

    // A user-data file beyond the bounds is set aside whole and the user told why: one larger than
    // the byte limit (100,000 partners, some 40 MB) unread and without being held in memory, one
    // with more partners than the program reads with its first ones kept. The close saves a file
    // of what is kept.
    void oversizedUserDataIsKeptAside_data()
    {
        QTest::addColumn<int>("partnerCount");
        QTest::addColumn<int>("partnersKept");
        QTest::newRow("100,000 partners") << 100000 << ControlPersonalData::minimumPartners;
        QTest::newRow("one partner too many") << UserDataFile::maximumRecords + 1 << UserDataFile::maximumRecords;
    }
    void oversizedUserDataIsKeptAside()
    {
        QFETCH(int, partnerCount);
        QFETCH(int, partnersKept);
        {
            ControlPersonalData control;
            enter(control, here());
        }
        // Only a hash of the large file is kept. Its content, held by the test itself, would blur
        // the measurement of memory below.
        const QByteArray hash = writeGrownArray(userDataPath(), readFile(userDataPath()), "partnersData", "", partnerCount);
        QVERIFY(!hash.isEmpty());
        const QString aside = userDataPath() + ".damaged";
        // The peak covers the whole life of the process, so without a reset an earlier high would
        // be charged to the control built below.
        QVERIFY(ProcessResources::resetPeakResident());
        const qint64 residentBefore = ProcessResources::residentKb();
        {
            ControlPersonalData control;
            // The bound is 32 MB and the larger file has some 40 MB, so reading it into memory
            // whole would go over.
            QVERIFY2(ProcessResources::peakResidentKb() - residentBefore < 32 * 1024,
                     qPrintable(QString("%1 kB more").arg(ProcessResources::peakResidentKb() - residentBefore)));
            QCOMPARE(control.partners().size(), partnersKept);
            QVERIFY(control.notice().contains("larger than the program reads"));
            QVERIFY(control.notice().contains(aside));
            QCOMPARE(fileHash(aside), hash);
        }
        UserDataFile saved(userDataPath());
        QCOMPARE(saved.readPartners().size(), partnersKept);
        QVERIFY(!saved.isDamaged());
        // The saved file must itself lie within the limit, or the next start would set it aside
        // again.
        QVERIFY(QFileInfo(userDataPath()).size() <= UserDataFile::maximumBytes);
        QCOMPARE(fileHash(aside), hash);
    }

    void damagedValuesKeepWhatCouldBeRead()
    {
        // "someday" is no date and falls back to today, while the name beside it is kept. The user
        // is told because part of the entry was lost.
        writeFile(userDataPath(), "[personalData]\n1\\name=Kept\n1\\date=someday\nsize=1\n");
        ControlPersonalData control;
        QCOMPARE(control.name(), QString("Kept"));
        QCOMPARE(control.personalData().date, QDate::currentDate());
        QVERIFY(!control.notice().isEmpty());
    }

    // An Ok records the state in the recent data only when something the user gave changed, a
    // fixed offset included; the present place's moment, taken anew at every start, is none.
    void okRecordsOnlyAChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("the present moment") << "present moment" << false;
        QTest::newRow("a name") << "name" << true;
        QTest::newRow("a fixed offset alone") << "offset" << true;
        QTest::newRow("a partner's offset alone") << "partner offset" << true;
        QTest::newRow("the birth place as present place") << "use birth place" << true;
    }
    void okRecordsOnlyAChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, recorded);
        {
            // This first control leaves a recorded state on disk, so what follows is measured
            // against a known entry and not against a first start.
            ControlPersonalData control;
            enter(control, here());
        }
        const QString recentPath = dataLocation() + "/recentData";
        const QByteArray recentBefore = readFile(recentPath);
        const QDateTime writtenBefore = QFileInfo(recentPath).fileTime(QFileDevice::FileModificationTime);
        ControlPersonalData control;
        const int rows = control.recentDatas().size();
        if (change == "present moment") {
            PersonalData local = control.localDataRecord();
            // The moment of the place is moved three days back and nothing else, which must not
            // count as a change by the user.
            local.date = local.date.addDays(-3);
            control.setLocalData(local.toVariantMap());
        } else if (change == "name") {
            PersonalData person = control.personalData();
            person.name += "x";
            control.setPersData(person.toVariantMap());
        } else if (change == "offset") {
            PersonalData local = control.localDataRecord();
            // Goes from 1.0 to 1.25 with city and zone untouched, so a comparison that left out
            // the fixed offset would miss it. Both numbers are exact as floats.
            local.utc += 0.25f;
            control.setLocalData(local.toVariantMap());
        } else if (change == "partner offset") {
            PersonalData partner = control.partners().at(1);
            partner.utc += 0.25f;
            control.setPartnersData(partner.toVariantMap(), 1);
        } else if (change == "use birth place") {
            control.setUsePersonalData(true);
        }
        control.updateData();
        const QDateTime writtenAfter = QFileInfo(recentPath).fileTime(QFileDevice::FileModificationTime);
        if (recorded) {
            // Bytes, not the time: two writes within one tick of the file system's clock share it.
            QVERIFY(readFile(recentPath) != recentBefore);
        } else {
            QCOMPARE(control.recentDatas().size(), rows);
            QCOMPARE(readFile(recentPath), recentBefore);
            // Equal bytes could also come from writing the same list again; the unchanged time
            // speaks against any write.
            QCOMPARE(writtenAfter, writtenBefore);
        }
    }

    void damagedRecentDataIsKeptAsideAndTold()
    {
        const QString recent = dataLocation() + "/recentData";
        // There is no userData.ast in this test, and a missing one gives no notice, so the notice
        // checked below comes from the recent data alone.
        writeFile(recent, "[report]\n1\\personalData\\1\\name=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\nsize=1\n");
        ControlPersonalData control;
        QVERIFY(control.notice().contains(recent + ".damaged"));
        QCOMPARE(control.recentDatas().size(), 0);
        // An Ok that changed nothing records nothing; the first change starts the list anew.
        control.updateData();
        QCOMPARE(control.recentDatas().size(), 0);
        enter(control, here());
        QCOMPARE(control.recentDatas().size(), 1);
    }

    // When every name for keeping a damaged file aside is taken, the damaged files stay where they
    // are, untouched by every later save, and the user is told.
    void damagedFilesThatCannotBeKeptAsideAreNeverOverwritten()
    {
        const QString recent = dataLocation() + "/recentData";
        const QByteArray userContent("[personalData]\n1\\name=Kept\n1\\date=someday\nsize=1\n");
        const QByteArray recentContent("[report]\n1\\personalData\\1\\date=someday\nsize=1\n");
        writeFile(userDataPath(), userContent);
        writeFile(recent, recentContent);
        for (const QString &path : {userDataPath(), recent}) {
            writeFile(path + ".damaged", "older damage");
            // The first name has no number and counting goes on at 2, so together with ".damaged"
            // exactly nameAttempts names are taken.
            for (int i = 2; i <= DamagedFile::nameAttempts; ++i)
                writeFile(path + QString(".damaged-%1").arg(i), QByteArray());
        }
        {
            ControlPersonalData control;
            QCOMPARE(control.name(), QString("Kept"));
            QVERIFY(control.notice().contains(QString("\"%1\" could not be read and could not be moved aside").arg(userDataPath())));
            QVERIFY(control.notice().contains("recent data could not be read and will not be overwritten"));
            // Commits a change while the damaged file is still in its place. The save has to be
            // refused and reported, not carried out over the user's data.
            enter(control, here());
            QVERIFY(control.notice().contains("Saving your data failed"));
        }
        // Checked after the block, so the save at the close is covered as well as the one made by
        // enter().
        QCOMPARE(readFile(userDataPath()), userContent);
        QCOMPARE(readFile(recent), recentContent);
        // The files that were already kept aside hold older damage and must not be used as a
        // target either.
        QCOMPARE(readFile(userDataPath() + ".damaged"), QByteArray("older damage"));
        QCOMPARE(readFile(recent + ".damaged"), QByteArray("older damage"));
    }

    // A save that breaks off part-way leaves the file as it was and tells the user.
    void failedSaveKeepsTheFileAndTells()
    {
        ControlPersonalData control;
        enter(control, here());
        const QByteArray before = readFile(userDataPath());
        QVERIFY(control.notice().isEmpty());
        PersonalData p = person();
        // The 2000 letters make the new file longer than the old one, whose size is the limit set
        // below, so writing must break off before the end.
        p.name = QString(2000, QChar('x'));
        control.setPersData(p.toVariantMap());
        {
            // The limit lives only inside the block, so the checks and the save at the close run
            // without it.
            const FileSizeLimit limit(before.size());
            control.updateData();
        }
        QCOMPARE(readFile(userDataPath()), before);
        QVERIFY(!control.notice().isEmpty());
        // A failed save must also clean up: a half-written draft left beside the two files would
        // show in this list.
        QCOMPARE(filesBeside(userDataPath()), (QStringList{"recentData", "userData.ast"}));
    }

private:
    // Gives the bytes of a sound export for the hostile rows to start from. It is called from a
    // _data function, before init(), and therefore empties the data folder itself.
    static QByteArray personFile()
    {
        QTemporaryDir scratch;
        QDir(dataLocation()).removeRecursively();
        ControlPersonalData control;
        enter(control, here());
        const QString path = scratch.filePath("person.ast");
        // QVERIFY returns without a value and so cannot be used in a function that returns one;
        // qFatal stops the run instead.
        if (!control.exportTo(path))
            qFatal("cannot write the sample person file");
        return readFile(path);
    }
};

// The test needs an event loop and application names but no window, so a QCoreApplication is
// enough. The .moc file is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestUserDataController)
#include "tst_userdatacontroller.moc"
