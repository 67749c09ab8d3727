#pragma once

#include <QDialog>

class CPaperSizeDlg;
class CStyleManager;

// The window of the page properties dialog: a dialog holding one CPaperSizeDlg. Enter presses
// the focused button or else Ok; Escape and the title-bar close cancel.
// Created on the heap by the designer window, run with exec(), read through form(), deleted by
// the opener.
class CPaperSizeDlgWin : public QDialog
{
    Q_OBJECT
public:
    CPaperSizeDlgWin(CStyleManager *style, QWidget *parent);

    CPaperSizeDlg *form() const { return dialog; }

private:
    CPaperSizeDlg *dialog;
};
