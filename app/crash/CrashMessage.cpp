#include "CrashMessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CrashMessage::CrashMessage(QWidget *parent)
    : QDialog(parent)
    , m_message(new QLabel(tr("text"), this))
    , m_ok(new QPushButton(tr("Ok"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("CrashMessage"));
    setWindowTitle(tr("Warning"));
    resize(418, 134);
    m_message->setObjectName(QStringLiteral("pLMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_ok->setObjectName(QStringLiteral("pBtnOk"));
    m_cancel->setObjectName(QStringLiteral("pBtnCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addSpacing(18);
    layout->addLayout(buttons);

    // The first button erases the user's data: Enter and Space must not reach it by default.
    m_ok->setAutoDefault(false);
    m_cancel->setDefault(true);
    m_cancel->setFocus();

    connect(m_ok, &QPushButton::clicked, this, &CrashMessage::clikedOk);
    connect(m_cancel, &QPushButton::clicked, this, &CrashMessage::clikedCancel);
}

void CrashMessage::setMessage(const QString &text) { m_message->setText(text); }
void CrashMessage::setOkText(const QString &text) { m_ok->setText(text); }
void CrashMessage::setCancelText(const QString &text) { m_cancel->setText(text); }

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
