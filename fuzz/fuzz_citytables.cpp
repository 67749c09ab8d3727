// The city tables on any files: the input is split at its first two record separators (0x1e) into
// "geonames.csv", "countries.csv" and "us_states.txt"; the chooser loads them and searches.
#include "CityDatabase.h"
#include "FuzzHome.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QList<QByteArray> parts = input.split('\x1e');
    const QString folder = FuzzHome::path() + QStringLiteral("/cities/");
    FuzzHome::clearFolder(folder);
    FuzzHome::writeFile(folder + QStringLiteral("geonames.csv"), parts.value(0));
    FuzzHome::writeFile(folder + QStringLiteral("countries.csv"), parts.value(1));
    FuzzHome::writeFile(folder + QStringLiteral("us_states.txt"), parts.value(2));

    CityDatabase cities(folder);
    cities.loadCountries();
    cities.loadStates();
    cities.loadCities();
    // Keys the tables hold: the first letters of the city file and a name that runs to a comma.
    const QString text = QString::fromUtf8(parts.value(0));
    for (const QString &key : {text.left(1), text.left(text.indexOf(QLatin1Char(','))), QStringLiteral("s")}) {
        for (const FoundCity &found : cities.search(key))
            found.city.toMap();
    }
    cities.clear();
    return 0;
}
