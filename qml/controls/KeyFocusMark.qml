import QtQuick 2.5

// The focus mark of a painted view whose parts the arrow keys choose (the bars of the period
// table, the cells of an aspect grid): around the chosen part, `part` in the view's coordinates,
// or just inside the view's own edge while no part is chosen. Shown while the view has the keys.
Item {
    id: root
    objectName: "keyFocusMark"

    property Item view: parent
    // A view without a keyRect (none while it is being made) has no part chosen.
    property rect part: view && view.keyRect !== undefined ? view.keyRect : Qt.rect(0, 0, 0, 0)
    // The whole view's part that shows (a scrolled view's visible area), used while none is chosen.
    property rect whole: Qt.rect(0, 0, view ? view.width : 0, view ? view.height : 0)
    readonly property bool chosen: part.width > 0 && part.height > 0
    readonly property real inset: Math.max(2, apWin.ppp * 2)

    x: chosen ? part.x : whole.x + inset
    y: chosen ? part.y : whole.y + inset
    width: chosen ? part.width : Math.max(0, whole.width - 2 * inset)
    height: chosen ? part.height : Math.max(0, whole.height - 2 * inset)
    z: 10

    FocusMark { target: root.view }
}
