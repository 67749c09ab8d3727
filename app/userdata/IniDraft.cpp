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

// Entries set one after another under the same open groups in non-decreasing key order: what a
// writer makes of one record.
struct IniDraftRun
{
    size_t first;
    size_t end;
};

// Merges the runs pairwise into plain text order of the whole keys; of equal keys, those of the
// earlier run come first.
std::vector<const IniDraft::Entry *> mergeIniDraftRuns(std::vector<const IniDraft::Entry *> entries,
                                                      std::vector<IniDraftRun> runs)
{
    const auto less = [](const IniDraft::Entry *a, const IniDraft::Entry *b) { return compareIniDraftEntries(*a, *b) < 0; };
    std::vector<const IniDraft::Entry *> merged(entries.size());
    while (runs.size() > 1) {
        std::vector<IniDraftRun> mergedRuns;
        for (size_t run = 0; run < runs.size(); run += 2) {
            const size_t first = runs[run].first;
            const size_t middle = runs[run].end;
            const size_t end = run + 1 < runs.size() ? runs[run + 1].end : middle;
            std::merge(entries.begin() + first, entries.begin() + middle, entries.begin() + middle, entries.begin() + end,
                       merged.begin() + first, less);
            mergedRuns.push_back({first, end});
        }
        std::swap(entries, merged);
        runs = std::move(mergedRuns);
    }
    return entries;
}

// The entries, given in the order they were set, in plain text order of their whole keys, each
// key once with its last value: replaced[i] tells whether the key of entries[i] was set again.
// Writers set a record's keys in order, one run: where the runs cover key ranges apart from each
// other (the records of an array, its size), putting them in the order of their first keys is the
// whole sort; runs that overlap are merged.
std::vector<const IniDraft::Entry *> sortIniDraftEntries(const std::vector<IniDraft::Entry> &entries,
                                                         std::vector<char> &replaced)
{
    std::vector<IniDraftRun> runs;
    std::vector<char> sameAsNext(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        // A run ends where the open groups change too: one record's keys, not the next ones after them.
        const bool samePrefix = i > 0 && entries[i - 1].prefix.constData() == entries[i].prefix.constData()
            && entries[i - 1].prefix.size() == entries[i].prefix.size();
        const int order = samePrefix ? QStringView(entries[i - 1].key).compare(entries[i].key) : 1;
        if (order > 0)
            runs.push_back({i, i});
        else if (order == 0)
            sameAsNext[i - 1] = true;
        runs.back().end = i + 1;
    }
    std::vector<IniDraftRun> byFirstKey = runs;
    std::stable_sort(byFirstKey.begin(), byFirstKey.end(), [&](const IniDraftRun &a, const IniDraftRun &b) {
        return compareIniDraftEntries(entries[a.first], entries[b.first]) < 0;
    });
    bool apart = true;
    for (size_t k = 1; apart && k < byFirstKey.size(); ++k)
        apart = compareIniDraftEntries(entries[byFirstKey[k - 1].end - 1], entries[byFirstKey[k].first]) < 0;
    if (apart) {
        // Equal keys can only be neighbours within a run.
        replaced = std::move(sameAsNext);
        std::vector<const IniDraft::Entry *> sorted;
        sorted.reserve(entries.size());
        for (const IniDraftRun &run : byFirstKey) {
            for (size_t i = run.first; i < run.end; ++i)
                sorted.push_back(&entries[i]);
        }
        return sorted;
    }
    std::vector<const IniDraft::Entry *> pointers;
    pointers.reserve(entries.size());
    for (const IniDraft::Entry &entry : entries)
        pointers.push_back(&entry);
    std::vector<const IniDraft::Entry *> sorted = mergeIniDraftRuns(std::move(pointers), std::move(runs));
    replaced.assign(entries.size(), false);
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        if (compareIniDraftEntries(*sorted[i], *sorted[i + 1]) == 0)
            replaced[size_t(sorted[i] - entries.data())] = true;
    }
    return sorted;
}
} // namespace

std::vector<const IniDraft::Entry *> IniDraft::ordered() const
{
    // Flags a byte each: read once an entry, where packed bits cost a shift and a mask each.
    std::vector<char> replaced;
    const std::vector<const Entry *> sorted = sortIniDraftEntries(entries, replaced);
    // A removal takes the keys at or below it that were set before it; all lie from its key on.
    std::vector<char> removed(entries.size(), false);
    for (const Removal &removal : removals) {
        if (removal.before == 0)
            continue;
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
    for (const Entry *entry : sorted) {
        const size_t index = size_t(entry - entries.data());
        if (!replaced[index] && !removed[index])
            kept.push_back(entry);
    }
    return kept;
}
