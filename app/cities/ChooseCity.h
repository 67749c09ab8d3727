#pragma once

#include "CityData.h"
#include "CityDatabase.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariantList>

#include <memory>

class OwnCities;

// The city search behind the city chooser page (QML type ChooseCity 1.0): each change of the
// search text replaces the results, the user's own cities (OwnCities::shared) before the shipped
// ones. The tables, the cities and the own list are held between startUsing() and endUsing(); a
// search without them still finds cities, with empty country and region.
class ChooseCity : public QObject
{
    Q_OBJECT
    // The current results in result order, one map per city with the keys "city", "country",
    // "region", "latitude", "longitude" and "timeZone" (CityData::toMap). QML reads no property
    // of a QObject held by value in a QVariant, so the cities travel as maps; CityData's QVariant
    // constructor turns such a map back into a city.
    Q_PROPERTY(QVariantList cityData READ cityData NOTIFY cityDataChanged)
public:
    // Searches the tables shipped beside the program (resourceDir()).
    explicit ChooseCity(QObject *parent = nullptr);
    // Searches the tables in folder (ending with a separator).
    explicit ChooseCity(const QString &folder, QObject *parent = nullptr);

    QVariantList cityData() const;
    QList<CityData> results() const { return m_results; }

    // Loads the state table, the country table and the cities.
    Q_INVOKABLE void startUsing();
    // Empties both tables and lets go of the cities.
    Q_INVOKABLE void endUsing();
    // Replaces the results by the own and the shipped cities whose names begin with key (any
    // case) and emits cityDataChanged().
    Q_INVOKABLE void searchCity(const QString &key);
    // Centre of the place marker on a world map of width x height (see worldMapPosition).
    Q_INVOKABLE QPointF markerPosition(double latitude, double longitude, double width, double height) const;

    // Registers the QML type ChooseCity (module "ChooseCity" 1.0) and the metatype "CityData".
    static void registerQmlType();

signals:
    void cityDataChanged();

private:
    CityDatabase m_database;
    std::shared_ptr<OwnCities> ownCities;
    QList<CityData> m_results;
};
