#pragma once

#include "CityData.h"

#include <QString>

// One city a search found, and the other name of it that the key matched, where that name matched
// better than the city's own name ("München" for Munich and the key "munchen"); empty where the
// city's own name matched as well as any. The list shows both, so that the user sees which city a
// name they typed stands for. A plain value; any thread.
struct FoundCity
{
    CityData city;
    QString otherName;
};
