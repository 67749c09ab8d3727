import QtQuick 2.5
import QtQuick.Controls 1.4
import EditorCity 1.0
import "../controls"
import "../delegates"

// The user's own cities: added, edited, removed, and chosen like a found city. The list is the
// program's one list of own cities; Ok saves it, Cancel leaves the changes for the next save.
ShellWidget {
    id: root

    signal cityChoice(var cityData)

    visible: false
    focus: visible
    // The city chooser below already dims the window.
    isBackground: false

    function show() {
        reload()
        // The form's zone choices, worked out while the list is looked at.
        editor.prepareZones()
        visible = true
        forceActiveFocus()
    }

    function hide() {
        visible = false
    }

    function reload() {
        var cities = editor.listCity
        var current = list.currentIndex
        cityModel.clear()
        for (var i = 0; i < cities.length; ++i) {
            var c = cities[i]
            cityModel.append({ idItem: i, city: c.city, region: c.region, country: c.country,
                               latitude: c.latitude, longitude: c.longitude, timeZone: c.timeZone })
        }
        list.currentIndex = Math.min(Math.max(current, 0), cityModel.count - 1)
    }

    function cityAt(index) {
        return editor.listCity[index]
    }

    function choose(index) {
        if (index < 0 || index >= cityModel.count)
            return
        var city = cityAt(index)
        save()
        hide()
        cityChoice(city)
    }

    function save() {
        if (!editor.save())
            failure.show()
    }

    // Enter chooses the marked city, as a double click does.
    function pressDefault() {
        choose(list.currentIndex)
        return true
    }

    onClickedOk: {
        save()
        hide()
    }
    onClickedCancel: hide()

    Keys.onUpPressed: if (list.currentIndex > 0) --list.currentIndex
    Keys.onDownPressed: if (list.currentIndex < cityModel.count - 1) ++list.currentIndex

    EditorCity { id: editor }

    ListModel { id: cityModel }

    Button {
        id: addButton
        objectName: "addOwnCity"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Add new city")
        style: btnStl
        onClicked: {
            form.isEdit = false
            form.show()
        }
    }

    Text {
        anchors.centerIn: list
        visible: cityModel.count === 0
        text: editor.damagedFileKeptAs !== ""
              ? qsTr("The list of own cities could not be read; it was kept as %1").arg(editor.damagedFileKeptAs)
              : qsTr("No own cities yet")
        textFormat: Text.PlainText
        width: list.width
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: apWin.colorText1
        font.pixelSize: apWin.p
    }

    ListView {
        id: list
        objectName: "ownCityList"
        anchors.top: addButton.bottom
        anchors.topMargin: apWin.ppp * 10
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: apWin.ppp * 5
        model: cityModel
        boundsBehavior: Flickable.StopAtBounds
        delegate: CityDelegate {
            width: list.width - (bar.visible ? bar.width : 0)
            idItem: index
            isCurrentItem: ListView.isCurrentItem
            isEdit: true
            city: model.city
            country: model.region === "" ? model.country : model.region + ", " + model.country
            onClicked: list.currentIndex = index
            onDoubleClicked: root.choose(index)
            onEdit: {
                list.currentIndex = index
                form.isEdit = true
                form.setCityData(root.cityAt(index))
                form.show()
            }
            onRemove: {
                editor.deleteCity(root.cityAt(index))
                root.reload()
            }
        }
        onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
    }

    ScrollBarVertical {
        id: bar
        anchors.right: list.right
        anchors.top: list.top
        anchors.bottom: list.bottom
        flickable: list
    }

    WidgetEditCity {
        id: form
        objectName: "editCityForm"
        parent: apWin
        anchors.fill: parent
        z: 7
        zones: editor.zoneList
        validCoordinates: function(latitude, longitude) { return editor.validCoordinates(latitude, longitude) }
        onDataChanged: {
            if (isEdit) {
                editor.editCity(root.cityAt(list.currentIndex), cityData)
            } else {
                editor.addCity(cityData)
                list.currentIndex = cityModel.count
            }
            root.reload()
        }
    }

    MessageBox {
        id: failure
        objectName: "ownCitySaveFailure"
        parent: apWin
        anchors.fill: parent
        z: 8
        textTitle: qsTr("Error")
        textInfo: qsTr("The list of own cities could not be saved.")
    }
}
