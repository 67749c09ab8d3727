#include "ReadingSections.h"

#include "GlobalOptions.h"

#include <QHash>

#include <array>

namespace {

const QLatin1String headerStart("###");
const QLatin1Char aliasSign('=');

bool isHeader(const QString &line)
{
    return line.startsWith(headerStart);
}

// An alias header "name :=target" (normalised "name:=target"): the name loses the one character
// that stands before the "=", the target is everything after it.
int aliasNameLength(int equals)
{
    return equals > 0 ? equals - 1 : 0;
}

// Records the line of an alias under its name; a name seen before keeps its stored key, a new one
// is stored as a copy of its own, as the name given may lie in a buffer that is written over.
void setAliasLine(QHash<QString, int> &aliases, const QString &name, int line)
{
    const auto known = aliases.find(name);
    if (known != aliases.end())
        *known = line;
    else
        aliases.insert(QString(name.constData(), name.size()), line);
}

// Normalised key -> the wanted keys as the caller wrote them.
QHash<QString, QStringList> wantedByKey(const QStringList &wanted)
{
    QHash<QString, QStringList> result;
    for (const QString &key : wanted)
        result[ReadingSections::normalisedKey(key)].append(key);
    return result;
}

void store(QMap<QString, QString> &texts, const QStringList &keys, const QString &text)
{
    for (const QString &key : keys)
        texts.insert(key, text);
}

} // namespace

QString ReadingSections::normalisedKey(const QString &header)
{
    QString key;
    normaliseInto(header, key);
    return key;
}

void ReadingSections::normaliseInto(const QString &header, QString &key)
{
    // Every header of a database passes through here, so the key is built in one pass over two
    // tables of every UTF-16 unit, with no test per character: what a unit becomes (an ASCII letter
    // lowered, any other unit itself) and whether it stays (blanks, whatever QChar counts as space,
    // go). A header with units beyond ASCII is lowered whole afterwards, as some of them lower to
    // more than one.
    struct Tables
    {
        std::array<ushort, 0x10000> unit;
        std::array<uchar, 0x10000> kept;
    };
    // Made once and kept for the life of the process (any thread may still read it at the exit).
    static const Tables *const tables = [] {
        auto *made = new Tables;
        for (uint code = 0; code < 0x10000; ++code) {
            made->unit[code] = ushort(code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code);
            made->kept[code] = QChar(ushort(code)).isSpace() ? 0 : 1;
        }
        return made;
    }();
    const ushort *const units = tables->unit.data();
    const uchar *const kept = tables->kept.data();
    // The caller's buffer is reused: a file's thousands of headers need no string each.
    key.resize(header.size());
    ushort *out = reinterpret_cast<ushort *>(key.data());
    const ushort *in = header.utf16();
    const ushort *const end = in + header.size();
    ushort beyondAscii = 0;
    for (; in != end; ++in) {
        const ushort code = *in;
        *out = units[code];
        out += kept[code];
        beyondAscii |= ushort(code & kept[code] * 0xff80);
    }
    key.truncate(int(out - reinterpret_cast<const ushort *>(key.constData())));
    if (beyondAscii)
        key = key.toLower();
}

void ReadingSections::parse(const QStringList &lines, const QStringList &entryKeys, const QStringList &itemKeys,
                            QMap<QString, QString> &entryTexts, QMap<QString, QString> &itemTexts)
{
    entryTexts.clear();
    itemTexts.clear();
    const QHash<QString, QStringList> entries = wantedByKey(entryKeys);
    const QHash<QString, QStringList> items = wantedByKey(itemKeys);

    QString candidate; // each header's key, in one buffer
    QString entryKey;
    QString itemKey;
    QStringList body;
    // Alias name -> line of the last alias of that name: an alias's text replaces what an earlier
    // one of the same name stored, so only the last one's target is ever read.
    QHash<QString, int> entryAliases;
    QHash<QString, int> itemAliases;
    QVector<HeaderLine> headers;
    const auto closeSection = [&] {
        if (!body.isEmpty() && (!entryKey.isEmpty() || !itemKey.isEmpty())) {
            const QString text = joinParagraphs(body);
            if (!entryKey.isEmpty())
                store(entryTexts, entries.value(entryKey), text);
            if (!itemKey.isEmpty())
                store(itemTexts, items.value(itemKey), text);
        }
        entryKey.clear();
        itemKey.clear();
        body.clear();
    };

    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!isHeader(line)) {
            if (!entryKey.isEmpty() || !itemKey.isEmpty())
                body.append(line);
            continue;
        }
        closeSection();
        normaliseInto(line, candidate);
        headers.append({i, qHash(candidate)});
        const int equals = candidate.indexOf(aliasSign);
        if (equals < 0) {
            if (entries.contains(candidate))
                entryKey = candidate;
            if (items.contains(candidate))
                itemKey = candidate;
            continue;
        }
        // The name is looked up in the key's own buffer, cut to it (the target is read again from
        // the line, and only for the last alias of a name); it is copied only when first stored.
        candidate.truncate(aliasNameLength(equals));
        if (entries.contains(candidate))
            setAliasLine(entryAliases, candidate, i);
        if (items.contains(candidate))
            setAliasLine(itemAliases, candidate, i);
    }
    closeSection();
    if (entryAliases.isEmpty() && itemAliases.isEmpty())
        return;

    // The target is taken from the normalised header, and so is normalised already.
    const auto targetOf = [&](int line) {
        normaliseInto(lines.at(line), candidate);
        return candidate.mid(candidate.indexOf(aliasSign) + 1);
    };
    QHash<QString, QString> entryTargets;
    QHash<QString, QString> itemTargets;
    QSet<QString> targets;
    for (auto alias = itemAliases.cbegin(); alias != itemAliases.cend(); ++alias)
        targets.insert(itemTargets[alias.key()] = targetOf(alias.value()));
    for (auto alias = entryAliases.cbegin(); alias != entryAliases.cend(); ++alias)
        targets.insert(entryTargets[alias.key()] = targetOf(alias.value()));
    // Every target is read from the headers found above, however many aliases name it.
    const QHash<QString, QString> targetTexts = headerTexts(lines, headers, targets);
    for (auto alias = itemTargets.cbegin(); alias != itemTargets.cend(); ++alias)
        store(itemTexts, items.value(alias.key()), targetTexts.value(alias.value()));
    for (auto alias = entryTargets.cbegin(); alias != entryTargets.cend(); ++alias)
        store(entryTexts, entries.value(alias.key()), targetTexts.value(alias.value()));
}

QHash<QString, QString> ReadingSections::headerTexts(const QStringList &lines, const QVector<HeaderLine> &headers,
                                                     const QSet<QString> &keys)
{
    // Only a header whose key hashes as one of the keys is normalised again: a file of thousands
    // of headers and a few alias targets is not taken apart a second time.
    QSet<uint> keyHashes;
    for (const QString &key : keys)
        keyHashes.insert(qHash(key));
    QHash<QString, QStringList> bodies;
    QString key; // each header's key, in one buffer
    for (int h = 0; h < headers.size(); ++h) {
        if (!keyHashes.contains(headers.at(h).keyHash))
            continue;
        const int header = headers.at(h).line;
        normaliseInto(lines.at(header), key);
        if (!keys.contains(key))
            continue;
        const int bodyEnd = h + 1 < headers.size() ? headers.at(h + 1).line : lines.size();
        QStringList &body = bodies[key];
        for (int line = header + 1; line < bodyEnd; ++line)
            body.append(lines.at(line));
    }
    QHash<QString, QString> texts;
    for (const QString &key : keys)
        texts.insert(key, joinParagraphs(bodies.value(key)));
    return texts;
}

QHash<QString, QString> ReadingSections::sectionTexts(const QStringList &lines, const QSet<QString> &keys)
{
    if (keys.isEmpty())
        return {};
    QHash<QString, QStringList> bodies;
    QStringList *collecting = nullptr;
    QString key; // each header's key, in one buffer
    for (const QString &line : lines) {
        if (isHeader(line)) {
            normaliseInto(line, key);
            collecting = keys.contains(key) ? &bodies[key] : nullptr;
        } else if (collecting) {
            collecting->append(line);
        }
    }
    QHash<QString, QString> texts;
    for (const QString &key : keys)
        texts.insert(key, joinParagraphs(bodies.value(key)));
    return texts;
}

QString ReadingSections::sectionText(const QStringList &lines, const QString &key)
{
    const QString wanted = normalisedKey(key);
    return sectionTexts(lines, {wanted}).value(wanted);
}

QString ReadingSections::joinParagraphs(const QStringList &lines)
{
    QStringList kept;
    for (QString line : lines) {
        line.remove(QStringLiteral("<br>"));
        if (!line.trimmed().isEmpty())
            kept.append(line);
    }
    if (kept.isEmpty())
        return {};
    if (kept.size() == 1)
        return QStringLiteral("<p>") + kept.first() + QStringLiteral("</p>");

    const QString opener = QStringLiteral("<p style=\"margin-top: %1px;\">")
                               .arg(QString::number(GlobalOptions::pixelSize() / 2.5, 'g', 6));
    const QLatin1String bold("<b>");
    QString html;
    bool afterBold = false;
    for (int i = 0; i < kept.size(); ++i) {
        const QString &line = kept.at(i);
        if (i == 0) {
            afterBold = line.contains(bold);
            html += afterBold ? QStringLiteral("<p><br>") + line + QStringLiteral("<br>") : QStringLiteral("<p>") + line;
        } else if (i == kept.size() - 1) {
            if (!afterBold)
                html += QStringLiteral("</p>") + opener;
            html += line + QStringLiteral("</p>");
        } else if (line.contains(bold)) {
            if (!afterBold)
                html += QStringLiteral("</p><p><br>");
            html += line + QStringLiteral("<br>");
            afterBold = true;
        } else if (afterBold) {
            afterBold = false;
            html += line;
        } else {
            html += QStringLiteral("</p>") + opener + line;
        }
    }
    return html;
}
