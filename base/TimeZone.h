#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTime>

// Offset from UTC in hours (fraction kept) of a tzdata zone at a civil date and time, summer time
// and local mean time included (TzdataZone). An empty or unknown id is no zone: 0.
// Beyond ±13 hours the shipped "timezones.csv" row of the id is used when it holds an offset
// within ±14 hours (the table is read once per process). Safe on any thread.
float timeZoneOffset(const QString &id, const QDate &date, const QTime &time);
// The same in whole seconds, as tzdata has it (Kyiv before 1924: +2:02:04).
int timeZoneOffsetSeconds(const QString &id, const QDate &date, const QTime &time);
// The offset in force at an instant (any time spec), in whole seconds, the same table applied.
int timeZoneOffsetSecondsAt(const QString &id, const QDateTime &instant);

// An offset in hours as whole seconds, rounded to the nearest (a float rarely holds a whole second
// exactly). Not a number, or a day or more from UTC, is no offset: 0.
int offsetHoursToSeconds(float hours);

// "UTC +5.5", "UTC 0", "UTC -3.5"
QString utcText(float offset);

// An offset as the clock differs from UTC: "+1:19:32", "+5:30", "-3:00", "+0:00"; seconds only
// where it has them.
QString offsetText(int seconds);

// The computer's present offset in whole hours, remainder dropped.
int localUtcHours();

// The two-part offset editor: whole hours UTC -12 .. UTC -0, UTC +0 .. UTC +12 and a fraction
// 0, 0.25, 0.5, 0.75 added away from zero, so that -0.5 is "UTC -0" and 0.5 (QML type "TimeZone" 1.0).
class TimeZone : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList timeZoneList READ timeZoneList CONSTANT)
    Q_PROPERTY(QStringList timeZoneExtraList READ timeZoneExtraList CONSTANT)
public:
    // The index of "UTC -0" in timeZoneList; "UTC +0" follows it.
    static constexpr int westZeroIndex = 12;

    explicit TimeZone(QObject *parent = nullptr);

    QStringList timeZoneList() const;
    QStringList timeZoneExtraList() const;

    // Hour and fraction box indexes of an offset; {-1, -1} for no number or beyond 14 hours. An
    // offset between the boxes' quarters (local mean time) has its whole hours and no fraction
    // index (-1): the boxes never show a rounded offset as if it were the one in use.
    Q_INVOKABLE QList<int> timeZoneToIndex(float timeZone) const;
    Q_INVOKABLE float indexToTimeZone(int index, int indexExtra) const;
    Q_INVOKABLE float timeZoneToUtc(QString timeZone, QString dateStr, QString timeStr) const;
    Q_INVOKABLE float timeZoneToUtc(QString timeZone) const;
    // "UTC " and offsetText() of an offset in hours, to the second.
    Q_INVOKABLE QString utcOffsetText(double hours) const;
    // What the user is told about a typed birth time in a zone: empty for a time that occurs once;
    // for one skipped by a change of clocks, that it was taken at the offset before the change,
    // and what the clocks showed then; for one that occurs twice, that the first was taken.
    Q_INVOKABLE QString civilTimeNote(QString timeZone, QString dateStr, QString timeStr) const;

private:
    QList<float> fractions;
};
