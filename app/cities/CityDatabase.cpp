/*
 * Finds rows of the city file by a typed key or by time zone, and turns their country and region
 * codes into names through two small tables. Both searches fetch the rows on first use if none are
 * set, and cityAt builds a CityData only for rows that are returned. The country and state tables
 * are not fetched that way: they must be loaded before a search for its cities to carry those
 * names.
 */
#include "CityDatabase.h"

#include "CityNameMatch.h"

#include <QFile>
#include <QTextStream>

namespace {
// A two-column table: quote characters removed, rows of fewer than two fields skipped, a later
// row replacing an earlier one of the same key.
QMap<QString, QString> readTable(const QString &path, int keyField, int valueField)
{
    QMap<QString, QString> table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QByteArray bytes = CityFile::readBounded(file);
    // readBounded() returns one byte more than the maximum for a file that is too large; such a
    // table stays empty rather than being cut short.
    if (bytes.size() > CityFile::maximumBytes)
        return table;
    QTextStream in(&bytes, QIODevice::ReadOnly | QIODevice::Text);
    in.setCodec("UTF-8");
    QString line;
    while (in.readLineInto(&line)) {
        line.remove(QLatin1Char('"'));
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() >= 2)
            table.insert(fields.at(keyField), fields.at(valueField));
    }
    return table;
}
} // namespace

CityDatabase::CityDatabase(const QString &folder)
    : m_citiesPath(folder + QStringLiteral("geonames.csv"))
    , m_countriesPath(folder + QStringLiteral("countries.csv"))
    , m_statesPath(folder + QStringLiteral("us_states.txt"))
{
}

void CityDatabase::loadCountries()
{
    m_countries = readTable(m_countriesPath, 0, 1);
}

void CityDatabase::loadStates()
{
    // The file has the name before the code; the swapped columns key the map by code, as cityAt()
    // looks it up.
    m_states = readTable(m_statesPath, 1, 0);
}

void CityDatabase::loadCities()
{
    m_cities = CityFile::shared(m_citiesPath);
}

void CityDatabase::clear()
{
    m_countries.clear();
    m_states.clear();
    // Other holders of the same CityFile keep it; the rows are freed with the last of them.
    m_cities.reset();
}

QList<FoundCity> CityDatabase::search(const QString &key)
{
    QList<FoundCity> found;
    if (key.isEmpty())
        return found;
    // Reads on the calling thread if nobody holds the file. An unreadable file still gives a
    // CityFile, one without rows, so the pointer is not null below.
    if (!m_cities)
        m_cities = CityFile::shared(m_citiesPath);
    const QString foldedKey = CityNameMatch::folded(key);
    // A row and the number of its name that matched best (the first of the best, the city's own
    // name before the others).
    struct NameMatch
    {
        int row;
        int name;
    };
    // The matches of each rank in file order, each list no longer than the results can use.
    QVector<NameMatch> ranked[CityNameMatch::NoMatch];
    const int rows = m_cities->rowCount();
    for (int row = 0; row < rows; ++row) {
        CityNameMatch::Rank best = CityNameMatch::NoMatch;
        int bestName = 0;
        const int names = m_cities->nameCount(row);
        // Ranks count upwards from the best, so nothing can beat WholeName and the remaining names
        // are skipped.
        for (int name = 0; name < names && best != CityNameMatch::WholeName; ++name) {
            const CityNameMatch::Rank rank = CityNameMatch::rank(m_cities->foldedName(row, name), foldedKey);
            // A tie keeps the earlier name. For Munich with the other name München, "mun" begins
            // both and stays with name 0; "munch" begins only the folded "munchen" and gives name
            // 1.
            if (rank < best) {
                best = rank;
                bestName = name;
            }
        }
        // The scan goes on when a list is full, as a later row may match better. With 5 whole
        // names and 40 name starts the lists hold 5 and 30, and the results take 5 and 25.
        if (best != CityNameMatch::NoMatch && ranked[best].size() < resultLimit)
            ranked[best].append({row, bestName});
    }
    for (const QVector<NameMatch> &matchesOfRank : ranked) {
        for (const NameMatch &match : matchesOfRank) {
            if (found.size() == resultLimit)
                return found;
            // Name 0 is the city's own, so name 3 is at index 2 of otherNames(). The numbers agree
            // because foldNames() numbers the names from that same list.
            const QString otherName = match.name > 0
                ? m_cities->otherNames(match.row).at(match.name - 1).toString()
                : QString();
            found.append({cityAt(match.row), otherName});
        }
    }
    return found;
}

QList<CityData> CityDatabase::inZone(const QString &zoneId)
{
    QList<CityData> found;
    // Without this, an empty id would match rows whose time zone is empty.
    if (zoneId.isEmpty())
        return found;
    if (!m_cities)
        m_cities = CityFile::shared(m_citiesPath);
    const int rows = m_cities->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (m_cities->field(row, CityFile::TimeZone) == zoneId)
            found.append(cityAt(row));
    }
    return found;
}

CityData CityDatabase::cityAt(int row) const
{
    const QString countryCode = m_cities->field(row, CityFile::CountryCode).toString();
    CityData city;
    city.setCity(m_cities->field(row, CityFile::Name).toString());
    city.setCountry(m_countries.value(countryCode));
    // Only the "us" test ignores case; both tables are looked up with the code as it stands. Other
    // countries get no region, since their codes could coincide with those of a state.
    if (countryCode.compare(QLatin1String("us"), Qt::CaseInsensitive) == 0)
        city.setRegion(m_states.value(m_cities->field(row, CityFile::RegionCode).toString()));
    city.setLatitude(m_cities->field(row, CityFile::Latitude).toString());
    city.setLongitude(m_cities->field(row, CityFile::Longitude).toString());
    city.setTimeZone(m_cities->field(row, CityFile::TimeZone).toString());
    return city;
}
