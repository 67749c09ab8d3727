#include "CrashMessage.h"

CrashMessage::CrashMessage(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    // The first button erases the user's data: the form keeps Enter and Space from it (no auto
    // default, the second button the default), and the focus starts on the second.
    pBtnCancel->setFocus();

    connect(pBtnOk, &QPushButton::clicked, this, &CrashMessage::clikedOk);
    connect(pBtnCancel, &QPushButton::clicked, this, &CrashMessage::clikedCancel);
}

void CrashMessage::setMessage(const QString &text) { pLMessage->setText(text); }
void CrashMessage::setOkText(const QString &text) { pBtnOk->setText(text); }
void CrashMessage::setCancelText(const QString &text) { pBtnCancel->setText(text); }

void CrashMessage::clikedOk()
{
    m_choice = 0;
    close();
}

void CrashMessage::clikedCancel()
{
    m_choice = 1;
    close();
}

bool CrashMessage::ask(const QString &message, const QString &firstChoice, const QString &secondChoice)
{
    CrashMessage dialog;
    dialog.setMessage(message);
    dialog.setOkText(firstChoice);
    dialog.setCancelText(secondChoice);
    dialog.exec();
    return dialog.pressedCancel() == 0;
}
