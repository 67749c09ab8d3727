/*
 * The form has this window as its parent: it is deleted with it and closes it on Ok or Cancel.
 */
#include "CPaperSizeDlgWin.h"

#include "CPaperSizeDlg.h"
#include "DialogDefaultButton.h"

#include <QHBoxLayout>

CPaperSizeDlgWin::CPaperSizeDlgWin(CStyleManager *style, QWidget *parent) : QDialog(parent)
{
    dialog = new CPaperSizeDlg(style, this);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(dialog);
    setDefaultButton(dialog->m_pOk);
}
