/*
 * Turns the computed chart into text keys, and the texts found for them into the natal reading.
 * For a whole reading, collectKeys() lists a sign item and a house item for a chart point, with an
 * entry naming the actual sign or house, and assembleDocument() joins them under their titles.
 * defaultTexts() instead fills the same key lists for one layout field and returns its twelve
 * variants. Both ways share itemKeys, entryKeys and the text maps, so the keys must be in place
 * before parseReadings() runs and the texts are read after it.
 */
#include "ParserKelmarith.h"

#include "FormatDateTime.h"
#include "Paths.h"
#include "Planets.h"
#include "ReadingMarkup.h"
#include "ReadingPictures.h"

#include <QCoreApplication>

using namespace ReadingMarkup;

namespace {

// Natal field ids 1-15 (and 16-30) in point order.
const int natalFieldPoints[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 12, 26, 25};

} // namespace

ParserKelmarith::ParserKelmarith(const QStringList &lines, QObject *parent) : ParserInfoData(lines, parent) {}

int ParserKelmarith::fieldPoint(int fieldId)
{
    if (fieldId == 0)
        return -1;
    // House fields go through the same table again: id 18 gives (18 - 1) % 15 = 2, the same slot
    // as id 3.
    if (fieldId >= 1 && fieldId <= 30)
        return natalFieldPoints[(fieldId - 1) % 15];
    return fieldId;
}

// A point in house 5 yields an item ending in ";house" and an entry ending in ";5house". The later
// matching is case-sensitive, so the same lower-cased point name has to go into both lists.
void ParserKelmarith::collectKeys()
{
    itemTitles.clear();
    QStringList entries;
    QStringList items;
    for (const InfoUsersPlanet &planet : qAsConst(infoUsers.planets)) {
        if (layoutIndex == 0 && isSkippedByDefault(planet.pointId))
            continue;
        const QString point = Planets::keyName(planet.pointId).toLower();
        entries << QStringLiteral("###birthdate;%1@%2").arg(point, signName(planet.sign));
        entries << QStringLiteral("###birthdate;%1;%2house").arg(point).arg(planet.house);
        const QString signItem = QStringLiteral("###birthdate;%1;sign").arg(point);
        itemTitles.insert(signItem, QStringLiteral("%1 in zodiac").arg(capitalize(point)));
        items << signItem;
        const QString houseItem = QStringLiteral("###birthdate;%1;house").arg(point);
        itemTitles.insert(houseItem, QStringLiteral("%1 in house").arg(capitalize(point)));
        items << houseItem;
    }
    itemKeys = items;
    entryKeys = entries;
}

QString ParserKelmarith::itemKeyOf(int fieldId) const
{
    // Other ids get an empty key, which makes entryKey() and defaultTexts() stop early.
    if (fieldId < 1 || fieldId > 30)
        return QString();
    const QString point = Planets::keyName(fieldPoint(fieldId));
    return fieldId <= 15 ? QStringLiteral("###birthdate;%1;sign").arg(point)
                         : QStringLiteral("###birthdate;%1;house").arg(point);
}

QString ParserKelmarith::itemKey(const LayoutField &field) const
{
    return itemKeyOf(field.id);
}

// Groups count from 1. A sign field passes group - 1 to signName(), so group 1 is sign index 0,
// while a house field writes the group as it is, group 5 giving "5house". An entry here has one
// text, so only pair 0 has a key.
QString ParserKelmarith::entryKey(const LayoutField &field, int group, int pair) const
{
    if (pair != 0)
        return QString();
    const QStringList parts = itemKey(field).split(QLatin1Char(';'));
    if (parts.size() != 3)
        return QString();
    if (parts.at(2) == QLatin1String("sign")) {
        const QString sign = signName(group - 1);
        return sign.isEmpty() ? QString() : parts.at(0) + QLatin1Char(';') + parts.at(1) + QLatin1Char('@') + sign;
    }
    if (parts.at(2) == QLatin1String("house"))
        return parts.at(0) + QLatin1Char(';') + parts.at(1) + QStringLiteral(";%1house").arg(group);
    return QString();
}

QList<LayoutField> ParserKelmarith::layoutFields(const LayoutSetting &layout) const
{
    return layout.natalFields;
}

// Overwrites the key lists, so it must not be mixed with a reading on the same object. The item's
// text is stored under "0;0" plus its key and the variants under "1;0" to "12;0" plus theirs; a
// variant without a text still gets its row.
QMap<QString, QString> ParserKelmarith::defaultTexts(int fieldId)
{
    QMap<QString, QString> result;
    const QString item = itemKeyOf(fieldId);
    if (item.isEmpty())
        return result;
    const QString point = Planets::keyName(fieldPoint(fieldId));
    itemKeys = QStringList{item};
    entryKeys.clear();
    for (int index = 0; index < 12; ++index) {
        entryKeys << (fieldId <= 15 ? QStringLiteral("###birthdate;%1@%2").arg(point, signName(index))
                                    : QStringLiteral("###birthdate;%1;%2house").arg(point).arg(index + 1));
    }
    parseReadings();
    result.insert(QStringLiteral("0;0") + item, titlesToBold(itemTexts.value(item)));
    for (int index = 0; index < 12; ++index) {
        const QString &entry = entryKeys.at(index);
        result.insert(QStringLiteral("%1;0").arg(index + 1) + entry, titlesToBold(entryTexts.value(entry)));
    }
    return result;
}

QString ParserKelmarith::assembleDocument()
{
    const QString title = headingBlock(QCoreApplication::translate("ParserInfoData", "Kelmarith birthday chart"));
    const QString nameLine =
        headingBlock(isolatedUserText(infoUsers.name) + QStringLiteral(", ") + formatDateTime(infoUsers.dateTime, DateTimeSec));
    QString document = blockSeparator + title + QStringLiteral("<br>") + nameLine;
    for (const QString &item : qAsConst(itemKeys)) {
        document += separator;
        // A sign entry has "@" after the point and a house entry ";", so "###birthdate;sun;sign"
        // looks for "###birthdate;sun@" and "###birthdate;sun;house" for "###birthdate;sun;". The
        // closing character also keeps a point's name from matching a longer name that begins with
        // it.
        const QString prefix = item.left(item.lastIndexOf(QLatin1Char(';')))
            + (item.contains(QLatin1String("sign")) ? QLatin1Char('@') : QLatin1Char(';'));
        QString entry;
        for (const QString &key : qAsConst(entryKeys)) {
            if (key.contains(prefix)) {
                entry = key;
                break;
            }
        }
        if (entry.isEmpty())
            continue;
        const QString itemText = titlesToBold(insertSeparators(itemTexts.value(item)));
        const QString entryText = titlesToBold(insertSeparators(entryTexts.value(entry)));
        if (!itemText.isEmpty() || !entryText.isEmpty())
            document += QStringLiteral("<br>") + itemTitles.value(item) + itemText + separator + paragraphMark + entryText;
    }
    return document;
}

QString ParserKelmarith::pictureHtml(const QString &key, QSize *size)
{
    QStringList parts = key.split(QLatin1Char(';'));
    // Brings a sign entry such as "###birthdate;sun@leo" to the three parts of the other keys:
    // prefix, "sun", "leo".
    if (key.contains(QLatin1Char('@')) && parts.size() >= 2) {
        const QStringList pair = parts.at(1).split(QLatin1Char('@'));
        parts = QStringList{parts.at(0)} + pair + parts.mid(2);
    }
    if (parts.size() != 3)
        return QString();
    const QString &point = parts.at(1);
    const QString &third = parts.at(2);
    if (third == QLatin1String("sign")) {
        const QString file = ReadingPictures::firstPictureIn(resourceDir() + QStringLiteral("pictures/birthdate/") + point);
        return file.isEmpty() ? QString() : ReadingPictures::fileImageTag(file, scale, size);
    }
    if (third == QLatin1String("house")) {
        // The item key does not hold the house number, so it is taken from the point's own entry:
        // "7house" without its last five characters is "7", giving houses/7.jpg.
        for (const QString &entry : qAsConst(entryKeys)) {
            const QStringList entryParts = entry.split(QLatin1Char(';'));
            if (entryParts.size() == 3 && entryParts.at(0) == parts.at(0) && entryParts.at(1) == point
                && entryParts.at(2).contains(QLatin1String("house")))
                return picturesFile(QStringLiteral("houses/%1.jpg").arg(entryParts.at(2).chopped(5)), size);
        }
        return QString();
    }
    if (point == QLatin1String("sun") && !third.contains(QLatin1String("house")))
        return picturesFile(QStringLiteral("signs/%1.jpg").arg(third), size);
    return QString();
}
