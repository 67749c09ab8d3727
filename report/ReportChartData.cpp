#include "ReportChartData.h"

#include "StoredDateTime.h"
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
    return custom ? m_customDateTime : m_appDateTime;
}

QDateTime ReportChartData::shownDateTime() const
{
    const QDateTime own = dateTime();
    return own.isValid() ? own : m_appDateTime;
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
    m_appPartners = list;
    m_partnerIndex = index;
    const int position = qMax(index, 0);
    if (position < followedPartners && position < list.size())
        m_customPartner = list.at(position);
}

void ReportChartData::write(QDataStream &stream) const
{
    const RecordStreamVersion version(stream);
    stream << qint32(m_personalIndex) << qint32(m_partnerIndex) << custom;
    StoredDateTime::write(stream, m_customDateTime);
    m_customPersonal.writeToStream(stream);
    m_customLocal.writeToStream(stream);
    m_customPartner.writeToStream(stream);
    m_customAstroSettings.writeToStream(stream);
    writeReturnDates(returnDates, stream);
}

bool ReportChartData::read(QDataStream &stream, int version)
{
    const RecordStreamVersion streamVersion(stream);
    const bool full = version >= firstVersionWithOwnMoment;

    // Everything is read into copies first: a layout that breaks off half-way must not leave
    // the report's data half overwritten with the zeros Qt hands out past the end.
    qint32 storedPersonalIndex = -1;
    qint32 storedPartnerIndex = -1;
    bool storedCustom = false;
    stream >> storedPersonalIndex >> storedPartnerIndex >> storedCustom;
    QDateTime ownDateTime = m_customDateTime;
    if (full)
        readStreamDateTime(stream, ownDateTime);
    // A stored person carries no place names, list indexes or zone flag: those stay at their
    // defaults rather than keep what the application person had.
    PersonalData personal;
    personal.readFromStream(stream, version);
    PersonalData local = m_customLocal;
    if (full) {
        local = PersonalData();
        local.readFromStream(stream, version);
    }
    PersonalData partner;
    partner.readFromStream(stream, version);
    AstroSettings settings;
    settings.readFromStream(stream);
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
    m_customDateTime = ownDateTime;
    m_customPersonal = personal;
    m_customLocal = local;
    m_customPartner = partner;
    m_customAstroSettings = settings;
    returnDates = dates;
    return true;
}
