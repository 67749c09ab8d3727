#include "CInfoDlgWin.h"

#include "CInfoDlg.h"
#include "DialogDefaultButton.h"
#include "FitWidgetToScreen.h"

#include <QHBoxLayout>

CInfoDlgWin::CInfoDlgWin(CStyleManager *style, QWidget *parent, double scale, int width)
    : QDialog(parent)
{
    auto *layout = new QHBoxLayout(this);
    infoDlg = new CInfoDlg(style, scale, width, this);
    layout->addWidget(infoDlg);
    setDefaultButton(infoDlg->m_pOk);
    infoDlg->placeDialog();
}

// Placed before it was shown, the box did not know its frame yet: now it is kept on the screen
// frame included.
void CInfoDlgWin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitWidgetToScreen(this);
}
