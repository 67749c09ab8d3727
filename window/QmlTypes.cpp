/*
 * Fills Qt's process-wide QML type registry, which needs no engine, so that the imports of a scene
 * loaded later can be resolved. Some types are registered here directly, others through a static
 * function of their class that keeps the names beside the code. One step is not a registration: it
 * sets where aspect texts come from.
 */
#include "QmlTypes.h"

#include "AspectDescriptionCommon.h"
#include "AspectGrid.h"
#include "AspectPeriodTable.h"
#include "AstroSettingsObjectCustom.h"
#include "ChooseCity.h"
#include "ControlWidgetAspect.h"
#include "ControlWidgetWheel.h"
#include "EditorCity.h"
#include "EphemerisChartQml.h"
#include "EphemerisTable.h"
#include "FormatDateTime.h"
#include "GlobalEnums.h"
#include "HorisontalTitleInTablePeriod.h"
#include "InfoControl.h"
#include "InfoControlReadings.h"
#include "NatalChart.h"
#include "PlanetsObject.h"
#include "PrintView.h"
#include "ProjectionOnMap.h"
#include "RegisterQML.h"
#include "ReturnDatePlanets.h"
#include "SoftShadow.h"
#include "TabFence.h"
#include "TablePlanetInfoSimple.h"
#include "TimeZone.h"
#include "VerticalTitleInTablePeriod.h"
#include "WheelToPage.h"
#include "WindowCodes.h"

#include <QQmlEngine>

namespace {

// The engine takes ownership of the returned object and deletes it with itself, so this must be a
// new object on each call, not a shared one.
QObject *createFormatDateTime(QQmlEngine *, QJSEngine *)
{
    return new ManageFormatDateTimeQml;
}

} // namespace

// Kept in the order of the main window's type table; a view type takes its row when its code lands.
void registerQmlTypes()
{
    qmlRegisterType<NatalChart>("NatalChart", 1, 0, "NatalChart");
    qmlRegisterType<AspectGrid>("AspectGrid", 1, 0, "AspectGrid");
    qmlRegisterType<SoftShadow>("SoftShadow", 1, 0, "SoftShadow");
    // QML sees only the string names: a scene writes AstroCustom, so renaming the C++ class leaves
    // scenes working, while changing the strings breaks their imports.
    qmlRegisterType<AstroSettingsObjectCustom>("AstroCustom", 1, 0, "AstroCustom");
    qmlRegisterType<AspectDescriptionCommon>("AspectDesc", 1, 0, "AspectDesc");
    // Scenes can read the enum values but not create an object; the last argument is the error
    // message if they try.
    qmlRegisterUncreatableType<GlobalEnums>("GlobalEnums", 1, 0, "GlobalEnums", QStringLiteral("GlobalEnums"));
    qRegisterMetaType<GlobalEnums::TypeGroubCustom>();
    // Registered from the meta-object alone, which needs no QObject type behind it.
    qmlRegisterUncreatableMetaObject(WindowCodes::staticMetaObject, "WindowCodes", 1, 0, "WindowCodes",
                                     QStringLiteral("WindowCodes"));
    qmlRegisterType<PlanetsObject>("Planets", 1, 0, "Planets");
    ReturnDatePlanets::registerQmlType();
    qmlRegisterType<TimeZone>("TimeZone", 1, 0, "TimeZone");
    ChooseCity::registerQmlType();
    EditorCity::registerQmlType();
    RegisterQML::registerQmlType();
    // Module and type names differ here: a scene imports ManageFormatDateTime 1.0 and uses
    // FormatDateTime. The callback runs at first use, once per engine.
    qmlRegisterSingletonType<ManageFormatDateTimeQml>("ManageFormatDateTime", 1, 0, "FormatDateTime",
                                                      createFormatDateTime);
    TablePlanetInfoSimple::registerQmlType();
    ControlWidgetWheel::registerQmlType();
    registerInfoControlSingleton();
    // The aspect views read their aspects' texts from the shared readings controller.
    InfoControlReadings::install();
    qmlRegisterType<ProjectionOnMap>("ProjectionOnMap", 1, 0, "ProjectionOnMap");
    EphemerisTable::registerQmlType();
    EphemerisChartQml::registerQmlType();
    AspectPeriodTable::registerQmlType();
    HorisontalTitleInTablePeriod::registerQmlType();
    VerticalTitleInTablePeriod::registerQmlType();
    ControlWidgetAspect::registerQmlType();
    PrintView::registerQmlType();
    TabFence::registerQmlType();
    WheelToPage::registerQmlType();
}
