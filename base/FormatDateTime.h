#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

// Dates follow the user's date order ("system"/"indexFormatDate"), read anew on every call.
// Safe on any thread: each thread reads the order through a settings object of its own.

enum TypeDateTimeFormat : int {
    DateTimeSec = 0,
    DateOnly = 1,
    TimeSec = 2,
    DayMonthTimeSec = 3,
    DayMonth = 4,
    DateTimeMin = 5,
    TimeMin = 6,
    DayMonthTimeMin = 7
};

QStringList dateOrderList();
QString dateFormat();
QString dateSeparator();
QString longDateFormat(int index);
QString dayMonthFormat();
QString shortDayMonthNameFormat();
QString dateTimeFormat(const TypeDateTimeFormat &kind);
QString formatDateTime(const QDateTime &dateTime, const TypeDateTimeFormat &kind);
// A typed date in the user's date order. What is out of range is brought to the nearest valid
// date: a year to 1000 .. 3000 (a missing one is 1900), a month to 1 .. 12, a day into its month.
QDate parseDate(const QString &text);
// A typed "hh:mm" or "hh:mm:ss", each part brought within its range.
QTime parseTime(const QString &text);
QString capitalize(const QString &text);

// QML singleton "FormatDateTime" (module "ManageFormatDateTime" 1.0).
class ManageFormatDateTimeQml : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString formatDate READ formatDate CONSTANT)
    Q_PROPERTY(QString separatorDate READ separatorDate CONSTANT)
public:
    using QObject::QObject;
    QString formatDate() const { return dateFormat(); }
    QString separatorDate() const { return dateSeparator(); }
};
