#include "CInfoDlg.h"

#include "CStyleManager.h"
#include "FitWidgetToScreen.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

CInfoDlg::CInfoDlg(CStyleManager *style, double /*scale*/, int /*width*/, QWidget *dialog)
    : QWidget(dialog)
{
    setupUi(this);
    connect(m_pOk, &QPushButton::clicked, this, &CInfoDlg::OnOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CInfoDlg::OnCancel);

    style->applyStyleSheet(dialog, StyleDialog);
    style->applyStyleSheet(m_pOk, StyleOkButton);
    style->applyStyleSheet(m_pCancel, StyleCancelButton);
    dialog->setWindowTitle(QCoreApplication::translate("IconList", "Information"));
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
}

// Centres the box over the window it was opened from: the parent's own parent when there is
// one (the dialog that hosts the opener), else the parent. The box is measured at the size it
// will be shown with, so that it sits in the middle and is kept on the screen as a whole.
void CInfoDlg::placeDialog()
{
    QWidget *dialog = parentWidget();
    QWidget *opener = dialog->parentWidget();
    if (!opener)
        return;
    QWidget *anchor = opener->parentWidget() ? opener->parentWidget() : opener;
    dialog->adjustSize();
    int x = anchor->x() + (anchor->width() - dialog->width()) / 2;
    int y = anchor->y() + (anchor->height() - dialog->height()) / 2;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    dialog->move(x, y);
    fitWidgetToScreen(dialog);
}

void CInfoDlg::addWidget(QWidget *widget)
{
    vLayoutInfo->addWidget(widget);
}

void CInfoDlg::OnOk()
{
    result = 0;
    parentWidget()->close();
}

void CInfoDlg::OnCancel()
{
    result = -1;
    parentWidget()->close();
}

void CInfoDlg::OnMidle()
{
    result = 1;
    parentWidget()->close();
}

void CInfoDlg::OnDownload()
{
    OnMidle();
}
