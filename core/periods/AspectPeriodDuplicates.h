#pragma once

#include "AspectPeriod.h"

#include <QList>

// Among moving points every aspect is found from both of its points, so the scan makes each
// period twice, once per order of the pair. This keeps the first of the two, in list order.
//
// A kept pair is then given to the band of the point that has fewer periods so far (its id1),
// which spreads the periods of the moving points over their bands. The two points' longitudes
// travel with their ids.
//
// Between a natal chart and the moving points the order of a pair tells which point is natal:
// natal Sun to moving Moon and natal Moon to moving Sun are two aspects, and nothing is dropped
// or turned round.
namespace AspectPeriodDuplicates {

QList<AspectPeriod> removeMirrored(const QList<AspectPeriod> &scanned, bool transitToTransit);

} // namespace AspectPeriodDuplicates
