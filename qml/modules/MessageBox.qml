import QtQuick 2.5
import QtQuick.Controls 1.4
import "../controls"

// Message with up to three buttons; a button without text is left out. Any button closes it.
// Enter presses the right-hand button, Escape the cancel button, or closes a box without one.
// The box itself is made the first time it is shown and kept from then on: the window holds
// several that most starts never show, and a start should not build their buttons.
FocusScope {
    id: root

    property string textBtnOk: qsTr("Ok")
    property string textBtnCancel
    property string textBtnAdditional
    property string textInfo
    property string textTitle

    signal cancel()
    signal ok()
    signal additional()

    function show() {
        box.active = true
        visible = true
    }
    function hide() {
        visible = false
    }

    visible: false

    Loader {
        id: box
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            ShellWidget {
                id: shell

                function closeByKey() {
                    root.hide()
                }

                defaultButton: okButton.visible ? okButton : additionalButton
                cancelButton: messageCancelButton
                useOk: false
                useCancel: false
                isBackground: false
                windowWidth: apWin.ppp * (root.textBtnOk !== "" && root.textBtnCancel !== "" && root.textBtnAdditional !== "" ? 550 : 450)
                windowHeight: apWin.ppp * (root.textBtnOk === "" && root.textBtnCancel === "" && root.textBtnAdditional === "" ? 130 : 190)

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
                    anchors.top: title.visible ? title.bottom : parent.top
                    anchors.bottom: buttons.visible ? buttons.top : parent.bottom
                    width: parent.width
                    text: root.textInfo
                    textFormat: Text.RichText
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
                    visible: root.textBtnOk !== "" || root.textBtnCancel !== "" || root.textBtnAdditional !== ""

                    Button {
                        id: messageCancelButton
                        objectName: "messageCancel"
                        anchors.left: parent.left
                        visible: root.textBtnCancel !== ""
                        text: root.textBtnCancel
                        style: btnStl
                        onClicked: {
                            root.hide()
                            root.cancel()
                        }
                    }
                    Button {
                        id: additionalButton
                        objectName: "messageAdditional"
                        anchors.right: okButton.visible ? okButton.left : parent.right
                        anchors.rightMargin: okButton.visible ? apWin.ppp * 10 : 0
                        visible: root.textBtnAdditional !== ""
                        text: root.textBtnAdditional
                        style: btnStl
                        onClicked: {
                            root.hide()
                            root.additional()
                        }
                    }
                    Button {
                        id: okButton
                        objectName: "messageOk"
                        anchors.right: parent.right
                        visible: root.textBtnOk !== ""
                        text: root.textBtnOk
                        style: btnStl
                        onClicked: {
                            root.hide()
                            root.ok()
                        }
                    }
                }
            }
        }
    }
}
