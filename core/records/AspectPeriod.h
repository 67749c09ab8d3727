#pragma once

#include "Aspect.h"

#include <QMetaType>

// An aspect with the stretch of time during which it holds (begin to end, both inclusive), and
// where the aspect period table draws it.
struct AspectPeriod : Aspect
{
    int linePosition = 0;      // row within the band of point id1, 0 the first
    int transitHouse = 0;      // house 1-12 of the moving point id2 (the natal chart's houses for transits to
                               // it, else the local ones); 0 unless asked for one moment
    int transitRetrograde = 0; // 1 when the moving point id2 is retrograde; 0 unless asked for one moment
};

Q_DECLARE_METATYPE(AspectPeriod)
