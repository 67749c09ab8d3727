#pragma once

#include "CityData.h"

#include <QList>
#include <QString>

#include <memory>

// The user's own cities, one list per program: every city chooser's own-city page edits this
// same list, so a save from one chooser never writes an older list over another's changes. The
// list is read from "owncity.cast" in the data folder when the first page asks for it, and kept
// while any page holds it.
//
// The file is an INI array "ownCity" (keys "city", "region", "country", "latitude",
// "longitude", "timeZone"), written whole and atomically. A file that does not read as the
// program writes it (an unreadable INI, a size that is not a count, entries missing, a last line
// cut short) is set aside as damaged before anything is written in its place; when it cannot be
// moved, nothing is ever written over it. GUI thread only.
class OwnCities
{
public:
    // The program's list; read from the file on the first call while no one holds it.
    static std::shared_ptr<OwnCities> shared();

    // Reads the list of the file at path (it need not exist).
    explicit OwnCities(const QString &path);

    QList<CityData> cities() const { return list; }
    // Appends the city unless an equal one is listed; false when it was not added.
    bool add(const CityData &city);
    // Removes the first equal city; false when none is equal.
    bool remove(const CityData &city);
    // Replaces the first city equal to before by after, or appends after when none is equal.
    void edit(const CityData &before, const CityData &after);
    // Writes the list to the file; false when nothing was written.
    bool save();

    // Where a damaged file was kept, empty when the file was sound.
    QString damagedFileKeptAs() const { return keptAs; }

    // Whether the texts are a latitude (at most 90 either side) and a longitude (at most 180).
    static bool validCoordinates(const QString &latitude, const QString &longitude);
    // The cities of the file at path, and whether the file read as the program writes it.
    static QList<CityData> read(const QString &path, bool *sound);

private:
    QString path;
    QList<CityData> list;
    QString keptAs;
    bool writable = true;
};
