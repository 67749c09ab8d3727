import QtQuick 2.5
import QtQuick.Controls 1.4
import "../controls"

// The message that a newer version exists, with the four choices of what to do about it. The box
// itself is made the first time it is shown and kept from then on: most starts never show it.
FocusScope {
    id: root

    property string textInfo
    property string textTitle
    // The pages of the update server; without one the two buttons that open them are hidden.
    property bool hasPages: true

    // -1 close, 0 manual download, 1 update now, 2 what is new
    signal clicked(int exec)

    function show() {
        box.active = true
        visible = true
    }

    visible: false

    Loader {
        id: box
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            ShellWidget {
                // Escape closes; no choice here is safe enough for a stray Enter.
                defaultButton: null
                cancelButton: closeButton
                useOk: false
                useCancel: false
                windowWidth: apWin.ppp * 700
                windowHeight: apWin.ppp * 260

                // Made while being shown: it takes the keys as a box coming up does.
                Component.onCompleted: {
                    if (visible)
                        takeFocus()
                }

                Text {
                    id: title
                    anchors.top: parent.top
                    width: parent.width
                    visible: root.textTitle !== ""
                    text: root.textTitle
                    color: apWin.color1
                    font.pixelSize: apWin.h1
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                Text {
                    objectName: "downloadMessageText"
                    anchors.top: title.visible ? title.bottom : parent.top
                    anchors.bottom: buttons.top
                    width: parent.width
                    text: root.textInfo
                    textFormat: Text.RichText
                    color: apWin.color1
                    font.pixelSize: apWin.h1
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                }

                Row {
                    id: buttons
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: apWin.ppp * 10

                    Button {
                        id: closeButton
                        objectName: "downloadClose"
                        text: qsTr("Close")
                        style: btnStl
                        onClicked: { root.visible = false; root.clicked(-1) }
                    }
                    Button {
                        objectName: "downloadWhatsNew"
                        text: qsTr("What's New?")
                        visible: root.hasPages
                        style: btnStl
                        onClicked: root.clicked(2)
                    }
                    Button {
                        objectName: "downloadManual"
                        text: qsTr("Manual Download")
                        visible: root.hasPages
                        style: btnStl
                        onClicked: { root.visible = false; root.clicked(0) }
                    }
                    Button {
                        objectName: "downloadNow"
                        text: qsTr("Update Now")
                        style: btnStl
                        onClicked: { root.visible = false; root.clicked(1) }
                    }
                }
            }
        }
    }
}
