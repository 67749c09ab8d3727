import QtQuick.Controls 1.4
import WheelToPage 1.0

// A combo box of a form: the wheel turned over it changes its choice only while it has the
// keyboard focus; otherwise the wheel goes to the page beneath, which scrolls.
ComboBox {
    WheelToPage {}
}
