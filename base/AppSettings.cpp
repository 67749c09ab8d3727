/*
 * Keeps the program's settings in one native settings file and gives each stored value a typed
 * read and write, with the default to use when the key is missing. Accessors take the QSettings to
 * work on and name their key whole, so no group or array may be open on that object when they are
 * called. That object can be the shared one counted by instance() and release(), one made by
 * constructAppSettings(), or the calling thread's own from threadAppSettings(). All of them open
 * the path appSettingsFile() gives, so they work on the same store. Colours and orbs are kept as
 * arrays of id and value pairs, read only up to a size the caller states.
 */
#include "AppSettings.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

const char organisation[] = "Kelmarith";
const char application[] = "Kelmarith";
const char dayMonthYear[] = "dd.MM.yyyy";

// Guards the pointer and the count below, which must change together. It does not cover reads and
// writes made through the shared object.
QMutex instanceMutex;
AppSettings *sharedInstance = nullptr;
int sharedUseCount = 0;

// Every accessor reads or writes one key of a group, here given whole ("system/state"): the same
// key QSettings forms from beginGroup(group) and the bare key, without opening the group (which
// builds its prefix anew) and, with the key a literal, without building the key either.
QVariant readValue(QSettings &settings, const QString &groupKey, const QVariant &fallback)
{
    // The fallback serves a missing key only. A value that is present but of the wrong kind comes
    // back as it is, and the caller's conversion decides: the text "abc" gives 0 through toInt(),
    // whatever the fallback was.
    return settings.value(groupKey, fallback);
}

void writeValue(QSettings &settings, const QString &groupKey, const QVariant &value)
{
    settings.setValue(groupKey, value);
}

// Gives an index the caller can use on a list of count entries without checking it again. With
// count 4 a stored 3 stays 3, while 4, -1 or text that is no number reads as 0.
int readIndex(QSettings &settings, const QString &groupKey, int count)
{
    const int index = readValue(settings, groupKey, 0).toInt();
    return index >= 0 && index < count ? index : 0;
}

// Dates of the aspects page are kept as "dd.MM.yyyy" text; text that does not parse reads as the default.
QDate readFixedDate(QSettings &settings, const QString &groupKey)
{
    // A missing key gives an empty text, which does not parse either, so both cases end in an
    // invalid QDate. Callers have to test isValid() before using the result.
    return QDate::fromString(readValue(settings, groupKey, QString()).toString(), dayMonthYear);
}

const QString natalChartGroup = QStringLiteral("natalChart");

// The size of an array opened for reading; 0 for a size beyond what the program writes, which
// would otherwise have the reader loop up to two billion times on every read.
int boundedArraySize(QSettings &settings, const QString &array, int mostEntries)
{
    // Opens the array and leaves it open on every path, the refused one included, so the caller
    // must call endArray() whatever size it gets. An array that was never stored has size 0.
    const int size = settings.beginReadArray(array);
    if (size <= mostEntries)
        return size;
    // An array over the limit is dropped whole, not cut: with mostEntries 20, a stated size of 21
    // yields no entries at all.
    qWarning() << "settings store: array" << array << "claims" << size << "entries, at most" << mostEntries
               << "are possible; it is ignored";
    return 0;
}

// Colour arrays hold one element per id: "key" (the id) and "color" (a colour name).
QMap<int, QColor> readColorArray(QSettings &settings, const QString &array, int mostEntries)
{
    // An id stored twice keeps the colour of its later entry, and entries without a "key" all land
    // under -1. A missing "color" reads as white, while a text that names no colour gives an
    // invalid QColor.
    QMap<int, QColor> colors;
    const int size = boundedArraySize(settings, array, mostEntries);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        const int id = settings.value(QStringLiteral("key"), -1).toInt();
        colors[id] = QColor(settings.value(QStringLiteral("color"), QStringLiteral("#fff")).toString());
    }
    // Needed after an empty or refused array too: while it stays open, the next key read through
    // this object would be looked up inside the array.
    settings.endArray();
    return colors;
}

void writeColorArray(QSettings &settings, const QString &array, const QMap<int, QColor> &colors)
{
    // No size is given here, so endArray() writes it from the highest index set; an empty map
    // therefore stores size 0. When 12 entries are replaced by 10, the old entries 11 and 12 stay
    // in the store, but readers stop at the new size.
    settings.beginWriteArray(array);
    int i = 0;
    for (auto it = colors.cbegin(); it != colors.cend(); ++it, ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("key"), it.key());
        // name() gives "#rrggbb", so the alpha part of a colour is not stored.
        settings.setValue(QStringLiteral("color"), it.value().name());
    }
    settings.endArray();
}

// Each pair of preset and aspect has an array of its own: preset 1 and aspect 3 give
// "aspDescError/1/3". Reader and writer both take the name from here, so that they cannot drift
// apart.
QString aspectOrbArray(int preset, int aspectId)
{
    return QStringLiteral("aspDescError/%1/%2").arg(preset).arg(aspectId);
}

// Whether childGroups() lists group (exactly, case and all), asked of that group alone: listing
// every group makes a text of each key of the store.
bool holdsGroup(QSettings &settings, const QString &group)
{
    // childGroups() lists names without '/', and never an empty one.
    if (group.isEmpty() || group.contains(QLatin1Char('/')))
        return false;
    // allKeys() lists the keys below the open group, nested ones included, so one key at any depth
    // is enough. The group is closed before returning because the caller goes on to use whole
    // keys.
    settings.beginGroup(group);
    const bool held = !settings.allKeys().isEmpty();
    settings.endGroup();
    return held;
}

// Defaults of the stored chart-settings flags; they differ from a fresh record in majorAspects.
AstroSettings storedDefaults()
{
    // Both the fallback for a missing flag and the result of an empty store come from this record,
    // so a change here alters what users without stored flags see.
    AstroSettings settings;
    settings.majorAspects = true;
    return settings;
}

} // namespace

AppSettings::AppSettings()
    : QSettings(appSettingsFile(), QSettings::NativeFormat)
{
}

// Each call must be matched by one release(). Two calls bring the count to 2; the first release()
// leaves the object alive and the second deletes it.
AppSettings *AppSettings::instance()
{
    QMutexLocker lock(&instanceMutex);
    // Either sign of a missing object leads to a fresh one with the count restarted, so pointer
    // and count agree again before the count is raised.
    if (sharedUseCount <= 0 || !sharedInstance) {
        delete sharedInstance;
        sharedInstance = new AppSettings;
        sharedUseCount = 0;
    }
    ++sharedUseCount;
    return sharedInstance;
}

void AppSettings::release()
{
    QMutexLocker lock(&instanceMutex);
    // A release() without a matching instance() would take the count to -1. It is set back to 0,
    // so the next instance() starts at 1 as usual, and deleting a null pointer does nothing.
    if (--sharedUseCount <= 0) {
        delete sharedInstance;
        sharedInstance = nullptr;
        sharedUseCount = 0;
    }
}

// Deletes the shared object however many users the count still shows. Pointers handed out by
// instance() before this call must not be used afterwards.
void AppSettings::destroyInstance()
{
    QMutexLocker lock(&instanceMutex);
    delete sharedInstance;
    sharedInstance = nullptr;
    sharedUseCount = 0;
}

int AppSettings::useCount()
{
    QMutexLocker lock(&instanceMutex);
    return sharedUseCount;
}

// The store is its one file, where Qt keeps the native settings of the organisation and application
// ("<config folder>/Kelmarith/Kelmarith.conf"). Opened by organisation and application instead,
// Qt would also read, and look up every missing key in, the organisation's file beside that folder
// and the files of both names in each system configuration folder: files the program never writes
// and the start-up screening never sees, looked for again at every settings object made and at
// every save. Fixed at the first use, as Qt fixes its configuration folders.
QString appSettingsFile()
{
    // The initialiser of a local static runs once, even when several threads arrive together, so
    // all settings objects get the same path.
    static const QString path = [] {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // The location can be empty when none can be determined. A slash added then would point to
        // "/Kelmarith/Kelmarith.conf" at the root; without it the name is relative, and
        // absoluteFilePath() fixes it to the working folder of that moment.
        if (!folder.isEmpty())
            folder += QLatin1Char('/');
        const QString name = folder + QLatin1String(organisation) + QLatin1Char('/') + QLatin1String(application) + QLatin1String(".conf");
        return QFileInfo(name).absoluteFilePath();
    }();
    return path;
}

std::unique_ptr<QSettings> constructAppSettings()
{
    // The caller owns the result. QSettings objects open on the same file within one process share
    // its values, so a change made through one is seen through the others before it is saved.
    return std::make_unique<QSettings>(appSettingsFile(), QSettings::NativeFormat);
}

// One QSettings object must not be used by several threads at once, hence one for each thread,
// made at its first call here. The reference is valid only until that thread ends and should not
// be handed to another.
QSettings &threadAppSettings()
{
    thread_local std::unique_ptr<QSettings> settings = constructAppSettings();
    return *settings;
}

QRect AppSettings::geometry(QSettings &s) { return readValue(s, QStringLiteral("system/geometry"), QRect()).toRect(); }
void AppSettings::setGeometry(QSettings &s, const QRect &v) { writeValue(s, QStringLiteral("system/geometry"), v); }
int AppSettings::windowState(QSettings &s) { return readValue(s, QStringLiteral("system/state"), 0).toInt(); }
void AppSettings::setWindowState(QSettings &s, int v) { writeValue(s, QStringLiteral("system/state"), v); }
// The count has to match the number of date formats offered: a format added without raising it
// would be stored, yet read back as 0. The setter stores what it is given; the range is enforced
// on reading. The same holds for indexScale().
int AppSettings::indexFormatDate(QSettings &s) { return readIndex(s, QStringLiteral("system/indexFormatDate"), 4); }
void AppSettings::setIndexFormatDate(QSettings &s, int v) { writeValue(s, QStringLiteral("system/indexFormatDate"), v); }
int AppSettings::indexScale(QSettings &s) { return readIndex(s, QStringLiteral("system/indexScale"), 7); }
void AppSettings::setIndexScale(QSettings &s, int v) { writeValue(s, QStringLiteral("system/indexScale"), v); }
int AppSettings::prevMajorVersionProgram(QSettings &s) { return readValue(s, QStringLiteral("system/prevMajorVersionProgram"), 0).toInt(); }
void AppSettings::setPrevMajorVersionProgram(QSettings &s, int v) { writeValue(s, QStringLiteral("system/prevMajorVersionProgram"), v); }

// Unlike indexFormatDate(), this returns any stored integer, negative ones included, so the caller
// has to check the range before using it as an index.
int AppSettings::indexInfoPlanet(QSettings &s) { return readValue(s, QStringLiteral("settings/indexInfoPlanet"), 0).toInt(); }
void AppSettings::setIndexInfoPlanet(QSettings &s, int v) { writeValue(s, QStringLiteral("settings/indexInfoPlanet"), v); }
// Tells a layout file that was never stored from one stored as an empty text; readingLayoutFile()
// returns an empty text for both.
bool AppSettings::hasReadingLayoutFile(QSettings &s)
{
    s.beginGroup(QStringLiteral("settings"));
    const bool stored = s.contains(QStringLiteral("readingLayoutFile"));
    s.endGroup();
    return stored;
}
QString AppSettings::readingLayoutFile(QSettings &s) { return readValue(s, QStringLiteral("settings/readingLayoutFile"), QString()).toString(); }
void AppSettings::setReadingLayoutFile(QSettings &s, const QString &v) { writeValue(s, QStringLiteral("settings/readingLayoutFile"), v); }
int AppSettings::indexTypeReport(QSettings &s) { return readValue(s, QStringLiteral("settings/indexTypeReport"), 0).toInt(); }
void AppSettings::setIndexTypeReport(QSettings &s, int v) { writeValue(s, QStringLiteral("settings/indexTypeReport"), v); }
int AppSettings::indexPrintView(QSettings &s) { return readValue(s, QStringLiteral("settings/indexPrintView"), 0).toInt(); }
void AppSettings::setIndexPrintView(QSettings &s, int v) { writeValue(s, QStringLiteral("settings/indexPrintView"), v); }
QString AppSettings::printLayoutFile(QSettings &s) { return readValue(s, QStringLiteral("settings/printLayoutFile"), QString()).toString(); }
void AppSettings::setPrintLayoutFile(QSettings &s, const QString &v) { writeValue(s, QStringLiteral("settings/printLayoutFile"), v); }
// The default is a valid date in the past, so date comparisons work even before anything was
// stored.
QDate AppSettings::lastUpdate(QSettings &s) { return readValue(s, QStringLiteral("settings/lastUpdate"), QDate(2000, 1, 1)).toDate(); }
void AppSettings::setLastUpdate(QSettings &s, const QDate &v) { writeValue(s, QStringLiteral("settings/lastUpdate"), v); }
QString AppSettings::updateAddress(QSettings &s) { return readValue(s, QStringLiteral("settings/updateAddress"), QString()).toString(); }
void AppSettings::setUpdateAddress(QSettings &s, const QString &v) { writeValue(s, QStringLiteral("settings/updateAddress"), v); }
QString AppSettings::lastVersionWhereCopyDefaultChart(QSettings &s) { return readValue(s, QStringLiteral("settings/lastVersionWhereCopyDefaultChart"), QString()).toString(); }
void AppSettings::setLastVersionWhereCopyDefaultChart(QSettings &s, const QString &v) { writeValue(s, QStringLiteral("settings/lastVersionWhereCopyDefaultChart"), v); }

int AppSettings::startWheelPos(QSettings &s) { return readValue(s, QStringLiteral("natalChart/startWheelPos"), 0).toInt(); }
void AppSettings::setStartWheelPos(QSettings &s, int v) { writeValue(s, QStringLiteral("natalChart/startWheelPos"), v); }

// The keys of a group's flags are formed in one text, its group part written once.
AstroSettings AppSettings::astroSettings(QSettings &settings, const QString &group)
{
    // The choice is made for the whole group, not flag by flag. Once the group holds any key, a
    // flag missing from it takes its value from storedDefaults() and not from "natalChart". The
    // key written by setCustom() counts as well, so storing it alone already ends the fallback. A
    // group name that is empty or contains '/' always falls back.
    const QString &stored = holdsGroup(settings, group) ? group : natalChartGroup;
    const AstroSettings defaults = storedDefaults();
    AstroSettings result;
    QString key = stored + QLatin1Char('/');
    const int groupPart = key.size();
    for (int i = 0; i < AstroSettings::flagCount; ++i) {
        // Cuts the text back to the group and its slash, the first 11 characters for
        // "natalChart/", so that the next flag name replaces the last one.
        key.truncate(groupPart);
        key += QLatin1String(AstroSettings::flagName(i));
        result.setFlag(i, settings.value(key, defaults.flag(i)).toBool());
    }
    return result;
}

// Stores every flag, also those equal to their default, so later reads of the group depend neither
// on "natalChart" nor on storedDefaults().
void AppSettings::setAstroSettings(QSettings &settings, const QString &group, const AstroSettings &value)
{
    QString key = group + QLatin1Char('/');
    const int groupPart = key.size();
    for (int i = 0; i < AstroSettings::flagCount; ++i) {
        key.truncate(groupPart);
        key += QLatin1String(AstroSettings::flagName(i));
        settings.setValue(key, value.flag(i));
    }
}

bool AppSettings::isCustom(QSettings &s, const QString &group) { return readValue(s, group + QStringLiteral("/custom"), false).toBool(); }
void AppSettings::setCustom(QSettings &s, const QString &group, bool v) { writeValue(s, group + QStringLiteral("/custom"), v); }

// These keys lie under "NatalChart" with a capital N, while the flags and startWheelPos() use
// "natalChart". Where the store tells case apart these are two groups, so changing the case of
// either would lose sight of values already stored.
int AppSettings::natalIndexStyle(QSettings &s) { return readValue(s, QStringLiteral("NatalChart/indexStyle"), 0).toInt(); }
void AppSettings::setNatalIndexStyle(QSettings &s, int v) { writeValue(s, QStringLiteral("NatalChart/indexStyle"), v); }
int AppSettings::natalIndexAlignNatal(QSettings &s) { return readValue(s, QStringLiteral("NatalChart/indexAlignNatal"), 0).toInt(); }
void AppSettings::setNatalIndexAlignNatal(QSettings &s, int v) { writeValue(s, QStringLiteral("NatalChart/indexAlignNatal"), v); }
int AppSettings::natalIndexTypeNatal(QSettings &s) { return readValue(s, QStringLiteral("NatalChart/indexTypeNatal"), 0).toInt(); }
void AppSettings::setNatalIndexTypeNatal(QSettings &s, int v) { writeValue(s, QStringLiteral("NatalChart/indexTypeNatal"), v); }
int AppSettings::natalIndexReturnPlanets(QSettings &s) { return readValue(s, QStringLiteral("NatalChart/indexReturnPlanets"), 1).toInt(); }
void AppSettings::setNatalIndexReturnPlanets(QSettings &s, int v) { writeValue(s, QStringLiteral("NatalChart/indexReturnPlanets"), v); }
bool AppSettings::natalIsViewTableAngle(QSettings &s) { return readValue(s, QStringLiteral("NatalChart/isViewTableAngle"), false).toBool(); }
void AppSettings::setNatalIsViewTableAngle(QSettings &s, bool v) { writeValue(s, QStringLiteral("NatalChart/isViewTableAngle"), v); }
bool AppSettings::natalIsViewTableAspect(QSettings &s) { return readValue(s, QStringLiteral("NatalChart/isViewTableAspect"), true).toBool(); }
void AppSettings::setNatalIsViewTableAspect(QSettings &s, bool v) { writeValue(s, QStringLiteral("NatalChart/isViewTableAspect"), v); }

QDateTime AppSettings::periodDateAspectGrid(QSettings &s) { return readValue(s, QStringLiteral("AspectPeriodTable/dateAspectGrid"), QDateTime()).toDateTime(); }
void AppSettings::setPeriodDateAspectGrid(QSettings &s, const QDateTime &v) { writeValue(s, QStringLiteral("AspectPeriodTable/dateAspectGrid"), v); }
QDate AppSettings::periodDateStart(QSettings &s) { return readFixedDate(s, QStringLiteral("AspectPeriodTable/dateStart")); }
// An invalid date becomes an empty text, which readFixedDate() turns back into an invalid date, so
// "no date" survives the round trip.
void AppSettings::setPeriodDateStart(QSettings &s, const QDate &v) { writeValue(s, QStringLiteral("AspectPeriodTable/dateStart"), v.toString(dayMonthYear)); }
QDate AppSettings::periodDateEnd(QSettings &s) { return readFixedDate(s, QStringLiteral("AspectPeriodTable/dateEnd")); }
void AppSettings::setPeriodDateEnd(QSettings &s, const QDate &v) { writeValue(s, QStringLiteral("AspectPeriodTable/dateEnd"), v.toString(dayMonthYear)); }
int AppSettings::periodStepIndex(QSettings &s) { return readValue(s, QStringLiteral("AspectPeriodTable/stepIndex"), 2).toInt(); }
void AppSettings::setPeriodStepIndex(QSettings &s, int v) { writeValue(s, QStringLiteral("AspectPeriodTable/stepIndex"), v); }
int AppSettings::periodType(QSettings &s) { return readValue(s, QStringLiteral("AspectPeriodTable/type"), 1).toInt(); }
void AppSettings::setPeriodType(QSettings &s, int v) { writeValue(s, QStringLiteral("AspectPeriodTable/type"), v); }
int AppSettings::periodTypeData(QSettings &s) { return readValue(s, QStringLiteral("AspectPeriodTable/typeData"), 0).toInt(); }
void AppSettings::setPeriodTypeData(QSettings &s, int v) { writeValue(s, QStringLiteral("AspectPeriodTable/typeData"), v); }
void AppSettings::setPeriodIsInformationDisplay(QSettings &s, bool v) { writeValue(s, QStringLiteral("AspectPeriodTable/isInformationDisplay"), v); }

int AppSettings::mapIndexStyle(QSettings &s) { return readValue(s, QStringLiteral("ProjectionOnMap/indexStyle"), 0).toInt(); }
void AppSettings::setMapIndexStyle(QSettings &s, int v) { writeValue(s, QStringLiteral("ProjectionOnMap/indexStyle"), v); }

int AppSettings::aspectPresetIndex(QSettings &s) { return readValue(s, QStringLiteral("aspDescError/index"), 0).toInt(); }
void AppSettings::setAspectPresetIndex(QSettings &s, int v) { writeValue(s, QStringLiteral("aspDescError/index"), v); }
// A preset that was never stored gives an empty map, as does an array over mostEntries; the caller
// has to supply its own colours then.
QMap<int, QColor> AppSettings::aspectColors(QSettings &s, int preset, int mostEntries) { return readColorArray(s, QStringLiteral("aspDescColor/%1").arg(preset), mostEntries); }
void AppSettings::setAspectColors(QSettings &s, const QMap<int, QColor> &colors, int preset) { writeColorArray(s, QStringLiteral("aspDescColor/%1").arg(preset), colors); }

QMap<int, float> AppSettings::aspectOrbs(QSettings &settings, int preset, int aspectId, int mostEntries)
{
    QMap<int, float> orbs;
    const int size = boundedArraySize(settings, aspectOrbArray(preset, aspectId), mostEntries);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        const int id = settings.value(QStringLiteral("key"), -1).toInt();
        // A missing "error" reads as 3 degrees of the stored unit's scale, that is 3.0, while a
        // text that is no number becomes 0. The conversion expects a decimal point whatever the
        // user's locale.
        orbs[id] = settings.value(QStringLiteral("error"), QStringLiteral("3")).toString().toFloat();
    }
    settings.endArray();
    return orbs;
}

// Orbs are kept as text with 6 significant digits, so 0.1 reads back as "0.1", not as a float's expansion.
void AppSettings::setAspectOrbs(QSettings &settings, const QMap<int, float> &orbs, int preset, int aspectId)
{
    settings.beginWriteArray(aspectOrbArray(preset, aspectId));
    int i = 0;
    for (auto it = orbs.cbegin(); it != orbs.cend(); ++it, ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("key"), it.key());
        // QString::number() writes a decimal point in every locale, as toFloat() in aspectOrbs()
        // needs. Digits past the sixth are rounded away: 1.234567 is stored as "1.23457".
        settings.setValue(QStringLiteral("error"), QString::number(it.value(), 'g', 6));
    }
    settings.endArray();
}

int AppSettings::planetColorSetIndex(QSettings &s) { return readValue(s, QStringLiteral("planets/indexConfigure"), 0).toInt(); }
void AppSettings::setPlanetColorSetIndex(QSettings &s, int v) { writeValue(s, QStringLiteral("planets/indexConfigure"), v); }
// The chosen set is kept apart under "planets/indexConfigure", so storing colours for one set
// changes neither the choice nor the other sets.
QMap<int, QColor> AppSettings::planetColors(QSettings &s, int set, int mostEntries) { return readColorArray(s, QStringLiteral("colorsPlanets/%1").arg(set), mostEntries); }
void AppSettings::setPlanetColors(QSettings &s, const QMap<int, QColor> &colors, int set) { writeColorArray(s, QStringLiteral("colorsPlanets/%1").arg(set), colors); }
