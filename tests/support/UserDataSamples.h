#pragma once

#include "PersonalData.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Person records and files for the user-data tests.
namespace UserDataSamples {
// Born in a half-hour zone (Asia/Kolkata, automatic summer time), a name that needs quoting.
PersonalData person();
// Three partners: one in a zone with summer time, one at a manual half-hour offset (enabled),
// one at a manual quarter-hour offset south of the equator.
QList<PersonalData> partners();
// Every one of the 18 stored fields as text, for comparisons that show what differs.
QString fields(const PersonalData &record);
QString fields(const QList<PersonalData> &records);

void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// Names in the folder of path, path's own name included.
QStringList filesBeside(const QString &path);

// Adds a column "content" and rows of damaged files, derived from a file the program wrote:
// empty, blank, cut short, binary, hand-edited values, and values that would make the INI
// reader build a container of two billion entries.
void addHostileRows(const QByteArray &valid);
}
