#include "CPaperSizeDlgWin.h"

#include "CPaperSizeDlg.h"
#include "DialogKeys.h"

#include <QHBoxLayout>

CPaperSizeDlgWin::CPaperSizeDlgWin(CStyleManager *style, QWidget *parent) : QDialog(parent)
{
    dialog = new CPaperSizeDlg(style, this);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(dialog);
}

void CPaperSizeDlgWin::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        QDialog::keyPressEvent(event);
}
