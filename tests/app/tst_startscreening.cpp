#include "AtomicIniWriter.h"
#include "LeftoverFiles.h"
#include "MarkedSaveFile.h"
#include "ProcessResources.h"
#include "SettingsStoreScreen.h"
#include "StoredArrayBounds.h"
#include "TestEnvironment.h"
#include "UserDataSamples.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRect>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs save in a child process that is killed once it returns, as a crash or a power cut would
// end it: what save leaves open (an object it never deletes) is never finished. Returns when the
// child is gone.
void killedMidway(const std::function<void()> &save)
{
    const pid_t child = ::fork();
    if (child == 0) {
        save();
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// A child process that takes the lock at path and holds it until it is killed; its pid, once
// it holds the lock (-1 when it could not take it).
pid_t holdingLock(const QString &path)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // Ends with the suite, whatever becomes of it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        QLockFile lock(path);
        const char held = lock.tryLock(0) ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1 || !held)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    char held = 0;
    const bool told = ::read(ready[0], &held, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    return told && held ? child : -1;
}

// The lock a save of a process killed while it held the lock leaves: a lock's record naming a
// process that is gone.
void lockOfAKilledSave(const QString &path)
{
    killedMidway([&] {
        auto *lock = new QLockFile(path);
        lock->lock();
    });
}

// Sets a file's last change back by seconds, as for a file an earlier session left.
bool backdate(const QString &path, qint64 seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
}

// Older than a lock's record may be while it is written, and than a temporary file under way.
constexpr qint64 longAgo = 10 * 60;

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

    // A start a while after the files were written: every temporary file counts as settled.
    static QDateTime later() { return QDateTime::currentDateTimeUtc().addSecs(2 * LeftoverFiles::settledSeconds); }

    // The row's value is removed from the store, everything else kept; the store can be written again.
    void removedValueLeavesTheRest()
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
        QTest::newRow("array sizes the program can have written")
            << soundStore() + "[aspDescColor]\n0\\size=12\n[colorsPlanets]\n1\\size=15\n[aspDescError]\n0\\3\\size=15\n";
        QTest::newRow("a large array nothing reads") << soundStore() + "[notes]\n0\\size=2147483647\n";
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
        removedValueLeavesTheRest();
    }

    // An array size beyond what the program writes would have every reader of the array (each
    // chart worker) loop that many times: the size goes, the array reads as absent.
    void oversizedArrayIsRemoved_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("removedKey");
        QTest::addColumn<int>("removedValues");
        QTest::newRow("aspect colours") << soundStore() + "[aspDescColor]\n0\\size=2147483647\n" << "aspDescColor/0/size" << 1;
        QTest::newRow("in the general section")
            << "[General]\naspDescColor\\0\\size=13\n" + soundStore() << "aspDescColor/0/size" << 1;
        QTest::newRow("aspect orbs, quoted")
            << soundStore() + "[aspDescError]\n0\\4\\size=\"99999\"\n" << "aspDescError/0/4/size" << 1;
        QTest::newRow("point colours, escaped key")
            << soundStore() + "[colorsPlanets]\n%31\\size=1000000\n" << "colorsPlanets/1/size" << 1;
        QTest::newRow("a size as a typed value")
            << soundStore() + "[colorsPlanets]\n1\\size=@Variant(\\0\\0\\0\\x2\\x7f\\xff\\xff\\xff)\n"
            << "colorsPlanets/1/size" << 1;
    }
    void oversizedArrayIsRemoved()
    {
        removedValueLeavesTheRest();
    }

    // The screen takes every key apart as Qt's reader does. On stores of array keys spelt in every
    // way the reader accepts (escaped, percent-coded, spaced, quoted, doubled separators, in the
    // general section or not, line ends of all kinds), it removes exactly the lines whose key, as
    // Qt reads each line alone under its section and the program would ask for it, is an array
    // size beyond its bound (with every entry of that array) or an entry at an index beyond its
    // array's bound: what Qt reads of the screened store is what it reads of the store without
    // those lines.
    void screenSeesKeysAsQtReadsThem()
    {
        const QList<QByteArray> sections = {"[General]", "[general]", "[aspDescColor]", "[aspDescError]", "[colorsPlanets]",
                                            "[%General]", "[aspDescColor\\1]", "[ aspDescError ]", "[natalChart]",
                                            "[colorsPlanets\\\\2]", "[aspDesc%43olor]", "[aspDescError\\3\\]", "[\\]"};
        const QList<QByteArray> parts = {"aspDescColor", "aspDescError", "colorsPlanets", "0", "1", "2", "7", "12", "13",
                                         "99", "-1", "x", "size", "key", "color", "%73ize", "%U0073ize", " size", "1 ", "+1",
                                         "0x1", "01", "", "s%ize", "%U00", "%4", "%zz", "%31"};
        const QList<QByteArray> separators = {"\\", "\\", "\\", "/", "\\\\", "%5C", "%2F", " \\ "};
        const QList<QByteArray> values = {"1", "5", "12", "13", "14", "2147483647", "99999999999", "\"1\"", "  3 ",
                                          "\"2147\"483647", "-5", "1e3", "0x10", "#ff0000", "\"a;b\"", "text"};
        // A comment line, then the next line indented: Qt passes over the blanks after a comment.
        const QList<QByteArray> lineEnds = {"\n", "\n", "\r\n", "\r", " ; note\n", "\n\n", "\n; note\n  "};
        QRandomGenerator random(62);
        const auto pick = [&random](const QList<QByteArray> &list) { return list.at(random.bounded(list.size())); };
        int storeNumber = 0;
        // Qt's reading of a store's text; each text in a file of its own name (Qt keeps a parse per
        // name while size and time stamp stay).
        const auto qtReading = [this, &storeNumber](const QByteArray &content) {
            const QString file = path(QString("keys/%1.conf").arg(++storeNumber));
            writeFile(file, content);
            QMap<QString, QString> read;
            {
                const QSettings store(file, QSettings::IniFormat);
                for (const QString &key : store.allKeys())
                    read.insert(key, store.value(key).toString());
            }
            QFile::remove(file);
            return read;
        };
        struct Line
        {
            QByteArray text;
            QByteArray section;
            QString key;
            QString value;
        };
        int repaired = 0;
        for (int round = 0; round < 300; ++round) {
            QVector<Line> lines;
            QByteArray section;
            for (int count = random.bounded(1, 25); count > 0; --count) {
                // One draw a statement: the same stores whatever order a compiler gives operands.
                if (random.bounded(8) == 0) {
                    section = pick(sections);
                    const QByteArray end = pick(lineEnds);
                    lines.append({section + end, QByteArray(), QString(), QString()});
                    continue;
                }
                QByteArray key = pick(parts);
                for (int part = random.bounded(4); part > 0; --part) {
                    key += pick(separators);
                    key += pick(parts);
                }
                // Quoted, unless a last '\\' would escape the closing quote and run the line on.
                if (random.bounded(10) == 0 && !key.endsWith('\\'))
                    key = "  \"" + key + "\" ";
                const QByteArray equals = random.bounded(8) == 0 ? " = " : "=";
                const QByteArray value = pick(values);
                const QByteArray end = pick(lineEnds);
                Line line{key + equals + value + end, section, QString(), QString()};
                const QMap<QString, QString> alone = qtReading(section + "\n" + line.text);
                if (alone.size() == 1) {
                    // Keys with empty parts ("a//b") are taken as the program would ask for them;
                    // Qt finds no value under such a key, so the value is read under a plain one.
                    line.key = alone.firstKey().split('/', Qt::SkipEmptyParts).join('/');
                    line.value = qtReading("value=" + value + "\n").value("value");
                }
                lines.append(line);
            }
            // The lines to go, by Qt's reading of each.
            const auto arrayOf = [](const QString &key) { return key.left(key.lastIndexOf('/', key.lastIndexOf('/') - 1)); };
            QSet<QString> removedArrays;
            QSet<int> removed;
            for (int i = 0; i < lines.size(); ++i) {
                const int bound = StoredArrayBounds::forSizeKey(lines[i].key);
                bool isNumber = false;
                const qlonglong size = lines[i].value.trimmed().toLongLong(&isNumber);
                if (bound >= 0 && isNumber && size > bound) {
                    removedArrays.insert(lines[i].key.chopped(int(qstrlen("/size"))));
                    removed.insert(i);
                }
            }
            for (int i = 0; i < lines.size(); ++i) {
                const QString &key = lines[i].key;
                const int last = key.lastIndexOf('/');
                if (removed.contains(i) || last <= 0 || key.lastIndexOf('/', last - 1) < 0)
                    continue;
                const QString array = arrayOf(key);
                const int bound = StoredArrayBounds::forSizeKey(array + "/size");
                bool isNumber = false;
                const qlonglong index = key.mid(array.size() + 1, last - array.size() - 1).toLongLong(&isNumber);
                if (bound >= 0 && (removedArrays.contains(array) || !isNumber || index < 1 || index > bound))
                    removed.insert(i);
            }
            QByteArray content, kept;
            for (int i = 0; i < lines.size(); ++i) {
                content += lines[i].text;
                if (!removed.contains(i))
                    kept += lines[i].text;
            }

            const QString store = path("keys/Kelmarith.conf");
            writeFile(store, content);
            const SettingsStoreScreen::Outcome outcome = SettingsStoreScreen::screen(store);
            const QByteArray shown = QByteArray(content + "\n--- screened (" + QByteArray::number(outcome.removedValues) + " of " + QByteArray::number(removed.size()) + "):\n" + readFile(store)).replace('\r', "<CR>");
            const auto expected = removed.isEmpty() ? SettingsStoreScreen::Result::Sound : SettingsStoreScreen::Result::Repaired;
            QVERIFY2(outcome.result == expected && outcome.removedValues == removed.size(), shown.constData());
            repaired += !removed.isEmpty();
            QVERIFY2(qtReading(readFile(store)) == qtReading(kept), shown.constData());
            QVERIFY(QFile::remove(store));
        }
        // The stores exercise both outcomes.
        QVERIFY2(repaired > 30 && repaired < 270, qPrintable(QString::number(repaired)));
    }

    // A colour array of a million entries (some 40 MB) is set aside unread and whole, without being
    // held in memory; the user is told why and where it is.
    void hugeStoreIsSetAsideUnread()
    {
        const QString store = path("huge/Kelmarith.conf");
        const QByteArray hash = writeGrownArray(store, soundStore() + "[colorsPlanets]\n1\\1\\color=#ff0000\n1\\1\\key=0\n1\\size=1\n",
                                                "colorsPlanets", "1\\", 1000000);
        QVERIFY(!hash.isEmpty());
        QVERIFY(QFileInfo(store).size() > SettingsStoreScreen::maximumBytes);
        QVERIFY(ProcessResources::resetPeakResident());
        const qint64 residentBefore = ProcessResources::residentKb();
        const SettingsStoreScreen::Outcome outcome = SettingsStoreScreen::screen(store);
        QVERIFY2(ProcessResources::peakResidentKb() - residentBefore < 16 * 1024,
                 qPrintable(QString("%1 kB more").arg(ProcessResources::peakResidentKb() - residentBefore)));
        QCOMPARE(int(outcome.result), int(SettingsStoreScreen::Result::SetAside));
        QCOMPARE(outcome.keptAs, store + ".damaged");
        QCOMPARE(fileHash(outcome.keptAs), hash);
        const QString message = SettingsStoreScreen::message(outcome, store);
        QVERIFY(message.contains("larger than the program reads"));
        QVERIFY(message.contains(outcome.keptAs));
        QDir(path("huge")).removeRecursively();
    }

    // The entries of an array whose size is removed go with it, as do entries at an index beyond
    // any the program writes: no reader reaches them, yet each start would parse them and each
    // save write them back. The program's own entries of the same kind stay.
    void unreachableEntriesAreRemoved()
    {
        const QByteArray colours = "[colorsPlanets]\n1\\1\\color=#ff0000\n1\\1\\key=0\n1\\size=1\n";
        const QString store = path("orphans/Kelmarith.conf");
        writeGrownArray(store, soundStore() + colours, "colorsPlanets", "1\\", 20000);
        const int beyond = StoredArrayBounds::pointColors() + 1;
        QFile file(store);
        QVERIFY(file.open(QIODevice::Append));
        file.write("[colorsPlanets]\n2\\1\\color=#00ff00\n2\\1\\key=3\n2\\size=1\n2\\" + QByteArray::number(beyond)
                   + "\\color=#0000ff\n2\\x\\color=#0000ff\n");
        file.close();
        QVERIFY(QFileInfo(store).size() <= SettingsStoreScreen::maximumBytes);

        const SettingsStoreScreen::Outcome outcome = SettingsStoreScreen::screen(store);
        QCOMPARE(int(outcome.result), int(SettingsStoreScreen::Result::Repaired));
        QCOMPARE(outcome.removedValues, 1 + 2 * 20000 + 2);
        const QSettings repaired(store, QSettings::IniFormat);
        QStringList colourKeys;
        for (const QString &key : repaired.allKeys()) {
            if (key.startsWith("colorsPlanets/"))
                colourKeys << key;
        }
        colourKeys.sort();
        QCOMPARE(colourKeys, QStringList({"colorsPlanets/2/1/color", "colorsPlanets/2/1/key", "colorsPlanets/2/size"}));
        QCOMPARE(repaired.value("system/indexFormatDate").toInt(), 2);
        QCOMPARE(repaired.value("aspDescError/1/1/1/error").toFloat(), 7.5f);
        QVERIFY(QFileInfo(store).size() < soundStore().size() + colours.size() + 200);
    }

    // A store as large as the screen reads, of lines that open a section and never close it: each
    // is read within its own line, not by a search for its ']' on through the rest of the store,
    // which made such a store's screen quadratic (49 s for a tenth of this size). The store is
    // sound, and a key after them is still read in its section.
    void unclosedSectionsAreReadLineByLine()
    {
        const QString store = path("unclosed/Kelmarith.conf");
        const QByteArray unclosed = QByteArray("[\n").repeated(int(SettingsStoreScreen::maximumBytes / 2) - 1024);
        const QByteArray content = soundStore() + unclosed + "[system]\nindexScale=3\n";
        QVERIFY(content.size() <= SettingsStoreScreen::maximumBytes);
        writeFile(store, content);
        QCOMPARE(int(SettingsStoreScreen::screen(store).result), int(SettingsStoreScreen::Result::Sound));
        QCOMPARE(readFile(store), content);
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

    // The copies a user makes of the program's files before an experiment, in a folder the tidy
    // visits, beside what killed saves of every writer really left there: every copy stays,
    // every leftover goes.
    void userCopiesStayLeftoversGo()
    {
        const QString folder = path("copies");
        QVERIFY(QDir().mkpath(folder));
        const QStringList copies = {
            "userData.ast.bak",      "userData.ast.old",      "userData.ast.copy",     "userData.ast.orig",
            "userData.ast.backup",   "userData.ast.2024",     "userData.ast.bak2",     "userData.ast.tmp",
            ".userData.ast.swp",     "userData.ast~",         "userData.ast.damaged",  "userData.ast.damaged-2",
            "recentData.old",        "recentData.bak",        "owncity.cast.copy",     "foo.qkl.backup",
            "Natal.qkl.000",         "Natal.qkl~",            "A.quenrod.before",      "A.quenrod.edited",
            "Kelmarith.conf.edited", "Kelmarith.conf.backup", "Kelmarith.conf.before", "Kelmarith.conf.bak",
            "kelmarith_update0.exe.backup", "userData.ast.1z141z3", "userData.ast.kelmarith-new", "notes.lock",
            "owncity.cast.lock",     "Kelmarith.conf.ABCDEF"};
        for (const QString &name : copies)
            writeFile(folder + "/" + name, "the user's\n");
        // Killed in the middle of their saves: the user data's writer (its file reserved, the text
        // not written yet) and a whole-file save of a layout, a report and an export.
        killedMidway([&] {
            auto *writer = new AtomicIniWriter(folder + "/userData.ast");
            writer->draft().setValue("localData/name", "half saved");
        });
        for (const QString target : {"A.quenrod", "Natal.qkl", "map.kml"}) {
            killedMidway([&] {
                auto *file = new MarkedSaveFile(folder + "/" + target);
                if (file->open(QIODevice::WriteOnly))
                    file->write("half saved");
            });
        }
        QStringList leftovers = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : copies)
            leftovers.removeOne(name);
        QCOMPARE(leftovers.size(), 4);
        // What the INI layer leaves beside its file when killed while writing it, and the stale
        // locks of the store and of an own file.
        const QStringList iniTemporaries = leftovers.filter(QRegularExpression("^userData\\.ast\\."));
        QCOMPARE(iniTemporaries.size(), 1);
        const QString iniTemporary = iniTemporaries.first();
        leftovers << iniTemporary + ".lock" << iniTemporary + ".lock.rmlock" << iniTemporary + ".QwErTy"
                  << "userData.ast.lock" << "recentData.lock.rmlock" << "Kelmarith.conf.XkPqzW";
        for (const QString &name : leftovers)
            writeFile(folder + "/" + name, "");
        lockOfAKilledSave(folder + "/Kelmarith.conf.lock");
        leftovers << "Kelmarith.conf.lock";
        // All of it from an earlier session.
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(backdate(folder + "/" + name, longAgo));

        QStringList removed = LeftoverFiles::removeFrom(folder, later());
        removed.sort();
        leftovers.sort();
        QCOMPARE(removed, leftovers);
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QStringList expectedLeft = copies;
        expectedLeft.sort();
        QCOMPARE(left, expectedLeft);
        for (const QString &name : copies)
            QCOMPARE(readFile(folder + "/" + name), QByteArray("the user's\n"));
    }

    // Only names no user gives a file: the writers' marked temporary files, what the INI layer
    // adds to such a name, and locks of the program's INI files. Whatever merely looks like a
    // temporary file (QSaveFile's pattern, a number, six letters) stays.
    void leftoversAreToldExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("leftover");
        const QList<QPair<QString, bool>> names = {
            {"Kelmarith.conf.lock", true},
            {"Kelmarith.conf.lock.rmlock", true},
            {"userData.ast.lock", true},
            {"owncity.cast.kelmarith-save-ca28c4", true},
            {"owncity.cast.kelmarith-save-ca28c4.etvomB", true},
            {"owncity.cast.kelmarith-save-ca28c4.lock", true},
            {"owncity.cast.kelmarith-save-ca28c4.lock.rmlock", true},
            {"A.quenrod.kelmarith-save-XyZ4bc", true},
            {".quenrod.kelmarith-save-XyZ4bc", true},
            {"Natal chart.qkl.kelmarith-save-KjHgFd", true},
            {"kelmarith_update0.exe.kelmarith-save-AbCdEf", true},
            {"report.pdf.kelmarith-save-000000", true},
            {"Kelmarith.conf", false},
            {"Kelmarith.conf.aBcDeF", true},
            {"Kelmarith.conf.XkPqzW", true},
            {"Kelmarith.conf.edited", false},
            {"Kelmarith.conf.BACKUP", false},
            {"Kelmarith.conf.aBc1eF", false},
            {"Kelmarith.conf.aBcDeFg", false},
            {"Kelmarith.conf.aBcDe", false},
            {"other.conf.aBcDeF", false},
            {"Kelmarith.conf.damaged", false},
            {"A.quenrod", false},
            {"A.quenrod.XyZabc", false},
            {"Natal.qkl.KjHgFd", false},
            {"Killed.qkl.000", false},
            {"kelmarith_update0.exe.AbCdEf", false},
            {"userData.ast.n6lls2", false},
            {"userData.ast.n6lls2.BNdwSt", false},
            {"recentData.kelmarith-new", false},
            {"A.quenrod.kelmarith-save-XyZ4bc.bak", false},
            {"A.quenrod.kelmarith-save-XyZ4bc.AbCdE9", false},
            {"A.quenrod.kelmarith-save-XyZ4b", false},
            {"kelmarith-save-XyZ4bc", false},
            {"userData.ast.damaged.lock", false},
            {"other.conf.lock", false},
            {"notes.lock", false},
        };
        for (const auto &entry : names)
            QTest::newRow(qPrintable(entry.first)) << entry.first << entry.second;
    }
    void leftoversAreToldExactly()
    {
        QFETCH(QString, name);
        QFETCH(bool, leftover);
        QCOMPARE(LeftoverFiles::isLeftover(name), leftover);
        const QString folder = path("every/" + QString::number(qHash(name)));
        writeFile(folder + "/" + name, "");
        QVERIFY(backdate(folder + "/" + name, longAgo));
        QCOMPARE(LeftoverFiles::removeFrom(folder, later()), leftover ? QStringList{name} : QStringList());
        QCOMPARE(QFile::exists(folder + "/" + name), !leftover);
    }

    // A temporary file may be a save under way until it is a minute old; the lock of a killed save
    // goes at once.
    void freshTemporaryFilesStayStaleLocksGo()
    {
        const QString folder = path("fresh");
        const QStringList names = {"userData.ast.kelmarith-save-aBcDeF", "A.quenrod.kelmarith-save-XyZabc",
                                   "Killed.qkl.kelmarith-save-000000", "Kelmarith.conf.QwErTy"};
        for (const QString &name : names)
            writeFile(folder + "/" + name, "");
        lockOfAKilledSave(folder + "/Kelmarith.conf.lock");
        QCOMPARE(LeftoverFiles::removeFrom(folder), QStringList{"Kelmarith.conf.lock"});
        QVERIFY(backdate(folder + "/A.quenrod.kelmarith-save-XyZabc", LeftoverFiles::settledSeconds + 5));
        QVERIFY(backdate(folder + "/Kelmarith.conf.QwErTy", LeftoverFiles::settledSeconds + 5));
        QStringList removed = LeftoverFiles::removeFrom(folder);
        removed.sort();
        QCOMPARE(removed, (QStringList{"A.quenrod.kelmarith-save-XyZabc", "Kelmarith.conf.QwErTy"}));
        QStringList left = QDir(folder).entryList(QDir::Files);
        left.sort();
        QCOMPARE(left, (QStringList{"Killed.qkl.kelmarith-save-000000", "userData.ast.kelmarith-save-aBcDeF"}));
    }

    // A lock goes only when it is stale by its own test: the lock of a process that still runs
    // stays (another copy ending after a restart, or a tool reading the store) until that process
    // is gone; an empty lock, whose writer ended before writing its record, once it is older than
    // a record takes to write. A file of a lock's name that holds no lock is none of the program's.
    void locksGoOnlyWhenStale()
    {
        const QString folder = path("locks");
        QVERIFY(QDir().mkpath(folder));
        const QString store = folder + "/Kelmarith.conf.lock";
        const pid_t holder = holdingLock(store);
        QVERIFY(holder > 0);
        bool holderRuns = true;
        const auto endHolder = [&] {
            if (holderRuns)
                ::kill(holder, SIGKILL), ::waitpid(holder, nullptr, 0);
            holderRuns = false;
        };
        const auto endsAnyway = qScopeGuard(endHolder);
        QVERIFY(backdate(store, longAgo));
        lockOfAKilledSave(folder + "/userData.ast.lock");
        writeFile(folder + "/recentData.lock", "");
        writeFile(folder + "/owncity.cast.lock", "");
        QVERIFY(backdate(folder + "/owncity.cast.lock", longAgo));
        const QList<QPair<QString, QByteArray>> notLocks = {{"owncity.cast.kelmarith-save-ca28c4.lock", "my notes\n"},
                                                            {"recentData.lock.rmlock", "12 angry men\n"}};
        for (const auto &file : notLocks) {
            writeFile(folder + "/" + file.first, file.second);
            QVERIFY(backdate(folder + "/" + file.first, longAgo));
        }

        QStringList removed = LeftoverFiles::removeFrom(folder, later());
        removed.sort();
        QCOMPARE(removed, (QStringList{"owncity.cast.lock", "userData.ast.lock"}));
        QVERIFY(QFile::exists(store));
        QVERIFY(QFile::exists(folder + "/recentData.lock"));
        for (const auto &file : notLocks)
            QCOMPARE(readFile(folder + "/" + file.first), file.second);

        endHolder();
        QCOMPARE(LeftoverFiles::removeFrom(folder, later()), QStringList{"Kelmarith.conf.lock"});
    }

    // The stale lock of a killed save no longer holds up the next write of the store.
    void storeWriteAfterStaleLockIsNotHeldUp()
    {
        const QString store = path("locked/Kelmarith.conf");
        writeFile(store, soundStore());
        lockOfAKilledSave(store + ".lock");
        LeftoverFiles::removeFrom(QFileInfo(store).absolutePath());
        QVERIFY(!QFile::exists(store + ".lock"));
        writeTo(store);
        QCOMPARE(QSettings(store, QSettings::IniFormat).value("system/windowState").toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestStartScreening)
#include "tst_startscreening.moc"
