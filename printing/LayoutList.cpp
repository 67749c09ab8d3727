/*
 * Keeps the layout names, their files and the chosen position in step with the folder. read()
 * scans the folder into a map, and take() compares it with the names of the reading before to work
 * out which position to show. The Reading only proposes that position; it becomes the chosen one
 * when the caller passes it to choose().
 */
#include "LayoutList.h"

#include "DefaultLayouts.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

LayoutList::LayoutList(const QString &layoutFolder) : folder(layoutFolder) {}

LayoutList::Reading LayoutList::read(QSettings &settings)
{
    defaultsInstalled = DefaultLayouts::installForNewVersion(settings, DefaultLayouts::folder(), folder);
    QMap<QString, QString> map;
    const QStringList entries = QDir(folder).entryList({QStringLiteral("*.qkl")}, QDir::Files, QDir::NoSort);
    for (const QString &file : entries) {
        // The two are joined without a separator, so folder must end in one.
        const QString filePath = folder + file;
        map[QFileInfo(filePath).baseName()] = filePath;
    }
    if (defaultsInstalled && map.contains(DefaultLayouts::firstShown()))
        chosenIndex = int(std::distance(map.begin(), map.find(DefaultLayouts::firstShown())));
    return take(map);
}

LayoutList::Reading LayoutList::take(const QMap<QString, QString> &layouts)
{
    Reading reading;
    if (layouts.isEmpty()) {
        chosenIndex = -1;
        sortedNames.clear();
        files.clear();
        reading.namesChanged = true;
        return reading;
    }
    // Taken before files and sortedNames are replaced, since chosenPath() looks the layout up in
    // both.
    const QString shownBefore = chosenPath();
    int wanted = chosenIndex;
    files = layouts;
    const QStringList keys = layouts.keys();
    if (keys != sortedNames) {
        // A layout that has just appeared is chosen.
        if (!sortedNames.isEmpty() && keys.size() > sortedNames.size()) {
            // The first new name in order wins: A, C becoming A, B, C gives 1. A rename leaves the
            // count equal and never gets here.
            for (int i = 0; i < keys.size(); ++i) {
                if (!sortedNames.contains(keys.at(i))) {
                    wanted = i;
                    break;
                }
            }
        }
        sortedNames = keys;
        reading.namesChanged = true;
        chosenIndex = 0;
    }
    if (wanted < 0 || wanted >= keys.size())
        wanted = 0;
    reading.wanted = wanted;
    // With A, B, C listed and A chosen, deleting A leaves position 0 chosen but holding B, which
    // the position alone would not show.
    reading.otherLayoutAtChoice = wanted == chosenIndex && chosenPath() != shownBefore;
    return reading;
}

QString LayoutList::chosenPath() const
{
    if (chosenIndex < 0 || chosenIndex >= sortedNames.size())
        return QString();
    return files.value(sortedNames.at(chosenIndex));
}

int LayoutList::indexOfFile(const QString &fileName) const
{
    for (int i = 0; i < sortedNames.size(); ++i) {
        if (QFileInfo(files.value(sortedNames.at(i))).fileName() == fileName)
            return i;
    }
    return 0;
}
