/*
 * Supplies the built-in aspects and their orbs from constant tables. definitions() turns the
 * definition rows into descriptions with translated names and class colours, and orbs() picks one
 * of three orb tables and rekeys it from column numbers to chart-point ids. Both build a new
 * result on each call, so a caller may change what it gets without touching the defaults.
 */
#include "AspectDefaults.h"

#include <QObject>

namespace {

// One aspect in a form that can be a constant; the Qt strings and the colour are made from it in
// definitions().
struct DefinitionEntry
{
    int id;
    // Marked for translation in the table and translated only when definitions() runs.
    const char *name;
    const char *key;
    double angle;
    int kind;
    // Index into classColors, used without a range check, so it has to be 0, 1 or 2.
    int colorClass;
    ushort glyph;
};

// The glyph code points follow the font, not the id order.
const DefinitionEntry definitionTable[aspectCount] = {
    {AspectConjunct, QT_TRANSLATE_NOOP("QObject", "Conjunct"), "conjunct", 0.0, AspectDescription::Major, 0, 0xF517},
    {AspectOpposite, QT_TRANSLATE_NOOP("QObject", "Opposition"), "opposite", 180.0, AspectDescription::Major, 2, 0xF518},
    {AspectTrine, QT_TRANSLATE_NOOP("QObject", "Trine"), "trine", 120.0, AspectDescription::Major, 1, 0xF51A},
    {AspectSquare, QT_TRANSLATE_NOOP("QObject", "Square"), "square", 90.0, AspectDescription::Major, 2, 0xF519},
    {AspectSextile, QT_TRANSLATE_NOOP("QObject", "Sextile"), "sextile", 60.0, AspectDescription::Major, 1, 0xF51B},
    {AspectSemiSquare, QT_TRANSLATE_NOOP("QObject", "Semisquare"), "semi-square", 45.0, AspectDescription::Minor, 2, 0xF51C},
    {AspectSesquiQuadrate, QT_TRANSLATE_NOOP("QObject", "Sesquisquare"), "sesqui-quadrate", 135.0, AspectDescription::Minor, 2, 0xF51D},
    {AspectSemiSextile, QT_TRANSLATE_NOOP("QObject", "Semisextile"), "semi-sextile", 30.0, AspectDescription::Minor, 1, 0xF51F},
    {AspectQuincunx, QT_TRANSLATE_NOOP("QObject", "Quincunx"), "quincunx", 150.0, AspectDescription::Minor, 1, 0xF51E},
    {AspectQuintile, QT_TRANSLATE_NOOP("QObject", "Quintine"), "quintile", 72.0, AspectDescription::Minor, 1, 0xF520},
    // The septile is the rounded decimal, not 360/7.
    {AspectSeptile, QT_TRANSLATE_NOOP("QObject", "Septile"), "septile", 51.43, AspectDescription::Minor, 1, 0xF533},
    {AspectBiquintile, QT_TRANSLATE_NOOP("QObject", "Biquintile"), "biquintile", 144.0, AspectDescription::Minor, 1, 0xF521},
};

// Indexed by colour class: the conjunction, harmonious, adverse.
const char *const classColors[] = {"#B1AE09", "#09B160", "#D7050A"};

// Columns of the orb tables.
constexpr int orbPointCount = 15;
// The point id that each orb column stands for. The ids have gaps, so column and id agree only up
// to 10: column 11 is point 12 and column 14 is point 26. A new point needs an entry here and a
// value at the same place in every row of the three tables.
const int orbPoints[orbPointCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24, 25, 26};

using OrbRows = float[aspectCount][orbPointCount];

// A row's position is the aspect number under which orbs() stores it. A row or value left out
// would still compile and be filled with zeros, so the sizes alone do not prove the table
// complete.
const OrbRows natalOrbs = {
    {12, 10, 5, 5, 5, 8, 5, 5, 5, 0.1f, 5, 5, 5, 5, 5},
    {12, 10, 5, 5, 5, 8, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {12, 8, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {10, 8, 5, 5, 5, 7, 5, 5, 5, 5, 1, 1, 1, 1, 1},
    {6.5f, 6, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.5f, 1.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1.5f, 1.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

// Orbs run from 7 degrees down to 0.5, and within each row they never grow from left to right.
const OrbRows harmonicOrbs = {
    {7, 7, 6, 6, 6, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {6, 6, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {6, 6, 6, 6, 6, 6, 5, 5, 5, 4, 4, 4, 4, 4, 4},
    {5, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    {4, 4, 3, 3, 3, 2.5f, 2.5f, 2.5f, 2, 2, 2, 2, 2, 2, 2},
    {1.5f, 1.5f, 1, 1, 1, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f},
    {2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f},
    {1, 1, 1, 1, 1, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
};

// No orb is wider than 1 degree here. Some are 0, among them the whole quintile and septile rows;
// these still become entries in the result, so a lookup finds 0 and not a missing point.
const OrbRows transitOrbs = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    {1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    {1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
};

} // namespace

// Names follow the language in force at the time of the call, while the keys stay the same in
// every language. Call it again after a language change to get new names.
QList<AspectDescription> AspectDefaults::definitions()
{
    QList<AspectDescription> list;
    for (const DefinitionEntry &entry : definitionTable) {
        AspectDescription description;
        description.id = entry.id;
        description.kind = entry.kind;
        description.colorClass = entry.colorClass;
        description.angle = entry.angle;
        description.name = QObject::tr(entry.name);
        description.key = QString::fromLatin1(entry.key);
        // Each code point fits in one UTF-16 unit, so a single QChar holds the glyph.
        description.glyph = QString(QChar(entry.glyph));
        description.color = QColor(classColors[entry.colorClass]);
        list << description;
    }
    return list;
}

AspectOrbTable AspectDefaults::orbs(int preset)
{
    // Presets are matched by name and the rest falls through to the last table, so a preset added
    // to the enum gets the Transit orbs until it has a branch here.
    const OrbRows &rows = (preset == Custom || preset == Natal) ? natalOrbs
                        : preset == Harmonic                    ? harmonicOrbs
                                                                : transitOrbs;
    AspectOrbTable table;
    for (int aspect = 0; aspect < aspectCount; ++aspect) {
        QMap<int, float> &entry = table[aspect];
        // Moves from column to point id: the natal row 3 has 1 in column 11, which ends up as
        // table[3][12] = 1. Points outside orbPoints get no entry.
        for (int column = 0; column < orbPointCount; ++column)
            entry[orbPoints[column]] = rows[aspect][column];
    }
    return table;
}
