/*
 * Supplies the translated names of the wheel's choices, each at the position of its option's
 * index, and tells which chart kinds use the current time.
 */
#include "WheelOptionNames.h"

#include "GlobalEnums.h"

#include <QCoreApplication>

QStringList natalStyleNames()
{
    // Looked up anew at each call, so a translator installed later takes effect with the next
    // call.
    return {QCoreApplication::translate("WheelOptionNames", "Default"),
            QCoreApplication::translate("WheelOptionNames", "Simple")};
}

QStringList natalAlignNames()
{
    return {QCoreApplication::translate("WheelOptionNames", "Align Zodiac"),
            QCoreApplication::translate("WheelOptionNames", "Align Asc")};
}

QStringList natalTypeNames()
{
    return {QCoreApplication::translate("WheelOptionNames", "Current"),
            QCoreApplication::translate("WheelOptionNames", "Natal"),
            QCoreApplication::translate("WheelOptionNames", "Partner"),
            QCoreApplication::translate("WheelOptionNames", "Natal+Transit"),
            QCoreApplication::translate("WheelOptionNames", "Partner+Transit"),
            QCoreApplication::translate("WheelOptionNames", "Natal+Synastry")};
}

bool natalTypeUsesCurrentTime(int natalType)
{
    // Any number other than these three, even one outside the enum, gives false.
    return natalType == GlobalEnums::Current || natalType == GlobalEnums::PersonalTransit
        || natalType == GlobalEnums::PartnerTransit;
}
