// The city tables on any files: the input is split at its first two record separators (0x1e) into
// "geonames.csv", "countries.csv" and "us_states.txt"; the chooser loads them and searches.
#include "CityDatabase.h"
#include "FuzzHome.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString citiesFolder;
// The three tables' paths as the system takes them, made once.
QByteArray tablePaths[3];

// Replaces the file's bytes. Every input writes all three tables, so nothing an earlier input
// wrote is left for a later one to see; plain system calls, as a QFile with its folder check
// costs more than the tables' reading.
void overwriteCityTable(const QByteArray &path, const QByteArray &bytes)
{
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0 || ::write(file, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::close(file) != 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    citiesFolder = FuzzHome::path() + QStringLiteral("/cities/");
    FuzzHome::clearFolder(citiesFolder);
    const QString names[3] = {QStringLiteral("geonames.csv"), QStringLiteral("countries.csv"), QStringLiteral("us_states.txt")};
    for (int i = 0; i < 3; ++i)
        tablePaths[i] = QFile::encodeName(citiesFolder + names[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QList<QByteArray> parts = input.split('\x1e');
    for (int i = 0; i < 3; ++i)
        overwriteCityTable(tablePaths[i], parts.value(i));

    CityDatabase cities(citiesFolder);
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
