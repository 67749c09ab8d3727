import QtQuick.Controls 1.4

// A push button in the window's look. A file of its own, so that a page that makes its buttons
// after the first frame (DeferredButton) does not read the controls module at start.
Button {
    style: btnStl
}
