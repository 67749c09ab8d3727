/*
 * Holds one person, place and moment and converts it between three shapes: the fields themselves,
 * a map for forms and a binary stream for reports. Times go one way: utcOffsetSeconds() picks the
 * zone's or the hand-entered offset, dateTime() attaches it to the civil date and time, and the
 * UTC methods derive from that. Coordinates stay as typed text with a separate side and get their
 * sign only in latitude() and longitude(). A map that a form hands back goes through editedFrom(),
 * which keeps untouched fields exactly as they were.
 */
#include "PersonalData.h"

#include "FormatDateTime.h"
#include "StoredText.h"
#include "TimeZone.h"

#include <QDataStream>
#include <QJsonObject>

#include <cmath>

namespace {
// Characters placeText() allows before it breaks the line; a part that brings the text to exactly
// 18 still stays on it.
constexpr int placeLineLimit = 18;
// Report version from which the stream holds utc, useUtc and timeZone; older streams have a single
// bool in their place.
constexpr int firstVersionWithOffset = 263;
constexpr double largestLatitude = 90.0;
constexpr double largestLongitude = 180.0;

bool isCoordinateText(const QString &text, double limit)
{
    if (text.isEmpty())
        return true;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && std::fabs(value) <= limit;
}

// The widest offset of any zone today (UTC-12 to UTC+14).
constexpr float largestTypedOffsetHours = 14.0f;

// Runs during static initialisation and makes the type known to Qt by name, as queued signals
// need.
const int personalDataTypeId = qRegisterMetaType<PersonalData>("PersonalData");
} // namespace

PersonalData::PersonalData()
    : name(QStringLiteral("User")),
      latitudeData(QStringLiteral("0.0")),
      longitudeData(QStringLiteral("0.0")),
      utc(static_cast<float>(localUtcHours()))
{
    // The constant exists for its registration side effect alone; naming it here keeps it from
    // counting as unused.
    Q_UNUSED(personalDataTypeId);
    // The clock is read once for both fields; two readings could fall on either side of midnight
    // and pair the old date with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    date = now.date();
    time = now.time();
}

bool PersonalData::operator==(const PersonalData &o) const
{
    return name == o.name && date == o.date && time == o.time && latitudeSide == o.latitudeSide
        && longitudeSide == o.longitudeSide && country == o.country && region == o.region && city == o.city
        && indexCountry == o.indexCountry && indexRegion == o.indexRegion && indexCity == o.indexCity
        && latitudeData == o.latitudeData && longitudeData == o.longitudeData && isEnabled == o.isEnabled
        && timeZone == o.timeZone && autoDst == o.autoDst;
}

double PersonalData::latitude() const
{
    const double value = latitudeData.toDouble();
    return latitudeSide == 1 ? -value : value;
}

// West is negative, so side 0 flips the sign here, while latitude() flips it for side 1: "13.4"
// gives -13.4 at side 0 and 13.4 at side 1. An empty text reads as 0, and the decimal separator is
// a point whatever the locale.
double PersonalData::longitude() const
{
    const double value = longitudeData.toDouble();
    return longitudeSide == 0 ? -value : value;
}

// The zone decides only when one is chosen, autoDst is on and useUtc is off. Otherwise utc is
// returned as stored, without the range check that utcOffsetSeconds() makes.
float PersonalData::utcOffset() const
{
    if (!useUtc && !timeZone.isEmpty() && autoDst)
        return timeZoneOffset(timeZone, date, time);
    return utc;
}

std::optional<int> PersonalData::utcOffsetSeconds() const
{
    if (!useUtc && !timeZone.isEmpty() && autoDst)
        return timeZoneOffsetSeconds(timeZone, date, time);
    // The finite test is needed beside the range test, since any comparison with NaN is false and
    // NaN would slip through. Exactly 14 hours is accepted; 5.5 passes and becomes 19800 seconds.
    if (!std::isfinite(utc) || std::fabs(utc) > largestTypedOffsetHours)
        return std::nullopt;
    return offsetHoursToSeconds(utc);
}

QDateTime PersonalData::dateTime() const
{
    const std::optional<int> seconds = utcOffsetSeconds();
    if (!seconds)
        return QDateTime();
    return QDateTime(date, time, Qt::OffsetFromUTC, *seconds);
}

QDateTime PersonalData::utcDateTime() const
{
    return dateTime().toUTC();
}

// Can be a day off the civil date: 01:30 on the first of a month at +02:00 is 23:30 on the last
// day of the month before. Pair it with utcHours(), not with time.
QDate PersonalData::utcDate() const
{
    return utcDateTime().date();
}

// Hours as a decimal fraction, with milliseconds dropped: 23:30:36 gives 23.51. The result means
// something only while utcOffsetSeconds() has a value.
double PersonalData::utcHours() const
{
    const QTime t = utcDateTime().time();
    return t.hour() + t.minute() / 60.0 + t.second() / 3600.0;
}

// Takes the date and time as the argument shows them and does not store its offset: 12:00 at
// +02:00 is kept as 12:00 whatever offset the record has.
void PersonalData::setDateTime(const QDateTime &dateTime)
{
    date = dateTime.date();
    time = dateTime.time();
}

bool PersonalData::isLatitudeText(const QString &text)
{
    return isCoordinateText(text, largestLatitude);
}

bool PersonalData::isLongitudeText(const QString &text)
{
    return isCoordinateText(text, largestLongitude);
}

QString PersonalData::latitudeText() const
{
    return latitudeData + (latitudeSide != 0 ? QStringLiteral(" South") : QStringLiteral(" North"));
}

QString PersonalData::longitudeText() const
{
    return longitudeData + (longitudeSide != 0 ? QStringLiteral(" East") : QStringLiteral(" West"));
}

// Joins city, region and country with commas, leaving out empty parts; without a city there is no
// text at all. With wrap set, at most one line break is put in.
QString PersonalData::placeText(bool wrap) const
{
    if (city.isEmpty())
        return QString();
    // A place known by its city alone (a zone's own location, an own city typed without a
    // country) ends with it, not with a separator that leads nowhere.
    if (region.isEmpty() && country.isEmpty())
        return city;
    // The region takes the country's place in a copy, so that the two-part branch below handles
    // it. The region cannot be empty here, so the copy has a country and the recursion ends after
    // one level.
    if (country.isEmpty()) {
        PersonalData cityAndRegion = *this;
        cityAndRegion.country = region;
        cityAndRegion.region.clear();
        return cityAndRegion.placeText(wrap);
    }
    QString text = city + QStringLiteral(", ");
    auto appendPart = [&text, wrap](const QString &part) {
        if (wrap && text.size() + part.size() > placeLineLimit)
            text += '\n' + part;
        else
            text += part;
    };
    // "Berlin, " has 8 characters and "Brandenburg" 11, together 19, so the region starts the
    // second line. The text is then past the limit, which the first size test below takes as a
    // sign not to break again before the country. "Rome, Lazio, " has 13, so "Italy" just fits
    // with 18 and "Germany" would go on a new line.
    if (!region.isEmpty()) {
        appendPart(region);
        text += QStringLiteral(", ");
        if (wrap && text.size() < placeLineLimit && text.size() + country.size() > placeLineLimit)
            text += '\n' + country;
        else
            text += country;
    } else {
        appendPart(country);
    }
    return text;
}

// Going through a JSON object leaves only plain texts, numbers and booleans in the map. The time
// keeps whole seconds only.
QVariantMap PersonalData::toVariantMap() const
{
    QJsonObject object;
    object.insert("name", name);
    object.insert("date", date.toString(dateFormat()));
    object.insert("time", time.toString(QStringLiteral("hh:mm:ss")));
    object.insert("latitudeSide", latitudeSide);
    object.insert("longitudeSide", longitudeSide);
    object.insert("latitudeData", latitudeData);
    object.insert("longitudeData", longitudeData);
    object.insert("timeZone", timeZone);
    object.insert("isEnabled", isEnabled);
    object.insert("country", country);
    object.insert("region", region);
    object.insert("city", city);
    object.insert("indexCountry", indexCountry);
    object.insert("indexRegion", indexRegion);
    object.insert("indexCity", indexCity);
    object.insert("autoDst", autoDst);
    object.insert("useUtc", useUtc);
    // This is the offset in force, not the stored field: with a zone deciding, the map shows the
    // zone's offset.
    object.insert("utc", static_cast<double>(utcOffset()));
    return object.toVariantMap();
}

// Reads each field from the map alone: a missing text, number or flag becomes empty, 0 or false,
// not the constructor's default. A round trip through toVariantMap() therefore replaces utc by the
// offset in force.
PersonalData PersonalData::fromVariant(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    PersonalData data;
    data.name = map.value("name").toString();
    data.date = parseDate(map.value("date").toString());
    data.time = parseTime(map.value("time").toString());
    data.latitudeSide = map.value("latitudeSide").toInt();
    data.longitudeSide = map.value("longitudeSide").toInt();
    data.latitudeData = map.value("latitudeData").toString();
    data.longitudeData = map.value("longitudeData").toString();
    data.timeZone = map.value("timeZone").toString();
    data.isEnabled = map.value("isEnabled").toBool();
    data.country = map.value("country").toString();
    data.region = map.value("region").toString();
    data.city = map.value("city").toString();
    data.indexCountry = map.value("indexCountry").toInt();
    data.indexRegion = map.value("indexRegion").toInt();
    data.indexCity = map.value("indexCity").toInt();
    data.autoDst = map.value("autoDst").toBool();
    data.useUtc = map.value("useUtc").toBool();
    data.utc = map.value("utc").toFloat();
    return data;
}

PersonalData PersonalData::editedFrom(const PersonalData &shown, const QVariant &edited)
{
    // Rebuilds what the form was given, so shown must still be the record it was filled from;
    // otherwise differences between the records would count as edits.
    const QVariantMap before = shown.toVariantMap();
    const QVariantMap after = edited.toMap();
    const PersonalData read = fromVariant(after);
    // A form's numbers come back as JavaScript numbers: compared as numbers, the rest as texts.
    const auto changed = [&before, &after](const char *key) {
        const QString name = QString::fromLatin1(key);
        if (!after.contains(name))
            return false;
        const QVariant &was = before.value(name);
        const QVariant &is = after.value(name);
        bool wasNumber = false;
        bool isNumber = false;
        const double wasValue = was.toDouble(&wasNumber);
        const double isValue = is.toDouble(&isNumber);
        // The type handed out decides: flags and indexes compare by value, so 1 and 1.0 are equal,
        // but a coordinate is a text, and "10.0" turned into "10" counts as changed.
        if (was.userType() != QMetaType::QString && wasNumber && isNumber)
            return wasValue != isValue;
        return was.toString() != is.toString();
    };
    PersonalData result = shown;
    // Fields are copied one by one, so a new field needs its line here as well as in operator==,
    // toVariantMap() and fromVariant().
    if (changed("name")) result.name = read.name;
    if (changed("date")) result.date = read.date;
    if (changed("time")) result.time = read.time;
    if (changed("latitudeSide")) result.latitudeSide = read.latitudeSide;
    if (changed("longitudeSide")) result.longitudeSide = read.longitudeSide;
    if (changed("latitudeData")) result.latitudeData = read.latitudeData;
    if (changed("longitudeData")) result.longitudeData = read.longitudeData;
    if (changed("timeZone")) result.timeZone = read.timeZone;
    if (changed("isEnabled")) result.isEnabled = read.isEnabled;
    if (changed("country")) result.country = read.country;
    if (changed("region")) result.region = read.region;
    if (changed("city")) result.city = read.city;
    if (changed("indexCountry")) result.indexCountry = read.indexCountry;
    if (changed("indexRegion")) result.indexRegion = read.indexRegion;
    if (changed("indexCity")) result.indexCity = read.indexCity;
    if (changed("autoDst")) result.autoDst = read.autoDst;
    if (changed("useUtc")) result.useUtc = read.useUtc;
    if (changed("utc")) result.utc = read.utc;
    return result;
}

// Writes the layout of version 263 and later, in the order readFromStream() expects. The sides are
// cast to qint32 to fix their width. Country, region, city, their indexes and autoDst are not
// written.
void PersonalData::writeToStream(QDataStream &stream) const
{
    stream << name << date << time << qint32(latitudeSide) << qint32(longitudeSide) << latitudeData << longitudeData;
    stream << utc << useUtc << timeZone;
    stream << isEnabled;
}

void PersonalData::readFromStream(QDataStream &stream, const int &version)
{
    qint32 latitudeSideValue = 0;
    qint32 longitudeSideValue = 0;
    StoredText::read(stream, name) >> date >> time >> latitudeSideValue >> longitudeSideValue;
    StoredText::read(StoredText::read(stream, latitudeData), longitudeData);
    // Only marks the stream: reading goes on and the fields are already overwritten, so the caller
    // has to check the status before using the record.
    if (!isLatitudeText(latitudeData) || !isLongitudeText(longitudeData))
        stream.setStatus(QDataStream::ReadCorruptData);
    latitudeSide = latitudeSideValue;
    longitudeSide = longitudeSideValue;
    // The old bool is read and dropped only to move the stream on; without that, isEnabled would
    // be taken from the wrong byte.
    if (version < firstVersionWithOffset) {
        bool discarded = false;
        stream >> discarded;
    } else {
        StoredText::read(stream >> utc >> useUtc, timeZone);
    }
    stream >> isEnabled;
}
