/*
 * Filters out messages already shown in this run and puts the rest into one box.
 */
#include "DamagedLayoutNotice.h"

#include "MessageBoxes.h"

#include <QCoreApplication>
#include <QSet>

void DamagedLayoutNotice::tell(CStyleManager *style, const QStringList &damagedMessages, QWidget *parent)
{
    static QSet<QString> shown;
    QStringList messages;
    for (const QString &message : damagedMessages) {
        if (!shown.contains(message)) {
            // Recorded before the box opens, which also drops a message repeated within the same
            // list.
            shown.insert(message);
            messages << message;
        }
    }
    if (!messages.isEmpty())
        showMessage(style, QCoreApplication::translate("DamagedLayoutNotice", "Error"), messages.join(QStringLiteral("\n\n")), parent);
}
