/*
 * Checks what the settings store gives back: defaults when it is empty, values written through
 * another object, and replacements for stored values that make no sense. Most tests build their
 * own store object and pass it to static getters and setters, while the shared, use-counted
 * instance has a test of its own. The objects work on the same file, so init clears it before each
 * run. The last two tests cover the AstroSettings record by itself, as flags, as a map and as a
 * byte stream.
 */
#include "AppSettings.h"
#include "AstroSettings.h"
#include "StreamVersion.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

class TestSettingsStore : public QObject
{
    Q_OBJECT

    static QString systemConfig() { return QDir::homePath() + "/system-config"; }

private slots:
    void initTestCase()
    {
        // Has to come first: systemConfig() is built from the home path, so the folder set below
        // is a throw-away one only if the home is.
        TestEnvironment::requireIsolatedHome();
        // The system's configuration folders, as Qt finds them, lie in the throw-away home.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(systemConfig()));
    }
    // Runs before each data row too, so a value stored by one row or test is gone when the next
    // one reads.
    void init() { TestEnvironment::clearSettings(); }

    void emptyStoreGivesDefaults()
    {
        auto s = constructAppSettings();
        QVERIFY(AppSettings::geometry(*s).isNull());
        QCOMPARE(AppSettings::windowState(*s), 0);
        QCOMPARE(AppSettings::indexFormatDate(*s), 0);
        QCOMPARE(AppSettings::indexScale(*s), 0);
        // This falls back to a real date, whereas the period dates below fall back to a null
        // QDate, which callers have to expect.
        QCOMPARE(AppSettings::lastUpdate(*s), QDate(2000, 1, 1));
        QCOMPARE(AppSettings::lastVersionWhereCopyDefaultChart(*s), QString());
        QCOMPARE(AppSettings::startWheelPos(*s), 0);

        // With nothing stored, a group reads as a default record with the major aspects switched
        // on.
        AstroSettings expected;
        expected.majorAspects = true;
        QVERIFY(AppSettings::astroSettings(*s, "wheel") == expected);
        QVERIFY(!AppSettings::isCustom(*s, "wheel"));

        // Wheel page, aspects page and map
        QCOMPARE(AppSettings::natalIndexStyle(*s), 0);
        QCOMPARE(AppSettings::natalIndexAlignNatal(*s), 0);
        QCOMPARE(AppSettings::natalIndexTypeNatal(*s), 0);
        QCOMPARE(AppSettings::natalIndexReturnPlanets(*s), 1);
        QCOMPARE(AppSettings::natalIsViewTableAngle(*s), false);
        QCOMPARE(AppSettings::natalIsViewTableAspect(*s), true);
        QCOMPARE(AppSettings::periodStepIndex(*s), 2);
        QCOMPARE(AppSettings::periodType(*s), 1);
        QCOMPARE(AppSettings::periodTypeData(*s), 0);
        QCOMPARE(AppSettings::periodDateStart(*s), QDate());
        QCOMPARE(AppSettings::periodDateEnd(*s), QDate());
        QCOMPARE(AppSettings::mapIndexStyle(*s), 0);
    }

    // The store is the one file Qt keeps for the organisation and application, where it always
    // was. Qt's fallbacks for a key the store lacks, files the program never writes and the
    // start-up screening never sees, are not read: neither their values nor their groups.
    void storeReadsItsOwnFileOnly_data()
    {
        QTest::addColumn<QString>("fallback");
        // A QSettings made without an application name stands for the organisation's own file, one
        // of the places where Qt looks for keys that the application's file lacks.
        QTest::newRow("the organisation's file")
            << QSettings(QSettings::NativeFormat, QSettings::UserScope, "Kelmarith").fileName();
        QTest::newRow("the system's file of the application") << systemConfig() + "/Kelmarith/Kelmarith.conf";
        QTest::newRow("the system's file of the organisation") << systemConfig() + "/Kelmarith.conf";
    }
    void storeReadsItsOwnFileOnly()
    {
        QFETCH(QString, fallback);
        QVERIFY(QDir().mkpath(QFileInfo(fallback).absolutePath()));
        QFile planted(fallback);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        // The guard also runs when a check below fails and returns early; a planted file left
        // behind would still be there for later tests. Being declared before the stores, it runs
        // after they are gone.
        const auto removePlanted = qScopeGuard([&fallback] { QFile::remove(fallback); });
        // The scale 5 is within the accepted range, so if this file were read the getter would
        // return 5 and not hide it behind the default 0. The wheel group serves the same end for
        // group names and flags.
        planted.write("[system]\nindexScale=5\n[wheel]\nsun=false\n");
        // Closing puts the bytes on disk before the first store is built.
        planted.close();

        auto s = constructAppSettings();
        // A plain QSettings for the same organisation and application supplies the path to compare
        // with, so no path is written out here.
        QCOMPARE(s->fileName(), QSettings(QSettings::NativeFormat, QSettings::UserScope, "Kelmarith", "Kelmarith").fileName());
        AppSettings *shared = AppSettings::instance();
        const auto releaseShared = qScopeGuard([] { AppSettings::release(); });
        QCOMPARE(shared->fileName(), s->fileName());
        // Both ways of getting a store are checked, since turning the fallbacks off for one object
        // does nothing for another.
        for (QSettings *store : {static_cast<QSettings *>(s.get()), static_cast<QSettings *>(shared)}) {
            QCOMPARE(AppSettings::indexScale(*store), 0);
            // With fallbacks on, QSettings lists groups of the fallback files as well, so the
            // getters alone would not show this.
            QVERIFY(!store->childGroups().contains("wheel"));
            QVERIFY(AppSettings::astroSettings(*store, "wheel").sun);
        }
    }

    void valuesRoundTripThroughAnotherObject()
    {
        auto writer = constructAppSettings();
        AppSettings::setGeometry(*writer, QRect(10, 20, 300, 400));
        AppSettings::setIndexFormatDate(*writer, 3);
        AppSettings::setLastUpdate(*writer, QDate(2026, 12, 1));
        AppSettings::setPeriodDateStart(*writer, QDate(2024, 2, 29));
        AppSettings::setPeriodDateAspectGrid(*writer, QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC));
        AppSettings::setPeriodIsInformationDisplay(*writer, true);

        // The writer is still alive and nothing is synced: QSettings objects of one process that
        // use the same file see each other's changes at once.
        auto reader = constructAppSettings();
        QCOMPARE(AppSettings::geometry(*reader), QRect(10, 20, 300, 400));
        QCOMPARE(AppSettings::indexFormatDate(*reader), 3);
        QCOMPARE(AppSettings::lastUpdate(*reader), QDate(2026, 12, 1));
        QCOMPARE(AppSettings::periodDateStart(*reader), QDate(2024, 2, 29));
        // The stored text is day first with dots although order 3, M-D-Y, was set above. The file
        // format does not follow the display order, so changing the order cannot make stored dates
        // unreadable.
        QCOMPARE(reader->value("AspectPeriodTable/dateStart").toString(), QString("29.02.2024"));
        QCOMPARE(AppSettings::periodDateAspectGrid(*reader), QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC));
        QCOMPARE(reader->value("AspectPeriodTable/isInformationDisplay").toBool(), true);
    }

    void storedValuesOutsideTheirListsReadAsDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        // The rows sit at the edges of the lists: orders run from 0 to 3 and scales from 0 to 6,
        // so 4 and 7 are the first values refused above and fall back to 0.
        QTest::newRow("date order 4") << "system/indexFormatDate" << QVariant(4) << 0;
        QTest::newRow("date order -1") << "system/indexFormatDate" << QVariant(-1) << 0;
        QTest::newRow("date order text") << "system/indexFormatDate" << QVariant("x") << 0;
        QTest::newRow("date order 2 kept") << "system/indexFormatDate" << QVariant(2) << 2;
        QTest::newRow("scale 7") << "system/indexScale" << QVariant(7) << 0;
        QTest::newRow("scale -3") << "system/indexScale" << QVariant(-3) << 0;
        QTest::newRow("scale 6 kept") << "system/indexScale" << QVariant(6) << 6;
    }
    void storedValuesOutsideTheirListsReadAsDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        auto s = constructAppSettings();
        // Written by raw key, past the setters, as a hand-edited file would hold it.
        s->setValue(key, stored);
        const int value = key.endsWith("indexScale") ? AppSettings::indexScale(*s) : AppSettings::indexFormatDate(*s);
        QCOMPARE(value, expected);
    }

    void unparsableAspectPageDatesReadAsDefaults()
    {
        auto s = constructAppSettings();
        // One date has the wrong layout and the other names a day that does not exist. Both read
        // as null; the 31st is not moved to the 29th as parseDate does with typed text.
        s->setValue("AspectPeriodTable/dateStart", "2024-01-05");
        s->setValue("AspectPeriodTable/dateEnd", "31.02.2024");
        QCOMPARE(AppSettings::periodDateStart(*s), QDate());
        QCOMPARE(AppSettings::periodDateEnd(*s), QDate());
    }

    void customGroupsFallBackToTheGlobalFlagsUntilWritten()
    {
        auto s = constructAppSettings();
        AstroSettings global;
        global.lilith = true;
        global.sun = false;
        AppSettings::setAstroSettings(*s, "natalChart", global);
        // Nothing is stored for the map yet, so it reads the natalChart group, which serves as the
        // global one: Lilith on, Sun off.
        QVERIFY(AppSettings::astroSettings(*s, "map") == global);

        AstroSettings mapOwn;
        mapOwn.minorAspects = true;
        AppSettings::setAstroSettings(*s, "map", mapOwn);
        QVERIFY(AppSettings::astroSettings(*s, "map") == mapOwn);
        // Writing the map's own group ends its fallback but leaves the global flags as they were.
        QVERIFY(AppSettings::astroSettings(*s, "natalChart") == global);

        // Group names are case-sensitive: "Wheel" is not "wheel".
        AppSettings::setAstroSettings(*s, "Wheel", mapOwn);
        QVERIFY(AppSettings::astroSettings(*s, "wheel") == global);

        AppSettings::setCustom(*s, "wheel", true);
        QVERIFY(AppSettings::isCustom(*s, "wheel"));
    }

    void sharedInstanceLivesWhileItIsUsed()
    {
        AppSettings *first = AppSettings::instance();
        QCOMPARE(AppSettings::instance(), first);
        QCOMPARE(AppSettings::instance(), first);
        // Three calls gave the same pointer and three uses. Two releases leave one, so first may
        // still be used; after the third it may not.
        QCOMPARE(AppSettings::useCount(), 3);
        AppSettings::release();
        AppSettings::release();
        QCOMPARE(AppSettings::useCount(), 1);
        AppSettings::setWindowState(*first, 2); // still alive
        AppSettings::release();
        QCOMPARE(AppSettings::useCount(), 0);
        AppSettings *fourth = AppSettings::instance();
        QCOMPARE(AppSettings::useCount(), 1);
        // The 2 written through the earlier instance is read back, so the value outlives the
        // object that stored it.
        QCOMPARE(AppSettings::windowState(*fourth), 2);
        // Brings the count to 0 without a matching release().
        AppSettings::destroyInstance();
        QCOMPARE(AppSettings::useCount(), 0);
    }

    void astroSettingsRecord()
    {
        AstroSettings record;
        QCOMPARE(record.planetIds(false), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // The ids come in the record's own order, not sorted: 24 stands before 12. Code that pairs
        // them with flags by position relies on this.
        QCOMPARE(record.planetIds(true), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 12}));

        // An empty map turns each flag off, unlike a default-constructed record, which has the ten
        // ids above switched on.
        AstroSettings none = AstroSettings::fromVariantMap(QVariantMap());
        for (int i = 0; i < AstroSettings::flagCount; ++i)
            QVERIFY(!none.flag(i));
        none.lilith = true;
        none.descendingNode = true;
        QCOMPARE(none.planetIds(false), (QList<int>{24, 12}));
        none = AstroSettings::fromVariantMap(QVariantMap());
        // These two flags have no planet id, so switching them on adds nothing to the list.
        none.ascendant = none.meridian = true;
        QVERIFY(none.planetIds(false).isEmpty());

        AstroSettings changed;
        // Index 17 is the last flag. The calls with 18 and -1 below are ignored and do not touch a
        // neighbouring flag.
        changed.setFlag(17, true);
        QVERIFY(changed.lilith);
        const AstroSettings before = changed;
        changed.setFlag(18, false);
        changed.setFlag(-1, false);
        QVERIFY(changed == before);

        // Map form round trip keeps every flag.
        changed.retrograde = true;
        changed.pluto = false;
        QVERIFY(AstroSettings::fromVariantMap(changed.toVariantMap()) == changed);
        // The round trip alone would not notice a flag left out of the map while it is off,
        // because a missing key also reads as off. The count does.
        QCOMPARE(changed.toVariantMap().size(), 18);
    }

    void astroSettingsStreamIsEighteenBytes()
    {
        AstroSettings record;
        record.retrograde = true;
        record.mars = false;
        record.lilith = true;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(recordStreamVersion);
            record.writeToStream(out);
        }
        // One byte per flag, in flag order: retrograde is byte 0 and mars byte 7. Adding or moving
        // a flag changes this layout and breaks the reading of records already written.
        QCOMPARE(bytes.size(), 18);
        QCOMPARE(bytes.at(0), char(1));
        QCOMPARE(bytes.at(7), char(0));
        QDataStream in(bytes);
        in.setVersion(recordStreamVersion);
        // Starts with each flag off, so a flag that is on in the written record must really come
        // from the stream and cannot match by default.
        AstroSettings read = AstroSettings::fromVariantMap(QVariantMap());
        read.readFromStream(in);
        QVERIFY(read == record);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
