#pragma once

#include <QObject>

// Codes the main window's QML passes to the Mediator and to its pages. This is their one home:
// QML reads them as WindowCodes.WindowAspect and the like (registered in window/QmlTypes.cpp)
// and writes no code as a bare number.
namespace WindowCodes {
Q_NAMESPACE

// The page shown in the main window.
enum TypeWindow {
    WindowChart = 0,
    WindowAspect = 1,
    WindowEphemeris = 2,
    WindowEphemerisChart = 3,
    WindowMap = 4,
    WindowInfoPlanet = 5,
    WindowPrint = 6
};
Q_ENUM_NS(TypeWindow)

// A data panel that came up, as the window's windowChanged signal names it beside the pages'
// TypeWindow codes: numbered after the pages, so that a number names a page or a panel, never both.
enum TypeShownPanel {
    ShownPersonal = 7,
    ShownAstroSetting = 8,
    ShownPartners = 9
};
Q_ENUM_NS(TypeShownPanel)
static_assert(int(ShownPersonal) > int(WindowPrint), "a panel's code is no page's");

// The data panels, as Mediator::setOpenDialog is told of them.
enum TypeDialog {
    DialogPersonal = 0,
    DialogPartners = 1,
    DialogAstroSetting = 2
};
Q_ENUM_NS(TypeDialog)

// What happened to a data panel.
enum TypeDialogAction {
    DialogOpen = 0,
    DialogOk = 1,
    DialogCancel = 2
};
Q_ENUM_NS(TypeDialogAction)
} // namespace WindowCodes

// C++ callers name the codes without the namespace, which exists for QML's sake.
using namespace WindowCodes;
