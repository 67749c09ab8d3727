#include "LayoutNames.h"

#include "LayoutFiles.h"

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
    // Most file systems hold at most 255 bytes in a file name; a longer name would be taken here
    // and fail only when the layouts are written.
    constexpr int longestFileName = 255;
    if ((name + LayoutFiles::suffix()).toUtf8().size() > longestFileName)
        return tr("The name is too long: a layout's name may have at most %1 letters, fewer where letters "
                  "outside plain Latin take several bytes in a file name.")
            .arg(longestFileName - LayoutFiles::suffix().toUtf8().size());
    if (taken.contains(name, Qt::CaseInsensitive))
        return tr("Name \"") + name + tr("\" is already in use.");
    return {};
}
