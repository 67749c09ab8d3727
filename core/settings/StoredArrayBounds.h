#pragma once

#include <QString>

// How many entries each array of the settings store can hold as the program writes it: one per
// aspect for the aspect colours, one per chart point for an aspect's orbs and for a point colour
// set. A stored size above its bound is damage (a hand-edited or crafted store), never a list the
// program made; readers take such an array as absent, and the start-up screening removes its size.
// Pure functions, any thread.
namespace StoredArrayBounds {
int aspectColors();
int aspectOrbs();
int pointColors();
// The bound of the array whose size is stored under key (a full key such as "aspDescColor/0/size");
// -1 when the program reads no array of that name.
int forSizeKey(const QString &key);
// The bound of the array of that name (such as "aspDescColor/0"); -1 when the program reads none.
int forArray(const QStringRef &array);
}
