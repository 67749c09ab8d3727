import QtQuick.Controls 1.4
import WheelToPage 1.0

// A spin box of a form: the wheel turned over it steps its value only while it is being edited
// (it has the keyboard focus); otherwise the wheel goes to the page beneath, which scrolls.
SpinBox {
    WheelToPage {}
}
