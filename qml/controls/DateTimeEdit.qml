import QtQuick 2.5
import ManageFormatDateTime 1.0
import "../js/inputFilters.js" as Filters

// Masked input of a date, a time, or both, in the user's date order. Every typed change of the
// text is filtered into that shape; the text becomes the value when editing ends, by Enter, by the focus
// going elsewhere or by a press outside the field. Every press into the field selects all of it,
// so that a new moment is typed whole instead of into the middle of the old one.
Rectangle {
    id: root

    readonly property QtObject typeDate: QtObject {
        readonly property int date: 0
        readonly property int time: 1
        readonly property int dateTime: 2
    }

    property string value
    property int type: typeDate.date
    property bool readOnly: false
    // The owner could not read the value: the border says so until the next value.
    property bool refused: false
    // The user is typing: the text is not the value yet.
    readonly property bool editing: input.activeFocus

    function setFocus(focused) {
        input.focus = focused
    }

    // The field takes the keys, its text selected to be typed over.
    function takeKeys() {
        input.forceActiveFocus()
    }

    function filtered(text, cursor) {
        if (type === typeDate.time)
            return { text: Filters.time(text), cursor: cursor }
        if (type === typeDate.dateTime)
            return Filters.dateTime(text, cursor, FormatDateTime.separatorDate)
        return { text: Filters.date(text, FormatDateTime.separatorDate), cursor: cursor }
    }

    implicitWidth: apWin.ppp * 150
    implicitHeight: apWin.ppp * 25
    radius: apWin.ppp
    color: "transparent"
    border.width: 1
    border.color: refused ? "#E8403A" : input.activeFocus && !readOnly ? "#1775F5" : apWin.colorBorder

    // The owner's value is shown as it is: only typing is filtered into shape (the live clock
    // sets a value every second).
    onValueChanged: {
        input.filtering = true
        input.text = value
        input.filtering = false
    }

    // A marked field's red border cannot also turn blue: the focus shows as the window's frame
    // around it (the text input clips its children, so the frame belongs to the field).
    FocusMark {
        target: input
        visible: root.refused && input.activeFocus
    }

    TextInput {
        id: input
        activeFocusOnTab: root.enabled && !root.readOnly
        objectName: "input"
        anchors.fill: parent
        anchors.leftMargin: apWin.ppp * 5
        anchors.rightMargin: apWin.ppp * 5
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        selectByMouse: true
        readOnly: root.readOnly
        color: enabled ? apWin.colorText : apWin.colorText1
        selectionColor: apWin.colorBorder
        font.pixelSize: apWin.p

        property bool filtering: false
        // main.qml takes the focus away on a press outside the field.
        readonly property bool endsEditingOnPressOutside: true

        onTextChanged: {
            if (filtering)
                return
            var result = root.filtered(text, cursorPosition)
            if (result.text !== text) {
                var cursor = result.text.length - (text.length - cursorPosition)
                filtering = true
                text = result.text
                filtering = false
                cursorPosition = Math.max(0, Math.min(root.type === root.typeDate.dateTime ? result.cursor : cursor,
                                                      text.length))
            }
        }
        onActiveFocusChanged: {
            if (activeFocus)
                selectAll()
            else
                root.value = text
        }
        // Enter ends the editing, so that the typed value counts, and goes on to the box or
        // page around the field: its default button.
        Keys.onReturnPressed: {
            focus = false
            event.accepted = false
        }
        Keys.onEnterPressed: {
            focus = false
            event.accepted = false
        }
    }

    MouseArea {
        objectName: "press"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: {
            if (mouse.button !== Qt.LeftButton)
                return
            input.forceActiveFocus()
            input.selectAll()
        }
        onClicked: {
            if (mouse.button !== Qt.RightButton)
                return
            contextMenu.editor = input
            contextMenu.show()
        }
    }
}
