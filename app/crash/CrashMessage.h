#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The crash-on-start check's question: a message and two buttons, shown before the main window
// exists. Closing the dialog any other way counts as the second button.
class CrashMessage : public QDialog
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
    QLabel *m_message;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    int m_choice = 1;
};
