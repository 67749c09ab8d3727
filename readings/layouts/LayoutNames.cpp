#include "LayoutNames.h"

#include <QCoreApplication>

QString LayoutNames::refusal(const QString &name, const QStringList &taken)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("CLayoutManagerDlg", text); };
    if (name.isEmpty())
        return tr("Wrong name!");
    // A file whose name starts with a dot is hidden: the layout would vanish from every list.
    if (name.startsWith(QLatin1Char('.')))
        return tr("A name may not start with \".\": the layout's file would be hidden.");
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
