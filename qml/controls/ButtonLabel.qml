import QtQuick 2.5

// The text of the window's push buttons, in the button styles (ControlStyles) and on the face a
// DeferredButton draws before its button is made. `button` is the button (its text, and a dim
// colour when disabled), null for a face, which sets the text itself.
Text {
    property Item button: null

    text: button !== null ? button.text : ""
    color: button === null || button.enabled ? apWin.colorText : apWin.colorText1
    font.pixelSize: apWin.p
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    clip: true
}
