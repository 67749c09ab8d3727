/*
 * Answers city searches for a QML page from the user's own cities and the city tables, and keeps
 * the matches as the current results. startUsing loads the small tables at once but has the large
 * city file read on a worker thread. A search that comes meanwhile is parked, and citiesRead runs
 * it once the rows are in. endUsing lets go of the data without stopping the worker, so inUse
 * decides whether a late result is still taken.
 */
#include "ChooseCity.h"

#include "CityNameMatch.h"

#include "OwnCities.h"
#include "Paths.h"
#include "WorldMapPosition.h"

#include <QQmlEngine>
#include <QThread>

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
    for (const FoundCity &found : m_results) {
        QVariantMap map = found.city.toMap();
        // The two-argument form of arg fills both places in one pass, so a "%2" inside a city name
        // is not taken for a place to fill.
        map.insert(QStringLiteral("listName"), found.otherName.isEmpty()
                       ? found.city.city()
                       : QStringLiteral("%1 (%2)").arg(found.city.city(), found.otherName));
        list.append(map);
    }
    return list;
}

QList<CityData> ChooseCity::results() const
{
    QList<CityData> cities;
    cities.reserve(m_results.size());
    for (const FoundCity &found : m_results)
        cities.append(found.city);
    return cities;
}

ChooseCity::~ChooseCity()
{
    // A QThread must not be destroyed while it runs, so this blocks until the file is read. The
    // finished handler is queued to this object's thread: it cannot run during the wait and is
    // dropped with the object, so the thread is deleted once.
    if (cityReader) {
        cityReader->wait();
        delete cityReader;
    }
}

void ChooseCity::startUsing()
{
    inUse = true;
    m_database.loadStates();
    m_database.loadCountries();
    ownCities = OwnCities::shared();
    // A reader left over from an earlier startUsing() is not started twice: with inUse true again,
    // citiesRead() takes its result.
    if (m_database.hasCities() || cityReader)
        return;
    if (std::shared_ptr<const CityFile> held = CityFile::held(m_database.citiesPath())) {
        m_database.setCities(held);
        return;
    }
    // Reading the whole file costs more than a keystroke may, and more than the page's opening.
    auto read = std::make_shared<std::shared_ptr<const CityFile>>();
    const QString path = m_database.citiesPath();
    // The worker gets the path by value and writes only to the shared slot, which is read after
    // finished, so no member needs a lock.
    cityReader = QThread::create([read, path] { *read = std::make_shared<const CityFile>(path); });
    connect(cityReader, &QThread::finished, this, [this, read] {
        cityReader->deleteLater();
        // Must be null before citiesRead() runs: searchCity() parks its key while a reader is set,
        // and the waiting search would be parked again instead of run.
        cityReader = nullptr;
        emit readingChanged();
        citiesRead(*read);
    });
    cityReader->start();
    emit readingChanged();
}

void ChooseCity::citiesRead(const std::shared_ptr<const CityFile> &cities)
{
    if (!inUse)
        return;
    // Another chooser may have shared the same file in the meantime; share() then returns those
    // rows and this copy is dropped.
    m_database.setCities(CityFile::share(m_database.citiesPath(), cities));
    if (searchWaiting) {
        searchWaiting = false;
        searchCity(waitingKey);
    }
}

// The results stay as they are and no signal is sent.
void ChooseCity::endUsing()
{
    inUse = false;
    searchWaiting = false;
    m_database.clear();
    ownCities.reset();
}

void ChooseCity::searchCity(const QString &key)
{
    // Only the last key is kept: "b", "be" and "ber" typed during the reading give one search, for
    // "ber". After endUsing() the search is not parked, and the database reads the file itself if
    // it has to.
    if (cityReader && inUse) {
        waitingKey = key;
        searchWaiting = true;
        return;
    }
    m_results.clear();
    if (!key.isEmpty()) {
        // The user's own cities first: a city entered by hand is the one meant.
        const std::shared_ptr<OwnCities> own = ownCities ? ownCities : OwnCities::shared();
        const QList<CityData> cities = own->cities();
        const QString foldedKey = CityNameMatch::folded(key);
        for (const CityData &city : cities)
            if (CityNameMatch::rank(CityNameMatch::folded(city.city()), foldedKey) != CityNameMatch::NoMatch)
                m_results.append({city, QString()});
    }
    // The database's limit counts its own matches alone, so the user's cities come on top of it.
    // An empty key finds nothing here either, which leaves the list empty.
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
