#pragma once

#include <QDialog>

class CInfoDlg;
class CStyleManager;

// The window of the kit's message box: a dialog holding one CInfoDlg body. Escape, Enter and
// Return do nothing here, so only the buttons and the title-bar close end the box. Created on
// the heap by its opener, run with exec(), read through body(), deleted by the opener.
class CInfoDlgWin : public QDialog
{
    Q_OBJECT
public:
    CInfoDlgWin(CStyleManager *style, QWidget *parent, double scale, int width);

    CInfoDlg *body() const { return infoDlg; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    CInfoDlg *infoDlg;
};
