#pragma once

#include "PersonalData.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The last saved states of the user's data (person, local data, partners), newest first, at
// most ten and each only once, in the INI file "recentData" of the data folder (array "report";
// each entry laid out as a user-data file). The file is rewritten whole on every change.
// GUI thread only.
class RecentData
{
public:
    static constexpr int maximumEntries = 10;
    // Ten entries of a user-data file's largest size would be more, but ten states of a
    // thousand partners each fit; a larger file is set aside unread.
    static constexpr qint64 maximumBytes = 4 * 1024 * 1024;

    // Loads the file, its first maximumEntries entries only: the entries beyond them are neither
    // parsed nor checked, and the file stays as it is. One whose kept part does not read as
    // written, or that is larger than maximumBytes, is set aside (DamagedFile) and what could be
    // read of it is kept.
    RecentData();

    // Records a saved state at the front; an equal state stored before is moved there instead.
    // The local records' date and time do not count: they are the moment the data were loaded,
    // not anything the user chose. Returns whether the file now holds the list.
    bool addEntry(const QList<PersonalData> &persons, const PersonalData &local, const QList<PersonalData> &partners);
    // Empties the list and the file.
    bool clear();

    int count() const { return personsLists.size(); }
    // One map per entry: "name", "date", "time" of the first person, and "namePartner",
    // "datePartner", "timePartner" of the last enabled partner (empty texts when none is).
    QVariantList recentList() const;
    QList<PersonalData> persons(int i) const { return personsLists.value(i); }
    PersonalData local(int i) const { return localRecords.value(i); }
    QList<PersonalData> partners(int i) const { return partnersLists.value(i); }

    // Where a file that did not read as written was kept at loading; empty when it read well.
    QString keptAside() const { return keptAs; }
    // Whether that file was set aside for its size (isOversized of UserDataFile).
    bool wasOversized() const { return oversized; }
    // False when such a file could not be moved aside: the file is then left alone.
    bool isWritable() const { return writable; }

private:
    bool write() const;

    QString path;
    QList<QList<PersonalData>> personsLists;
    QList<PersonalData> localRecords;
    QList<QList<PersonalData>> partnersLists;
    QString keptAs;
    bool oversized = false;
    bool writable = true;
};
