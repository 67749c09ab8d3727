#pragma once

// Codes the main window's QML passes to the Mediator.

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

// The data panels.
enum TypeDialog {
    DialogPersonal = 0,
    DialogPartners = 1,
    DialogAstroSetting = 2
};

// What happened to a data panel.
enum TypeDialogAction {
    DialogOpen = 0,
    DialogOk = 1,
    DialogCancel = 2
};
