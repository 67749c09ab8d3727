#include "DataFileCipher.h"
#include "DecodedDataFiles.h"
#include "EphemerisSearchPath.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <swephexp.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <thread>

// The test reaches the data-file opener only through the dynamic symbol table, the way the
// ephemeris library does: naming swi_fopen here would pull its object into this executable even
// if the build stopped doing so.
namespace {
using FileOpener = FILE *(*)(int, char *, char *, char *);

const double moonOn2000 = 223.3237512; // 2000-01-01 12:00 UT, as swetest gives it with the plain files
const char *const plainFolder = "/usr/share/libswe/ephe/";

FileOpener programOpener()
{
    return reinterpret_cast<FileOpener>(dlsym(RTLD_DEFAULT, "swi_fopen"));
}

QByteArray readAll(FILE *stream)
{
    QByteArray data;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, stream)) > 0)
        data.append(buffer, int(n));
    return data;
}

QByteArray binarySample(int size)
{
    QByteArray data(size, '\0');
    QRandomGenerator generator(7);
    for (int i = 0; i < size; ++i)
        data[i] = i % 3 == 0 ? '\0' : char(generator.bounded(256));
    return data;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

struct MoonResult
{
    int flags = 0;
    double longitude = 0;
    QByteArray error;
    QByteArray fileName;
};

// One computation on the calling thread with the library's state of that thread, closed after.
MoonResult computeMoon()
{
    MoonResult result;
    char serr[AS_MAXCH] = "";
    double xx[6] = {};
    const double jd = swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL);
    result.flags = swe_calc_ut(jd, SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, xx, serr);
    result.longitude = xx[0];
    result.error = serr;
    double start, end;
    int denum;
    if (const char *name = swe_get_current_file_data(1, &start, &end, &denum))
        result.fileName = name;
    swe_close();
    return result;
}

MoonResult computeMoonOnNewThread()
{
    MoonResult result;
    std::thread worker([&result] { result = computeMoon(); });
    worker.join();
    return result;
}

QByteArray scrambledShippedFile(const char *name)
{
    QFile file(resourceDir() + "ephe/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        // The library's own search path leads nowhere: what it reads comes through the program's opener.
        qputenv("SE_EPHE_PATH", QFile::encodeName(temporary.path() + "/nowhere"));
        qunsetenv("SE_ZEZU_PATH");
        QVERIFY(programOpener());
    }
    void cleanup()
    {
        qunsetenv("SE_ZEZU_PATH");
        swe_close();
    }

    // Byte i is masked with key byte i % 21 at every length, where the data start at any address:
    // zero bytes come out as the key over and over.
    void cipherMasksEveryByteWithItsKeyByte()
    {
        const QByteArray key("5203kfp81mzr406bvu317");
        for (const int size : {1, 20, 167, 168, 169, 335, 336, 1000}) {
            QByteArray expected;
            while (expected.size() < size)
                expected += key;
            expected.truncate(size);
            QCOMPARE(DataFileCipher::applied(QByteArray(size, '\0')), expected);
            QByteArray shifted(size + 3, '\0');
            DataFileCipher::apply(shifted.data() + 3, std::size_t(size));
            QCOMPARE(shifted.mid(3), expected);
            QCOMPARE(shifted.left(3), QByteArray(3, '\0'));
        }
    }

    void cipherRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("21 zero bytes, stored as the key") << QByteArray(21, '\0');
        QTest::newRow("22 bytes") << QByteArray("abcdefghijklmnopqrstuv");
        QTest::newRow("binary with zero bytes") << binarySample(5000);
    }
    void cipherRoundTrip()
    {
        QFETCH(QByteArray, plain);
        const QByteArray stored = DataFileCipher::applied(plain);
        QCOMPARE(stored.size(), plain.size());
        if (plain == QByteArray(21, '\0'))
            QCOMPARE(stored, QByteArray("5203kfp81mzr406bvu317"));
        if (plain.size() == 22) // the key starts over after 21 bytes
            QCOMPARE(stored.at(21), char('v' ^ '5'));

        const QString path = temporary.filePath(QString("roundtrip-%1").arg(QTest::currentDataTag()));
        QVERIFY(writeFile(path, stored));
        FILE *stream = openDecodedDataFile(QFile::encodeName(path));
        QVERIFY(stream);
        QCOMPARE(readAll(stream), plain); // all bytes, not only those before the first zero
        // The library seeks and tells in the stream like in a file.
        QCOMPARE(fseek(stream, 0, SEEK_END), 0);
        QCOMPARE(ftell(stream), long(plain.size()));
        if (plain.size() > 3) {
            QCOMPARE(fseek(stream, 3, SEEK_SET), 0);
            QCOMPARE(fgetc(stream), int(uchar(plain.at(3))));
        }
        QCOMPARE(fclose(stream), 0);
    }

    void shippedFilesDecodeToTheDebianFiles_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("planets") << QByteArray("sepl_18.se1");
        QTest::newRow("moon") << QByteArray("semo_18.se1");
        QTest::newRow("asteroids") << QByteArray("seas_18.se1");
    }
    void shippedFilesDecodeToTheDebianFiles()
    {
        QFETCH(QByteArray, name);
        const QByteArray stored = scrambledShippedFile(name);
        QVERIFY(stored.size() > 100000);
        QFile plain(plainFolder + QString::fromLatin1(name));
        if (!plain.open(QIODevice::ReadOnly))
            QSKIP("the package swe-basic-data is not installed");
        QVERIFY(stored != plain.readAll().left(100)); // really scrambled
        plain.seek(0);
        QVERIFY(DataFileCipher::applied(stored) == plain.readAll());
    }

    void unreadableFilesGiveNoStream_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("pipe") << "pipe"; // must not block
    }
    void unreadableFilesGiveNoStream()
    {
        QFETCH(QString, kind);
        const QString path = temporary.filePath("unreadable-" + kind);
        if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        if (kind == "pipe")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const int decoded = DecodedDataFiles::decodedCount();
        QVERIFY(!openDecodedDataFile(QFile::encodeName(path)));
        QCOMPARE(DecodedDataFiles::decodedCount(), decoded);
    }

    // The bytes are kept per file, not per name: the same name may lead to another file.
    void changedFileIsReadAgain()
    {
        const QString path = temporary.filePath("changing");
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(writeFile(path, DataFileCipher::applied("first")));
        FILE *stream = openDecodedDataFile(name);
        QVERIFY(stream);
        QVERIFY(writeFile(path, DataFileCipher::applied("second version")));
        FILE *changed = openDecodedDataFile(name);
        QVERIFY(changed);
        QCOMPARE(readAll(changed), QByteArray("second version"));
        QCOMPARE(readAll(stream), QByteArray("first")); // a stream keeps what it was opened with
        fclose(stream);
        fclose(changed);

        const int decoded = DecodedDataFiles::decodedCount();
        stream = openDecodedDataFile(name);
        QVERIFY(stream);
        QCOMPARE(readAll(stream), QByteArray("second version"));
        fclose(stream);
        QCOMPARE(DecodedDataFiles::decodedCount(), decoded);
    }

    // A file that keeps changing under one name is another file each time: the bytes kept for
    // later opens stay few however often it changes, and a stream opened before keeps reading
    // the bytes it was opened on after they were dropped from the kept ones.
    void keptBytesStayBoundedAsAFileKeepsChanging()
    {
        const QString path = temporary.filePath("rewritten");
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(writeFile(path, DataFileCipher::applied("version 0")));
        FILE *first = openDecodedDataFile(name);
        QVERIFY(first);
        const int keptBefore = DecodedDataFiles::keptCount();
        for (int version = 1; version <= 200; ++version) {
            const QByteArray plain = "version " + QByteArray::number(version);
            QVERIFY(writeFile(path, DataFileCipher::applied(plain)));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(1500000000 + version), QFileDevice::FileModificationTime));
            file.close();
            FILE *stream = openDecodedDataFile(name);
            QVERIFY(stream);
            QCOMPARE(readAll(stream), plain);
            QCOMPARE(fclose(stream), 0);
        }
        QVERIFY2(DecodedDataFiles::keptCount() <= keptBefore + 40, qPrintable(QString::number(DecodedDataFiles::keptCount())));
        QCOMPARE(readAll(first), QByteArray("version 0"));
        QCOMPARE(fseek(first, 2, SEEK_SET), 0);
        QCOMPARE(fgetc(first), int('r'));
        QCOMPARE(fseek(first, 1, SEEK_END), -1); // past the end, as in a file opened "rb"
        QCOMPARE(fclose(first), 0);
    }

    void searchFolders_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArrayList>("folders");
        const QByteArrayList shipped{QFile::encodeName(resourceDir() + "ephe/")};
        QTest::newRow("unset") << QByteArray() << shipped;
        QTest::newRow("242 bytes") << QByteArray(242, 'a') << QByteArrayList{QByteArray(242, 'a') + '/'};
        QTest::newRow("243 bytes") << QByteArray(243, 'a') << shipped;
        QTest::newRow("backslash") << QByteArray("/data\\ephe") << shipped;
        QTest::newRow("current folder and others")
            << QByteArray("/one;.;/two/;;x") << QByteArrayList{"/one/", "", "/two/", "", "x/"};
        QByteArrayList many;
        for (int i = 1; i <= 21; ++i)
            many << "/f" + QByteArray::number(i);
        QByteArrayList first20;
        for (int i = 0; i < 20; ++i)
            first20 << many.at(i) + '/';
        QTest::newRow("21 folders") << many.join(';') << first20;
    }
    void searchFolders()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArrayList, folders);
        if (!path.isNull())
            qputenv("SE_ZEZU_PATH", path);
        QCOMPARE(ephemerisSearchFolders(), folders);
    }

    // The opener as the library calls it: folders in order, the first that holds the file wins.
    void openerSearch_data()
    {
        QTest::addColumn<QStringList>("folders"); // relative to the current folder, "." included
        QTest::addColumn<QString>("holder");       // the folder that holds the file, empty for none
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("error");
        const QByteArray name = "seorbel.txt";
        QTest::newRow("second folder") << QStringList{"a", "b"} << "b" << name << QByteArray();
        QTest::newRow("first of two") << QStringList{"a", "b"} << "a" << name << QByteArray();
        QTest::newRow("current folder") << QStringList{"a", "."} << "." << name << QByteArray();
        QTest::newRow("colon in a folder name") << QStringList{"x:y"} << "x:y" << name << QByteArray();
        QTest::newRow("line break in a folder name") << QStringList{"x\ny"} << "x\ny" << name << QByteArray();
        QStringList many;
        for (int i = 1; i <= 21; ++i)
            many << QString("f%1").arg(i);
        QTest::newRow("21st folder is never searched") << many << "f21" << name << QByteArray("Error: 2008");
        QTest::newRow("20th folder is") << many << "f20" << name << QByteArray();
        QTest::newRow("nowhere") << QStringList{"a", "b"} << QString() << name << QByteArray("Error: 2008");
        // Beyond 255 bytes the search stops at the first folder, although the second holds the file.
        QTest::newRow("folder and name too long")
            << QStringList{"a", "b"} << "b" << QByteArray(254, 'n') << QByteArray("Error: 2007");
    }
    void openerSearch()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, holder);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, error);
        QTemporaryDir base(temporary.filePath("search-XXXXXX"));
        QVERIFY(base.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(base.path()));
        auto restore = qScopeGuard([&previous] { QDir::setCurrent(previous); });
        for (const QString &folder : folders)
            QVERIFY(QDir(base.path()).mkpath(folder));
        const QByteArray plain = binarySample(300) + "end";
        if (!holder.isEmpty())
            QVERIFY(writeFile(base.filePath(holder) + '/' + QFile::decodeName(name), DataFileCipher::applied(plain)));
        qputenv("SE_ZEZU_PATH", QFile::encodeName(folders.join(';')));

        char libraryPath[] = "/the/library/path";
        for (const int ifno : {-1, 4}) { // without and with a slot in the library's file table
            char serr[AS_MAXCH] = "";
            FILE *stream = programOpener()(ifno, name.data(), libraryPath, serr);
            if (error.isEmpty()) {
                QVERIFY2(stream, serr);
                QCOMPARE(readAll(stream), plain);
                fclose(stream);
            } else {
                QVERIFY(!stream);
                QCOMPARE(QByteArray(serr), error);
            }
        }
        // A null error buffer is allowed.
        FILE *stream = programOpener()(-1, name.data(), libraryPath, nullptr);
        QCOMPARE(stream != nullptr, error.isEmpty());
        if (stream)
            fclose(stream);
    }

    // The library reads the shipped scrambled files only through the program's opener: its own
    // path leads nowhere, and its own opener would find garbage in res/ephe.
    void moonThroughTheScrambledFiles()
    {
        const int opened = DecodedDataFiles::openedCount();
        const MoonResult moon = computeMoon();
        QVERIFY2(moon.flags >= 0, moon.error.constData());
        QVERIFY2(moon.flags & SEFLG_SWIEPH, moon.error.constData()); // not the analytical fallback
        QVERIFY(!(moon.flags & SEFLG_MOSEPH));
        QVERIFY2(qAbs(moon.longitude - moonOn2000) < 1e-7, QByteArray::number(moon.longitude, 'f', 9));
        QVERIFY2(moon.fileName.endsWith("res/ephe/semo_18.se1"), moon.fileName.constData());
        QVERIFY(DecodedDataFiles::openedCount() > opened);
    }

    void moonThroughAFolderWithAColonInItsName()
    {
        const QString folder = temporary.filePath("odd:name");
        QVERIFY(QDir().mkpath(folder));
        // The Moon needs the planet file too.
        QVERIFY(writeFile(folder + "/sepl_18.se1", scrambledShippedFile("sepl_18.se1")));
        QVERIFY(writeFile(folder + "/semo_18.se1", scrambledShippedFile("semo_18.se1")));
        qputenv("SE_ZEZU_PATH", QFile::encodeName(folder));
        const MoonResult moon = computeMoon();
        QVERIFY2(!(moon.flags & SEFLG_MOSEPH), moon.error.constData());
        QVERIFY2(qAbs(moon.longitude - moonOn2000) < 1e-7, QByteArray::number(moon.longitude, 'f', 9));
    }

    // Every worker thread opens its own streams; the files are decoded only once.
    void decodedOncePerProcess()
    {
        const MoonResult first = computeMoonOnNewThread();
        QVERIFY(qAbs(first.longitude - moonOn2000) < 1e-7);
        const int decoded = DecodedDataFiles::decodedCount();
        const int opened = DecodedDataFiles::openedCount();
        QVERIFY(decoded >= 1);

        const MoonResult second = computeMoonOnNewThread();
        QVERIFY(qAbs(second.longitude - moonOn2000) < 1e-7);
        QVERIFY(DecodedDataFiles::openedCount() > opened);
        QCOMPARE(DecodedDataFiles::decodedCount(), decoded);
    }

    // A bad Moon file is a reported failure or the analytical fallback, never a crash and never
    // a Swiss Ephemeris result.
    void damagedMoonFile_data()
    {
        QTest::addColumn<QByteArray>("stored");
        const QByteArray moon = scrambledShippedFile("semo_18.se1");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << moon.left(300);
        QTest::newRow("truncated") << moon.left(moon.size() / 2);
        QTest::newRow("garbage") << binarySample(moon.size());
        QTest::newRow("plain, not scrambled") << DataFileCipher::applied(moon);
    }
    void damagedMoonFile()
    {
        QFETCH(QByteArray, stored);
        QTemporaryDir folder(temporary.filePath("damaged-XXXXXX"));
        QVERIFY(writeFile(folder.filePath("sepl_18.se1"), scrambledShippedFile("sepl_18.se1")));
        QVERIFY(writeFile(folder.filePath("semo_18.se1"), stored));
        qputenv("SE_ZEZU_PATH", QFile::encodeName(folder.path()));
        const MoonResult moon = computeMoon();
        QVERIFY(moon.flags < 0 || (moon.flags & SEFLG_MOSEPH));
        QVERIFY(!moon.error.isEmpty());
    }

private:
    QTemporaryDir temporary;
};

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
