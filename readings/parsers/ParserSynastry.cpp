/*
 * Builds the synastry reading from the aspects between two charts and the two Sun signs.
 * collectKeys() turns them into item keys and entry keys, and assembleDocument() moves the texts
 * found for these out of entryTexts into the document, item by item. defaultTexts() and
 * aspectText() are separate requests that put their own keys into the same lists, call
 * parseReadings() and read the text maps afterwards. In an entry key the person's side stands
 * before the "@" and the partner's side after it, so swapping them asks for a different text.
 */
#include "ParserSynastry.h"

#include "AspectDescriptionCommon.h"
#include "FormatDateTime.h"
#include "Paths.h"
#include "Planets.h"
#include "ReadingMarkup.h"
#include "ReadingPictures.h"

#include <QCoreApplication>

using namespace ReadingMarkup;

namespace {

// Field ids 1-15 and entry groups 1-15: the points in the order of the field captions.
const int synastryFieldPoints[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 10, 24, 26, 25};

// The position in this list is the pair number of the layout editor: pair 0 is the header and pair
// 3 the square. entryKey() and defaultTexts() both count by it, so a change of order moves texts
// to other editor fields.
const QStringList editorAspects{QStringLiteral("header"), QStringLiteral("conjunct"), QStringLiteral("sextile"),
                                QStringLiteral("square"), QStringLiteral("trine"), QStringLiteral("opposite")};

} // namespace

ParserSynastry::ParserSynastry(const QStringList &lines, QObject *parent) : ParserInfoData(lines, parent) {}

QString ParserSynastry::synastryItemKey(int fieldId)
{
    if (fieldId >= 1 && fieldId <= 15)
        return QStringLiteral("###synastry;") + Planets::keyName(synastryFieldPoints[fieldId]);
    // Field 16 is sign index 0 and field 27 sign index 11.
    if (fieldId >= 16 && fieldId <= 27)
        return QStringLiteral("###compatibility;") + signName(fieldId - 16);
    return QString();
}

int ParserSynastry::synastryPartnerPoint(int group)
{
    return group >= 0 && group <= 15 ? synastryFieldPoints[group] : -1;
}

// Several aspects of one person's point share one item but each adds its own pair key. The
// compatibility item is appended last, and so ends the document.
void ParserSynastry::collectKeys()
{
    itemTitles.clear();
    QStringList pairs;
    QStringList items;
    const AspectDescriptionCommon definitions;
    for (const Aspect &aspect : qAsConst(infoUsers.synastryAspects)) {
        if (layoutIndex == 0 && (isSkippedByDefault(aspect.id1) || isSkippedByDefault(aspect.id2)))
            continue;
        const QString first = Planets::keyName(aspect.id1);
        const QString second = Planets::keyName(aspect.id2);
        const QString name = definitions.aspect(aspect.id).key;
        // A missing name would leave a gap in the key, so such an aspect is left out of the
        // reading.
        if (name.isEmpty() || first.isEmpty() || second.isEmpty())
            continue;
        const QString item = QStringLiteral("###synastry;") + first;
        itemTitles.insert(item, capitalize(first));
        if (!items.contains(item))
            items << item;
        pairs << QStringLiteral("###synastry;%1@%2;%3").arg(first, second, name);
    }
    const QString personSign = signName(infoUsers.sunSign);
    const QString partnerSign = signName(infoUsers.partnerSunSign);
    // Both signs are needed, as the item is named after the person's sign and the entry adds the
    // partner's. With either unknown the reading has no compatibility section.
    if (!personSign.isEmpty() && !partnerSign.isEmpty()) {
        const QString item = QStringLiteral("###compatibility;") + personSign;
        itemTitles.insert(item, QStringLiteral("The compatibility of the zodiac signs"));
        compatibilityTitle = QStringLiteral("%1 & %2").arg(capitalize(personSign), capitalize(partnerSign));
        items << item;
        pairs << item + QLatin1Char('@') + partnerSign;
    }
    itemKeys = items;
    entryKeys = pairs;
}

QString ParserSynastry::itemKey(const LayoutField &field) const
{
    return synastryItemKey(field.id);
}

// Field 1 with group 2 and pair 3 gives the key of table points 0 and 1 with ";square". A pair
// outside the aspect list gives the key without an aspect part. Compatibility fields take groups
// 1-12 as the partner's sign and ignore the pair.
QString ParserSynastry::entryKey(const LayoutField &field, int group, int pair) const
{
    const QString item = synastryItemKey(field.id);
    const QStringList parts = item.split(QLatin1Char(';'));
    // The empty key of an unknown field splits into a single part and ends here.
    if (parts.size() != 2 || group > 15)
        return QString();
    if (parts.at(0).contains(QLatin1String("synastry"))) {
        if (group <= 0)
            return QString();
        QString key = item + QLatin1Char('@') + Planets::keyName(synastryPartnerPoint(group));
        if (pair >= 0 && pair < editorAspects.size())
            key += QLatin1Char(';') + editorAspects.at(pair);
        return key;
    }
    if (parts.at(0).contains(QLatin1String("compatibility")) && group >= 1 && group <= 12)
        return item + QLatin1Char('@') + signName(group - 1);
    return QString();
}

QList<LayoutField> ParserSynastry::layoutFields(const LayoutSetting &layout) const
{
    return layout.synastryFields;
}

// Keys are matched by what they contain, so the map has to be walked instead of looked up. Entries
// already placed by assembleDocument() are gone from the map and no longer count.
bool ParserSynastry::hasEntryFor(const QString &itemKey) const
{
    for (auto entry = entryTexts.cbegin(); entry != entryTexts.cend(); ++entry) {
        if (entry.key().contains(itemKey))
            return true;
    }
    return false;
}

QString ParserSynastry::sectionPicture(const QString &folder) const
{
    const QString file = ReadingPictures::firstPictureIn(resourceDir() + QStringLiteral("pictures/") + folder);
    if (file.isEmpty())
        return QString();
    QSize size(-1, -1);
    return ReadingPictures::fileImageTag(file, scale, &size);
}

// Uses up the entries it places, so a second call would find only the item texts unless the
// readings are parsed again.
QString ParserSynastry::assembleDocument()
{
    QString document;
    bool synastryPictureAdded = false;
    for (const QString &item : qAsConst(itemKeys)) {
        const QString text = titlesToBold(insertSeparators(itemTexts.value(item)));
        // Tested before the section picture is added, so an item without texts does not bring in a
        // picture.
        if (text.isEmpty() && !hasEntryFor(item))
            continue;
        const bool compatibility = item.contains(QLatin1String("###compatibility"));
        if (compatibility) {
            // The compatibility picture comes with its item, while the synastry picture comes
            // once, before the first point that has something to show.
            document += separator + sectionPicture(QStringLiteral("compatibility"));
        } else if (item.contains(QLatin1String("###synastry")) && !synastryPictureAdded) {
            document += separator + sectionPicture(QStringLiteral("synastry"));
            synastryPictureAdded = true;
        }
        QString body = text;
        // Entries whose key holds the item's key (";venus" also matches ";venus@..."): a pair
        // text is used by one item only.
        for (auto entry = entryTexts.begin(); entry != entryTexts.end();) {
            if (!entry.key().contains(item + QLatin1Char('@'))) {
                ++entry;
                continue;
            }
            QString value = entry.value();
            if (!value.isEmpty()) {
                if (compatibility) {
                    // Puts the names of the two signs between the title tags. The opening tag is 8
                    // characters long, so with start 0 and end 20 the 12 characters from position
                    // 8 are replaced. If either tag is missing the text stays as it is. This has
                    // to precede titlesToBold(), which is given the finished title.
                    const int start = value.indexOf(QLatin1String("<#title>"));
                    const int end = start >= 0 ? value.indexOf(QLatin1String("</#title>"), start) : -1;
                    if (end >= 0)
                        value.replace(start + 8, end - start - 8, compatibilityTitle);
                }
                body += separator + paragraphMark + titlesToBold(insertSeparators(value));
            }
            // erase() returns the next entry, so the loop must not step forward as well.
            entry = entryTexts.erase(entry);
        }
        if (!body.isEmpty())
            document += separator + QStringLiteral("<br>") + itemTitles.value(item) + body;
    }
    // With no item to show the result is empty, without even a heading.
    if (document.isEmpty())
        return document;

    const QString title = headingBlock(QCoreApplication::translate("ParserInfoData", "Compatibility, Synastry"));
    const QString header = headingBlock(
        isolatedUserText(infoUsers.name) + QStringLiteral(", ") + formatDateTime(infoUsers.dateTime, DateTimeSec)
        + QStringLiteral("<br>") + isolatedUserText(infoUsers.place) + QStringLiteral("<br>and<br>")
        + isolatedUserText(infoUsers.partnerName) + QStringLiteral(", ")
        + formatDateTime(infoUsers.partnerDateTime, DateTimeSec) + QStringLiteral("<br>")
        + isolatedUserText(infoUsers.partnerPlace));
    return blockSeparator + title + QStringLiteral("<br>") + header + document;
}

QString ParserSynastry::pictureHtml(const QString &key, QSize *size)
{
    Q_UNUSED(key)
    Q_UNUSED(size)
    return QString();
}

// entryKeys and editorKeys are filled side by side, and the same index must mean the same text in
// both. A point field has 15 x 6 = 90 of them, from "1;0" to "15;5", and a sign field 12, from
// "1;0" to "12;0", each followed by the entry key.
QMap<QString, QString> ParserSynastry::defaultTexts(int fieldId)
{
    const QString item = synastryItemKey(fieldId);
    itemKeys = QStringList{item};
    entryKeys.clear();
    QStringList editorKeys;
    if (item.contains(QLatin1String("synastry"))) {
        for (int group = 1; group <= 15; ++group) {
            for (int pair = 0; pair < editorAspects.size(); ++pair) {
                const QString key = item + QLatin1Char('@') + Planets::keyName(synastryPartnerPoint(group))
                    + QLatin1Char(';') + editorAspects.at(pair);
                entryKeys << key;
                editorKeys << QStringLiteral("%1;%2").arg(group).arg(pair) + key;
            }
        }
    } else if (item.contains(QLatin1String("compatibility"))) {
        for (int sign = 0; sign < 12; ++sign) {
            const QString key = item + QLatin1Char('@') + signName(sign);
            entryKeys << key;
            editorKeys << QStringLiteral("%1;0").arg(sign + 1) + key;
        }
    }
    parseReadings();
    QMap<QString, QString> result;
    result.insert(QStringLiteral("0;0") + item,
                  item.contains(QLatin1String("compatibility")) ? QString() : titlesToBold(itemTexts.value(item)));
    for (int index = 0; index < entryKeys.size(); ++index)
        result.insert(editorKeys.at(index), titlesToBold(entryTexts.value(entryKeys.at(index))));
    return result;
}

// Looks for this one key only: the points are not tried the other way round. It replaces the key
// lists, so it needs an object that is not making a reading.
QString ParserSynastry::aspectText(const Aspect &aspect)
{
    const AspectDescriptionCommon definitions;
    const QString first = Planets::keyName(aspect.id1);
    const QString second = Planets::keyName(aspect.id2);
    const QString name = definitions.aspect(aspect.id).key;
    const QString key = QStringLiteral("###synastry;%1@%2;%3").arg(first, second, name);
    entryKeys = QStringList{key};
    itemKeys.clear();
    parseReadings();
    const QString text = entryTexts.value(key);
    if (!text.isEmpty())
        return titlesToBold(text); // the grid finds the heading by this markup
    return QStringLiteral("<b><i><font size=\"5\" color=\"#fff\">")
        + QStringLiteral("%1 %2 %3").arg(capitalize(first), name, capitalize(second))
        + QStringLiteral("</font></i></b><br><br>No data.");
}
