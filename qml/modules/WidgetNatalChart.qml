import QtQuick 2.5
import QtGraphicalEffects 1.0
import NatalChart 1.0

// The chart wheel page: the wheel as the largest square the page holds, centred, with a shadow
// behind it.
Item {
    id: widgetNatalChart

    Item {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height)
        height: width

        DropShadow {
            anchors.fill: natalChart
            source: natalChart
            radius: 8.0
            samples: 16
            color: "#000000"
        }

        NatalChart {
            id: natalChart
            objectName: "natalChart"
            anchors.fill: parent
            antialiasing: true
        }
    }
}
