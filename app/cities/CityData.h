#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

// One city as six texts: name, country, region, latitude and longitude (signed decimal degrees,
// north and east positive) and the IANA time-zone id. Travels in a QVariant by value (metatype
// "CityData"); two cities are equal when all six texts are equal.
class CityData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString city READ city WRITE setCity)
    Q_PROPERTY(QString country READ country WRITE setCountry)
    Q_PROPERTY(QString region READ region WRITE setRegion)
    Q_PROPERTY(QString latitude READ latitude WRITE setLatitude)
    Q_PROPERTY(QString longitude READ longitude WRITE setLongitude)
    Q_PROPERTY(QString timeZone READ timeZone WRITE setTimeZone)
public:
    explicit CityData(QObject *parent = nullptr);
    // A copy has no parent: copies live in QVariants and lists whose lifetime no parent knows, and
    // a parent would delete them a second time.
    CityData(const CityData &other);
    CityData &operator=(const CityData &other);
    // From a QVariant holding a CityData, or else from a map with the keys "city", "country",
    // "region", "latitude", "longitude" and "timeZone" (a missing key gives an empty text).
    explicit CityData(const QVariant &value, QObject *parent = nullptr);

    bool operator==(const CityData &other) const;
    bool operator!=(const CityData &other) const { return !(*this == other); }

    // The six texts under the keys the map constructor reads: what QML reads of a city.
    QVariantMap toMap() const;

    QString city() const { return m_city; }
    QString country() const { return m_country; }
    QString region() const { return m_region; }
    QString latitude() const { return m_latitude; }
    QString longitude() const { return m_longitude; }
    QString timeZone() const { return m_timeZone; }
    void setCity(const QString &value) { m_city = value; }
    void setCountry(const QString &value) { m_country = value; }
    void setRegion(const QString &value) { m_region = value; }
    void setLatitude(const QString &value) { m_latitude = value; }
    void setLongitude(const QString &value) { m_longitude = value; }
    void setTimeZone(const QString &value) { m_timeZone = value; }

    // Registers the metatype "CityData".
    static void registerMetaType();

private:
    QString m_city;
    QString m_country;
    QString m_region;
    QString m_latitude;
    QString m_longitude;
    QString m_timeZone;
};

Q_DECLARE_METATYPE(CityData)
