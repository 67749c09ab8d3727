#include "ChooseCity.h"

#include "OwnCities.h"
#include "Paths.h"
#include "WorldMapPosition.h"

#include <QQmlEngine>

ChooseCity::ChooseCity(QObject *parent)
    : ChooseCity(resourceDir(), parent)
{
}

ChooseCity::ChooseCity(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_database(folder)
{
}

QVariantList ChooseCity::cityData() const
{
    QVariantList list;
    list.reserve(m_results.size());
    for (const CityData &city : m_results)
        list.append(city.toMap());
    return list;
}

void ChooseCity::startUsing()
{
    m_database.loadStates();
    m_database.loadCountries();
    // Reading the whole file costs more than a keystroke may; the page pays it once on opening.
    m_database.loadCities();
    ownCities = OwnCities::shared();
}

void ChooseCity::endUsing()
{
    m_database.clear();
    ownCities.reset();
}

void ChooseCity::searchCity(const QString &key)
{
    m_results.clear();
    if (!key.isEmpty()) {
        // The user's own cities first: a city entered by hand is the one meant.
        const std::shared_ptr<OwnCities> own = ownCities ? ownCities : OwnCities::shared();
        const QList<CityData> cities = own->cities();
        for (const CityData &city : cities)
            if (city.city().startsWith(key, Qt::CaseInsensitive))
                m_results.append(city);
    }
    m_results.append(m_database.search(key));
    emit cityDataChanged();
}

QPointF ChooseCity::markerPosition(double latitude, double longitude, double width, double height) const
{
    return worldMapPosition(latitude, longitude, QSizeF(width, height));
}

void ChooseCity::registerQmlType()
{
    CityData::registerMetaType();
    qmlRegisterType<ChooseCity>("ChooseCity", 1, 0, "ChooseCity");
}
