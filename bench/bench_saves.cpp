#include "AtomicIniWriter.h"
#include "IniVariantScreen.h"
#include "Paths.h"
#include "RecentData.h"
#include "UserDataFile.h"
#include "UserDataSamples.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Every save of the user's data, of the recent data and of the own cities writes its file whole
// (AtomicIniWriter): the text written into a new file, put on the disk, read back and renamed
// over the old one. The recent data is the largest such file: ten entries, each with its person,
// place and partners. The folder lies in TMPDIR, so the disk under it sets the flush's share.
// What a save wrote is screened at the next start before the INI layer reads it.
namespace {
void writeRecentDataFile(const QString &path)
{
    AtomicIniWriter writer(path);
    IniDraft &settings = writer.draft();
    UserDataFile file(&settings);
    settings.beginWriteArray(QStringLiteral("report"));
    for (int i = 0; i < 10; ++i) {
        settings.setArrayIndex(i);
        file.writePersons({UserDataSamples::person()});
        file.writeLocal(UserDataSamples::person());
        file.writePartners(UserDataSamples::partners());
    }
    settings.endArray();
    if (!writer.commit())
        qFatal("the recent data could not be saved");
}

void writeUserDataFile(const QString &path)
{
    AtomicIniWriter writer(path);
    UserDataFile file(&writer.draft());
    file.writePersons({UserDataSamples::person()});
    file.writeUsePersonalData(true);
    file.writeLocal(UserDataSamples::person());
    file.writePartners(UserDataSamples::partners());
    if (!writer.commit())
        qFatal("the user data could not be saved");
}
} // namespace

// Saves one file again and again into a fresh folder, as the program does on every change.
static void saveRepeatedly(benchmark::State &state, const QString &fileName, void (*write)(const QString &))
{
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    for (auto _ : state)
        write(path);
}

static void BM_saveRecentData(benchmark::State &state)
{
    saveRepeatedly(state, QStringLiteral("recentData"), writeRecentDataFile);
}
BENCHMARK(BM_saveRecentData)->Unit(benchmark::kMicrosecond);

static void BM_saveUserData(benchmark::State &state)
{
    saveRepeatedly(state, QStringLiteral("userData.ast"), writeUserDataFile);
}
BENCHMARK(BM_saveUserData)->Unit(benchmark::kMicrosecond);

// The start-up screen of the stored values of the recent data the program writes.
static void BM_screenRecentData(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("recentData"));
    writeRecentDataFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the recent data could not be read");
    const QByteArray content = file.readAll();
    for (auto _ : state) {
        if (!IniVariantScreen::isSafe(content))
            qFatal("the recent data the program wrote did not pass the screen");
    }
    state.SetBytesProcessed(state.iterations() * content.size());
}
BENCHMARK(BM_screenRecentData)->Unit(benchmark::kMicrosecond);

// The start's read of the recent data the program writes: screened, parsed and every entry read.
// The INI layer keeps a file it parsed for the next reader of the same path, which the program's
// start never finds: the file is written anew before each read, with the layer's copy dropped.
static void BM_readRecentData(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString path = dataLocation() + QStringLiteral("/recentData");
    QDir().mkpath(dataLocation());
    writeRecentDataFile(path);
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        qFatal("the recent data could not be read");
    const QByteArray content = written.readAll();
    written.close();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        { const QSettings emptied(path, QSettings::IniFormat); }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("the recent data could not be written");
        file.close();
        state.ResumeTiming();
        const RecentData recent;
        if (recent.count() != 10)
            qFatal("the recent data the program wrote was not read whole");
    }
}
BENCHMARK(BM_readRecentData)->Unit(benchmark::kMicrosecond);

// The start's read of a recent-data file grown just under its size bound (2,900 entries without
// partners, some 4 MB), of which ten entries are kept.
static void BM_readLongRecentData(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString path = dataLocation() + QStringLiteral("/recentData");
    QDir().mkpath(dataLocation());
    RecentData().addEntry({UserDataSamples::person()}, UserDataSamples::person(), {});
    QFile one(path);
    if (!one.open(QIODevice::ReadOnly))
        qFatal("the recent data could not be read");
    const QByteArray entry = one.readAll();
    one.close();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        { const QSettings emptied(path, QSettings::IniFormat); }
        UserDataSamples::writeGrownArray(path, entry, QStringLiteral("report"), QByteArray(), 2900);
        state.ResumeTiming();
        const RecentData recent;
        if (recent.count() != 10 || !recent.keptAside().isEmpty())
            qFatal("the long recent data was not read");
    }
}
BENCHMARK(BM_readLongRecentData)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
