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
    const QLatin1String sizeKey("/size");
    return key.endsWith(sizeKey) ? forArray(key.leftRef(key.size() - sizeKey.size())) : -1;
}

int StoredArrayBounds::forArray(const QStringRef &array)
{
    // Taken apart where it stands: called for every key of the store at each start.
    const int parts = array.count(QLatin1Char('/')) + 1;
    if (parts < 2)
        return -1;
    const QStringRef name = array.left(array.indexOf(QLatin1Char('/')));
    if (parts == 2 && name == QLatin1String("aspDescColor"))
        return aspectColors();
    if (parts == 3 && name == QLatin1String("aspDescError"))
        return aspectOrbs();
    if (parts == 2 && name == QLatin1String("colorsPlanets"))
        return pointColors();
    return -1;
}
