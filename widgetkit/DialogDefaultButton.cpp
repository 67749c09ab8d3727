#include "DialogDefaultButton.h"

#include <QDialog>
#include <QPushButton>

void setDefaultButton(QPushButton *defaultButton)
{
    QWidget *dialog = defaultButton->parentWidget();
    while (dialog && !qobject_cast<QDialog *>(dialog))
        dialog = dialog->parentWidget();
    if (!dialog)
        return;
    // A button without autoDefault passes Enter on to the dialog, which would press Ok even
    // while the user has tabbed to Cancel.
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons)
        button->setAutoDefault(true);
    defaultButton->setDefault(true);
}
