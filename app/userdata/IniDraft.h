#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include <vector>

// The keys and values of an INI file put together in memory for a whole-file save
// (AtomicIniWriter), with the INI layer's own calls for groups, arrays and values and its own
// rules for the keys they make: a key's slashes normalised, a group's or an array entry's name put
// in front, an array's size stored when it ends, a later value replacing an earlier one. Unlike
// the layer's settings object it has no file, no lock and no process-wide cache behind it, and it
// hands its keys over in order with their values (IniTextWriter). A key is kept in two parts, the
// open groups' prefix (shared by all keys set under it) and the key as given, so setting a value
// copies no text; the order is made once, when the keys are handed over. One object per save, on
// one thread.
class IniDraft
{
public:
    void beginGroup(const QString &prefix);
    void endGroup();
    // Without a size, the array's size is the highest index set plus one, stored by endArray().
    void beginWriteArray(const QString &prefix, int size = -1);
    void setArrayIndex(int i);
    void endArray();
    // An empty key is ignored, as the layer ignores it.
    void setValue(const QString &key, const QVariant &value);
    // The open groups and array entries as a key prefix without its last '/'; empty when none is open.
    QString group() const;

    struct Entry
    {
        // The whole key is prefix followed by key.
        QString prefix;
        QString key;
        QVariant value;
    };
    // The keys the file holds in the layer's order (plain text order of the whole keys), each with
    // its last value; valid while the draft is not changed.
    std::vector<const Entry *> ordered() const;

private:
    struct Level
    {
        QString name;
        // The array entry's index from 1; 0 before the first one is set; -1 for a group.
        int number = -1;
        // The size endArray() stores; -1 when the size was given at the start, or for a group.
        int sizeGuess = -1;
        bool isArray() const { return number != -1; }
        QString text() const;
    };

    struct Removal
    {
        QString key;
        // The keys set before it, as a count of entries.
        size_t before;
    };

    static QString normalizedKey(const QString &key);
    void beginLevel(const Level &level);
    // Removes key and every key below it: those set so far.
    void remove(const QString &key);

    // In the order they were set, a key set again included.
    std::vector<Entry> entries;
    std::vector<Removal> removals;
    QVector<Level> levels;
    QString prefix;
};
