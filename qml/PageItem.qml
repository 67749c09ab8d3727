import QtQuick 2.5

// One page of the main window: as large as the page area, sliding to its place. Its module is
// made the first time the page comes up and kept from then on, so that the start builds only
// the page it shows.
Item {
    // The page's module, made inside this item as its only child.
    property Component page
    // The module once made, null before.
    property Item content: null
    // Set once the page is wanted; stays set.
    property bool made: false

    width: parent.width
    height: parent.height
    Behavior on x {
        NumberAnimation { easing.type: Easing.InOutQuad }
    }

    onMadeChanged: {
        if (made && content === null && page !== null)
            content = page.createObject(this)
    }
}
