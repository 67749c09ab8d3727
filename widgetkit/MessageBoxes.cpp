#include "MessageBoxes.h"

#include "CInfoDlg.h"
#include "CInfoDlgWin.h"

#include <QCoreApplication>
#include <QBoxLayout>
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

int askSaveChanges(CStyleManager *style, const QString &title, const QString &text, QWidget *parent)
{
    auto *box = new CInfoDlgWin(style, parent, 0, 400);
    CInfoDlg *body = box->body();
    body->m_pOk->setText(QCoreApplication::translate("IconList", "Save"));
    body->m_pCancel->setText(QCoreApplication::translate("IconList", "Cancel"));
    // Discard goes between the two, in the row that holds them.
    auto *discard = new QPushButton(QCoreApplication::translate("IconList", "Discard"), body);
    discard->setObjectName(QStringLiteral("m_pDiscard"));
    discard->setSizePolicy(body->m_pCancel->sizePolicy());
    discard->setMinimumWidth(body->m_pCancel->minimumWidth());
    discard->setAutoDefault(false);
    discard->setStyleSheet(body->m_pCancel->styleSheet());
    const QList<QBoxLayout *> rows = body->findChildren<QBoxLayout *>();
    for (QBoxLayout *row : rows) {
        const int at = row->indexOf(body->m_pCancel);
        if (at >= 0) {
            row->insertWidget(at + 1, discard);
            break;
        }
    }
    QObject::connect(discard, &QPushButton::clicked, body, &CInfoDlg::OnMidle);
    return runBox(box, title, text);
}

int showMessage(CStyleManager *style, const QString &title, const QString &text, QWidget *parent)
{
    auto *box = new CInfoDlgWin(style, parent, 0, 400);
    box->body()->m_pCancel->hide();
    return runBox(box, title, text);
}
