#pragma once

#include "CityData.h"
#include "CityFile.h"
#include "FoundCity.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

// The shipped city tables: "geonames.csv" (the cities, most populous first), "countries.csv"
// (country code, name) and "us_states.txt" (state name, code), all UTF-8 text in one folder.
// The tables are held between their load call and clear(); a search without loadCities() reads
// the cities itself. GUI thread only.
class CityDatabase
{
public:
    static constexpr int resultLimit = 30;

    // folder ends with a separator, as resourceDir() does.
    explicit CityDatabase(const QString &folder);

    // Replace the table by the file's rows; a missing or unreadable file gives an empty table.
    void loadCountries();
    void loadStates();
    // Reads the cities now, so that no search has to.
    void loadCities();
    // Takes cities read elsewhere (CityFile of citiesPath()), so that no search has to read them.
    void setCities(std::shared_ptr<const CityFile> cities) { m_cities = std::move(cities); }
    bool hasCities() const { return m_cities != nullptr; }
    QString citiesPath() const { return m_citiesPath; }
    // Empties both tables and lets go of the cities.
    void clear();

    // The first resultLimit cities with a name (their own or another one of the file's) that has
    // a word that begins with key, compared without regard to case and accents (CityNameMatch;
    // the key is not trimmed, an empty key finds nothing): the cities with a name equal to the key
    // first, then those with a name that begins with it, then those with a later word that does,
    // each in file order (the larger places first). A city found by another name better than by
    // its own carries that name (FoundCity). The country comes from the country table, the region
    // from the state table for rows of country code "us" in any case; a code missing from its
    // table gives an empty text.
    QList<FoundCity> search(const QString &key);
    // Every city whose time zone is zoneId, in file order, filled as by search.
    QList<CityData> inZone(const QString &zoneId);

private:
    CityData cityAt(int row) const;

    QString m_citiesPath;
    QString m_countriesPath;
    QString m_statesPath;
    QMap<QString, QString> m_countries;
    QMap<QString, QString> m_states;
    std::shared_ptr<const CityFile> m_cities;
};
