// The own-cities file on any bytes, as the first city chooser reads it; what it reads is written
// back, as the next change of the list does.
#include "FuzzHome.h"
#include "OwnCities.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = FuzzHome::path() + QStringLiteral("/cities");
    FuzzHome::clearFolder(folder);
    FuzzHome::writeFile(folder + QStringLiteral("/owncity.cast"), QByteArray(reinterpret_cast<const char *>(data), int(size)));
    {
        OwnCities cities(folder + QStringLiteral("/owncity.cast"));
        for (const CityData &city : cities.cities())
            OwnCities::validCoordinates(city.toMap().value(QStringLiteral("latitude")).toString(),
                                        city.toMap().value(QStringLiteral("longitude")).toString());
        cities.damagedFileKeptAs();
        cities.save();
    }
    FuzzHome::forgetSettingsFile(folder + QStringLiteral("/owncity.cast"));
    return 0;
}
