#pragma once

#include "ui_CrashMessage.h"

#include <QDialog>

// The crash-on-start check's question: a message and two buttons, shown before the main window
// exists. Closing the dialog any other way counts as the second button. The form is
// CrashMessage.ui. GUI thread; made and run by ask() (or a suite), which owns it.
class CrashMessage : public QDialog, public Ui::CrashMessage
{
    Q_OBJECT
public:
    explicit CrashMessage(QWidget *parent = nullptr);

    void setMessage(const QString &text);
    void setOkText(const QString &text);
    void setCancelText(const QString &text);
    // 0 after the first button, 1 otherwise.
    int pressedCancel() const { return m_choice; }

    // Runs the dialog modally; true when the first button was pressed.
    static bool ask(const QString &message, const QString &firstChoice, const QString &secondChoice);

private slots:
    void clikedOk();
    void clikedCancel();

private:
    int m_choice = 1;
};
