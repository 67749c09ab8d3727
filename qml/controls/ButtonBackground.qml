import QtQuick 2.5

// The background of the window's push buttons, in the button styles (ControlStyles) and on the
// face a DeferredButton draws before its button is made: lighter under the pointer, darker while
// pressed, dim when disabled, with the focus mark. `button` is the button, null for a face (an
// enabled button the pointer is not on).
Rectangle {
    property Item button: null
    readonly property bool isEnabled: button === null || button.enabled

    implicitWidth: apWin.p * 12
    implicitHeight: apWin.p * 2
    color: !isEnabled ? "#303030"
                      : button !== null && button.hovered ? (button.pressed ? "#222222" : "#3B3B3B") : "#414141"
    FocusMark { target: button; anchors.margins: 0 }
}
