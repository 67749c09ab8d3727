import QtQuick 2.5
import QtQuick.Controls 1.4
import "../controls"

// The box of a DownloadMessageBox: the message and the four choices in a dialog frame. Made by
// the message box's loader the first time it is shown, which hands it the texts and answers its
// signal. A file of its own, so that the window's start does not read the controls module for a
// box it rarely shows.
ShellWidget {
    id: shell

    property string textInfo
    property string textTitle
    // The pages of the update server; without one the two buttons that open them are hidden.
    property bool hasPages: true

    // -1 close, 0 manual download, 1 update now, 2 what is new
    signal clicked(int exec)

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
        visible: shell.textTitle !== ""
        text: shell.textTitle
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
        text: shell.textInfo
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
            onClicked: shell.clicked(-1)
        }
        Button {
            objectName: "downloadWhatsNew"
            text: qsTr("What's New?")
            visible: shell.hasPages
            style: btnStl
            onClicked: shell.clicked(2)
        }
        Button {
            objectName: "downloadManual"
            text: qsTr("Manual Download")
            visible: shell.hasPages
            style: btnStl
            onClicked: shell.clicked(0)
        }
        Button {
            objectName: "downloadNow"
            text: qsTr("Update Now")
            style: btnStl
            onClicked: shell.clicked(1)
        }
    }
}

