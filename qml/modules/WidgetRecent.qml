import QtQuick 2.5
import QtQuick.Controls 1.4
import "../controls"
import "../delegates"

// The recent data: pick an entry to load it back, or clear the list.
ShellWidget {
    id: root

    // The user picked entry index (a position in cPersData.recentDatas()).
    signal dataChoice(int index)

    visible: false

    function show() {
        recentModel.clear()
        var entries = cPersData.recentDatas()
        for (var i = 0; i < entries.length; ++i) {
            var entry = entries[i]
            recentModel.append({ idItem: i, name: entry.name, date: entry.date, time: entry.time,
                           namePartner: entry.namePartner, datePartner: entry.datePartner,
                           timePartner: entry.timePartner })
        }
        list.currentIndex = entries.length > 0 ? 0 : -1
        visible = true
    }

    function hide() {
        visible = false
    }

    function choose(index) {
        hide()
        dataChoice(index)
    }

    onClickedOk: choose(list.currentIndex)
    onClickedCancel: hide()

    ListModel { id: recentModel }

    Text {
        id: title
        width: parent.width
        text: qsTr("Recent")
        color: apWin.color1
        font.pixelSize: apWin.h1
        horizontalAlignment: Text.AlignHCenter
    }

    ListView {
        id: list
        objectName: "recentList"
        anchors.top: title.bottom
        anchors.topMargin: apWin.ppp * 7
        anchors.bottom: clearButton.top
        anchors.bottomMargin: apWin.ppp * 7
        width: parent.width
        clip: true
        spacing: 5
        model: recentModel
        boundsBehavior: Flickable.StopAtBounds
        delegate: RecentDelegate {
            width: list.width - (recentBar.visible ? recentBar.width : 0)
            idItem: model.idItem
            isCurrentItem: ListView.isCurrentItem
            name: model.namePartner === "" ? model.name : model.name + " | " + model.namePartner
            dateTime: model.time + ", " + model.date
                      + (model.datePartner === "" ? "" : " | " + model.timePartner + ", " + model.datePartner)
            onClicked: list.currentIndex = idItem
            onDoubleClicked: root.choose(idItem)
        }
        onContentYChanged: recentBar.show()
        onCountChanged: recentBar.show()
    }

    ScrollBarVertical {
        id: recentBar
        anchors.right: list.right
        anchors.top: list.top
        anchors.bottom: list.bottom
        flickable: list
    }

    Button {
        id: clearButton
        objectName: "recentClear"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Clear All")
        style: btnStl
        onClicked: {
            cPersData.clearRecentDatas()
            root.hide()
        }
    }
}
