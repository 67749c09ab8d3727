#include "StoredArrayBounds.h"

#include "AspectDefaults.h"
#include "Planets.h"

#include <QStringList>

int StoredArrayBounds::aspectColors()
{
    return AspectDefaults::definitions().size();
}

int StoredArrayBounds::aspectOrbs()
{
    return Planets::listPlanets().size();
}

int StoredArrayBounds::pointColors()
{
    return Planets::listPlanets().size();
}

int StoredArrayBounds::forSizeKey(const QString &key)
{
    const QStringList parts = key.split(QLatin1Char('/'));
    if (parts.size() < 3 || parts.last() != QLatin1String("size"))
        return -1;
    const QString &array = parts.first();
    if (parts.size() == 3 && array == QLatin1String("aspDescColor"))
        return aspectColors();
    if (parts.size() == 4 && array == QLatin1String("aspDescError"))
        return aspectOrbs();
    if (parts.size() == 3 && array == QLatin1String("colorsPlanets"))
        return pointColors();
    return -1;
}
