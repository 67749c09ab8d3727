#include "StoredArrayBounds.h"

#include "AspectDefaults.h"
#include "Planets.h"

#include <QStringRef>

// The counts come from fixed tables; each is counted once, not with every key the start-up
// screening of the store looks at.
int StoredArrayBounds::aspectColors()
{
    static const int count = AspectDefaults::definitions().size();
    return count;
}

int StoredArrayBounds::aspectOrbs()
{
    static const int count = Planets::listPlanets().size();
    return count;
}

int StoredArrayBounds::pointColors()
{
    static const int count = Planets::listPlanets().size();
    return count;
}

int StoredArrayBounds::forSizeKey(const QString &key)
{
    // Taken apart where it stands: called for every key of the store at each start.
    if (!key.endsWith(QLatin1String("/size")))
        return -1;
    const int parts = key.count(QLatin1Char('/')) + 1;
    if (parts < 3)
        return -1;
    const QStringRef array = key.leftRef(key.indexOf(QLatin1Char('/')));
    if (parts == 3 && array == QLatin1String("aspDescColor"))
        return aspectColors();
    if (parts == 4 && array == QLatin1String("aspDescError"))
        return aspectOrbs();
    if (parts == 3 && array == QLatin1String("colorsPlanets"))
        return pointColors();
    return -1;
}
