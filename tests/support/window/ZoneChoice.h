#pragma once

#include <QString>

class QQuickItem;

// The zone list of the own-city form, as a user picks from it.
namespace ZoneChoice {
// Waits until the form's zone combo box has its zones (they are worked out while the page opens),
// then makes the zone with the id the current choice. False when the zones never came or the id
// is not among them.
bool choose(QQuickItem *zoneCombo, const QString &zoneId);
}
