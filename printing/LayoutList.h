#pragma once

#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>

// The report layouts of the user's layout folder as the print page lists them: their names in
// alphabetical order, each with its file, and which of them is chosen (-1 when none is). Reading
// the folder installs the shipped layouts first on a new program version and then chooses the
// first shipped one. A new reading keeps the choice where it can: a layout that has just appeared
// (a new one, or one saved under a new name) is chosen. A plain value of the GUI thread, owned by
// the print page.
class LayoutList
{
public:
    // What a new reading of the folder asks of the page.
    struct Reading
    {
        bool namesChanged = false;
        // The position to choose; -1 when the list is empty.
        int wanted = -1;
        // The chosen position holds another layout than before (one before it was deleted).
        bool otherLayoutAtChoice = false;
    };

    explicit LayoutList(const QString &folder);

    // Reads the folder anew, installing the shipped layouts first when the settings name another
    // program version.
    Reading read(QSettings &settings);
    // Whether the latest read installed the shipped layouts.
    bool installedDefaults() const { return defaultsInstalled; }

    const QStringList &names() const { return sortedNames; }
    bool isEmpty() const { return sortedNames.isEmpty(); }
    int chosen() const { return chosenIndex; }
    void choose(int index) { chosenIndex = index; }
    // The file of the layout named name; empty when there is none.
    QString path(const QString &name) const { return files.value(name); }
    // The chosen layout's file; empty when none is chosen.
    QString chosenPath() const;
    // Every listed layout's file.
    QStringList paths() const { return files.values(); }
    // The position of the layout file fileName; 0 when it is not listed.
    int indexOfFile(const QString &fileName) const;

private:
    Reading take(const QMap<QString, QString> &layouts);

    const QString folder;
    QMap<QString, QString> files; // layout name -> its file
    QStringList sortedNames;
    int chosenIndex = -1;
    bool defaultsInstalled = false;
};
