import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

// The window's look for the controls of the controls module: push buttons (text, colour swatch,
// glyph), combo boxes with their open lists, spin boxes. The window makes it once, after its
// first frame or as soon as a control is about to be made before then, and hands each style on
// under the name the controls use (btnStl, comboStl, ...). The first frame holds none of these
// controls, and reading the module with its styles took about a tenth of the start. Made on the
// GUI thread, in the window's scope (apWin, fontKelmarith, rectangleComboBox); owned by the
// window's loader.
Item {
    id: styles

    readonly property Component btnStl: Component {
        ButtonStyle {
            background: ButtonBackground { button: control }
            label: ButtonLabel { button: control }
        }
    }

    readonly property Component btnStlColor: Component {
        ButtonStyle {
            background: ButtonBackground { button: control; implicitWidth: apWin.p * 3 }
            label: Rectangle {
                color: control.text
                // A colour that cannot be changed here is shown faded, so it does not look like a button.
                opacity: control.enabled ? 1 : 0.35
            }
        }
    }

    readonly property Component btnStlAwesome: Component {
        ButtonStyle {
            background: ButtonBackground { button: control }
            label: ButtonLabel { button: control; font.family: fontKelmarith.name }
        }
    }

    // The open list of a combo box, in the window's palette: the controls' own list is light.
    readonly property Component dropDownStl: Component {
        MenuStyle {
            id: dropDown
            frame: Rectangle {
                color: apWin.colorDialog
                border.width: 1
                border.color: apWin.colorBorder
            }
            font.pixelSize: apWin.p
            __backgroundColor: apWin.colorDialog
            __borderColor: apWin.colorBorder
            __labelColor: apWin.colorText1
            __selectedLabelColor: apWin.colorText
            __selectedBackgroundColor: apWin.colorBorder
            __disabledLabelColor: apWin.colorTextDisable
            __maxPopupHeight: 600
            __menuItemType: "comboboxitem"
            // The entries as they are: the base label reads "&" as a shortcut mark and a user's
            // text (a layout's name) as markup.
            itemDelegate.label: Text {
                text: styleData.text
                textFormat: Text.PlainText
                color: __currentTextColor
                font: dropDown.font
                renderType: Text.NativeRendering
            }
            // The base scroll bar parts reset a property of their own when hidden, which fails
            // while a closing list tears them down ("Invalid write to global property"); these
            // have no such handler, and draw in the window's palette instead of light grey.
            __scrollerStyle: ScrollViewStyle {
                transientScrollBars: false
                scrollBarBackground: Rectangle {
                    implicitWidth: Math.round(apWin.p * 0.8)
                    implicitHeight: Math.round(apWin.p * 0.8)
                    color: apWin.colorDialog
                }
                handle: Rectangle {
                    implicitWidth: Math.round(apWin.p * 0.8)
                    implicitHeight: Math.round(apWin.p * 0.8)
                    color: apWin.colorBorder
                    border.color: apWin.colorDialog
                    border.width: 1
                }
                incrementControl: Item {}
                decrementControl: Item {}
            }
        }
    }

    readonly property Component comboStlCenter: Component {
        ComboBoxStyle {
            background: Loader {
                property Item comboBox: control
                sourceComponent: rectangleComboBox
            }
            label: Text {
                text: control.currentText
                // A choice may be a user's text (a layout's name, a stored zone): never markup.
                textFormat: Text.PlainText
                font.family: fontKelmarith.name
                font.bold: true
                font.pixelSize: apWin.p
                color: control.enabled ? apWin.colorText1 : apWin.colorTextDisable
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            // The choice ends left of the arrow's square (see rectangleComboBox in main.qml).
            padding.right: Math.round(control.height * 0.9) + 4
            selectionColor: apWin.colorDialog
            __dropDownStyle: styles.dropDownStl
        }
    }

    readonly property Component comboStl: Component {
        ComboBoxStyle {
            background: Loader {
                property Item comboBox: control
                sourceComponent: rectangleComboBox
            }
            label: Text {
                text: control.currentText
                textFormat: Text.PlainText
                font.pixelSize: apWin.p
                color: control.enabled ? apWin.colorText1 : apWin.colorTextDisable
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                // A choice longer than the box (a layout's name) shows that it goes on.
                elide: Text.ElideRight
                clip: true
            }
            // The choice ends left of the arrow's square (see rectangleComboBox in main.qml).
            padding.right: Math.round(control.height * 0.9) + 4
            selectionColor: apWin.colorDialog
            __dropDownStyle: styles.dropDownStl
        }
    }


    readonly property Component spinBoxStl: Component {
        SpinBoxStyle {
            background: Rectangle {
                implicitWidth: apWin.p * (String(Math.floor(Math.abs(control.maximumValue))).length * 1.5 + 2)
                implicitHeight: apWin.p * 2
                color: "transparent"
                border.color: apWin.colorBorder
                FocusMark { target: control; anchors.margins: 0 }
            }
            incrementControl: Text {
                text: "\uf106"
                visible: control.enabled
                font.family: fontKelmarith.name
                font.pixelSize: apWin.p
                color: apWin.colorAccentSymbol
            }
            decrementControl: Text {
                text: "\uf107"
                visible: control.enabled
                font.family: fontKelmarith.name
                font.pixelSize: apWin.p
                color: styleData.downPressed ? "#75204d" : apWin.colorAccentSymbol
            }
            textColor: control.enabled ? apWin.colorText1 : "#aaa"
            horizontalAlignment: Qt.AlignLeft
            font.pixelSize: apWin.p
        }
    }
}
