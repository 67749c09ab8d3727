#include "AppSettings.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

namespace {

const char organisation[] = "Kelmarith";
const char application[] = "Kelmarith";
const char dayMonthYear[] = "dd.MM.yyyy";

QMutex instanceMutex;
AppSettings *sharedInstance = nullptr;
int sharedUseCount = 0;

QVariant readValue(QSettings &settings, const QString &group, const QString &key, const QVariant &fallback)
{
    settings.beginGroup(group);
    const QVariant value = settings.value(key, fallback);
    settings.endGroup();
    return value;
}

void writeValue(QSettings &settings, const QString &group, const QString &key, const QVariant &value)
{
    settings.beginGroup(group);
    settings.setValue(key, value);
    settings.endGroup();
}

int readIndex(QSettings &settings, const QString &group, const QString &key, int count)
{
    const int index = readValue(settings, group, key, 0).toInt();
    return index >= 0 && index < count ? index : 0;
}

// Dates of the aspects page are kept as "dd.MM.yyyy" text; text that does not parse reads as the default.
QDate readFixedDate(QSettings &settings, const QString &key)
{
    return QDate::fromString(readValue(settings, "AspectPeriodTable", key, QString()).toString(), dayMonthYear);
}

const QString natalChartGroup = QStringLiteral("natalChart");

// The size of an array opened for reading; 0 for a size beyond what the program writes, which
// would otherwise have the reader loop up to two billion times on every read.
int boundedArraySize(QSettings &settings, const QString &array, int mostEntries)
{
    const int size = settings.beginReadArray(array);
    if (size <= mostEntries)
        return size;
    qWarning() << "settings store: array" << array << "claims" << size << "entries, at most" << mostEntries
               << "are possible; it is ignored";
    return 0;
}

// Colour arrays hold one element per id: "key" (the id) and "color" (a colour name).
QMap<int, QColor> readColorArray(QSettings &settings, const QString &array, int mostEntries)
{
    QMap<int, QColor> colors;
    const int size = boundedArraySize(settings, array, mostEntries);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        colors[settings.value("key", -1).toInt()] = QColor(settings.value("color", "#fff").toString());
    }
    settings.endArray();
    return colors;
}

void writeColorArray(QSettings &settings, const QString &array, const QMap<int, QColor> &colors)
{
    settings.beginWriteArray(array);
    int i = 0;
    for (auto it = colors.cbegin(); it != colors.cend(); ++it, ++i) {
        settings.setArrayIndex(i);
        settings.setValue("key", it.key());
        settings.setValue("color", it.value().name());
    }
    settings.endArray();
}

QString aspectOrbArray(int preset, int aspectId)
{
    return QStringLiteral("aspDescError/%1/%2").arg(preset).arg(aspectId);
}

// Defaults of the stored chart-settings flags; they differ from a fresh record in majorAspects.
AstroSettings storedDefaults()
{
    AstroSettings settings;
    settings.majorAspects = true;
    return settings;
}

} // namespace

AppSettings::AppSettings()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, application)
{
}

AppSettings *AppSettings::instance()
{
    QMutexLocker lock(&instanceMutex);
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
    if (--sharedUseCount <= 0) {
        delete sharedInstance;
        sharedInstance = nullptr;
        sharedUseCount = 0;
    }
}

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

std::unique_ptr<QSettings> constructAppSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organisation, application);
}

QSettings &threadAppSettings()
{
    thread_local std::unique_ptr<QSettings> settings = constructAppSettings();
    return *settings;
}

QRect AppSettings::geometry(QSettings &s) { return readValue(s, "system", "geometry", QRect()).toRect(); }
void AppSettings::setGeometry(QSettings &s, const QRect &v) { writeValue(s, "system", "geometry", v); }
int AppSettings::windowState(QSettings &s) { return readValue(s, "system", "state", 0).toInt(); }
void AppSettings::setWindowState(QSettings &s, int v) { writeValue(s, "system", "state", v); }
int AppSettings::indexFormatDate(QSettings &s) { return readIndex(s, "system", "indexFormatDate", 4); }
void AppSettings::setIndexFormatDate(QSettings &s, int v) { writeValue(s, "system", "indexFormatDate", v); }
int AppSettings::indexScale(QSettings &s) { return readIndex(s, "system", "indexScale", 7); }
void AppSettings::setIndexScale(QSettings &s, int v) { writeValue(s, "system", "indexScale", v); }
int AppSettings::prevMajorVersionProgram(QSettings &s) { return readValue(s, "system", "prevMajorVersionProgram", 0).toInt(); }
void AppSettings::setPrevMajorVersionProgram(QSettings &s, int v) { writeValue(s, "system", "prevMajorVersionProgram", v); }

int AppSettings::indexInfoPlanet(QSettings &s) { return readValue(s, "settings", "indexInfoPlanet", 0).toInt(); }
void AppSettings::setIndexInfoPlanet(QSettings &s, int v) { writeValue(s, "settings", "indexInfoPlanet", v); }
bool AppSettings::hasReadingLayoutFile(QSettings &s)
{
    s.beginGroup(QStringLiteral("settings"));
    const bool stored = s.contains(QStringLiteral("readingLayoutFile"));
    s.endGroup();
    return stored;
}
QString AppSettings::readingLayoutFile(QSettings &s) { return readValue(s, "settings", "readingLayoutFile", QString()).toString(); }
void AppSettings::setReadingLayoutFile(QSettings &s, const QString &v) { writeValue(s, "settings", "readingLayoutFile", v); }
int AppSettings::indexTypeReport(QSettings &s) { return readValue(s, "settings", "indexTypeReport", 0).toInt(); }
void AppSettings::setIndexTypeReport(QSettings &s, int v) { writeValue(s, "settings", "indexTypeReport", v); }
int AppSettings::indexPrintView(QSettings &s) { return readValue(s, "settings", "indexPrintView", 0).toInt(); }
void AppSettings::setIndexPrintView(QSettings &s, int v) { writeValue(s, "settings", "indexPrintView", v); }
QString AppSettings::printLayoutFile(QSettings &s) { return readValue(s, "settings", "printLayoutFile", QString()).toString(); }
void AppSettings::setPrintLayoutFile(QSettings &s, const QString &v) { writeValue(s, "settings", "printLayoutFile", v); }
QDate AppSettings::lastUpdate(QSettings &s) { return readValue(s, "settings", "lastUpdate", QDate(2000, 1, 1)).toDate(); }
void AppSettings::setLastUpdate(QSettings &s, const QDate &v) { writeValue(s, "settings", "lastUpdate", v); }
QString AppSettings::updateAddress(QSettings &s) { return readValue(s, "settings", "updateAddress", QString()).toString(); }
void AppSettings::setUpdateAddress(QSettings &s, const QString &v) { writeValue(s, "settings", "updateAddress", v); }
QString AppSettings::lastVersionWhereCopyDefaultChart(QSettings &s) { return readValue(s, "settings", "lastVersionWhereCopyDefaultChart", QString()).toString(); }
void AppSettings::setLastVersionWhereCopyDefaultChart(QSettings &s, const QString &v) { writeValue(s, "settings", "lastVersionWhereCopyDefaultChart", v); }

int AppSettings::startWheelPos(QSettings &s) { return readValue(s, natalChartGroup, "startWheelPos", 0).toInt(); }
void AppSettings::setStartWheelPos(QSettings &s, int v) { writeValue(s, natalChartGroup, "startWheelPos", v); }

AstroSettings AppSettings::astroSettings(QSettings &settings, const QString &group)
{
    const QString stored = settings.childGroups().contains(group, Qt::CaseSensitive) ? group : natalChartGroup;
    const AstroSettings defaults = storedDefaults();
    AstroSettings result;
    settings.beginGroup(stored);
    for (int i = 0; i < AstroSettings::flagCount; ++i)
        result.setFlag(i, settings.value(AstroSettings::flagName(i), defaults.flag(i)).toBool());
    settings.endGroup();
    return result;
}

void AppSettings::setAstroSettings(QSettings &settings, const QString &group, const AstroSettings &value)
{
    settings.beginGroup(group);
    for (int i = 0; i < AstroSettings::flagCount; ++i)
        settings.setValue(AstroSettings::flagName(i), value.flag(i));
    settings.endGroup();
}

bool AppSettings::isCustom(QSettings &s, const QString &group) { return readValue(s, group, "custom", false).toBool(); }
void AppSettings::setCustom(QSettings &s, const QString &group, bool v) { writeValue(s, group, "custom", v); }

int AppSettings::natalIndexStyle(QSettings &s) { return readValue(s, "NatalChart", "indexStyle", 0).toInt(); }
void AppSettings::setNatalIndexStyle(QSettings &s, int v) { writeValue(s, "NatalChart", "indexStyle", v); }
int AppSettings::natalIndexAlignNatal(QSettings &s) { return readValue(s, "NatalChart", "indexAlignNatal", 0).toInt(); }
void AppSettings::setNatalIndexAlignNatal(QSettings &s, int v) { writeValue(s, "NatalChart", "indexAlignNatal", v); }
int AppSettings::natalIndexTypeNatal(QSettings &s) { return readValue(s, "NatalChart", "indexTypeNatal", 0).toInt(); }
void AppSettings::setNatalIndexTypeNatal(QSettings &s, int v) { writeValue(s, "NatalChart", "indexTypeNatal", v); }
int AppSettings::natalIndexReturnPlanets(QSettings &s) { return readValue(s, "NatalChart", "indexReturnPlanets", 1).toInt(); }
void AppSettings::setNatalIndexReturnPlanets(QSettings &s, int v) { writeValue(s, "NatalChart", "indexReturnPlanets", v); }
bool AppSettings::natalIsViewTableAngle(QSettings &s) { return readValue(s, "NatalChart", "isViewTableAngle", false).toBool(); }
void AppSettings::setNatalIsViewTableAngle(QSettings &s, bool v) { writeValue(s, "NatalChart", "isViewTableAngle", v); }
bool AppSettings::natalIsViewTableAspect(QSettings &s) { return readValue(s, "NatalChart", "isViewTableAspect", true).toBool(); }
void AppSettings::setNatalIsViewTableAspect(QSettings &s, bool v) { writeValue(s, "NatalChart", "isViewTableAspect", v); }

QDateTime AppSettings::periodDateAspectGrid(QSettings &s) { return readValue(s, "AspectPeriodTable", "dateAspectGrid", QDateTime()).toDateTime(); }
void AppSettings::setPeriodDateAspectGrid(QSettings &s, const QDateTime &v) { writeValue(s, "AspectPeriodTable", "dateAspectGrid", v); }
QDate AppSettings::periodDateStart(QSettings &s) { return readFixedDate(s, "dateStart"); }
void AppSettings::setPeriodDateStart(QSettings &s, const QDate &v) { writeValue(s, "AspectPeriodTable", "dateStart", v.toString(dayMonthYear)); }
QDate AppSettings::periodDateEnd(QSettings &s) { return readFixedDate(s, "dateEnd"); }
void AppSettings::setPeriodDateEnd(QSettings &s, const QDate &v) { writeValue(s, "AspectPeriodTable", "dateEnd", v.toString(dayMonthYear)); }
int AppSettings::periodStepIndex(QSettings &s) { return readValue(s, "AspectPeriodTable", "stepIndex", 2).toInt(); }
void AppSettings::setPeriodStepIndex(QSettings &s, int v) { writeValue(s, "AspectPeriodTable", "stepIndex", v); }
int AppSettings::periodType(QSettings &s) { return readValue(s, "AspectPeriodTable", "type", 1).toInt(); }
void AppSettings::setPeriodType(QSettings &s, int v) { writeValue(s, "AspectPeriodTable", "type", v); }
int AppSettings::periodTypeData(QSettings &s) { return readValue(s, "AspectPeriodTable", "typeData", 0).toInt(); }
void AppSettings::setPeriodTypeData(QSettings &s, int v) { writeValue(s, "AspectPeriodTable", "typeData", v); }
void AppSettings::setPeriodIsInformationDisplay(QSettings &s, bool v) { writeValue(s, "AspectPeriodTable", "isInformationDisplay", v); }

int AppSettings::mapIndexStyle(QSettings &s) { return readValue(s, "ProjectionOnMap", "indexStyle", 0).toInt(); }
void AppSettings::setMapIndexStyle(QSettings &s, int v) { writeValue(s, "ProjectionOnMap", "indexStyle", v); }

int AppSettings::aspectPresetIndex(QSettings &s) { return readValue(s, "aspDescError", "index", 0).toInt(); }
void AppSettings::setAspectPresetIndex(QSettings &s, int v) { writeValue(s, "aspDescError", "index", v); }
QMap<int, QColor> AppSettings::aspectColors(QSettings &s, int preset, int mostEntries) { return readColorArray(s, QStringLiteral("aspDescColor/%1").arg(preset), mostEntries); }
void AppSettings::setAspectColors(QSettings &s, const QMap<int, QColor> &colors, int preset) { writeColorArray(s, QStringLiteral("aspDescColor/%1").arg(preset), colors); }

QMap<int, float> AppSettings::aspectOrbs(QSettings &settings, int preset, int aspectId, int mostEntries)
{
    QMap<int, float> orbs;
    const int size = boundedArraySize(settings, aspectOrbArray(preset, aspectId), mostEntries);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        orbs[settings.value("key", -1).toInt()] = settings.value("error", "3").toString().toFloat();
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
        settings.setValue("key", it.key());
        settings.setValue("error", QString::number(it.value(), 'g', 6));
    }
    settings.endArray();
}

int AppSettings::planetColorSetIndex(QSettings &s) { return readValue(s, "planets", "indexConfigure", 0).toInt(); }
void AppSettings::setPlanetColorSetIndex(QSettings &s, int v) { writeValue(s, "planets", "indexConfigure", v); }
QMap<int, QColor> AppSettings::planetColors(QSettings &s, int set, int mostEntries) { return readColorArray(s, QStringLiteral("colorsPlanets/%1").arg(set), mostEntries); }
void AppSettings::setPlanetColors(QSettings &s, const QMap<int, QColor> &colors, int set) { writeColorArray(s, QStringLiteral("colorsPlanets/%1").arg(set), colors); }
