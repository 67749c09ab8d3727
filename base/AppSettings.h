#pragma once

#include "AstroSettings.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QRect>
#include <QSettings>

#include <memory>

// The program's native settings store (organisation and application "Kelmarith"): the one file
// Qt keeps for them, without the organisation's and the system's files Qt would read as fallbacks.
// One process-wide object is shared through instance()/release(); views keep objects of
// their own on the same store (constructAppSettings). The static accessors work on any of them.
class AppSettings : public QSettings
{
public:
    AppSettings();

    static AppSettings *instance();
    static void release();
    // Main view at shutdown: delete the object whatever its use count.
    static void destroyInstance();
    static int useCount();

    // Group "system"
    static QRect geometry(QSettings &settings);
    static void setGeometry(QSettings &settings, const QRect &value);
    static int windowState(QSettings &settings);
    static void setWindowState(QSettings &settings, int value);
    static int indexFormatDate(QSettings &settings);
    static void setIndexFormatDate(QSettings &settings, int value);
    static int indexScale(QSettings &settings);
    static void setIndexScale(QSettings &settings, int value);
    static int prevMajorVersionProgram(QSettings &settings);
    static void setPrevMajorVersionProgram(QSettings &settings, int value);

    // Group "settings"
    static int indexInfoPlanet(QSettings &settings);
    static void setIndexInfoPlanet(QSettings &settings, int value);
    // The file name of the readings page's chosen layout, empty for the built-in one. A store of
    // an older version has only the layout's position in the list (indexInfoPlanet), which a
    // layout file added since then would move: hasReadingLayoutFile tells whether the name is
    // stored.
    static bool hasReadingLayoutFile(QSettings &settings);
    static QString readingLayoutFile(QSettings &settings);
    static void setReadingLayoutFile(QSettings &settings, const QString &value);
    static int indexTypeReport(QSettings &settings);
    static void setIndexTypeReport(QSettings &settings, int value);
    static int indexPrintView(QSettings &settings);
    static void setIndexPrintView(QSettings &settings, int value);
    // The file name of the print page's chosen layout; empty when none was stored (older
    // versions kept only its position in the list, indexPrintView).
    static QString printLayoutFile(QSettings &settings);
    static void setPrintLayoutFile(QSettings &settings, const QString &value);
    static QDate lastUpdate(QSettings &settings);
    static void setLastUpdate(QSettings &settings, const QDate &value);
    // Base address of the update server ("http://host:port"); empty: no update check.
    static QString updateAddress(QSettings &settings);
    static void setUpdateAddress(QSettings &settings, const QString &value);
    static QString lastVersionWhereCopyDefaultChart(QSettings &settings);
    static void setLastVersionWhereCopyDefaultChart(QSettings &settings, const QString &value);

    // Group "natalChart"
    static int startWheelPos(QSettings &settings);
    static void setStartWheelPos(QSettings &settings, int value);

    // Chart-settings flags of "natalChart" or a custom group ("wheel", "aspect", "map").
    // A group the store does not hold yet reads the global "natalChart" flags.
    static AstroSettings astroSettings(QSettings &settings, const QString &group);
    static void setAstroSettings(QSettings &settings, const QString &group, const AstroSettings &value);
    static bool isCustom(QSettings &settings, const QString &group);
    static void setCustom(QSettings &settings, const QString &group, bool value);

    // Group "NatalChart": the chart wheel page
    static int natalIndexStyle(QSettings &settings);
    static void setNatalIndexStyle(QSettings &settings, int value);
    static int natalIndexAlignNatal(QSettings &settings);
    static void setNatalIndexAlignNatal(QSettings &settings, int value);
    static int natalIndexTypeNatal(QSettings &settings);
    static void setNatalIndexTypeNatal(QSettings &settings, int value);
    static int natalIndexReturnPlanets(QSettings &settings);
    static void setNatalIndexReturnPlanets(QSettings &settings, int value);
    static bool natalIsViewTableAngle(QSettings &settings);
    static void setNatalIsViewTableAngle(QSettings &settings, bool value);
    static bool natalIsViewTableAspect(QSettings &settings);
    static void setNatalIsViewTableAspect(QSettings &settings, bool value);

    // Group "AspectPeriodTable": the aspects page
    // Invalid when none is stored: the page then takes the present at the present place.
    static QDateTime periodDateAspectGrid(QSettings &settings);
    static void setPeriodDateAspectGrid(QSettings &settings, const QDateTime &value);
    // The period range's first and last day; invalid when none is stored or it does not read:
    // the page then takes the present's date at the present place.
    static QDate periodDateStart(QSettings &settings);
    static void setPeriodDateStart(QSettings &settings, const QDate &value);
    static QDate periodDateEnd(QSettings &settings);
    static void setPeriodDateEnd(QSettings &settings, const QDate &value);
    static int periodStepIndex(QSettings &settings);
    static void setPeriodStepIndex(QSettings &settings, int value);
    static int periodType(QSettings &settings);
    static void setPeriodType(QSettings &settings, int value);
    static int periodTypeData(QSettings &settings);
    static void setPeriodTypeData(QSettings &settings, int value);
    static void setPeriodIsInformationDisplay(QSettings &settings, bool value);

    // Group "ProjectionOnMap"
    static int mapIndexStyle(QSettings &settings);
    static void setMapIndexStyle(QSettings &settings, int value);

    // Aspect orb presets: group "aspDescError" (active preset), arrays "aspDescColor/<preset>"
    // (aspect id -> colour) and "aspDescError/<preset>/<aspect id>" (point id -> orb).
    // The array readers take the most entries the array can hold as the program writes it; an
    // array stored with a larger size is damage and reads as absent (empty).
    static int aspectPresetIndex(QSettings &settings);
    static void setAspectPresetIndex(QSettings &settings, int value);
    static QMap<int, QColor> aspectColors(QSettings &settings, int preset, int mostEntries);
    static void setAspectColors(QSettings &settings, const QMap<int, QColor> &colors, int preset);
    static QMap<int, float> aspectOrbs(QSettings &settings, int preset, int aspectId, int mostEntries);
    static void setAspectOrbs(QSettings &settings, const QMap<int, float> &orbs, int preset, int aspectId);

    // Point colour sets: group "planets" (active set), arrays "colorsPlanets/<set>" (point id -> colour).
    static int planetColorSetIndex(QSettings &settings);
    static void setPlanetColorSetIndex(QSettings &settings, int value);
    static QMap<int, QColor> planetColors(QSettings &settings, int set, int mostEntries);
    static void setPlanetColors(QSettings &settings, const QMap<int, QColor> &colors, int set);
};

// The store's file. Asked of a settings object instead, the answer would cost a read of the file.
QString appSettingsFile();

// A settings object of the caller's own on the program's store.
std::unique_ptr<QSettings> constructAppSettings();

// A settings object owned by the calling thread: a QSettings must never be shared between threads.
QSettings &threadAppSettings();
