/*
 * Two layouts are equal when name and all three field lists match.
 */
#include "LayoutSetting.h"

bool operator==(const LayoutSetting &a, const LayoutSetting &b)
{
    return a.name == b.name && a.natalFields == b.natalFields && a.transitFields == b.transitFields
        && a.synastryFields == b.synastryFields;
}
