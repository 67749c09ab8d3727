import QtQuick 2.5

// Row button of the person panel: an arrow at the left, the text at the right. Tab reaches it;
// Enter, Return and Space press it.
Rectangle {
    id: root

    activeFocusOnTab: enabled
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    property string text

    signal clicked()

    color: mouseArea.pressed ? "#111111" : "#333333"

    Text {
        id: arrow
        anchors.left: parent.left
        anchors.leftMargin: apWin.ppp * 5
        anchors.verticalCenter: parent.verticalCenter
        text: "\uf104"
        color: apWin.colorAccentSymbol
        font.family: fontKelmarith.name
        font.bold: true
        font.pixelSize: Math.max(1, root.height * 0.9)
    }

    Text {
        anchors.right: parent.right
        anchors.rightMargin: apWin.ppp * 10
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - arrow.width * 1.5 - apWin.ppp * 10
        text: root.text
        color: apWin.colorText1
        font.family: "Arial"
        font.pixelSize: apWin.p
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideLeft
    }

    FocusMark {
        anchors.margins: 0
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
