/*
 * Holds the caption tables of the three report types and builds the default layout from them. A
 * field's id is its position in the table of its report type, so captions, counts and the id
 * ranges in makeDefaultLayout all depend on the order of the entries. The tables hold untranslated
 * text; it is translated at each lookup, and the default layout stores the translated, trimmed
 * result in its fields. A change to a table therefore calls for a check of the numbers used in
 * makeDefaultLayout.
 */
#include "LayoutCatalogue.h"

#include "GlobalOptions.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// Has to equal the context given in the QT_TRANSLATE_NOOP entries below; under another name no
// translation is found and the source text is shown.
const char *const context = "LayoutCatalogue";

// Ids 1 to 15 are the zodiac entries and 16 to 30 the house entries in the same order, so a house
// id is the zodiac id plus 15. An entry added to one half needs its partner in the other and a new
// offset in makeDefaultLayout. QT_TRANSLATE_NOOP only marks the text for the translation tools.
const char *const natalCaptions[] = {
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Header"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Sun in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Moon in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mercury in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Venus in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mars in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Jupiter in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Saturn in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Uranus in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Neptune in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Pluto in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mean node in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Demean node in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Lilith in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Midheaven in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Ascendant in zodiac"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Sun in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Moon in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mercury in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Venus in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mars in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Jupiter in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Saturn in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Uranus in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Neptune in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Pluto in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mean node in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Demean node in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Lilith in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Midheaven in house"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Ascendant in house"),
};

// Two captions end in a blank on purpose: they tell these entries apart in the translations.
const char *const transitCaptions[] = {
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Header"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Sun"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Moon"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Lilith"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mercury"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mercury (Retrogr.)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mercury (Direct)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Venus"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Venus (Retrogr.)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Venus (Direct)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mars"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mars (Retrogr.)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mars (Direct)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Jupiter "),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Jupiter (Retrogr.)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Jupiter (Direct)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Saturn"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Saturn (Retrogr.)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Saturn (Direct)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Uranus"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Uranus (Retrogr.)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Uranus (Direct)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Neptune"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Neptune (Retrogr.)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Neptune (Direct)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Pluto"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Pluto (Retrogr.)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Pluto (Direct)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mean node"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mean node (Retrogr.)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mean node (Direct)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Demean node"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Demean node (Retrogr.)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Demean node (Direct)"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Midheaven"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Ascendant "),
};

// The order differs from the transit table: Lilith is 11 here but 3 there, so an id means nothing
// without its report type. Ids 11 to 15 are the points the default layout leaves out, and 16 to 27
// the signs from Aries to Pisces.
const char *const synastryCaptions[] = {
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Header"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Sun"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Moon"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mercury"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Venus"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Mars"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Jupiter"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Saturn"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Uranus"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Neptune"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Pluto"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Lilith"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Ascending node"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Descending node"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Midheaven"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Ascendant"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Aries"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Taurus"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Gemini"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Cancer"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Leo"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Virgo"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Libra"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Scorpio"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Sagittarius"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Capricorn"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Aquarius"),
    QT_TRANSLATE_NOOP("LayoutCatalogue", "Compatibility Pisces"),
};

// Taking the array by reference lets the compiler deduce N, so the range check follows the table
// when entries are added or removed.
template <std::size_t N>
QString captionIn(const char *const (&captions)[N], int id)
{
    if (id < 0 || id >= int(N))
        return {};
    // Translated at the call rather than when the tables are set up, so the text follows the
    // translators installed at that moment.
    return QCoreApplication::translate(context, captions[id]);
}

// The caption a new field shows as its header: the catalogue's, without the distinguishing blank.
QString defaultCaption(int reportType, int id)
{
    // Trimming comes after the translation, because the lookup needs the exact source text:
    // "Jupiter " is looked up with its blank and shown without it.
    return LayoutCatalogue::fieldCaption(reportType, id).trimmed();
}

} // namespace

// An unknown report type and an id outside the table both give an empty string. The text may still
// carry the distinguishing blank, which defaultCaption removes.
QString LayoutCatalogue::fieldCaption(int reportType, int id)
{
    switch (reportType) {
    case LayoutSetting::Natal: return captionIn(natalCaptions, id);
    case LayoutSetting::Transits: return captionIn(transitCaptions, id);
    case LayoutSetting::Synastry: return captionIn(synastryCaptions, id);
    default: return {};
    }
}

// Counted from the same tables that fieldCaption reads, so the ids from 0 to the count less one
// have a caption; an unknown report type has none.
int LayoutCatalogue::fieldCount(int reportType)
{
    switch (reportType) {
    case LayoutSetting::Natal: return int(std::size(natalCaptions));
    case LayoutSetting::Transits: return int(std::size(transitCaptions));
    case LayoutSetting::Synastry: return int(std::size(synastryCaptions));
    default: return 0;
    }
}

// Appends without looking for a field of the same id, and takes the caption as given, neither
// looked up nor trimmed.
void LayoutCatalogue::newField(QList<LayoutField> &list, int reportType, int id, const QString &text)
{
    LayoutField field;
    field.id = id;
    field.reportType = reportType;
    field.caption = text;
    field.useDefault = true;
    // Only the point sizes are set, the header two points above the content: a default of 10 gives
    // 12 and 10.
    field.headerFont.setPointSize(GlobalOptions::defaultPointSize() + 2);
    field.contentFont.setPointSize(GlobalOptions::defaultPointSize());
    list.append(field);
}

// Appends to the lists of the given setting without clearing them, so fields already there stay in
// front. The captions are stored in the language of this call and do not change with a later
// switch.
void LayoutCatalogue::makeDefaultLayout(LayoutSetting &out)
{
    // Natal: the header, then each planet in its sign followed by the same planet in its house.
    const int natalHouseOffset = 15;
    newField(out.natalFields, LayoutSetting::Natal, 0, defaultCaption(LayoutSetting::Natal, 0));
    // Planet 1 adds ids 1 and 16, Sun in zodiac and Sun in house, and planet 10 adds 10 and 25.
    // With the header that makes 21 fields; nodes, Lilith, Midheaven and Ascendant stay out.
    for (int planet = 1; planet <= 10; ++planet) {
        newField(out.natalFields, LayoutSetting::Natal, planet, defaultCaption(LayoutSetting::Natal, planet));
        newField(out.natalFields, LayoutSetting::Natal, planet + natalHouseOffset,
                 defaultCaption(LayoutSetting::Natal, planet + natalHouseOffset));
    }
    // Transits: the header and Sun to Pluto with their motions; no nodes, Midheaven or Ascendant.
    for (int id = 0; id <= 27; ++id)
        newField(out.transitFields, LayoutSetting::Transits, id, defaultCaption(LayoutSetting::Transits, id));
    // Synastry: the header, Sun to Pluto and the twelve compatibility fields.
    for (int id = 0; id < fieldCount(LayoutSetting::Synastry); ++id) {
        // Skips ids 11 to 15, Lilith to Ascendant, which leaves 23 of the 28 entries.
        if (id > 10 && id < 16)
            continue;
        newField(out.synastryFields, LayoutSetting::Synastry, id, defaultCaption(LayoutSetting::Synastry, id));
    }
}
