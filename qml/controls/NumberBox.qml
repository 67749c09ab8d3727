import QtQuick 2.9

// A number box for a form that shows a great many of them at once (the orbs page holds 180): it
// looks and answers as the window's spin boxes do (spinBoxStl: the value typed in, the arrows
// step it, held they repeat, Up and Down step it, the wheel steps it only while the box is being
// edited and otherwise scrolls the page beneath), but is made of a handful of items. A spin box
// of the controls module brings a style, its panel, an edit menu and some hundred bindings:
// 180 of them held about 30 MB, which stayed with the heap after the page closed. Made and owned
// by the form it sits on, on the GUI thread.
FocusScope {
    id: box

    property real value: 0
    property real minimumValue: 0
    property real maximumValue: 99
    property real stepSize: 1
    property int decimals: 0

    implicitWidth: apWin.p * 5
    implicitHeight: apWin.p * 2
    activeFocusOnTab: true

    // The value as the box shows it, in the user's own number format.
    function shown(number) {
        return Number(number).toLocaleString(Qt.locale(), "f", decimals)
    }

    // A value within the range, at the shown precision: what the box holds.
    function kept(number) {
        var within = Math.max(minimumValue, Math.min(maximumValue, number))
        return Number(within.toFixed(decimals))
    }

    function stepBy(steps) {
        value = kept(value + steps * stepSize)
        input.text = shown(value)
        if (activeFocus)
            input.selectAll()
    }

    onValueChanged: {
        // A value set from outside while the user types is shown once the typing ends.
        if (!input.activeFocus)
            input.text = shown(value)
    }
    onDecimalsChanged: input.text = shown(value)
    onActiveFocusChanged: {
        if (activeFocus)
            input.selectAll()
    }
    Keys.onUpPressed: stepBy(1)
    Keys.onDownPressed: stepBy(-1)

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: apWin.colorBorder
        FocusMark { target: box; anchors.margins: 0 }
    }

    // Presses beside the text give the text the focus; the wheel steps only a box being edited.
    MouseArea {
        anchors.fill: parent
        onPressed: input.forceActiveFocus()
        onWheel: {
            if (!box.activeFocus) {
                wheel.accepted = false
                return
            }
            box.stepBy(wheel.angleDelta.y > 0 ? 1 : -1)
        }
    }

    TextInput {
        id: input
        objectName: "numberText"
        anchors.fill: parent
        // The spin box style's margins: half the text's height on the left, the arrows' column
        // (at least 22 pixels) on the right.
        anchors.leftMargin: Math.round(textHeight / 2)
        anchors.topMargin: 1
        anchors.rightMargin: Math.max(22, Math.round(textHeight))
        readonly property real textHeight: Math.max(implicitHeight, 16)
        clip: contentWidth > width
        focus: true
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: TextInput.AlignLeft
        font.pixelSize: apWin.p
        color: box.enabled ? apWin.colorText1 : "#aaa"
        opacity: box.enabled ? 1 : 0.5
        renderType: Text.NativeRendering
        selectByMouse: true
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        validator: DoubleValidator {
            bottom: box.minimumValue
            top: box.maximumValue
            decimals: box.decimals
            notation: DoubleValidator.StandardNotation
        }
        Component.onCompleted: text = box.shown(box.value)
        // Each accepted keystroke is the value at once, as in the window's other spin boxes.
        onTextEdited: {
            // A text that is no number yet (empty, a lone sign) keeps the value it had.
            var typed = NaN
            try {
                typed = Number.fromLocaleString(Qt.locale(), text)
            } catch (notANumber) {
            }
            if (!isNaN(typed))
                box.value = box.kept(typed)
        }
        onEditingFinished: text = box.shown(box.value)
    }

    Text {
        id: up
        x: box.width - implicitWidth
        width: implicitWidth
        height: box.height / 2 + 1
        text: "\uf106"
        visible: box.enabled
        font.family: fontKelmarith.name
        font.pixelSize: apWin.p
        color: apWin.colorAccentSymbol
    }
    Text {
        x: box.width - implicitWidth
        y: box.height / 2
        width: implicitWidth
        height: box.height / 2
        text: "\uf107"
        visible: box.enabled
        font.family: fontKelmarith.name
        font.pixelSize: apWin.p
        color: downArrow.pressed ? "#75204d" : apWin.colorAccentSymbol
    }

    StepArrowArea {
        y: 0
        width: up.width
        height: box.height / 2 + 1
        steps: 1
    }
    StepArrowArea {
        id: downArrow
        y: box.height / 2
        width: up.width
        height: box.height / 2
        steps: -1
    }

    // An arrow's press area: a click steps once, a press held for a while steps on every 60 ms
    // while the pointer stays on the arrow.
    component StepArrowArea: MouseArea {
        property int steps
        property bool repeating: false
        x: box.width - width
        enabled: box.enabled
        onPressed: input.forceActiveFocus()
        onClicked: box.stepBy(steps)
        onReleased: repeating = false
        onExited: repeating = false
        Timer { running: parent.pressed; interval: 350; onTriggered: parent.repeating = true }
        Timer {
            running: parent.repeating && parent.containsMouse
            interval: 60
            repeat: true
            onTriggered: box.stepBy(parent.steps)
        }
    }
}
