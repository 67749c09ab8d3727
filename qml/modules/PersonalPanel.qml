import QtQuick 2.5
import SoftShadow 1.0
import "../controls"

// The person in the bottom row: name and birth date, the way to the chart settings, and the
// buttons that open the personal and the partners page. The sizes of the glyphs follow the
// heights of their buttons: those heights are bound, not anchored, so that they are whole when
// the glyphs are first laid out (an anchored height comes later, and each size a glyph passes
// through on its way costs the set-up of a font of that size).
Item {
    id: root

    signal openPersonal()
    signal openAstroSettings()
    signal openPartners()

    // From just after the window's first frame on, as every shadow of the start.
    SoftShadow {
        anchors.fill: box
        anchors.margins: -blurRadius
        visible: apWin.firstFrameShown
        blurRadius: 20
        spread: 0.2
        cornerRadius: 30
    }

    Rectangle {
        id: box
        width: parent.width
        height: parent.height
        color: "#333"
        border.color: "#444"
        border.width: apWin.ppp

        Item {
            id: person
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: box.border.width
            height: (parent.height - line.height) / 2

            Column {
                anchors.left: parent.left
                anchors.right: gear.left
                anchors.leftMargin: apWin.ppp * 8
                anchors.rightMargin: apWin.ppp * 4
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    id: name
                    objectName: "personName"
                    width: parent.width
                    text: cPersData.name
                    // A name is what its owner typed, never markup.
                    textFormat: Text.PlainText
                    color: apWin.color1
                    font.family: "Arial"
                    font.pixelSize: apWin.h1
                    // A name longer than the line ends in an ellipsis, so it never looks whole when cut.
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "personDate"
                    width: parent.width
                    text: cPersData.dateDisplay
                    color: apWin.colorText1
                    font.family: "Arial"
                    font.pixelSize: apWin.p
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            ButtonRound {
                id: gear
                objectName: "buttonAstroSettings"
                anchors.right: parent.right
                anchors.rightMargin: apWin.ppp * 6
                anchors.verticalCenter: parent.verticalCenter
                height: parent.height * 0.8
                width: height
                isTitle: false
                isShadow: false
                textImg: "\uf013"
                colorImg: apWin.colorText1
                color: apWin.colorBorder
                backgroundColor: box.color
                onClicked: root.openAstroSettings()
            }
        }

        ButtonPanel {
            id: personal
            objectName: "buttonPersonal"
            anchors.top: person.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: box.border.width
            anchors.topMargin: 0
            height: (parent.height - line.height) / 4 - box.border.width
            text: qsTr("Personal")
            onClicked: root.openPersonal()
        }

        Rectangle {
            id: line
            anchors.top: personal.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: Math.max(1, apWin.ppp)
            color: "#7D7D7D"
        }

        ButtonPanel {
            objectName: "buttonPartners"
            anchors.top: line.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: box.border.width
            anchors.topMargin: 0
            // Down to the box's border, as the personal button above.
            height: personal.height
            text: qsTr("Partners")
            onClicked: root.openPartners()
        }
    }
}
