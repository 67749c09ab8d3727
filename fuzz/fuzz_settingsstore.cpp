// The settings store on any file: screened as at start, then every accessor reads it and a change
// is written back, which makes the store write every value it holds.
#include "AppSettings.h"
#include "FuzzHome.h"
#include "SettingsStoreScreen.h"
#include "StoredArrayBounds.h"

#include <QFileInfo>

#include <cstddef>
#include <cstdint>

namespace {
// Where the store lies depends only on the home, set once.
QString storePath;
QString storeFolder;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    storePath = appSettingsFile();
    storeFolder = QFileInfo(storePath).absolutePath();
    return 0;
}

namespace {
// Every accessor reads the store, and a change is written back.
void readAndWriteStore()
{
    const auto settings = constructAppSettings();
    QSettings &store = *settings;
    AppSettings::geometry(store);
    AppSettings::windowState(store);
    AppSettings::indexFormatDate(store);
    AppSettings::indexScale(store);
    AppSettings::prevMajorVersionProgram(store);
    AppSettings::indexInfoPlanet(store);
    AppSettings::indexTypeReport(store);
    AppSettings::indexPrintView(store);
    AppSettings::lastUpdate(store);
    AppSettings::lastVersionWhereCopyDefaultChart(store);
    AppSettings::startWheelPos(store);
    for (const char *group : {"natalChart", "wheel", "aspect", "map"}) {
        AppSettings::astroSettings(store, QString::fromLatin1(group));
        AppSettings::isCustom(store, QString::fromLatin1(group));
    }
    AppSettings::natalIndexStyle(store);
    AppSettings::natalIndexAlignNatal(store);
    AppSettings::natalIndexTypeNatal(store);
    AppSettings::natalIndexReturnPlanets(store);
    AppSettings::natalIsViewTableAngle(store);
    AppSettings::natalIsViewTableAspect(store);
    AppSettings::periodDateAspectGrid(store);
    AppSettings::periodDateStart(store);
    AppSettings::periodDateEnd(store);
    AppSettings::periodStepIndex(store);
    AppSettings::periodType(store);
    AppSettings::periodTypeData(store);
    AppSettings::mapIndexStyle(store);
    const int preset = AppSettings::aspectPresetIndex(store);
    AppSettings::aspectColors(store, preset, StoredArrayBounds::aspectColors());
    AppSettings::aspectOrbs(store, preset, 0, StoredArrayBounds::aspectOrbs());
    AppSettings::planetColors(store, AppSettings::planetColorSetIndex(store), StoredArrayBounds::pointColors());

    AppSettings::setWindowState(store, 2);
    store.sync();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &path = storePath;
    FuzzHome::clearFolder(storeFolder);
    FuzzHome::writeFile(path, QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const SettingsStoreScreen::Outcome outcome = SettingsStoreScreen::screen(path);
    SettingsStoreScreen::message(outcome, path);
    readAndWriteStore();
    FuzzHome::forgetSettingsFile(path);
    return 0;
}
