#pragma once

#include "AstroSettings.h"
#include "NatalData.h"
#include "PersonalData.h"

// The chart of one record as the calculation facade computes it on the calling thread, at the
// record's own place and moment: what a worker's result is compared with. The aspects are left empty.
namespace FacadeChart {

// allPoints: every point of the settings' full set, not only the chosen ones.
NatalData of(const PersonalData &person, const AstroSettings &settings, bool allPoints = false);

}
