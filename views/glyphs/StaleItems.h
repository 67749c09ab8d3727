#pragma once

#include <QMap>

// The glyph and cell items a view keeps per key (point id, aspect key) live on from one result
// to the next, so that what they hold (a pressed state, a placed caption) survives a new
// calculation. Those whose key the new result no longer holds are deleted (the map owns them)
// and their entries removed; keep is anything with contains(key) (a set, a map).
template<typename Key, typename Item, typename Keep>
void deleteStaleItems(QMap<Key, Item *> &items, const Keep &keep)
{
    for (auto it = items.begin(); it != items.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = items.erase(it);
    }
}
