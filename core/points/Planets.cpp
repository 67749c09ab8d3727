#include "Planets.h"

#include "AppSettings.h"

#include <QChar>

namespace {

struct PointEntry
{
    int id;
    ushort glyph;      // 0: the point is drawn as text
    const char *text;  // glyph text when glyph is 0
    const char *key;
    const char *color; // nullptr: no colour of its own
};

// In display order.
const PointEntry points[] = {
    {0, 0xF50C, nullptr, "sun", "#D8920D"},
    {1, 0xF530, nullptr, "moon", "#1775F5"},
    {2, 0xF50E, nullptr, "mercury", "#0A9753"},
    {3, 0xF50F, nullptr, "venus", "#0A9753"},
    {4, 0xF510, nullptr, "mars", "#0A9753"},
    {5, 0xF511, nullptr, "jupiter", "#DDFF18"},
    {6, 0xF512, nullptr, "saturn", "#DDFF18"},
    {7, 0xF513, nullptr, "uranus", "#DDFF18"},
    {8, 0xF514, nullptr, "neptune", "#DDFF18"},
    {9, 0xF515, nullptr, "pluto", "#DDFF18"},
    {10, 0xF524, nullptr, "ascending node", "#C800FF"},
    {24, 0xF516, nullptr, "descending node", "#C800FF"},
    {12, 0xF532, nullptr, "lilith", "#D8920D"},
    {26, 0, "Mc", "midheaven", nullptr},
    {25, 0, "Asc", "ascendant", nullptr},
};

const ushort unknownPointGlyph = 0xF00D;

const PointEntry *findPoint(int id)
{
    for (const PointEntry &point : points) {
        if (point.id == id)
            return &point;
    }
    return nullptr;
}

} // namespace

Planets::Planets()
{
    loadColors();
}

QString Planets::glyph(int id)
{
    const PointEntry *point = findPoint(id);
    if (!point)
        return QString(QChar(unknownPointGlyph));
    return point->glyph ? QString(QChar(point->glyph)) : QString::fromLatin1(point->text);
}

QString Planets::keyName(int id)
{
    const PointEntry *point = findPoint(id);
    return point ? QString::fromLatin1(point->key) : QString();
}

QList<int> Planets::listPlanets()
{
    QList<int> ids;
    for (const PointEntry &point : points)
        ids << point.id;
    return ids;
}

QMap<int, QColor> Planets::defaultColor()
{
    QMap<int, QColor> colors;
    for (const PointEntry &point : points) {
        if (point.color)
            colors[point.id] = QColor(point.color);
    }
    return colors;
}

QColor Planets::color(int id) const
{
    return m_colors.value(id);
}

void Planets::setColor(int id, const QColor &color)
{
    m_colors[id] = color;
}

// Set 0 is always the built-in colours. A custom set only overrides the bodies it holds a
// usable colour for: a point missing from the stored set, or stored with a text that names
// no colour, keeps its built-in colour instead of being drawn with an invalid one.
void Planets::loadColors()
{
    QSettings &settings = threadAppSettings();
    m_colors = defaultColor();
    m_index = AppSettings::planetColorSetIndex(settings);
    if (m_index <= 0)
        return;
    // A stored set holds at most one colour per chart point (the bound StoredArrayBounds gives too).
    const QMap<int, QColor> stored = AppSettings::planetColors(settings, m_index, listPlanets().size());
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (m_colors.contains(it.key()) && it.value().isValid())
            m_colors[it.key()] = it.value();
    }
}

void Planets::setIndexType(int index)
{
    AppSettings::setPlanetColorSetIndex(threadAppSettings(), index);
    loadColors();
}

void Planets::saveColors()
{
    AppSettings::setPlanetColors(threadAppSettings(), m_colors, m_index);
}
