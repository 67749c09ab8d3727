#pragma once

#include <QDialog>

class CInfoDlg;
class CStyleManager;

// The window of the kit's message box: a dialog holding one CInfoDlg body. Enter and Return
// press the focused button or else Ok (Yes, Save), also from a prompt's line edit; Escape ends
// the box as Cancel and the title-bar close do (result -1). Created on the heap by its opener,
// run with exec(), read through body(), deleted by the opener.
class CInfoDlgWin : public QDialog
{
    Q_OBJECT
public:
    CInfoDlgWin(CStyleManager *style, QWidget *parent, double scale, int width);

    CInfoDlg *body() const { return infoDlg; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    CInfoDlg *infoDlg;
};
