import QtQuick 2.5
import "../delegates"

// The chart-settings switches in five groups: common options, Sun and Moon, inner planets,
// outer planets and other points. Each group shows the rows of its list; a toggled row keeps
// its new state in the group's model until the list is handed in anew.
Column {
    id: root

    spacing: apWin.ppp * 5

    property var common
    property var moonSun
    property var inner
    property var outer
    property var other
    // Short labels in the glyph font instead of the names.
    property bool useLabel: false

    property alias mCommon: modelCommon
    property alias mMoonSun: modelMoonSun
    property alias mInner: modelInner
    property alias mOuter: modelOuter
    property alias mOther: modelOther

    signal dataChanged(int id, bool checked)

    function fill(model, list) {
        model.clear()
        if (!list)
            return
        for (var i = 0; i < list.length; ++i) {
            model.append({ "_id": i, "_idAstro": list[i].idAstro, "_name": list[i].name,
                           "_label": list[i].label === undefined ? "" : list[i].label,
                           "_checked": list[i].checked })
        }
    }

    onCommonChanged: fill(modelCommon, common)
    onMoonSunChanged: fill(modelMoonSun, moonSun)
    onInnerChanged: fill(modelInner, inner)
    onOuterChanged: fill(modelOuter, outer)
    onOtherChanged: fill(modelOther, other)

    Component.onCompleted: {
        fill(modelCommon, common)
        fill(modelMoonSun, moonSun)
        fill(modelInner, inner)
        fill(modelOuter, outer)
        fill(modelOther, other)
    }

    ListModel { id: modelCommon }
    ListModel { id: modelMoonSun }
    ListModel { id: modelInner }
    ListModel { id: modelOuter }
    ListModel { id: modelOther }

    Component {
        id: row
        AstroSettingDelegate {
            width: ListView.view.width
            idItem: _id
            idAstro: _idAstro
            name: _name
            label: _label
            useLabel: root.useLabel
            checked: _checked
            onChangedChecked: {
                ListView.view.model.set(idItem, { "_id": idItem, "_idAstro": idAstro, "_name": name,
                                                  "_label": label, "_checked": checked })
                root.dataChanged(idAstro, checked)
            }
        }
    }

    Repeater {
        model: [modelCommon, modelMoonSun, modelInner, modelOuter, modelOther]

        Column {
            width: root.width
            spacing: apWin.ppp * 5

            ListView {
                width: parent.width
                height: Math.max(0, count * apWin.p * 2 + spacing * (count - 1))
                interactive: false
                spacing: 5
                model: modelData
                delegate: row
            }
            // Between two groups; none after an empty common group.
            Rectangle {
                width: parent.width
                height: apWin.ppp
                color: apWin.colorBorder1
                visible: index < 4 && (index > 0 || modelCommon.count > 0)
            }
        }
    }
}
