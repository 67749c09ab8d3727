/*
 * Builds two lists of option names in display order, translated anew at each call, so they follow
 * the translator installed then.
 */
#include "WheelOptionNames.h"

#include <QCoreApplication>

QStringList natalStyleNames()
{
    return {QCoreApplication::translate("WheelOptionNames", "Default"),
            QCoreApplication::translate("WheelOptionNames", "Simple")};
}

QStringList natalAlignNames()
{
    return {QCoreApplication::translate("WheelOptionNames", "Align Zodiac"),
            QCoreApplication::translate("WheelOptionNames", "Align Asc")};
}
