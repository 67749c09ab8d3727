/*
 * Keeps the working aspect and orb tables of one preset in memory, and turns them into variant
 * lists for editing and back. Loading has two layers: the built-in tables first, then, for the
 * Custom preset alone, the stored colours and orbs laid over them. Edits change the tables in
 * place and reach the store only while the preset is Custom; switching presets rebuilds both
 * layers. The members carry no lock.
 */
#include "AspectDescriptionCommon.h"

#include "AppSettings.h"
#include "AspectDefaults.h"
#include "Planets.h"
#include "StoredArrayBounds.h"

#include <QVariantMap>

AspectDescriptionCommon::AspectDescriptionCommon(QObject *parent)
    : QObject(parent)
{
    m_indexType = AppSettings::aspectPresetIndex(threadAppSettings());
    loadDefaults(m_indexType);
    // The stored values only overlay entries that loadDefaults() has already made, so this must
    // come second.
    if (m_indexType == AspectDefaults::Custom)
        loadCustom();
    m_listType = QStringList{tr("Custom"), tr("Natal"), tr("Harmonic"), tr("Transit")};
}

AspectDescription AspectDescriptionCommon::aspect(int id) const
{
    for (const AspectDescription &description : m_aspects) {
        if (description.id == id)
            return description;
    }
    return AspectDescription();
}

QList<AspectDescription> AspectDescriptionCommon::aspects() const
{
    return m_aspects;
}

AspectOrbTable AspectDescriptionCommon::orbs() const
{
    return m_orbs;
}

double AspectDescriptionCommon::orb(int aspectId, int pointA, int pointB) const
{
    const auto entry = m_orbs.constFind(aspectId);
    if (entry == m_orbs.cend())
        return 0.0;
    // Orbs of 8 and 6 give 7; a point without an entry beside one of 8 gives 4.
    return (double(entry->value(pointA, 0.0f)) + double(entry->value(pointB, 0.0f))) / 2.0;
}

// Leaves m_indexType alone: if that is Custom, the next setAspData() saves whatever was loaded
// here.
void AspectDescriptionCommon::loadDefaults(int preset)
{
    m_aspects = AspectDefaults::definitions();
    m_orbs = AspectDefaults::orbs(preset);
}

// A stored orb list replaces the aspect's whole entry: points it leaves out bring no orb.
void AspectDescriptionCommon::loadCustom()
{
    QSettings &settings = threadAppSettings();
    const QMap<int, QColor> colors = AppSettings::aspectColors(settings, AspectDefaults::Custom, StoredArrayBounds::aspectColors());
    for (AspectDescription &description : m_aspects) {
        const auto color = colors.constFind(description.id);
        if (color != colors.cend())
            description.color = *color;
    }
    // Walks the keys the defaults brought, so the store can change an aspect's orbs but not add an
    // aspect.
    for (auto it = m_orbs.begin(); it != m_orbs.end(); ++it) {
        const QMap<int, float> stored = AppSettings::aspectOrbs(settings, AspectDefaults::Custom, it.key(), StoredArrayBounds::aspectOrbs());
        if (!stored.isEmpty())
            it.value() = stored;
    }
}

// Writes every colour and orb list, changed or not, under Custom whatever m_indexType says; the
// caller checks the preset first.
void AspectDescriptionCommon::saveCustom()
{
    QSettings &settings = threadAppSettings();
    QMap<int, QColor> colors;
    for (const AspectDescription &description : qAsConst(m_aspects))
        colors[description.id] = description.color;
    AppSettings::setAspectColors(settings, colors, AspectDefaults::Custom);
    for (auto it = m_orbs.cbegin(); it != m_orbs.cend(); ++it)
        AppSettings::setAspectOrbs(settings, it.value(), AspectDefaults::Custom, it.key());
}

QVariantList AspectDescriptionCommon::aspData() const
{
    QVariantList list;
    for (const AspectDescription &description : m_aspects) {
        QVariantList errList;
        const QMap<int, float> entry = m_orbs.value(description.id);
        for (auto it = entry.cbegin(); it != entry.cend(); ++it)
            errList << QVariantMap{{"planet", it.key()}, {"error", double(it.value())}};
        // QColor::name() gives "#rrggbb" without alpha, so a colour that passes through here and
        // setAspData() comes back opaque.
        list << QVariantMap{{"id", description.id},
                            {"name", description.glyph + " " + description.name},
                            {"angle", description.angle},
                            {"color", description.color.name()},
                            {"errList", errList}};
    }
    return list;
}

// Entries past the last definition, and orb lists under an id that is no aspect, are ignored:
// they would otherwise grow the orb table and be written to the store as arrays nothing reads.
void AspectDescriptionCommon::setAspData(const QVariantList &data)
{
    // A list shorter than the definitions leaves the remaining ones as they were.
    const int count = qMin(data.size(), m_aspects.size());
    for (int position = 0; position < count; ++position) {
        const QVariantMap entry = data.at(position).toMap();
        // Set before the id is checked, so an entry refused below still recolours the definition
        // at its position.
        m_aspects[position].color = QColor(entry.value("color").toString());

        bool isId = false;
        const int id = entry.value("id").toInt(&isId);
        // Without the flag, an id that does not convert would pass for 0.
        if (!isId || !m_orbs.contains(id))
            continue;
        QMap<int, float> orbs;
        const QVariantList errList = entry.value("errList").toList();
        for (const QVariant &item : errList) {
            const QVariantMap orb = item.toMap();
            orbs[orb.value("planet").toInt()] = orb.value("error").toFloat();
        }
        // The new list replaces the old one whole: a point left out loses its orb, and of two
        // items for one point the later wins.
        m_orbs[id] = orbs;
    }
    // Under another preset the edit lives only in memory, until the tables are next loaded.
    if (m_indexType == AspectDefaults::Custom)
        saveCustom();
}

QStringList AspectDescriptionCommon::listPlanet() const
{
    QStringList titles;
    const QMap<int, float> conjunct = m_orbs.value(AspectConjunct);
    for (auto it = conjunct.cbegin(); it != conjunct.cend(); ++it)
        titles << Planets::glyph(it.key());
    return titles;
}

QStringList AspectDescriptionCommon::listType() const
{
    return m_listType;
}

int AspectDescriptionCommon::indexType() const
{
    return m_indexType;
}

void AspectDescriptionCommon::setIndexType(int value)
{
    // Choosing the current preset again neither reloads the tables nor emits a signal, so unsaved
    // edits survive it.
    if (value == m_indexType)
        return;
    m_indexType = value;
    AppSettings::setAspectPresetIndex(threadAppSettings(), value);
    loadDefaults(value);
    if (value == AspectDefaults::Custom)
        loadCustom();
    // Emitted only once index and tables are both in place, so directly connected slots read the
    // new preset.
    emit dataChanged();
    emit indexTypeChanged();
}
