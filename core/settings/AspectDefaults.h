#pragma once

#include "AspectDescription.h"

#include <QList>

// The built-in aspect definitions and the orb tables of the four presets.
class AspectDefaults
{
public:
    enum Preset { Custom = 0, Natal = 1, Harmonic = 2, Transit = 3 };

    // The twelve definitions in id order, each in the colour of its class.
    static QList<AspectDescription> definitions();
    // Custom and Natal start from the Natal table, Harmonic has its own, every other
    // index (Transit, negative, too large) gives the Transit table.
    static AspectOrbTable orbs(int preset);
};
