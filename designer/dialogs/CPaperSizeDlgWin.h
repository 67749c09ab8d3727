#pragma once

#include <QDialog>

class CPaperSizeDlg;
class CStyleManager;

// The window of the page properties dialog: a dialog holding one CPaperSizeDlg. Escape, Enter
// and Return do nothing, so only the buttons and the title-bar close (a cancel) end it.
// Created on the heap by the designer window, run with exec(), read through form(), deleted by
// the opener.
class CPaperSizeDlgWin : public QDialog
{
    Q_OBJECT
public:
    CPaperSizeDlgWin(CStyleManager *style, QWidget *parent);

    CPaperSizeDlg *form() const { return dialog; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CPaperSizeDlg *dialog;
};
