#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QDataStream;

// One planetary-return moment of a report.
struct ReturnDateEntry
{
    QDateTime dateTime;
    int planet = 0; // chart-point id of the returning planet, 0 Sun - 9 Pluto
};

// The entry at index; one with a null date-time when there is none.
ReturnDateEntry returnDateAt(const QList<ReturnDateEntry> &list, int index);
// "Sun (05.03.2024 14:30:00)" in the user's date order.
QString returnDateText(const ReturnDateEntry &entry);
QStringList returnDateTexts(const QList<ReturnDateEntry> &list);

void writeReturnDates(const QList<ReturnDateEntry> &list, QDataStream &stream);
// Replaces the list with the stored one. A stream that breaks off or holds a negative count
// leaves the list as it was, returns false and keeps its error status; memory grows only with
// the entries actually present, whatever count the stream claims.
bool readReturnDates(QList<ReturnDateEntry> &list, QDataStream &stream);
