#include "ReadingSections.h"

#include "GlobalOptions.h"

#include <QHash>

namespace {

const QLatin1String headerStart("###");
const QLatin1Char aliasSign('=');

bool isHeader(const QString &line)
{
    return line.startsWith(headerStart);
}

// An alias header "name :=target" (normalised "name:=target"): the name loses the one character
// that stands before the "=", the target is everything after it.
QString aliasName(const QString &key)
{
    const int equals = key.indexOf(aliasSign);
    return equals > 0 ? key.left(equals - 1) : QString();
}

QString aliasTarget(const QString &key)
{
    return key.mid(key.indexOf(aliasSign) + 1);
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
    return header.simplified().remove(QLatin1Char(' ')).toLower();
}

void ReadingSections::parse(const QStringList &lines, const QStringList &entryKeys, const QStringList &itemKeys,
                            QMap<QString, QString> &entryTexts, QMap<QString, QString> &itemTexts)
{
    entryTexts.clear();
    itemTexts.clear();
    const QHash<QString, QStringList> entries = wantedByKey(entryKeys);
    const QHash<QString, QStringList> items = wantedByKey(itemKeys);

    QString entryKey;
    QString itemKey;
    QStringList body;
    QStringList entryAliases;
    QStringList itemAliases;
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

    for (const QString &line : lines) {
        if (!isHeader(line)) {
            if (!entryKey.isEmpty() || !itemKey.isEmpty())
                body.append(line);
            continue;
        }
        closeSection();
        const QString candidate = normalisedKey(line);
        if (!candidate.contains(aliasSign)) {
            if (entries.contains(candidate))
                entryKey = candidate;
            if (items.contains(candidate))
                itemKey = candidate;
            continue;
        }
        const QString name = aliasName(candidate);
        if (entries.contains(name))
            entryAliases.append(candidate);
        if (items.contains(name))
            itemAliases.append(candidate);
    }
    closeSection();

    // Every target is read in one more pass over the file, however many aliases name it.
    QSet<QString> targets;
    for (const QString &alias : qAsConst(itemAliases) + entryAliases)
        targets.insert(normalisedKey(aliasTarget(alias)));
    const QHash<QString, QString> targetTexts = sectionTexts(lines, targets);
    for (const QString &alias : qAsConst(itemAliases))
        store(itemTexts, items.value(aliasName(alias)), targetTexts.value(normalisedKey(aliasTarget(alias))));
    for (const QString &alias : qAsConst(entryAliases))
        store(entryTexts, entries.value(aliasName(alias)), targetTexts.value(normalisedKey(aliasTarget(alias))));
}

QHash<QString, QString> ReadingSections::sectionTexts(const QStringList &lines, const QSet<QString> &keys)
{
    QHash<QString, QStringList> bodies;
    QStringList *collecting = nullptr;
    for (const QString &line : lines) {
        if (isHeader(line)) {
            const QString key = normalisedKey(line);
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
