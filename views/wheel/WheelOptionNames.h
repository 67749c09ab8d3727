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
// Whether a chart kind shows a moment of its own beside the birth data ("Current",
// "Natal+Transit", "Partner+Transit"), so that a planetary return can stand for that moment.
bool natalTypeUsesCurrentTime(int natalType);
