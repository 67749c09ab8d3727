#include "LayoutNames.h"

#include <QCoreApplication>

QString LayoutNames::refusal(const QString &name, const QStringList &taken)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("CLayoutManagerDlg", text); };
    if (name.isEmpty())
        return tr("Wrong name!");
    // The characters no file name may hold on some systems, and the built-in layout's name.
    static const QString forbidden = QStringLiteral("/?><\":*|\\");
    for (const QChar c : forbidden)
        if (name.contains(c))
            return tr("The characters \"/, ?, |, >, <, \", :, \\, *\" and \"default\" are forbidden!");
    if (name.contains(QStringLiteral("default"), Qt::CaseInsensitive))
        return tr("The characters \"/, ?, |, >, <, \", :, \\, *\" and \"default\" are forbidden!");
    if (taken.contains(name, Qt::CaseInsensitive))
        return tr("Name \"") + name + tr("\" is already in use.");
    return {};
}
