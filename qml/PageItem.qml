import QtQuick 2.5

// One page of the main window: as large as the page area, sliding to its place. Its module is
// made the first time the page comes up, and kept from then on, so that the start neither reads
// nor builds the pages it does not show. Once the first frame is out, the module's file may be
// read and compiled ahead, off the GUI thread (prepare()), so that a first visit only makes it. A page is visible while it is the current one and while it slides out of
// view; hidden, its painted views let go of their images and paint anew when it comes back.
Item {
    // The file of the page's module (pages/), made inside this item as its only child.
    property url module
    // The module once made, null before.
    property Item content: null
    // Set once the page is wanted; stays set.
    property bool made: false
    // Set while the page is the one shown.
    property bool current: false
    // Set from the moment the page stops being current until it has slid out of view.
    property bool leaving: false
    // The module's component once asked for, loading or ready; held so that what was read
    // ahead stays in the engine's cache until the page is made.
    property Component moduleComponent: null

    // Reads and compiles the module on the engine's loader thread, the page still unmade.
    function prepare() {
        if (moduleComponent === null && module.toString() !== "")
            moduleComponent = Qt.createComponent(module, Component.Asynchronous)
    }

    width: parent.width
    height: parent.height
    visible: current || leaving
    Behavior on x {
        NumberAnimation {
            easing.type: Easing.InOutQuad
            onRunningChanged: {
                if (!running)
                    leaving = false
            }
        }
    }

    onCurrentChanged: leaving = !current
    onMadeChanged: {
        if (!made || content !== null || module.toString() === "")
            return
        apWin.needControlStyles()
        // A module still loading ahead is finished here at once (its file is in the bundle).
        var component = Qt.createComponent(module)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return
        }
        content = component.createObject(this)
        moduleComponent = null
    }
}
