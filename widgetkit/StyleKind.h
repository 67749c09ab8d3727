#pragma once

// The role of a widget when the style object styles it; callers pass these as plain ints and
// every value not listed here gets the general sheet.
enum StyleKind {
    StyleDialog = 0,
    StyleButton = 1,
    StyleFlatText = 2,
    StyleNone = 3,
    StylePageView = 4,
    StyleSelectButton = 5,
    StylePanelLabel = 6,
    StyleDarkFrame = 7,
    StylePanel = 8,
    StyleLabel = 9,
    StyleEdit = 10,
    StyleCheckBox = 11,
    StyleImageButton = 12,
    StyleComboBox = 14,
    StyleList = 16,
    StylePropertyGrid = 21,
    StyleOkButton = 23,
    StyleCancelButton = 24,
    StyleTree = 25,
    StyleLightLabel = 26
};
