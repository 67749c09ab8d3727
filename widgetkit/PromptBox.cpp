/*
 * Asks for one line of text in a modal message box that gets a line edit added to its body.
 */
#include "PromptBox.h"

#include "CInfoDlg.h"
#include "CInfoDlgWin.h"
#include "CStyleManager.h"
#include "StyleKind.h"

#include <QLabel>
#include <QLineEdit>

int askText(CStyleManager *style, const QString &title, const QString &text, QString &value, QWidget *parent)
{
    auto *box = new CInfoDlgWin(style, parent, 1.0, 400);
    box->setWindowTitle(title);
    box->body()->winText->setText(text);
    auto *edit = new QLineEdit(box->body());
    edit->setObjectName(QStringLiteral("promptEdit"));
    edit->setText(value);
    if (style)
        style->applyStyleSheet(edit, StyleEdit);
    box->body()->addWidget(edit);
    edit->setFocus(Qt::OtherFocusReason);
    box->exec();
    const int result = box->body()->result;
    // The edit is a child of the box's body, so its text is read before the box is deleted.
    if (result == 0)
        value = edit->text();
    delete box;
    return result;
}
