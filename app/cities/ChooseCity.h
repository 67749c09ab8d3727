#pragma once

#include "CityData.h"
#include "CityDatabase.h"
#include "FoundCity.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariantList>

#include <memory>

class OwnCities;
class QThread;

// The city search behind the city chooser page (QML type ChooseCity 1.0): each change of the
// search text replaces the results, the user's own cities (OwnCities::shared) before the shipped
// ones. The tables, the cities and the own list are held between startUsing() and endUsing(); a
// search without them still finds cities, with empty country and region. The cities (tens of
// thousands of rows) are read on a thread of their own when no other chooser holds them; a
// search asked for meanwhile runs, with the last key asked, once they are in. GUI thread; the
// reading thread is its own and is waited for when it goes.
class ChooseCity : public QObject
{
    Q_OBJECT
    // The current results in result order, one map per city with the keys "city", "country",
    // "region", "latitude", "longitude" and "timeZone" (CityData::toMap), and "listName", the
    // name the list shows: the city's, with the other name it was found by in brackets
    // ("Munich (München)"; FoundCity). QML reads no property of a QObject held by value in a
    // QVariant, so the cities travel as maps; CityData's QVariant constructor turns such a map
    // back into a city.
    Q_PROPERTY(QVariantList cityData READ cityData NOTIFY cityDataChanged)
    // Whether the cities are still being read for a startUsing().
    Q_PROPERTY(bool reading READ isReading NOTIFY readingChanged)
public:
    // Searches the tables shipped beside the program (resourceDir()).
    explicit ChooseCity(QObject *parent = nullptr);
    // Searches the tables in folder (ending with a separator).
    explicit ChooseCity(const QString &folder, QObject *parent = nullptr);
    ~ChooseCity() override;

    QVariantList cityData() const;
    // The cities of the current results, in result order.
    QList<CityData> results() const;
    bool isReading() const { return cityReader != nullptr; }

    // Loads the state table and the country table, and the cities on a thread of their own
    // unless another chooser holds them.
    Q_INVOKABLE void startUsing();
    // Empties both tables and lets go of the cities.
    Q_INVOKABLE void endUsing();
    // Replaces the results by the own and the shipped cities with a word of the name that begins
    // with key (any case, any accents: CityNameMatch) and emits cityDataChanged().
    Q_INVOKABLE void searchCity(const QString &key);
    // Centre of the place marker on a world map of width x height (see worldMapPosition).
    Q_INVOKABLE QPointF markerPosition(double latitude, double longitude, double width, double height) const;

    // Registers the QML type ChooseCity (module "ChooseCity" 1.0) and the metatype "CityData".
    static void registerQmlType();

signals:
    void cityDataChanged();
    void readingChanged();

private:
    void citiesRead(const std::shared_ptr<const CityFile> &cities);

    CityDatabase m_database;
    QThread *cityReader = nullptr;
    bool inUse = false;
    // The key of the search asked for while the cities were being read.
    QString waitingKey;
    bool searchWaiting = false;
    std::shared_ptr<OwnCities> ownCities;
    QList<FoundCity> m_results;
};
