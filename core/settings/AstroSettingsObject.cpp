/*
 * Presents the chart display flags as five lists of check-box items and takes the user's changes
 * back into the settings. One constant table gives each flag its texts, its list and the item sets
 * it belongs to; buildItems() fills the lists from that table and the current flags. Changes
 * return either as a whole list through a setter or as a single flag through changedData(), and
 * each way has its own signal.
 */
#include "AstroSettingsObject.h"

#include "Planets.h"

namespace {

// The values index the array of lists in buildItems(), so both have to keep the same order.
enum ListId { CommonList, MoonSunList, InnerList, OuterList, OtherList };

// One flag's item. The row's position in the table is the flag number, so reordering rows would
// tie the texts to other flags.
struct Row
{
    const char *name;
    const char *label; // nullptr: the glyph of point
    // Chart-point id for the glyph, or -1 in rows that have a label of their own.
    int point;
    ListId list;
    bool inAspectSet;
    bool inMapSet;
};

// Indexed by flag number.
const Row rows[AstroSettings::flagCount] = {
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Retrograde:"), "R", -1, CommonList, false, false},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Major aspects:"), QT_TRANSLATE_NOOP("AstroSettingsObject", "Major"), -1, CommonList, true, false},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Minor aspects:"), QT_TRANSLATE_NOOP("AstroSettingsObject", "Minor"), -1, CommonList, true, false},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Sun:"), nullptr, 0, MoonSunList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Moon:"), nullptr, 1, MoonSunList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Mercury:"), nullptr, 2, InnerList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Venus:"), nullptr, 3, InnerList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Mars:"), nullptr, 4, OuterList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Jupiter:"), nullptr, 5, OuterList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Saturn:"), nullptr, 6, OuterList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Uranus:"), nullptr, 7, OuterList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Neptune:"), nullptr, 8, OuterList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Pluto:"), nullptr, 9, OuterList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Ascendant:"), nullptr, 25, OtherList, true, false},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Meridian:"), nullptr, 26, OtherList, true, false},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Ascending node:"), nullptr, 10, OtherList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Descending node:"), nullptr, 24, OtherList, true, true},
    {QT_TRANSLATE_NOOP("AstroSettingsObject", "Lilith:"), nullptr, 12, OtherList, true, true},
};

// The aspect set leaves out only the retrograde flag. The map set also leaves out both aspect
// flags, the Ascendant and the Meridian, which makes 13 of the 18 rows.
bool belongsTo(const Row &row, AstroSettingsObject::ItemSet set)
{
    switch (set) {
    case AstroSettingsObject::ItemSet::Full: return true;
    case AstroSettingsObject::ItemSet::Aspect: return row.inAspectSet;
    case AstroSettingsObject::ItemSet::Map: return row.inMapSet;
    }
    return false;
}

} // namespace

AstroSettingsObject::AstroSettingsObject(QObject *parent)
    : QObject(parent)
{
}

// Empties the lists only; the flags in m_settings stay as they are and no signal is sent.
void AstroSettingsObject::clearItems()
{
    m_common.clear();
    m_moonSun.clear();
    m_innerPlanets.clear();
    m_outerPlanets.clear();
    m_otherPlanets.clear();
}

// Replaces the contents of all five lists without emitting their change signals. The item texts
// are translated on each call.
void AstroSettingsObject::buildItems(ItemSet set)
{
    clearItems();
    QVariantList *const lists[] = {&m_common, &m_moonSun, &m_innerPlanets, &m_outerPlanets, &m_otherPlanets};
    for (int id = 0; id < AstroSettings::flagCount; ++id) {
        const Row &row = rows[id];
        if (!belongsTo(row, set))
            continue;
        QVariantMap item;
        // The flag number, not the place in the list: in the map set the common list stays empty
        // and the first Moon and Sun item has idAstro 3.
        item.insert(QStringLiteral("idAstro"), id);
        item.insert(QStringLiteral("name"), tr(row.name));
        item.insert(QStringLiteral("label"), row.label ? tr(row.label) : Planets::glyph(row.point));
        item.insert(QStringLiteral("checked"), m_settings.flag(id));
        lists[row.list]->append(item);
    }
}

// Stores the list and copies its check states into the settings; returns whether anything changed.
// Flags that the list does not mention keep their state.
bool AstroSettingsObject::replaceList(QVariantList &stored, const QVariantList &list)
{
    // An equal list is not announced again, which also stops a two-way binding from bouncing
    // between view and object.
    if (list == stored)
        return false;
    stored = list;
    for (const QVariant &entry : list) {
        const QVariantMap item = entry.toMap();
        // A row without its flag number or state names no flag; reading it as flag 0 off
        // would silently switch the retrograde marks off.
        bool isNumber = false;
        // toInt() gives 0 for a missing number too, and 0 is a real flag, so only isNumber tells
        // the two apart.
        const int id = item.value(QStringLiteral("idAstro")).toInt(&isNumber);
        if (!isNumber || !item.contains(QStringLiteral("checked")))
            continue;
        m_settings.setFlag(id, item.value(QStringLiteral("checked")).toBool());
    }
    return true;
}

// This setter and the four after it emit only their own list's signal, and only on a real change;
// dataChanged comes from changedData() alone.
void AstroSettingsObject::setCommon(const QVariantList &list)
{
    if (replaceList(m_common, list))
        emit commonChanged();
}

void AstroSettingsObject::setMoonSun(const QVariantList &list)
{
    if (replaceList(m_moonSun, list))
        emit moonSunChanged();
}

void AstroSettingsObject::setInnerPlanets(const QVariantList &list)
{
    if (replaceList(m_innerPlanets, list))
        emit innerPlanetsChanged();
}

void AstroSettingsObject::setOuterPlanets(const QVariantList &list)
{
    if (replaceList(m_outerPlanets, list))
        emit outerPlanetsChanged();
}

void AstroSettingsObject::setOtherPlanets(const QVariantList &list)
{
    if (replaceList(m_otherPlanets, list))
        emit otherPlanetsChanged();
}

// Sets the one flag and always emits, even if the value was the same. The items in the lists keep
// their checked state until buildItems() runs again.
void AstroSettingsObject::changedData(int id, bool b)
{
    m_settings.setFlag(id, b);
    emit dataChanged();
}
