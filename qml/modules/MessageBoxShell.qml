import QtQuick 2.5
import QtQuick.Controls 1.4
import "../controls"

// The box of a MessageBox: its title, its text and its buttons in a dialog frame. Made by the
// message box's loader the first time the box is shown, which hands it the texts and answers its
// signals. A file of its own, so that the window's start, which makes several message boxes,
// does not read the controls module for buttons it rarely shows.
ShellWidget {
    id: shell

    property string textBtnOk
    property string textBtnCancel
    property string textBtnAdditional
    property string textInfo
    property int textFormat: Text.RichText
    property string textTitle

    // A button was pressed, or Escape closed a box without a cancel button (closedByKey).
    signal cancel()
    signal ok()
    signal additional()
    signal closedByKey()

    function closeByKey() {
        closedByKey()
    }

    defaultButton: okButton.visible ? okButton : additionalButton
    cancelButton: messageCancelButton
    useOk: false
    useCancel: false
    isBackground: false
    windowWidth: apWin.ppp * (shell.textBtnOk !== "" && shell.textBtnCancel !== "" && shell.textBtnAdditional !== "" ? 550 : 450)
    windowHeight: apWin.ppp * (shell.textBtnOk === "" && shell.textBtnCancel === "" && shell.textBtnAdditional === "" ? 130 : 190)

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
        objectName: "messageText"
        anchors.top: title.visible ? title.bottom : parent.top
        anchors.bottom: buttons.visible ? buttons.top : parent.bottom
        width: parent.width
        text: shell.textInfo
        textFormat: shell.textFormat
        color: apWin.color1
        font.pixelSize: apWin.h1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
    }

    Item {
        id: buttons
        anchors.bottom: parent.bottom
        width: parent.width
        height: apWin.p * 2
        visible: shell.textBtnOk !== "" || shell.textBtnCancel !== "" || shell.textBtnAdditional !== ""

        Button {
            id: messageCancelButton
            objectName: "messageCancel"
            anchors.left: parent.left
            visible: shell.textBtnCancel !== ""
            text: shell.textBtnCancel
            style: btnStl
            onClicked: {
                shell.cancel()
            }
        }
        Button {
            id: additionalButton
            objectName: "messageAdditional"
            anchors.right: okButton.visible ? okButton.left : parent.right
            anchors.rightMargin: okButton.visible ? apWin.ppp * 10 : 0
            visible: shell.textBtnAdditional !== ""
            text: shell.textBtnAdditional
            style: btnStl
            onClicked: {
                shell.additional()
            }
        }
        Button {
            id: okButton
            objectName: "messageOk"
            anchors.right: parent.right
            visible: shell.textBtnOk !== ""
            text: shell.textBtnOk
            style: btnStl
            onClicked: {
                shell.ok()
            }
        }
    }
}

