#include "CInfoDlg.h"

#include "CStyleManager.h"
#include "FitWidgetToScreen.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

CInfoDlg::CInfoDlg(CStyleManager *style, double /*scale*/, int /*width*/, QWidget *dialog)
    : QWidget(dialog)
{
    setupForm();
    connect(m_pOk, &QPushButton::clicked, this, &CInfoDlg::OnOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CInfoDlg::OnCancel);

    style->applyStyleSheet(dialog, StyleDialog);
    style->applyStyleSheet(m_pOk, StyleOkButton);
    style->applyStyleSheet(m_pCancel, StyleCancelButton);
    dialog->setWindowTitle(QCoreApplication::translate("IconList", "Information"));
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
}

void CInfoDlg::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("IconList"));
    resize(400, 300);

    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    vLayoutInfo = new QVBoxLayout();
    vLayoutInfo->setObjectName(QStringLiteral("vLayoutInfo"));
    vLayoutInfo->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    winText = new QLabel(this);
    winText->setObjectName(QStringLiteral("winText"));
    winText->setAlignment(Qt::AlignCenter);
    vLayoutInfo->addWidget(winText);
    verticalLayout_2->addLayout(vLayoutInfo);

    verticalLayout_2->addItem(new QSpacerItem(20, 117, QSizePolicy::Minimum, QSizePolicy::Expanding));

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(QStringLiteral("m_pCancel"));
    m_pOk = new QPushButton(this);
    m_pOk->setObjectName(QStringLiteral("m_pOk"));
    for (QPushButton *button : {m_pCancel, m_pOk}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumWidth(100);
        // Enter and Return must press no button, not even the focused one.
        button->setAutoDefault(false);
        horizontalLayout->addWidget(button);
    }
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addLayout(horizontalLayout);

    setWindowTitle(QCoreApplication::translate("IconList", "Form"));
    winText->setText(QCoreApplication::translate("IconList", "Info"));
    m_pCancel->setText(QCoreApplication::translate("IconList", "Cancel"));
    m_pOk->setText(QCoreApplication::translate("IconList", "Ok"));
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
