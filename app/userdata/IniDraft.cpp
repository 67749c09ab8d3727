#include "IniDraft.h"

#include <algorithm>
#include <utility>

// Every rule below is the INI layer's own, down to what it does with empty names and unbalanced
// calls: what a save writes must be byte for byte what the layer would have written for the same
// calls (tst_initextwriter holds both side by side).

QString IniDraft::Level::text() const
{
    return number > 0 ? name + QLatin1Char('/') + QString::number(number) : name;
}

// Runs of slashes become one, slashes at the ends go.
QString IniDraft::normalizedKey(const QString &key)
{
    if (!key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) && !key.contains(QLatin1String("//")))
        return key;
    QString result;
    result.reserve(key.size());
    for (const QChar ch : key) {
        if (ch == QLatin1Char('/') && (result.isEmpty() || result.endsWith(QLatin1Char('/'))))
            continue;
        result += ch;
    }
    if (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

void IniDraft::beginLevel(const Level &level)
{
    levels.append(level);
    if (!level.name.isEmpty())
        prefix += level.name + QLatin1Char('/');
}

void IniDraft::beginGroup(const QString &name)
{
    beginLevel({normalizedKey(name), -1, -1});
}

void IniDraft::endGroup()
{
    if (levels.isEmpty())
        return;
    const int length = levels.takeLast().text().size();
    if (length > 0)
        prefix.truncate(prefix.size() - (length + 1));
}

void IniDraft::beginWriteArray(const QString &name, int size)
{
    beginLevel({normalizedKey(name), 0, size < 0 ? 0 : -1});
    if (size < 0)
        remove(prefix + QStringLiteral("size"));
    else
        setValue(QStringLiteral("size"), size);
}

void IniDraft::setArrayIndex(int i)
{
    if (levels.isEmpty() || !levels.last().isArray())
        return;
    Level &top = levels.last();
    const int length = top.text().size();
    top.number = qMax(i, 0) + 1;
    if (top.sizeGuess != -1 && top.number > top.sizeGuess)
        top.sizeGuess = top.number;
    prefix.replace(prefix.size() - length - 1, length, top.text());
}

void IniDraft::endArray()
{
    if (levels.isEmpty())
        return;
    const Level top = levels.takeLast();
    const int length = top.text().size();
    if (length > 0)
        prefix.truncate(prefix.size() - (length + 1));
    if (top.sizeGuess != -1)
        setValue(top.name + QStringLiteral("/size"), top.sizeGuess);
}

void IniDraft::setValue(const QString &key, const QVariant &value)
{
    if (key.isEmpty())
        return;
    entries.push_back({prefix, normalizedKey(key), value});
}

QString IniDraft::group() const
{
    return prefix.left(prefix.size() - 1);
}

void IniDraft::remove(const QString &key)
{
    removals.push_back({key, entries.size()});
}

namespace {
// The plain text order of a1 + a2 against b1 + b2, without joining them: below, equal or above 0.
int compareIniDraftKeys(QStringView a1, QStringView a2, QStringView b1, QStringView b2)
{
    for (;;) {
        if (a1.isEmpty()) {
            if (a2.isEmpty())
                return b1.isEmpty() && b2.isEmpty() ? 0 : -1;
            a1 = std::exchange(a2, QStringView());
            continue;
        }
        if (b1.isEmpty()) {
            if (b2.isEmpty())
                return 1;
            b1 = std::exchange(b2, QStringView());
            continue;
        }
        const qsizetype common = std::min(a1.size(), b1.size());
        if (const int order = a1.left(common).compare(b1.left(common)))
            return order;
        a1 = a1.mid(common);
        b1 = b1.mid(common);
    }
}

int compareIniDraftEntries(const IniDraft::Entry &a, const IniDraft::Entry &b)
{
    // Keys set under the same open groups share their prefix.
    if (a.prefix.constData() == b.prefix.constData() && a.prefix.size() == b.prefix.size())
        return QStringView(a.key).compare(b.key);
    return compareIniDraftKeys(a.prefix, a.key, b.prefix, b.key);
}

// Whether the whole key of entry starts with key.
bool iniDraftKeyStartsWith(const IniDraft::Entry &entry, QStringView key)
{
    const QStringView head = QStringView(entry.prefix).left(key.size());
    const QStringView tail = QStringView(entry.key).left(key.size() - head.size());
    return head.size() + tail.size() == key.size() && compareIniDraftKeys(head, tail, key, QStringView()) == 0;
}

// Whether the whole key of entry, which starts with key, is key or lies below it (a '/' next).
bool isIniDraftKeyAtOrBelow(const IniDraft::Entry &entry, QStringView key)
{
    const qsizetype next = key.size();
    if (next == entry.prefix.size() + entry.key.size())
        return true;
    const QChar after = next < entry.prefix.size() ? entry.prefix.at(next) : entry.key.at(next - entry.prefix.size());
    return after == QLatin1Char('/');
}

// Sorts entries, given in the order they were set, by their whole keys; of a key set twice the
// later one comes last. Writers set most keys in order already (a record's keys, the records of an
// array): the runs in order are found and merged pairwise, with fewer comparisons than a sort.
void sortIniDraftEntries(std::vector<const IniDraft::Entry *> &entries)
{
    const auto less = [](const IniDraft::Entry *a, const IniDraft::Entry *b) { return compareIniDraftEntries(*a, *b) < 0; };
    std::vector<size_t> runStarts;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || less(entries[i], entries[i - 1]))
            runStarts.push_back(i);
    }
    if (runStarts.size() <= 1)
        return;
    std::vector<const IniDraft::Entry *> merged(entries.size());
    std::vector<const IniDraft::Entry *> *from = &entries;
    std::vector<const IniDraft::Entry *> *into = &merged;
    while (runStarts.size() > 1) {
        std::vector<size_t> mergedStarts;
        for (size_t run = 0; run < runStarts.size(); run += 2) {
            const size_t first = runStarts[run];
            const size_t middle = run + 1 < runStarts.size() ? runStarts[run + 1] : entries.size();
            const size_t end = run + 2 < runStarts.size() ? runStarts[run + 2] : entries.size();
            // Stable: of equal keys, those of the earlier run come first.
            std::merge(from->begin() + first, from->begin() + middle, from->begin() + middle, from->begin() + end,
                       into->begin() + first, less);
            mergedStarts.push_back(first);
        }
        std::swap(from, into);
        runStarts = std::move(mergedStarts);
    }
    if (from != &entries)
        entries = std::move(*from);
}
} // namespace

std::vector<const IniDraft::Entry *> IniDraft::ordered() const
{
    std::vector<const Entry *> sorted;
    sorted.reserve(entries.size());
    for (const Entry &entry : entries)
        sorted.push_back(&entry);
    sortIniDraftEntries(sorted);
    // A removal takes the keys at or below it that were set before it; all lie from its key on.
    std::vector<bool> removed(entries.size(), false);
    for (const Removal &removal : removals) {
        const Entry probe{removal.key, QString(), QVariant()};
        auto at = std::lower_bound(sorted.begin(), sorted.end(), &probe,
                                   [](const Entry *a, const Entry *b) { return compareIniDraftEntries(*a, *b) < 0; });
        for (; at != sorted.end() && iniDraftKeyStartsWith(**at, removal.key); ++at) {
            const size_t index = size_t(*at - entries.data());
            if (index < removal.before && isIniDraftKeyAtOrBelow(**at, removal.key))
                removed[index] = true;
        }
    }
    std::vector<const Entry *> kept;
    kept.reserve(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i + 1 < sorted.size() && compareIniDraftEntries(*sorted[i], *sorted[i + 1]) == 0)
            continue;
        if (!removed[size_t(sorted[i] - entries.data())])
            kept.push_back(sorted[i]);
    }
    return kept;
}
