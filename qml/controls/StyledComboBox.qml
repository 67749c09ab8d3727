import QtQuick.Controls 1.4

// A combo box in the window's look. A file of its own, so that a page that makes its combo boxes
// after the first frame (DeferredComboBox) does not read the controls module at start.
ComboBox {
    style: comboStl
}
