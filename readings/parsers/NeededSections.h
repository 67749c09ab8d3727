#pragma once

#include <QStringList>

// The sections of a reading database that the readings of one kind (ParserInfoText::Kind) ask
// for: every text the built-in layout's fields show, as the text editors list them (natal and
// synastry; the forecast has no such list). Tells which
// of them decoded lines lack, so that a database that lost sections is found at start and not
// only when a reading comes out short. Pure; safe on any thread.
class NeededSections
{
public:
    // The keys of the needed sections that have no header in the lines, in the order the fields
    // ask for them.
    static QStringList missing(int kind, const QStringList &lines);
};
