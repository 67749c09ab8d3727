#include "ReportChartData.h"

#include "StoredDateTime.h"
#include "StoredText.h"
#include "StreamDateTime.h"
#include "StreamVersion.h"

#include <QDataStream>

namespace {
// The application partners the report's partner follows: the first four.
constexpr int followedPartners = 4;

// The record keeps one byte form whatever stream it is embedded in.
class RecordStreamVersion
{
public:
    explicit RecordStreamVersion(QDataStream &stream) : stream(stream), saved(stream.version())
    {
        stream.setVersion(recordStreamVersion);
    }
    ~RecordStreamVersion() { stream.setVersion(saved); }
    RecordStreamVersion(const RecordStreamVersion &) = delete;
    RecordStreamVersion &operator=(const RecordStreamVersion &) = delete;

private:
    QDataStream &stream;
    const int saved;
};

// A partner slot of the main window that was never filled in: the blank record (the default name
// at 0°/0°, no place, no zone), switched off. It names nobody, so a report never offers it.
bool isPartnerPlaceholder(const PersonalData &partner)
{
    static const QString blankName = PersonalData().name;
    return !partner.isEnabled && partner.name == blankName && partner.latitude() == 0.0
        && partner.longitude() == 0.0 && partner.city.isEmpty() && partner.timeZone.isEmpty();
}

// What a layout stores of a person beyond the record's own stream form: whether its zone is in
// use, and its place.
void writeWholePerson(QDataStream &stream, const PersonalData &person)
{
    person.writeToStream(stream);
    stream << person.autoDst << person.country << person.region << person.city << qint32(person.indexCountry)
           << qint32(person.indexRegion) << qint32(person.indexCity);
}

// Reads a person as a layout of that version stores it, into a record at its defaults.
void readPerson(QDataStream &stream, int version, PersonalData &person)
{
    person.readFromStream(stream, version);
    if (version < ReportChartData::firstVersionWithWholePersons) {
        // Layouts before the zone choice was stored were written for a zone whenever they name one.
        person.autoDst = !person.timeZone.isEmpty();
        return;
    }
    qint32 indexCountry = 0;
    qint32 indexRegion = 0;
    qint32 indexCity = 0;
    stream >> person.autoDst;
    StoredText::read(stream, person.country);
    StoredText::read(stream, person.region);
    StoredText::read(stream, person.city) >> indexCountry >> indexRegion >> indexCity;
    person.indexCountry = indexCountry;
    person.indexRegion = indexRegion;
    person.indexCity = indexCity;
}
} // namespace

PersonalData ReportChartData::personalData() const
{
    return custom ? m_customPersonal : m_appPersonal;
}

PersonalData ReportChartData::localData() const
{
    return custom ? m_customLocal : m_appLocal;
}

PersonalData ReportChartData::partnerData() const
{
    if (custom)
        return m_customPartner;
    if (m_partnerIndex >= 0 && m_partnerIndex < m_appPartners.size())
        return m_appPartners.at(m_partnerIndex);
    return PersonalData();
}

AstroSettings ReportChartData::astroSettings() const
{
    return custom ? m_customAstroSettings : m_appAstroSettings;
}

QDateTime ReportChartData::dateTime() const
{
    // Without a moment of its own the report is of the application's moment, as the designer
    // shows it, never of none.
    return custom && m_customDateTime.isValid() ? m_customDateTime : m_appDateTime;
}

QDateTime ReportChartData::shownDateTime() const
{
    return dateTime();
}

QDateTime ReportChartData::returnMoment(int entryNumber) const
{
    if (entryNumber > 0 && entryNumber <= returnDates.size())
        return returnDates.at(entryNumber - 1).dateTime;
    return dateTime();
}

void ReportChartData::clearEphemerisCache()
{
    ephemerisCache.clear();
}

void ReportChartData::clearPeriodCache()
{
    periodCache.clear();
}

void ReportChartData::setCustomPersonalData(const PersonalData &data)
{
    m_customPersonal = data;
    ownSet = true;
}

void ReportChartData::setCustomLocalData(const PersonalData &data)
{
    m_customLocal = data;
    ownSet = true;
}

void ReportChartData::setCustomPartnerData(const PersonalData &data)
{
    m_customPartner = data;
    ownSet = true;
}

void ReportChartData::setCustomAstroSettings(const AstroSettings &settings)
{
    m_customAstroSettings = settings;
    ownSet = true;
}

void ReportChartData::setCustomDateTime(const QDateTime &dateTime)
{
    m_customDateTime = dateTime;
    ownSet = true;
}

void ReportChartData::setAppPersonalData(const PersonalData &data)
{
    m_appPersonal = data;
    if (m_personalIndex <= 0)
        m_customPersonal = data;
}

void ReportChartData::setAppLocalData(const PersonalData &data)
{
    m_appLocal = data;
    if (m_personalIndex <= 0)
        m_customLocal = data;
}

void ReportChartData::setAppPartners(const QList<PersonalData> &list, int index)
{
    m_appPartners.clear();
    m_partnerIndex = -1;
    for (int i = 0; i < list.size(); ++i) {
        if (isPartnerPlaceholder(list.at(i)))
            continue;
        if (i == index)
            m_partnerIndex = m_appPartners.size();
        m_appPartners << list.at(i);
    }
    // An index past the list stays past it: no partner of the list is the active one.
    if (index >= list.size())
        m_partnerIndex = index - list.size() + m_appPartners.size();
    const int position = qMax(m_partnerIndex, 0);
    if (position < followedPartners && position < m_appPartners.size())
        m_customPartner = m_appPartners.at(position);
}

void ReportChartData::setAppAstroSettings(const AstroSettings &settings)
{
    m_appAstroSettings = settings;
    if (!hasOwnSet())
        m_customAstroSettings = settings;
}

void ReportChartData::followApplication()
{
    m_personalIndex = -1;
    m_customPersonal = m_appPersonal;
    m_customLocal = m_appLocal;
    const int position = qMax(m_partnerIndex, 0);
    m_customPartner = position < followedPartners ? m_appPartners.value(position) : PersonalData();
    m_customAstroSettings = m_appAstroSettings;
    m_customDateTime = QDateTime();
    ownSet = false;
}

void ReportChartData::write(QDataStream &stream) const
{
    const RecordStreamVersion version(stream);
    const bool own = hasOwnSet();
    stream << qint32(m_personalIndex) << qint32(m_partnerIndex) << custom << own;
    if (own) {
        StoredDateTime::write(stream, m_customDateTime);
        for (const PersonalData *person : {&m_customPersonal, &m_customLocal, &m_customPartner})
            writeWholePerson(stream, *person);
        m_customAstroSettings.writeToStream(stream);
    }
    writeReturnDates(returnDates, stream);
}

bool ReportChartData::read(QDataStream &stream, int version)
{
    const RecordStreamVersion streamVersion(stream);
    const bool full = version >= firstVersionWithOwnMoment;
    const bool whole = version >= firstVersionWithWholePersons;

    // Everything is read into copies first: a layout that breaks off half-way must not leave
    // the report's data half overwritten with the zeros Qt hands out past the end.
    qint32 storedPersonalIndex = -1;
    qint32 storedPartnerIndex = -1;
    bool storedCustom = false;
    bool storedOwnSet = true;
    stream >> storedPersonalIndex >> storedPartnerIndex >> storedCustom;
    if (whole)
        stream >> storedOwnSet;
    QDateTime ownDateTime = m_customDateTime;
    // A stored person replaces the record's whole: nothing of the person it replaces (a city,
    // a zone choice) survives into it.
    PersonalData personal;
    PersonalData local = m_customLocal;
    PersonalData partner;
    AstroSettings settings;
    if (storedOwnSet) {
        if (full)
            readStreamDateTime(stream, ownDateTime);
        readPerson(stream, version, personal);
        if (full) {
            local = PersonalData();
            readPerson(stream, version, local);
        }
        readPerson(stream, version, partner);
        settings.readFromStream(stream);
    }
    QList<ReturnDateEntry> dates = returnDates;
    if (full && !readReturnDates(dates, stream))
        return false;
    if (stream.status() != QDataStream::Ok)
        return false;
    for (const PersonalData *stored : {&personal, &local, &partner}) {
        if (!qIsFinite(stored->utc)) {
            stream.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
    }

    custom = storedCustom;
    if (storedCustom && storedPersonalIndex != -1)
        m_personalIndex = storedPersonalIndex;
    if (storedCustom && storedPartnerIndex != -1)
        m_partnerIndex = storedPartnerIndex;
    if (storedOwnSet) {
        m_customDateTime = ownDateTime;
        m_customPersonal = personal;
        m_customLocal = local;
        m_customPartner = partner;
        m_customAstroSettings = settings;
        ownSet = true;
    } else {
        followApplication();
    }
    returnDates = dates;
    return true;
}
