/*
 * Copies, compares and converts a city made of six texts. A QObject cannot be copied, so a copy is
 * a new QObject that takes over the texts alone. toMap and the QVariant constructor use the same
 * keys, so a city survives the way through a map and back.
 */
#include "CityData.h"

CityData::CityData(QObject *parent)
    : QObject(parent)
{
}

CityData::CityData(const CityData &other)
    : QObject(nullptr)
{
    *this = other;
}

// The parent, connections and object name of this object stay its own. A new text has to be added
// here, in operator==, in toMap() and in the map constructor, or it gets lost on the way.
CityData &CityData::operator=(const CityData &other)
{
    m_city = other.m_city;
    m_country = other.m_country;
    m_region = other.m_region;
    m_latitude = other.m_latitude;
    m_longitude = other.m_longitude;
    m_timeZone = other.m_timeZone;
    return *this;
}

CityData::CityData(const QVariant &value, QObject *parent)
    : QObject(parent)
{
    // Has to come before toMap(), which gives an empty map for a variant that holds a CityData.
    if (value.userType() == qMetaTypeId<CityData>()) {
        *this = *static_cast<const CityData *>(value.constData());
        return;
    }
    const QVariantMap map = value.toMap();
    m_city = map.value(QStringLiteral("city")).toString();
    m_country = map.value(QStringLiteral("country")).toString();
    m_region = map.value(QStringLiteral("region")).toString();
    m_latitude = map.value(QStringLiteral("latitude")).toString();
    m_longitude = map.value(QStringLiteral("longitude")).toString();
    m_timeZone = map.value(QStringLiteral("timeZone")).toString();
}

bool CityData::operator==(const CityData &other) const
{
    // Coordinates are compared as written: "48.1" and "48.10" make two different cities.
    return m_city == other.m_city && m_country == other.m_country && m_region == other.m_region
        && m_latitude == other.m_latitude && m_longitude == other.m_longitude && m_timeZone == other.m_timeZone;
}

QVariantMap CityData::toMap() const
{
    return {{QStringLiteral("city"), m_city},
            {QStringLiteral("country"), m_country},
            {QStringLiteral("region"), m_region},
            {QStringLiteral("latitude"), m_latitude},
            {QStringLiteral("longitude"), m_longitude},
            {QStringLiteral("timeZone"), m_timeZone}};
}

void CityData::registerMetaType()
{
    qRegisterMetaType<CityData>("CityData");
}
