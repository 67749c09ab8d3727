/*
 * Checks the list of recent entries against a real file in the data folder. Several tests add
 * entries through one store and construct a second one, so that what they compare has been through
 * the file. Others write the file themselves, blank, damaged, overgrown or cut up, before a store
 * is constructed, then check what is loaded, what is set aside under another name and whether the
 * next save works. The file and the settings are the state the tests share, and both are wiped
 * before each test and each data row.
 */
#include "AppSettings.h"
#include "Paths.h"
#include "ProcessResources.h"
#include "RecentData.h"
#include "TestEnvironment.h"
#include "UserDataSamples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace UserDataSamples;

namespace {
QString recentPath()
{
    return dataLocation() + "/recentData";
}

// Only the name differs from the sample person, so entries made with two names are two states, and
// the name alone tells which entry stands at an index.
PersonalData named(const QString &name)
{
    PersonalData p = person();
    p.name = name;
    return p;
}

// Gives a fresh copy on each call, so a test may change the date or the latitude of one without
// touching the place other entries were saved with.
PersonalData here()
{
    PersonalData p = partners().at(0);
    p.name = "Here";
    return p;
}
} // namespace

class TestRecentData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to come first: init() runs after this and deletes the data folder with everything in
        // it.
        TestEnvironment::requireIsolatedHome();
        QCoreApplication::setOrganizationName("Kelmarith");
        QCoreApplication::setApplicationName("Kelmarith");
    }

    void init()
    {
        // Qt Test calls this before every test and every data row. Files set aside by an earlier
        // row are gone by then, which is why each row can expect the plain ".damaged" name.
        TestEnvironment::clearSettings();
        QDir(dataLocation()).removeRecursively();
    }

    void entriesSurviveANewStoreUnchanged()
    {
        PersonalData local = here();
        {
            // The inner block ends the first store's life, so the one constructed after it can
            // only know what was saved.
            RecentData recent;
            QCOMPARE(recent.count(), 0);
            // Added first, so it ends up at index 1 behind the newer entry. Its partner list lacks
            // the first partner, which makes a mix-up of the two entries' partners visible.
            QVERIFY(recent.addEntry({named("Old")}, local, partners().mid(1)));
            QVERIFY(recent.addEntry({person()}, local, partners()));
        }
        RecentData recent;
        QCOMPARE(recent.count(), 2);
        QCOMPARE(fields(recent.persons(0)), fields(person()));
        QCOMPARE(fields(recent.local(0)), fields(local));
        QCOMPARE(fields(recent.partners(0)), fields(partners()));
        QCOMPARE(fields(recent.partners(1)), fields(partners().mid(1)));
        QVERIFY(recent.keptAside().isEmpty());
    }

    void sameStateTwiceIsOneEntryMovedToTheFront()
    {
        RecentData recent;
        recent.addEntry({named("A")}, here(), partners());
        recent.addEntry({named("B")}, here(), partners());
        // Loaded at another moment: only the local date and time differ.
        PersonalData later = here();
        later.date = later.date.addDays(3);
        later.time = later.time.addSecs(77);
        // Same person, place and partners as the first entry. If the later date and time counted
        // as a difference, there would be three entries; instead A moves from index 1 to 0 and B
        // slides to 1.
        recent.addEntry({named("A")}, later, partners());
        QCOMPARE(recent.count(), 2);
        QCOMPARE(recent.persons(0).first().name, QString("A"));
        QCOMPARE(recent.persons(1).first().name, QString("B"));
        // A new store reads the file again, so the merged list was saved and not just held in
        // memory.
        QCOMPARE(RecentData().count(), 2);
    }

    void aDifferentPlaceOrPartnerFlagIsANewEntry()
    {
        RecentData recent;
        recent.addEntry({person()}, here(), partners());
        // Each call differs from the one before in a single detail, first the latitude, then one
        // partner's enabled flag. A comparison that overlooks either of them would leave fewer
        // than three entries.
        PersonalData moved = here();
        moved.latitudeData = "1.5";
        recent.addEntry({person()}, moved, partners());
        QList<PersonalData> flipped = partners();
        flipped[0].isEnabled = !flipped[0].isEnabled;
        recent.addEntry({person()}, moved, flipped);
        QCOMPARE(recent.count(), 3);
    }

    void theEleventhStateDropsTheOldest()
    {
        {
            RecentData recent;
            for (int i = 1; i <= 11; ++i)
                recent.addEntry({named(QString("P%1").arg(i))}, here(), partners());
            QCOMPARE(recent.count(), RecentData::maximumEntries);
        }
        RecentData recent;
        // The literal 10 pins the limit itself, where the check above would follow the constant if
        // it changed. After P1 to P11, index i holds P(11 - i): P11 at 0, P2 at 9, and P1 is gone.
        QCOMPARE(recent.count(), 10);
        QCOMPARE(recent.persons(0).first().name, QString("P11"));
        QCOMPARE(recent.persons(9).first().name, QString("P2"));
    }

    void listShowsTheLastEnabledPartner()
    {
        AppSettings::setIndexFormatDate(threadAppSettings(), 2);
        QList<PersonalData> twoEnabled = partners();
        // Two enabled partners with a disabled one between them, so the row has to choose: a list
        // that took the first enabled partner would not pass as one that takes the last.
        twoEnabled[0].isEnabled = true;
        twoEnabled[1].isEnabled = false;
        twoEnabled[2].isEnabled = true;
        QList<PersonalData> noneEnabled = partners();
        for (PersonalData &p : noneEnabled)
            p.isEnabled = false;

        RecentData recent;
        // Saved first and therefore at index 1 of the list. With no partner enabled, its partner
        // name, date and time are expected as empty strings.
        recent.addEntry({person()}, here(), noneEnabled);
        recent.addEntry({person()}, here(), twoEnabled);
        const QVariantList list = recent.recentList();
        QCOMPARE(list.size(), 2);
        const QVariantMap withPartner = list.at(0).toMap();
        QCOMPARE(withPartner["name"].toString(), person().name);
        QCOMPARE(withPartner["date"].toString(), QString("02.29.1984"));
        QCOMPARE(withPartner["time"].toString(), QString("23:45:10"));
        QCOMPARE(withPartner["namePartner"].toString(), QString("Dora"));
        QCOMPARE(withPartner["datePartner"].toString(), QString("01.31.2001"));
        QCOMPARE(withPartner["timePartner"].toString(), QString("00:00:01"));
        const QVariantMap alone = list.at(1).toMap();
        QCOMPARE(alone["namePartner"].toString(), QString());
        QCOMPARE(alone["datePartner"].toString(), QString());
        QCOMPARE(alone["timePartner"].toString(), QString());

        // The same store gives another text after the setting changes: 29 February 1984 was
        // "02.29.1984" under index 2 and is "29.02.1984" under index 0. Dates must therefore be
        // formatted when the list is asked for, not when an entry is added.
        AppSettings::setIndexFormatDate(threadAppSettings(), 0);
        QCOMPARE(recent.recentList().at(0).toMap()["date"].toString(), QString("29.02.1984"));
    }

    void clearingLeavesAnEmptyFile()
    {
        RecentData recent;
        recent.addEntry({named("A")}, here(), partners());
        recent.addEntry({named("B")}, here(), partners());
        // Clearing empties the file but does not delete it. An empty file then loads as an empty
        // list, and the same store can still add and save afterwards.
        QVERIFY(recent.clear());
        QCOMPARE(recent.count(), 0);
        QVERIFY(QFile::exists(recentPath()));
        QCOMPARE(readFile(recentPath()), QByteArray());
        QCOMPARE(RecentData().count(), 0);
        recent.addEntry({named("C")}, here(), partners());
        QVERIFY(readFile(recentPath()).startsWith("[report]"));
        QCOMPARE(RecentData().count(), 1);
    }

    // A damaged list is kept aside untouched before the next save writes a new one.
    void hostileFilesAreKeptAside_data()
    {
        // Qt Test runs a data function before init() is called for its rows, so the folder may
        // still hold files of the previous test and is emptied here too. The rows carry the file's
        // bytes themselves, because init() deletes the file made here.
        QDir(dataLocation()).removeRecursively();
        {
            RecentData recent;
            recent.addEntry({named("A")}, here(), partners());
            recent.addEntry({person()}, here(), partners());
        }
        addHostileRows(readFile(recentPath()));
    }
    void hostileFilesAreKeptAside()
    {
        QFETCH(QByteArray, content);
        writeFile(recentPath(), content);
        RecentData recent;
        // The undamaged file held two entries, so no damaged form of it may yield more.
        QVERIFY(recent.count() <= 2);
        // A file with nothing but white space counts as empty, not as damaged: there is nothing
        // worth keeping, so no copy is expected.
        if (content.trimmed().isEmpty()) {
            QVERIFY(recent.keptAside().isEmpty());
            QCOMPARE(recent.count(), 0);
        } else {
            QCOMPARE(recent.keptAside(), recentPath() + ".damaged");
            QCOMPARE(readFile(recent.keptAside()), content);
        }
        QVERIFY(recent.addEntry({named("New")}, here(), partners()));
        // Reads back what was saved after the damage: the new file loads cleanly with the new
        // entry in front, while the copy set aside still has its original bytes.
        RecentData reloaded;
        QVERIFY(reloaded.keptAside().isEmpty());
        QCOMPARE(reloaded.persons(0).first().name, QString("New"));
        if (!content.trimmed().isEmpty())
            QCOMPARE(readFile(recentPath() + ".damaged"), content);
    }

    // A list grown far beyond the entries kept (100,000 of them, some 200 MB) is set aside unread,
    // whole, without being held in memory; the list starts empty and the next entry is saved.
    void hugeListIsSetAsideUnread()
    {
        RecentData().addEntry({person()}, here(), partners());
        const QByteArray hash = writeGrownArray(recentPath(), readFile(recentPath()), "report", "", 100000);
        QVERIFY(!hash.isEmpty());
        QVERIFY(QFileInfo(recentPath()).size() > RecentData::maximumBytes);

        // The peak is a high-water mark, so it is reset after the big file has been written;
        // otherwise the cost of writing would count as the cost of loading. It is read right after
        // the constructor, with 16 MB allowed for a file of some 200 MB.
        QVERIFY(ProcessResources::resetPeakResident());
        const qint64 residentBefore = ProcessResources::residentKb();
        RecentData recent;
        QVERIFY2(ProcessResources::peakResidentKb() - residentBefore < 16 * 1024,
                 qPrintable(QString("%1 kB more").arg(ProcessResources::peakResidentKb() - residentBefore)));
        QCOMPARE(recent.keptAside(), recentPath() + ".damaged");
        QVERIFY(recent.wasOversized());
        QCOMPARE(recent.count(), 0);
        // Compared by hash, so the test need not hold both versions of the huge file to show that
        // they are equal.
        QCOMPARE(fileHash(recent.keptAside()), hash);

        QVERIFY(recent.addEntry({named("New")}, here(), partners()));
        RecentData reloaded;
        QVERIFY(reloaded.keptAside().isEmpty());
        QCOMPARE(reloaded.count(), 1);
        QCOMPARE(fileHash(recentPath() + ".damaged"), hash);
    }

    // Within the size bound, a list longer than the ten kept gives its first ten, as written, and
    // the next save leaves only the kept ones.
    void longListGivesTheKeptEntries()
    {
        RecentData().addEntry({person()}, here(), partners());
        writeGrownArray(recentPath(), readFile(recentPath()), "report", "", 1000);
        QVERIFY(QFileInfo(recentPath()).size() <= RecentData::maximumBytes);
        RecentData recent;
        QVERIFY(recent.keptAside().isEmpty());
        QCOMPARE(recent.count(), RecentData::maximumEntries);
        for (int i = 0; i < recent.count(); ++i) {
            QCOMPARE(fields(recent.persons(i)), fields(person()));
            QCOMPARE(fields(recent.local(i)), fields(here()));
            QCOMPARE(fields(recent.partners(i)), fields(partners()));
        }
        // The list is already full, so the new entry pushes out the last one and the count stays
        // at ten.
        QVERIFY(recent.addEntry({named("New")}, here(), partners()));
        QCOMPARE(RecentData().count(), RecentData::maximumEntries);
    }

    // A list just under the size bound (some 2,900 entries) is taken apart only as far as it is kept:
    // what lies beyond the ten entries, a gap or a value the reader would refuse, is never looked
    // at, and the file stays as it is until the next save; damage among the kept entries is still
    // seen, and the file is set aside for it.
    void longListIsReadOnlyAsFarAsItIsKept_data()
    {
        // Entry numbers are those written in the file, which start at 1, and 0 stands for no
        // change. Entry 10 is thus the last one kept, the edge at which damage must still be
        // noticed.
        QTest::addColumn<int>("removedEntry");
        QTest::addColumn<int>("refusedEntry");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("whole") << 0 << 0 << false;
        QTest::newRow("an entry beyond the kept ones missing") << 1500 << 0 << false;
        QTest::newRow("a refused value beyond the kept ones") << 0 << 2500 << false;
        QTest::newRow("a kept entry missing") << 5 << 0 << true;
        QTest::newRow("a refused value in a kept entry") << 0 << 10 << true;
    }
    void longListIsReadOnlyAsFarAsItIsKept()
    {
        QFETCH(int, removedEntry);
        QFETCH(int, refusedEntry);
        QFETCH(bool, damaged);
        RecentData().addEntry({person()}, here(), {});
        const QByteArray one = readFile(recentPath());
        // As many entries as fit under the bound, with a little room for the changes below.
        writeGrownArray(recentPath(), one, "report", "", 100);
        // The trial file of 100 entries is about 99 entries larger than the file of one. Scaling
        // by 90 instead of 99 fills some nine tenths of the bound: with room for 990 more entries,
        // the count comes to 900.
        const int count = int(90 * (RecentData::maximumBytes - one.size()) / (QFileInfo(recentPath()).size() - one.size()));
        // The rows change entries as far out as 2500. With a shorter list those rows would alter
        // nothing and still pass.
        QVERIFY2(count > 2600, qPrintable(QString::number(count)));
        writeGrownArray(recentPath(), one, "report", "", count);
        QByteArrayList lines = readFile(recentPath()).split('\n');
        for (QByteArray &line : lines) {
            // The backslash ends the number, so 5 matches the lines of entry 5 but not those of 50
            // or 500.
            if (line.startsWith(QByteArray::number(removedEntry) + "\\"))
                line.clear();
            if (line.startsWith(QByteArray::number(refusedEntry) + "\\localData\\date="))
                line = QByteArray::number(refusedEntry) + "\\localData\\date=@DateTime(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)";
        }
        const QByteArray content = lines.join('\n');
        writeFile(recentPath(), content);
        // Measured again after the changes: above the bound the file would be set aside for its
        // size, and the rows would no longer test how far it is read.
        QVERIFY2(content.size() <= RecentData::maximumBytes, qPrintable(QString::number(content.size())));

        // A temporary folder of its own, to see that reading leaves nothing in it.
        QTemporaryDir temporary;
        const QByteArray temporaryBefore = qgetenv("TMPDIR");
        // Redirected only while the store is constructed and restored before the first check,
        // since a failed check leaves the function at once. A null value means the variable was
        // not set, which differs from set but empty.
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        RecentData recent;
        if (temporaryBefore.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", temporaryBefore);
        QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(recent.keptAside().isEmpty(), !damaged);
        if (damaged) {
            QCOMPARE(readFile(recent.keptAside()), content);
            return;
        }
        QCOMPARE(readFile(recentPath()), content);
        QCOMPARE(recent.count(), RecentData::maximumEntries);
        for (int i = 0; i < recent.count(); ++i) {
            QCOMPARE(fields(recent.persons(i)), fields(person()));
            QCOMPARE(fields(recent.local(i)), fields(here()));
            QVERIFY(recent.partners(i).isEmpty());
        }
        // The original is the one file listed, so no copy was set aside next to it.
        QCOMPARE(QDir(dataLocation()).entryList(QDir::Files), QStringList{"recentData"});
    }

    void aSecondDamagedFileDoesNotReplaceTheFirst()
    {
        writeFile(recentPath(), "first damage");
        QCOMPARE(RecentData().keptAside(), recentPath() + ".damaged");
        writeFile(recentPath(), "second damage");
        QCOMPARE(RecentData().keptAside(), recentPath() + ".damaged-2");
        QCOMPARE(readFile(recentPath() + ".damaged"), QByteArray("first damage"));
    }

    // A name that is there, if only as a link to nothing, is taken: the damaged file goes under the
    // next name, and the link and the place it names stay as they were.
    void aDanglingLinkKeepsItsName()
    {
        const QString nowhere = recentPath() + "-nowhere";
        writeFile(recentPath(), "damage");
        // Qt's exists() follows links and answers false for one whose target is missing. A search
        // for a free name that relied on it alone would take this name as free.
        QVERIFY(QFile::link(nowhere, recentPath() + ".damaged"));
        QCOMPARE(RecentData().keptAside(), recentPath() + ".damaged-2");
        QCOMPARE(readFile(recentPath() + ".damaged-2"), QByteArray("damage"));
        QCOMPARE(QFileInfo(recentPath() + ".damaged").symLinkTarget(), nowhere);
        QVERIFY(!QFileInfo::exists(nowhere));
    }
};

QTEST_GUILESS_MAIN(TestRecentData)
#include "tst_userdatarecent.moc"
