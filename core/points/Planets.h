#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

// The chart points as the program shows them: glyph, key, default colour and display order,
// plus the colours of the active point colour set ("Default" or the user's "Custom" set).
// Painters and text builders make one when they need colours and drop it afterwards, so a
// changed colour set shows at the next paint.
class Planets
{
public:
    // Reads the active colour set through the calling thread's settings object.
    Planets();

    // One character of the glyph font; "Asc" and "Mc" for the Ascendant and the Midheaven;
    // the icon font's cross for an id that is no chart point.
    static QString glyph(int id);
    // Lower-case key ("sun", "ascending node", ...); empty for an id that is no chart point.
    static QString keyName(int id);
    // Display order: 0-9, 10, 24, 12, 26, 25.
    static QList<int> listPlanets();
    // The built-in colours of the thirteen bodies; the Ascendant and the Midheaven have none.
    static QMap<int, QColor> defaultColor();

    // Colour in the active set; invalid for the Ascendant, the Midheaven and unknown ids.
    QColor color(int id) const;
    // Changes this object's copy of the active set only.
    void setColor(int id, const QColor &color);

    // The active set: 0 "Default" (the built-in colours), 1 "Custom".
    int indexType() const { return m_index; }
    // Stores the active set at once and loads its colours.
    void setIndexType(int index);
    // Reads the active set and its colours from the store.
    void loadColors();
    // Stores this object's colours as the array of the active set.
    void saveColors();

private:
    QMap<int, QColor> m_colors;
    int m_index = 0;
};
