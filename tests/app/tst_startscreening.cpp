#include "LeftoverFiles.h"
#include "SettingsStoreScreen.h"
#include "TestEnvironment.h"
#include "UserDataSamples.h"

#include <QDir>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <sys/stat.h>

using namespace UserDataSamples;

// What the program tidies at start before anything reads its files: the settings store screened
// for values that would crash it, and the leftovers of saves killed midway.
namespace {

// A store as the program writes it, with a date-time in a zone this machine knows.
QByteArray soundStore()
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath("Kelmarith.conf");
    {
        QSettings store(path, QSettings::IniFormat);
        store.setValue("system/geometry", QRect(10, 20, 800, 600));
        store.setValue("system/indexFormatDate", 2);
        store.setValue("settings/lastUpdate", QDate(2024, 5, 6));
        store.setValue("AspectPeriodTable/periodDateAspectGrid",
                       QDateTime(QDate(2024, 3, 5), QTime(14, 30), QTimeZone("Europe/Berlin")));
        store.setValue("aspDescError/1/1/1/error", 7.5f);
    }
    return readFile(path);
}

// The stored zone id "Europe/Berlin" (escaped UTF-16) becomes "Europe/Xerlin", which no tzdata has.
QByteArray withUnknownZone(QByteArray store)
{
    const QByteArray berlin = "\\x42\\0\\x65\\0r\\0l\\0i\\0n";
    if (!store.contains(berlin))
        qFatal("the store does not hold the zone id as expected");
    return store.replace(berlin, "\\x58\\0\\x65\\0r\\0l\\0i\\0n");
}

QString zonedValue(const QByteArray &store)
{
    for (const QByteArray &line : store.split('\n')) {
        if (line.startsWith("periodDateAspectGrid="))
            return QString::fromLatin1(line.mid(line.indexOf('=') + 1));
    }
    return QString();
}

// Writing to the store writes every value back: on a damaged value this is where Qt crashes.
void writeTo(const QString &path)
{
    QSettings store(path, QSettings::IniFormat);
    store.setValue("system/windowState", 2);
    store.sync();
}
} // namespace

class TestStartScreening : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // Qt would open it as a zone file while reading the value, and wait there for a writer.
    QString fifo() const { return path("zone-fifo"); }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QVERIFY(dir.isValid());
        QVERIFY(::mkfifo(QFile::encodeName(fifo()).constData(), 0600) == 0);
    }

    void soundStoreIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("as the program writes it") << soundStore();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("hand-written") << QByteArray("[system]\nindexScale=3\n[natalChart]\nsun=false\n");
        QByteArray continued = storedDateTimeInZone("Europe/Berlin");
        continued.insert(continued.indexOf("\\x", 60), "\\\r\n");
        QTest::newRow("a known zone, quoted over a continued line")
            << soundStore() + "[more]\nmoment=\"" + continued + "\"\n; the moment above\nnext=1\n";
    }
    void soundStoreIsLeftAlone()
    {
        QFETCH(QByteArray, content);
        const QString store = path("sound/Kelmarith.conf");
        writeFile(store, content);
        const SettingsStoreScreen::Outcome outcome = SettingsStoreScreen::screen(store);
        QCOMPARE(int(outcome.result), int(SettingsStoreScreen::Result::Sound));
        QVERIFY(SettingsStoreScreen::message(outcome, store).isEmpty());
        QCOMPARE(readFile(store), content);
        QCOMPARE(filesBeside(store), QStringList{"Kelmarith.conf"});
        QCOMPARE(int(SettingsStoreScreen::screen(path("sound/missing.conf")).result), int(SettingsStoreScreen::Result::Sound));
    }

    // A date-time in a zone unknown here, in a group nothing reads or in a list, is removed and
    // everything else kept; the store can be written again. Its zone id is checked before Qt reads
    // the value, wherever the reader would find it: quoted, escaped, over a continued line.
    void unknownZoneIsRemoved_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("removedKey");
        QTest::addColumn<int>("removedValues");
        const QByteArray damaged = withUnknownZone(soundStore());
        const QByteArray fifoZone = storedDateTimeInZone("../../.." + fifo());
        QByteArray continued = fifoZone;
        continued.insert(continued.indexOf("\\x", 60), "\\\n");
        QTest::newRow("a value the program reads") << damaged << "AspectPeriodTable/periodDateAspectGrid" << 1;
        QTest::newRow("a group nothing reads")
            << damaged + "[unused]\nmoment=" + zonedValue(damaged).toLatin1() + "\n" << "unused/moment" << 2;
        QTest::newRow("an item of a list")
            << soundStore() + "[unused]\nmoments=first, " + zonedValue(damaged).toLatin1() + "\n" << "unused/moments" << 1;
        QTest::newRow("a zone id naming a FIFO") << soundStore() + "[unused]\nmoment=" + fifoZone + "\n" << "unused/moment" << 1;
        QTest::newRow("a zone id naming a FIFO, quoted over a continued line")
            << soundStore() + "[unused]\nmoment=\"" + continued + "\"\n" << "unused/moment" << 1;
        QTest::newRow("an escaped value")
            << soundStore() + "[unused]\nmoment=\\100" + storedDateTimeInZone("Europe/Xerlin").mid(1) + "\n" << "unused/moment" << 1;
    }
    void unknownZoneIsRemoved()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, removedKey);
        QFETCH(int, removedValues);
        const QString store = path("zone/Kelmarith.conf");
        writeFile(store, content);
        const SettingsStoreScreen::Outcome outcome = SettingsStoreScreen::screen(store);
        QCOMPARE(int(outcome.result), int(SettingsStoreScreen::Result::Repaired));
        QCOMPARE(outcome.removedValues, removedValues);
        QVERIFY(SettingsStoreScreen::message(outcome, store).isEmpty());

        writeTo(store);
        const QSettings repaired(store, QSettings::IniFormat);
        QVERIFY(!repaired.contains(removedKey));
        QCOMPARE(repaired.value("system/geometry").toRect(), QRect(10, 20, 800, 600));
        QCOMPARE(repaired.value("system/indexFormatDate").toInt(), 2);
        QCOMPARE(repaired.value("settings/lastUpdate").toDate(), QDate(2024, 5, 6));
        QCOMPARE(repaired.value("aspDescError/1/1/1/error").toFloat(), 7.5f);
        QCOMPARE(repaired.value("system/windowState").toInt(), 2);
        QCOMPARE(filesBeside(store), QStringList{"Kelmarith.conf"});
    }

    // What cannot be read safely is kept aside whole, and the user is told where.
    void unsafeStoreIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray listBomb = "@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)";
        QTest::newRow("list of two billion entries") << soundStore() + "[unused]\nlist=" + listBomb + "\n";
        QTest::newRow("map in a date-time's form")
            << soundStore() + "[unused]\nmap=@DateTime(\\0\\0\\0\\b\\x7f\\xff\\xff\\xff)\n";
        // Such a file has its values read as UTF-8, which the screen does not follow.
        QTest::newRow("UTF-8 mark and a byte beyond ASCII") << "\xef\xbb\xbf" + soundStore() + "[unused]\nname=Zo\xc3\xab\n";
    }
    void unsafeStoreIsSetAside()
    {
        QFETCH(QByteArray, content);
        const QString store = path("unsafe/Kelmarith.conf");
        QDir(path("unsafe")).removeRecursively();
        writeFile(store, content);
        const SettingsStoreScreen::Outcome outcome = SettingsStoreScreen::screen(store);
        QCOMPARE(int(outcome.result), int(SettingsStoreScreen::Result::SetAside));
        QCOMPARE(outcome.keptAs, store + ".damaged");
        QCOMPARE(readFile(outcome.keptAs), content);
        QVERIFY(!QFile::exists(store));
        QVERIFY(SettingsStoreScreen::message(outcome, store).contains(outcome.keptAs));
    }

    void leftoversOfKilledSavesAreRemoved()
    {
        const QString folder = path("data");
        QVERIFY(QDir().mkpath(folder));
        const QStringList kept = {"userData.ast", "recentData", "userData.ast.damaged", "userData.ast.damaged-2",
                                  "recentData.damaged", "userData.ast.damaged.lock", "notes.txt", "userData.ast.1z141z4",
                                  "userData.astx.abc", "userData.ast.", "userData.ast.ABC", "crash-report.txt"};
        const QStringList leftovers = {"userData.ast.1z141z3", "userData.ast.1z141z3.lock", "userData.ast.0",
                                       "recentData.5v8k2a", "recentData.5v8k2a.lock", "userData.ast.kelmarith-new",
                                       "recentData.kelmarith-new.lock", "userData.ast.lock"};
        for (const QString &name : kept + leftovers)
            writeFile(folder + "/" + name, "x\n");
        QStringList removed = LeftoverFiles::removeFrom(folder);
        removed.sort();
        QStringList expected = leftovers;
        expected.sort();
        QCOMPARE(removed, expected);
        QStringList left = QDir(folder).entryList(QDir::Files);
        left.sort();
        QStringList expectedLeft = kept;
        expectedLeft.sort();
        QCOMPARE(left, expectedLeft);
    }
};

QTEST_GUILESS_MAIN(TestStartScreening)
#include "tst_startscreening.moc"
