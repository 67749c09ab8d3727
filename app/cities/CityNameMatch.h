#pragma once

#include <QString>
#include <QStringView>

// How a typed search key meets a city's name: both are folded (case, accents and the few letters
// that have no decomposition, "ø", "ß", "ł" …), and the key is looked for at the start of any word
// of the name, so that "sao paulo" finds "São Paulo" and "york" finds "New York City". A match
// is ranked: the whole name first, then a name that begins with the key, then a later word.
// "St", "Mt" and "Ft" before another word are "Saint", "Mount" and "Fort" on both sides, so that
// "st petersburg" finds "Saint Petersburg" and "mount vernon" finds "Mt. Vernon".
// Stateless; any thread.
class CityNameMatch
{
public:
    enum Rank { WholeName, NameStart, WordStart, NoMatch };

    // The text as it is compared: canonical decomposition, marks dropped, case folded, the
    // letters without decomposition written in plain Latin letters, the abbreviations written out.
    static QString folded(QStringView text);
    // Where the folded key meets the folded name.
    static Rank rank(QStringView foldedName, QStringView foldedKey);
};
