#pragma once

#include <QStringList>

// Names of the chart wheel's choices, shared by the wheel page and the wheel's report item.
// Style index 0 "Default", 1 "Simple".
QStringList natalStyleNames();
// Alignment index 0 "Align Zodiac", 1 "Align Asc".
QStringList natalAlignNames();
// Chart kinds in GlobalEnums::TypeNatal order: "Current", "Natal", "Partner", "Natal+Transit",
// "Partner+Transit", "Natal+Synastry".
QStringList natalTypeNames();
