#include "MessageBoxes.h"

#include "CInfoDlg.h"
#include "CInfoDlgWin.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

int runBox(CInfoDlgWin *box, const QString &title, const QString &text)
{
    box->setWindowTitle(title);
    box->body()->winText->setText(text);
    box->exec();
    const int result = box->body()->result;
    delete box;
    return result;
}

} // namespace

int askQuestion(CStyleManager *style, const QString &title, const QString &text, QWidget *parent)
{
    auto *box = new CInfoDlgWin(style, parent, 0, 400);
    box->body()->m_pOk->setText(QCoreApplication::translate("IconList", "Yes"));
    box->body()->m_pCancel->setText(QCoreApplication::translate("IconList", "No"));
    return runBox(box, title, text);
}

int showMessage(CStyleManager *style, const QString &title, const QString &text, QWidget *parent)
{
    auto *box = new CInfoDlgWin(style, parent, 0, 400);
    box->body()->m_pCancel->hide();
    return runBox(box, title, text);
}
