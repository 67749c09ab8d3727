#pragma once

class QPushButton;

// Gives a dialog the usual keys: Enter and Return press the button that holds the focus, or else
// `defaultButton` (the dialog's Ok), also from a line edit, spin box or combo box; Escape is left
// to QDialog, which rejects the dialog, so every dialog treats it as its Cancel. Call once the
// button sits inside its QDialog (any depth); the buttons are the dialog's own.
void setDefaultButton(QPushButton *defaultButton);
