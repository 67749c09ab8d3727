#pragma once

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QDataStream;

// One person, place and moment: the user, a partner, or the present moment and place.
// The moment is the civil date and time at the record's own UTC offset.
struct PersonalData
{
    PersonalData();

    QString name;
    QDate date;
    QTime time;
    int latitudeSide = 0;  // 0 north, 1 south
    int longitudeSide = 0; // 0 west, 1 east
    QString country;
    QString region;
    QString city;
    int indexCountry = 0;
    int indexRegion = 0;
    int indexCity = 0;
    QString latitudeData;  // unsigned decimal degrees as typed
    QString longitudeData; // unsigned decimal degrees as typed
    bool isEnabled = false;
    QString timeZone;      // IANA id, empty when none is chosen
    bool autoDst = false;
    float utc = 0.0f;      // hand-entered offset in hours
    bool useUtc = false;

    // Every field but utc and useUtc.
    bool operator==(const PersonalData &other) const;
    bool operator!=(const PersonalData &other) const { return !(*this == other); }

    double latitude() const;
    double longitude() const;
    float utcOffset() const;
    // The same in whole seconds: a zone's offset as tzdata has it (local mean time may lie beyond
    // 14 hours), a hand-entered one rounded to the nearest second. A hand-entered offset that is no
    // number or beyond 14 hours is no offset, and the record then has no moment.
    std::optional<int> utcOffsetSeconds() const;

    // The civil date and time carrying the record's own offset, so that no conversion
    // ever passes through the computer's time zone. A null date-time when the offset is no
    // number or wider than any zone's (14 hours).
    QDateTime dateTime() const;
    QDateTime utcDateTime() const;
    QDate utcDate() const;
    double utcHours() const;
    void setDateTime(const QDateTime &dateTime);
    void setLatitudeSide(bool south) { latitudeSide = south ? 1 : 0; }
    void setLongitudeSide(bool east) { longitudeSide = east ? 1 : 0; }

    // Whether a text may stand in latitudeData / longitudeData: empty (a cleared field, read as
    // 0) or a finite number of degrees within 90 / 180. Anything else in a file or a stream makes
    // it damaged.
    static bool isLatitudeText(const QString &text);
    static bool isLongitudeText(const QString &text);

    QString latitudeText() const;
    QString longitudeText() const;
    QString placeText(bool wrap) const;

    QVariantMap toVariantMap() const;
    static PersonalData fromVariant(const QVariant &value);
    // The record a form gives back after it was filled with shown.toVariantMap(): a field whose
    // value in the map is still the one handed out, or which the map lacks, is shown's own, never
    // read back from its text (a date or an offset would pass through a parser meant for typing);
    // only the fields the user changed are read from the map.
    static PersonalData editedFrom(const PersonalData &shown, const QVariant &edited);

    void writeToStream(QDataStream &stream) const;
    // Reads into this record; the fields a stream of that report version lacks keep their values.
    // Coordinates that are no place on Earth set the stream's status to corrupt.
    void readFromStream(QDataStream &stream, const int &version);
};

Q_DECLARE_METATYPE(PersonalData)
