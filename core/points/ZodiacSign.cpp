/*
 * Turns a constant table of untranslated words into a map of translated sign records, built once
 * and shared by all callers. The map key, the glyph and the table row all come from the same
 * running index, so the row order is part of the data.
 */
#include "ZodiacSign.h"

#include <QChar>
#include <QObject>

namespace {

struct SignEntry
{
    const char *name;
    const char *element;
    const char *quality;
    int ruler;
};

// Rows must stay in zodiac order. QT_TRANSLATE_NOOP only marks the words for extraction; the
// lookup happens in buildSigns(), whose QObject::tr() needs the same "QObject" context to find
// them.
const SignEntry signTable[] = {
    {QT_TRANSLATE_NOOP("QObject", "aries"), QT_TRANSLATE_NOOP("QObject", "fire"), QT_TRANSLATE_NOOP("QObject", "cardinal"), 4},
    {QT_TRANSLATE_NOOP("QObject", "taurus"), QT_TRANSLATE_NOOP("QObject", "earth"), QT_TRANSLATE_NOOP("QObject", "fixed"), 3},
    {QT_TRANSLATE_NOOP("QObject", "gemini"), QT_TRANSLATE_NOOP("QObject", "air"), QT_TRANSLATE_NOOP("QObject", "mutable"), 2},
    {QT_TRANSLATE_NOOP("QObject", "cancer"), QT_TRANSLATE_NOOP("QObject", "water"), QT_TRANSLATE_NOOP("QObject", "cardinal"), 1},
    {QT_TRANSLATE_NOOP("QObject", "leo"), QT_TRANSLATE_NOOP("QObject", "fire"), QT_TRANSLATE_NOOP("QObject", "fixed"), 0},
    {QT_TRANSLATE_NOOP("QObject", "virgo"), QT_TRANSLATE_NOOP("QObject", "earth"), QT_TRANSLATE_NOOP("QObject", "mutable"), 2},
    {QT_TRANSLATE_NOOP("QObject", "libra"), QT_TRANSLATE_NOOP("QObject", "air"), QT_TRANSLATE_NOOP("QObject", "cardinal"), 3},
    {QT_TRANSLATE_NOOP("QObject", "scorpio"), QT_TRANSLATE_NOOP("QObject", "water"), QT_TRANSLATE_NOOP("QObject", "fixed"), 9},
    {QT_TRANSLATE_NOOP("QObject", "sagittarius"), QT_TRANSLATE_NOOP("QObject", "fire"), QT_TRANSLATE_NOOP("QObject", "mutable"), 5},
    {QT_TRANSLATE_NOOP("QObject", "capricorn"), QT_TRANSLATE_NOOP("QObject", "earth"), QT_TRANSLATE_NOOP("QObject", "cardinal"), 6},
    {QT_TRANSLATE_NOOP("QObject", "aquarius"), QT_TRANSLATE_NOOP("QObject", "air"), QT_TRANSLATE_NOOP("QObject", "fixed"), 7},
    {QT_TRANSLATE_NOOP("QObject", "pisces"), QT_TRANSLATE_NOOP("QObject", "water"), QT_TRANSLATE_NOOP("QObject", "mutable"), 8},
};

const ushort firstSignGlyph = 0xF500;

QMap<int, ZodiacSign> buildSigns()
{
    QMap<int, ZodiacSign> signs;
    int index = 0;
    for (const SignEntry &entry : signTable) {
        // Scorpio, the eighth row, has index 7 and so gets glyph 0xF507.
        signs.insert(index, ZodiacSign{QObject::tr(entry.name), QString(QChar(ushort(firstSignGlyph + index))),
                                       QObject::tr(entry.element), QObject::tr(entry.quality), entry.ruler});
        ++index;
    }
    return signs;
}

} // namespace

const QMap<int, ZodiacSign> &zodiacSigns()
{
    // Initialised once even if threads race here. The texts keep the language active at the first
    // call, so a translator has to be installed before it.
    static const QMap<int, ZodiacSign> signs = buildSigns();
    return signs;
}

ZodiacSign zodiacSignAt(int index)
{
    // For a missing key QMap::value() returns a default-constructed record, whose ruler is -1, and
    // adds nothing to the shared map.
    return zodiacSigns().value(index);
}
