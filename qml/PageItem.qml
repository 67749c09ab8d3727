import QtQuick 2.5

// One page of the main window: as large as the page area, sliding to its place.
Item {
    width: parent.width
    height: parent.height
    Behavior on x {
        NumberAnimation { easing.type: Easing.InOutQuad }
    }
}
