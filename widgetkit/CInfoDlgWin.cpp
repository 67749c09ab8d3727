#include "CInfoDlgWin.h"

#include "CInfoDlg.h"
#include "FitWidgetToScreen.h"

#include <QHBoxLayout>
#include <QKeyEvent>

CInfoDlgWin::CInfoDlgWin(CStyleManager *style, QWidget *parent, double scale, int width)
    : QDialog(parent)
{
    auto *layout = new QHBoxLayout(this);
    infoDlg = new CInfoDlg(style, scale, width, this);
    layout->addWidget(infoDlg);
    infoDlg->placeDialog();
}

// Placed before it was shown, the box did not know its frame yet: now it is kept on the screen
// frame included.
void CInfoDlgWin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitWidgetToScreen(this);
}

void CInfoDlgWin::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}
