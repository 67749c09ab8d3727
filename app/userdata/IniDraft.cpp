#include "IniDraft.h"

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
    entries.insert_or_assign(prefix + normalizedKey(key), value);
}

QString IniDraft::group() const
{
    return prefix.left(prefix.size() - 1);
}

void IniDraft::remove(const QString &key)
{
    const QString below = key + QLatin1Char('/');
    auto at = entries.lower_bound(below);
    while (at != entries.end() && at->first.startsWith(below))
        at = entries.erase(at);
    entries.erase(key);
}
