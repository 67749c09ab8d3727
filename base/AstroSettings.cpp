/*
 * Gives each chart flag a number, so that comparison, the variant map and the stream can loop over
 * the numbers instead of naming the fields. fieldAt() ties a number to its field and flagNames
 * ties the same number to its map key; flag() and setFlag() go through fieldAt(), which answers a
 * number out of range with null. planetIds() stands apart: it reads the point fields directly and
 * has ids of its own.
 */
#include "AstroSettings.h"

#include <QDataStream>
#include <QJsonObject>

namespace {
// Must keep the order of fieldAt(): an entry moved in one table alone would store a flag under
// another flag's name.
const char *const flagNames[AstroSettings::flagCount] = {
    "retrograde", "majorAspects", "minorAspects", "sun", "moon", "mercury",
    "venus", "mars", "jupiter", "saturn", "uranus", "neptune",
    "pluto", "ascendant", "meridian", "ascendingNode", "descendingNode", "lilith"};
}

bool *AstroSettings::fieldAt(int number)
{
    bool *const fields[flagCount] = {
        &retrograde, &majorAspects, &minorAspects, &sun, &moon, &mercury,
        &venus, &mars, &jupiter, &saturn, &uranus, &neptune,
        &pluto, &ascendant, &meridian, &ascendingNode, &descendingNode, &lilith};
    return number >= 0 && number < flagCount ? fields[number] : nullptr;
}

bool AstroSettings::flag(int number) const
{
    const bool *field = const_cast<AstroSettings *>(this)->fieldAt(number);
    return field && *field;
}

const char *AstroSettings::flagName(int number)
{
    return number >= 0 && number < flagCount ? flagNames[number] : "";
}

void AstroSettings::setFlag(int number, bool value)
{
    if (bool *field = fieldAt(number))
        *field = value;
}

bool AstroSettings::operator==(const AstroSettings &other) const
{
    for (int i = 0; i < flagCount; ++i) {
        if (flag(i) != other.flag(i))
            return false;
    }
    return true;
}

QList<int> AstroSettings::planetIds(bool all) const
{
    // Point ids are not flag numbers: lilith is flag 17 but id 12. The order of this table is the
    // order of the result.
    const std::pair<bool, int> points[] = {
        {sun, 0}, {moon, 1}, {mercury, 2}, {venus, 3}, {mars, 4}, {jupiter, 5}, {saturn, 6},
        {uranus, 7}, {neptune, 8}, {pluto, 9}, {ascendingNode, 10}, {descendingNode, 24}, {lilith, 12}};
    QList<int> ids;
    for (const auto &point : points) {
        if (all || point.first)
            ids.append(point.second);
    }
    return ids;
}

QVariantMap AstroSettings::toVariantMap() const
{
    QJsonObject object;
    for (int i = 0; i < flagCount; ++i)
        object.insert(QLatin1String(flagNames[i]), flag(i));
    return object.toVariantMap();
}

AstroSettings AstroSettings::fromVariantMap(const QVariant &map)
{
    const QVariantMap values = map.toMap();
    AstroSettings settings;
    // A key missing from the map reads as false, so an empty map also turns off the points that
    // are on by default.
    for (int i = 0; i < flagCount; ++i)
        settings.setFlag(i, values.value(QLatin1String(flagNames[i])).toBool());
    return settings;
}

void AstroSettings::writeToStream(QDataStream &stream) const
{
    // Only the bare values are written, with no count or names, so adding or moving a flag changes
    // the layout.
    for (int i = 0; i < flagCount; ++i)
        stream << flag(i);
}

void AstroSettings::readFromStream(QDataStream &stream)
{
    for (int i = 0; i < flagCount; ++i) {
        bool value = false;
        stream >> value;
        setFlag(i, value);
    }
}
