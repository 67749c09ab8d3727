#pragma once

#include "PersonalData.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ControlPersonalData;

// Person records and files for the user-data tests.
namespace UserDataSamples {
// Born in a half-hour zone (Asia/Kolkata, automatic summer time), a name that needs quoting.
PersonalData person();
// Three partners: one in a zone with summer time, one at a manual half-hour offset (enabled),
// one at a manual quarter-hour offset south of the equator.
QList<PersonalData> partners();
// The present place "Here", north and east, its offset taken from zone with summer time.
PersonalData presentPlace(const QString &city, const QString &latitude, const QString &longitude, const QString &zone);
// What a record becomes on its way through the map form QML hands over.
PersonalData viaMap(const PersonalData &record);
QList<PersonalData> viaMap(const QList<PersonalData> &records);
// Enters the records as the data pages do and commits them.
void enter(ControlPersonalData &control, const PersonalData &local, const PersonalData &pers = person(),
           const QList<PersonalData> &partnerRecords = partners());
// Every one of the 18 stored fields as text, for comparisons that show what differs.
QString fields(const PersonalData &record);
QString fields(const QList<PersonalData> &records);

void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// Names in the folder of path, path's own name included.
QStringList filesBeside(const QString &path);

// Writes to path the INI text `written` with the array `array` (its section's entries keyed
// "<entryPrefix><index>\...", its size under "<entryPrefix>size") grown to `count` copies of its
// first entry, each under its own index. Written as it is made, so that a file of any size is
// made without holding it. Returns the file's SHA-1, to tell that a file kept aside is the same.
QByteArray writeGrownArray(const QString &path, const QByteArray &written, const QString &section,
                           const QByteArray &entryPrefix, int count);
// The SHA-1 of a file, read piece by piece.
QByteArray fileHash(const QString &path);

// A date-time as the settings store holds it (the text after "key="), in a zone of any id: the
// id is not checked as Qt's writer would.
QByteArray storedDateTimeInZone(const QString &zoneId);

// Adds a column "content" and rows of damaged files, derived from a file the program wrote:
// empty, blank, cut short, binary, hand-edited values, and values that would make the INI
// reader build a container of two billion entries.
void addHostileRows(const QByteArray &valid);
}
