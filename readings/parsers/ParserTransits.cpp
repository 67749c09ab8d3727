/*
 * Builds the forecast from the aspect periods of a time span, and answers single questions about
 * transit texts. collectKeys() links each transiting point to its house, its pairs with natal
 * points and their aspects, and assembleDocument() follows these links to lay out the texts,
 * falling back to headings and dates where a text is missing. defaultTexts() and
 * natalTransitAspectText() fill the key lists themselves and parse at once, while
 * genericAspectText() and motionAspectText() only write a heading with a notice. In periods and in
 * the natal-transit request, id1 is the natal point and id2 the transiting one.
 */
#include "ParserTransits.h"

#include "AspectDescriptionCommon.h"
#include "FormatDateTime.h"
#include "Paths.h"
#include "Planets.h"
#include "ReadingMarkup.h"
#include "ReadingPictures.h"

#include <QCoreApplication>
#include <QLocale>

using namespace ReadingMarkup;

namespace {

// Must stay equal to the context in the QT_TRANSLATE_NOOP marks below, or the house names would
// not be found in the translations.
const char *const transitsContext = "ParserInfoData";

// Indexed by house - 1. The macro only marks the names for translation; houseCaption() translates
// them when they are used, so they follow the language of that moment.
const char *const houseNames[] = {
    QT_TRANSLATE_NOOP("ParserInfoData", "First House"),    QT_TRANSLATE_NOOP("ParserInfoData", "Second House"),
    QT_TRANSLATE_NOOP("ParserInfoData", "Third House"),    QT_TRANSLATE_NOOP("ParserInfoData", "Fourth House"),
    QT_TRANSLATE_NOOP("ParserInfoData", "Fifth House"),    QT_TRANSLATE_NOOP("ParserInfoData", "Sixth House"),
    QT_TRANSLATE_NOOP("ParserInfoData", "Seventh House"),  QT_TRANSLATE_NOOP("ParserInfoData", "Eighth House"),
    QT_TRANSLATE_NOOP("ParserInfoData", "Ninth House"),    QT_TRANSLATE_NOOP("ParserInfoData", "Tenth House"),
    QT_TRANSLATE_NOOP("ParserInfoData", "Eleventh House"), QT_TRANSLATE_NOOP("ParserInfoData", "Twelfth House"),
};

// Point ids of the transit field point indexes 0-15.
const int indexPoints[] = {-1, 0, 1, 12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 26, 25};

// The order gives the editor's numbers: entryKey() reads pairs 3-7 from it and defaultTexts()
// numbers the aspects 1-5. The names are capitalised, so they have to be lower-cased before they
// go into a key.
const QStringList aspectNames{QStringLiteral("Conjunct"), QStringLiteral("Sextile"), QStringLiteral("Square"),
                              QStringLiteral("Trine"), QStringLiteral("Opposite")};

// Compares the written times, not the moments, so a period that begins and ends within the same
// minute shows a single time.
QString periodText(const QDateTime &start, const QDateTime &end)
{
    const QString first = formatDateTime(start, DateTimeMin);
    const QString last = formatDateTime(end, DateTimeMin);
    return first == last ? first : QStringLiteral("%1 - %2").arg(first, last);
}

// Keeps the order of first arrival, which becomes the order of the pairs and aspects in the
// document.
void appendOnce(QStringList &list, const QString &value)
{
    if (!list.contains(value))
        list.append(value);
}

// The pair of a conjunction collects its aspect texts in the reading but has no text of its own.
const QString conjunctionPairPrefix = QStringLiteral("###conjunction;");

const QString noDataHeadingStart = QStringLiteral("<b><i><font size=\"5\" color=\"#fff\">");
const QString noDataHeadingEnd = QStringLiteral("</font></i></b>");

} // namespace

ParserTransits::ParserTransits(const QStringList &lines, QObject *parent) : ParserInfoData(lines, parent) {}

// Ids 4-33 are ten points with three fields each: no motion, retrograde, direct. Ids 4, 5 and 6
// all give point index 4, with motion 0, 1 and 2; id 33 gives (33 - 2 + 8) / 3 = 13 with motion 2.
// Ids 34 and 35 are indexes 14 and 15, without motion. Ids 0-3 stand for themselves and other ids
// give -1, so callers must test for an index above 0 before they use indexPoints.
void ParserTransits::decodeFieldId(int fieldId, int *pointIndex, int *motion)
{
    *motion = 0;
    if (fieldId >= 4 && fieldId <= 33) {
        *motion = (fieldId + 8) % 3;
        *pointIndex = (fieldId - *motion + 8) / 3;
    } else if (fieldId == 34 || fieldId == 35) {
        *pointIndex = fieldId - 20;
    } else {
        *pointIndex = fieldId >= 0 && fieldId <= 3 ? fieldId : -1;
    }
}

// Other values than 1 and 2 give an empty word, which callers take as "leave the motion out of the
// key".
QString ParserTransits::motionWord(int motion)
{
    if (motion == 1)
        return QStringLiteral("retrograde");
    if (motion == 2)
        return QStringLiteral("direct");
    return QString();
}

// Colour class 2 asks for the "adv" text and 1 for the "harm" text. Any other class gives the
// conjunction key, which serves to group aspects and is not looked up in the database.
QString ParserTransits::pairKey(const QString &transit, const QString &natal, int colorClass)
{
    const QString kind = colorClass == 2 ? QStringLiteral("###nataltransits;%1@%2;adv")
        : colorClass == 1                ? QStringLiteral("###nataltransits;%1@%2;harm")
                                         : conjunctionPairPrefix + QStringLiteral("%1@%2");
    return kind.arg(transit, natal).toLower();
}

QString ParserTransits::aspectHeading(const QString &first, const QString &aspect, const QString &second)
{
    return QStringLiteral("%1 %2 %3").arg(capitalize(first), aspect, capitalize(second));
}

// Fills the maps that assembleDocument() walks: item to house key, item to pairs, pair to aspects,
// and aspect to its title, dates and alternative key. All are cleared first, so nothing of an
// earlier set of periods remains.
void ParserTransits::collectKeys()
{
    itemTitles.clear();
    periodTexts.clear();
    itemPairKeys.clear();
    pairAspectKeys.clear();
    houseKeys.clear();
    alternativeKeys.clear();
    aspectTitles.clear();
    const AspectDescriptionCommon definitions;

    for (const AspectPeriod &period : qAsConst(infoUsers.periods)) {
        if (layoutIndex == 0 && (isSkippedByDefault(period.id1) || isSkippedByDefault(period.id2)))
            continue;
        const QString transit = Planets::keyName(period.id2);
        const QString natal = Planets::keyName(period.id1);
        // Without splitByMotion the word stays empty, and retrograde and direct periods of a point
        // fall under one item and one aspect key.
        const QString motion = splitByMotion ? motionWord(period.transitRetrograde) : QString();
        const QString aspect = definitions.aspect(period.id).key;

        const QString item = motion.isEmpty() ? QStringLiteral("###transits;%1").arg(transit)
                                              : QStringLiteral("###transits;%1;%2").arg(transit, motion);
        itemTitles.insert(item, motion.isEmpty() ? capitalize(transit)
                                                 : QStringLiteral("%1 (%2)").arg(capitalize(transit), capitalize(motion)));
        // A forecast over a range has no single house for a moving point.
        if (period.transitHouse >= 1 && period.transitHouse <= 12) {
            const QString house = motion.isEmpty()
                ? QStringLiteral("###transits;%1;%2house").arg(transit).arg(period.transitHouse)
                : QStringLiteral("###transits;%1;%2house;%3").arg(transit).arg(period.transitHouse).arg(motion);
            // An item keeps one house, that of the last period that had one.
            houseKeys.insert(item, house);
            appendOnce(entryKeys, house);
        }

        const QString pair = pairKey(transit, natal, period.colorClass);
        const QString aspectKey = motion.isEmpty() ? QStringLiteral("###transits;%1@%2;%3").arg(transit, natal, aspect)
                                                   : QStringLiteral("###transits;%1@%2;%3;%4").arg(transit, natal, aspect, motion);
        // The second choice when the aspect's own key has no text. Without a motion it is the same
        // aspect with the two points exchanged; with a motion it is the same aspect without the
        // motion word.
        const QString alternative = motion.isEmpty() ? QStringLiteral("###transits;%1@%2;%3").arg(natal, transit, aspect)
                                                     : QStringLiteral("###transits;%1@%2;%3").arg(transit, natal, aspect);

        aspectTitles.insert(aspectKey, aspectHeading(natal, aspect, transit));
        // An aspect that holds in several periods of the range shows the dates of each.
        const QString dates = periodText(period.begin, period.end);
        // Whole entries are compared after splitting. A plain search in the joined text would take
        // a single moment as known when it is merely the start or end of a longer period already
        // listed.
        QString &known = periodTexts[aspectKey];
        if (known.isEmpty())
            known = dates;
        else if (!known.split(QStringLiteral("<br>")).contains(dates))
            known += QStringLiteral("<br>") + dates;

        appendOnce(itemPairKeys[item], pair);
        appendOnce(pairAspectKeys[pair], aspectKey);
        // A conjunction has no pair text: its own aspect text tells what it means.
        if (!pair.startsWith(conjunctionPairPrefix))
            appendOnce(entryKeys, pair);
        // The aspect and its alternative are requested together, because which of them has a text
        // is known only after parsing.
        if (!entryKeys.contains(aspectKey)) {
            entryKeys << aspectKey << alternative;
            alternativeKeys.insert(aspectKey, alternative);
        }
    }
    itemKeys = itemPairKeys.keys();
    // Puts the Sun first in the document. Only its key without a motion word is matched.
    const QString sun = QStringLiteral("###transits;sun");
    if (itemKeys.removeOne(sun))
        itemKeys.prepend(sun);
}

// Field 5 decodes to index 4 and motion 1, so its key ends in ";retrograde". A field without a
// point gives the bare "###transits;", which entryKey() recognises by the empty second part.
QString ParserTransits::itemKey(const LayoutField &field) const
{
    int index = 0;
    int motion = 0;
    decodeFieldId(field.id, &index, &motion);
    const QString point = index > 0 ? Planets::keyName(indexPoints[index]) : QString();
    const QString word = motionWord(motion);
    return QStringLiteral("###transits;%1%2").arg(point, word.isEmpty() ? QString() : QLatin1Char(';') + word);
}

// Pairs 0-2 of a natal point's group are the pair's own text, the adverse and the harmonious
// text, in the order the transit text editor stores them.
QString ParserTransits::entryKey(const LayoutField &field, int group, int pair) const
{
    // Groups run through the listed points first and then the 12 houses. If the list had 15
    // points, group 18 would be the third house. House groups have a text at pair 0 only.
    const int pointCount = Planets::listPlanets().size();
    if (group == 0 || (group > pointCount && pair > 0) || group > pointCount + 12)
        return QString();
    const QStringList parts = itemKey(field).split(QLatin1Char(';'));
    if (parts.size() < 2 || parts.at(1).isEmpty())
        return QString();
    // Carries its own semicolon, so it can be appended to a key whether or not there is a motion.
    // The adv and harm keys go without it, as their texts do not depend on motion.
    const QString motion = parts.size() == 3 ? QLatin1Char(';') + parts.at(2) : QString();
    if (group > pointCount)
        return parts.at(0) + QLatin1Char(';') + parts.at(1) + QStringLiteral(";%1house").arg(group - pointCount) + motion;
    const QString natal = Planets::keyName(Planets::listPlanets().at(group - 1));
    switch (pair) {
    case 0:
        return parts.at(0) + QLatin1Char(';') + parts.at(1) + QLatin1Char('@') + natal + motion;
    case 1:
        return QStringLiteral("###nataltransits;%1@%2;adv").arg(parts.at(1), natal);
    case 2:
        return QStringLiteral("###nataltransits;%1@%2;harm").arg(parts.at(1), natal);
    default:
        // Pairs 3-7 are the five aspects, so pair 3 is conjunct and pair 7 opposite.
        if (pair > 7)
            return QString();
        return parts.at(0) + QLatin1Char(';') + parts.at(1) + QLatin1Char('@') + natal + QLatin1Char(';')
            + aspectNames.at(pair - 3).toLower() + motion;
    }
}

QList<LayoutField> ParserTransits::layoutFields(const LayoutSetting &layout) const
{
    return layout.transitFields;
}

// Stands in for a house text that is missing. The third part "7house" without its last five
// characters is 7, which reads "Seventh House". The range is tested because the number indexes
// houseNames.
QString ParserTransits::houseCaption(const QString &houseKey) const
{
    const QStringList parts = houseKey.split(QLatin1Char(';'));
    if (parts.size() < 3 || !parts.at(2).contains(QLatin1String("house")))
        return QString();
    bool ok = false;
    const int house = parts.at(2).chopped(5).toInt(&ok);
    if (!ok || house < 1 || house > 12)
        return QString();
    return capitalize(parts.at(1)) + QStringLiteral(" Transits the ")
        + QCoreApplication::translate(transitsContext, houseNames[house - 1]);
}

// Finds the key under which a title is stored. "###transits;mars@venus;trine" becomes
// "###transits;mars", and "###transits;mars;7house;retrograde" loses its last part.
// "###transits;mars;retrograde" has only two semicolons and stays whole, so an item split by
// motion keeps its own title.
QString ParserTransits::titleKey(const QString &key)
{
    const int at = key.indexOf(QLatin1Char('@'));
    if (at >= 0)
        return key.left(at);
    if (key.count(QLatin1Char(';')) >= 3)
        return key.left(key.lastIndexOf(QLatin1Char(';')));
    return key;
}

namespace {

// What a forecast is of, for its heading: "now" by its own moment (the present, not the chart's
// moment), a day and a week by their first day, a month by the calendar month it is, or by its
// first and last day where it runs into the next month; without a span, by the local moment the
// chart was computed for.
QString forecastSpanHeading(const ForecastSpan &span, const QDateTime &chartMoment)
{
    if (!span.start.isValid())
        return formatDateTime(chartMoment, DateTimeSec);
    if (!span.wholeDays)
        return formatDateTime(span.start, DateTimeSec);
    const QDate first = span.start.date();
    // The end of a span is the day after its last one. From 1 March to 1 April is therefore the
    // month of March, and from 15 March to 15 April is written as 15 March to 14 April. An end at
    // any other distance gives the first day alone.
    if (!span.end.isValid() || span.end.date() != first.addMonths(1))
        return formatDateTime(span.start, DateOnly);
    if (first.day() == 1)
        return QLocale().toString(first, QStringLiteral("MMMM yyyy"));
    return formatDateTime(span.start, DateOnly) + QStringLiteral(" - ") + formatDateTime(span.end.addDays(-1), DateOnly);
}

} // namespace

// The order within an item is its own text, the house, then each pair followed by its aspects.
// collectKeys() must have filled the maps and the readings must have been parsed before this runs.
QString ParserTransits::assembleDocument()
{
    const QString title = headingBlock(QCoreApplication::translate(transitsContext, "Transits"));
    const QString named = forecastSpanHeading(infoUsers.forecastSpan, infoUsers.localDateTime);
    const QString nameLine = headingBlock(isolatedUserText(infoUsers.name) + QStringLiteral(", ") + named);
    const LayoutSetting *layout = chosenLayout();
    // Styles only the house captions made here. The chosen layout's first transit field lends its
    // font and colour; a layout without transit fields leaves the caption plain, and without a
    // layout the default style is used.
    auto styleContent = [&](const QString &text) {
        if (!layout)
            return defaultStyledBlock(text, false);
        if (layout->transitFields.isEmpty())
            return text;
        return styledBlock(text, layout->transitFields.first().contentFont, layout->transitFields.first().contentColor);
    };
    QFont headingFont(QStringLiteral("Arial"));
    headingFont.setPointSize(baseFont.pointSize());
    headingFont.setWeight(75);
    headingFont.setItalic(true);

    QString items;
    for (const QString &item : qAsConst(itemKeys)) {
        QString body = itemTexts.value(item);
        const QString houseKey = houseKeys.value(item);
        const QString houseText = titlesToBold(insertSeparators(entryTexts.value(houseKey)));
        if (!houseText.isEmpty()) {
            // A text of the database comes first. The caption is made only when a house is known
            // but has no text; an item without a house shows neither.
            body += separator + paragraphMark + houseText;
        } else if (!houseKey.isEmpty()) {
            const QString caption = houseCaption(houseKey);
            if (!caption.isEmpty())
                body += separator + paragraphMark + QStringLiteral("<br>") + styleContent(titlesToBold(caption));
        }
        for (const QString &pair : itemPairKeys.value(item)) {
            const QString pairText = titlesToBold(insertSeparators(entryTexts.value(pair)));
            if (!pairText.isEmpty())
                body += separator + paragraphMark + pairText;
            for (const QString &aspect : pairAspectKeys.value(pair)) {
                // The dates and title are stored under the aspect's own key, so they are still
                // looked up by it when the alternative supplies the text.
                QString text = entryTexts.value(aspect);
                if (text.isEmpty())
                    text = entryTexts.value(alternativeKeys.value(aspect));
                if (!text.isEmpty()) {
                    text = titlesToBold(insertSeparators(text));
                    // The dates appear where the text has its mark, and a text without the mark
                    // shows none. Several periods are already joined by line breaks.
                    text.replace(QStringLiteral("{period}"), QStringLiteral("<br>") + periodTexts.value(aspect));
                    if (!text.isEmpty())
                        body += separator + subtitleMark + text;
                } else {
                    // With no text under either key the aspect is still listed, by its heading and
                    // dates, so a period of the forecast does not vanish from the reading.
                    body += separator + paragraphMark
                        + styledBlock(aspectTitles.value(aspect), headingFont, QColor(QStringLiteral("#000")))
                        + defaultStyledBlock(periodTexts.value(aspect), false);
                }
            }
        }
        items += separator + QStringLiteral("<br>") + itemTitles.value(titleKey(item)) + body;
    }
    // Without items the result is empty, so that a heading does not stand alone.
    if (items.isEmpty())
        return QString();
    QString document = blockSeparator + title + QStringLiteral("<br>") + nameLine + items;
    // Only aspect texts had their mark replaced by dates. One left in an item, house or pair text
    // is taken out here so that it does not show.
    return document.remove(QStringLiteral("{period}"));
}

// Only a transiting point's own item has a picture, with or without a motion word. A house key
// also has three parts or more, but its third is a number with "house", so it is turned away, as
// are keys with "@".
QString ParserTransits::pictureHtml(const QString &key, QSize *size)
{
    if (key.contains(QLatin1Char('@')))
        return QString();
    const QStringList parts = key.split(QLatin1Char(';'));
    const bool named = parts.size() == 2
        || (parts.size() == 3 && (parts.at(2) == QLatin1String("retrograde") || parts.at(2) == QLatin1String("direct")));
    if (!named)
        return QString();
    const QString file = ReadingPictures::firstPictureIn(resourceDir() + QStringLiteral("pictures/transits/") + parts.at(1));
    return file.isEmpty() ? QString() : ReadingPictures::fileImageTag(file, scale, size);
}

// Lists the rows in editor order, parses once, then numbers the texts by walking the same rows.
// The numbers come from the row order alone, so the two loops that add rows and the one that reads
// them must be changed together.
QMap<QString, QString> ParserTransits::defaultTexts(int fieldId)
{
    itemKeys.clear();
    entryKeys.clear();
    defaultRows.clear();
    int index = 0;
    int motionCode = 0;
    decodeFieldId(fieldId, &index, &motionCode);
    const QString transit = index > 0 ? Planets::keyName(indexPoints[index]) : QString();
    const QString motion = motionWord(motionCode);
    const QString item = QStringLiteral("###transits;%1").arg(transit);
    itemKeys << item;

    // The row and the key list get the same lower-cased key, because the text is looked up by the
    // row's key after parsing.
    auto addRow = [&](const QString &natal, const QString &kind, const QString &key) {
        defaultRows.append({transit, natal, kind, motion, key.toLower()});
        entryKeys << key.toLower();
    };
    const QList<int> natalPoints = Planets::listPlanets();
    // Each natal point adds eight rows: the header, adv, harm and five aspects. The header has to
    // come first, as it opens the point's group in the loop that numbers the rows.
    for (int natalId : natalPoints) {
        const QString natal = Planets::keyName(natalId);
        addRow(natal, QStringLiteral("Header"),
               motion.isEmpty() ? QStringLiteral("###transits;%1@%2").arg(transit, natal)
                                : QStringLiteral("###transits;%1@%2;%3").arg(transit, natal, motion));
        addRow(natal, QStringLiteral("adv"), QStringLiteral("###nataltransits;%1@%2;adv").arg(transit, natal));
        addRow(natal, QStringLiteral("harm"), QStringLiteral("###nataltransits;%1@%2;harm").arg(transit, natal));
        // Only Mercury to Pluto turn back, so only their aspects have texts by motion.
        const bool byMotion = !motion.isEmpty() && natalId >= PointId::Mercury && natalId <= PointId::Pluto;
        for (const QString &name : aspectNames) {
            addRow(natal, name,
                   byMotion ? QStringLiteral("###transits;%1@%2;%3;%4").arg(transit, natal, name, motion)
                            : QStringLiteral("###transits;%1@%2;%3").arg(transit, natal, name));
        }
    }
    // The empty kind marks a house row for the numbering below, where houses continue the group
    // count after the last natal point.
    for (int house = 1; house <= 12; ++house) {
        addRow(QStringLiteral("%1house").arg(house), QString(),
               motion.isEmpty() ? QStringLiteral("###transits;%1;%2house").arg(transit).arg(house)
                                : QStringLiteral("###transits;%1;%2house;%3").arg(transit).arg(house).arg(motion));
    }
    parseReadings();

    QMap<QString, QString> result;
    // The transiting point's text is stored under the bare "0;0", while the other rows have their
    // key appended.
    result.insert(QStringLiteral("0;0"), titlesToBold(itemTexts.value(item)));
    int group = 1;
    int headerGroup = 1;
    int aspectNumber = 1;
    for (const TransitTextRow &row : qAsConst(defaultRows)) {
        const QString text = titlesToBold(entryTexts.value(row.key));
        // The group moves on at once, so headerGroup keeps the point's number for the rows that
        // follow. For the second natal point the header is "2;0;0", adv "2;0;1", harm "2;0;2" and
        // the trine "2;4".
        if (row.kind == QLatin1String("Header")) {
            headerGroup = group;
            result.insert(QStringLiteral("%1;0;0").arg(group) + row.key, text);
            ++group;
            aspectNumber = 1;
        } else if (row.kind == QLatin1String("adv")) {
            result.insert(QStringLiteral("%1;0;1").arg(headerGroup) + row.key, text);
        } else if (row.kind == QLatin1String("harm")) {
            result.insert(QStringLiteral("%1;0;2").arg(headerGroup) + row.key, text);
        } else if (row.kind.isEmpty()) {
            result.insert(QStringLiteral("%1;0").arg(group) + row.key, text);
            ++group;
        } else {
            result.insert(QStringLiteral("%1;%2").arg(headerGroup).arg(aspectNumber) + row.key, text);
            ++aspectNumber;
        }
    }
    return result;
}

// Needs no database: it names the two points in the order of the aspect and tells the user which
// mode has texts.
QString ParserTransits::genericAspectText(const Aspect &aspect)
{
    const AspectDescriptionCommon definitions;
    return noDataHeadingStart
        + aspectHeading(Planets::keyName(aspect.id1), definitions.aspect(aspect.id).key, Planets::keyName(aspect.id2))
        + noDataHeadingEnd + QStringLiteral("<br><br>Use \"Natal + Transit\" mode to get personal interpretations");
}

// Joins the text of the pair with that of the aspect. The pair goes through the item list and the
// aspect through the entry list, so each is read from its own map. Aspects that are not major are
// not looked up and get the "No data." text. The exchanged key that the forecast falls back on is
// not tried here.
QString ParserTransits::natalTransitAspectText(const Aspect &aspect)
{
    const AspectDescriptionCommon definitions;
    const QString transit = Planets::keyName(aspect.id2);
    const QString natal = Planets::keyName(aspect.id1);
    const QString aspectName = definitions.aspect(aspect.id).key;
    const QString pair = pairKey(transit, natal, aspect.colorClass);
    QString text;
    if (aspect.kind == AspectDescription::Major) {
        const QString aspectKey = QStringLiteral("###transits;%1@%2;%3").arg(transit, natal, aspectName).toLower();
        // A conjunction has no pair text: its own aspect text tells what it means.
        itemKeys = pair.startsWith(conjunctionPairPrefix) ? QStringList() : QStringList{pair};
        entryKeys = QStringList{aspectKey};
        parseReadings();
        text = itemTexts.value(pair) + entryTexts.value(aspectKey);
    }
    if (text.isEmpty())
        text = noDataHeadingStart + aspectHeading(transit, aspectName, natal) + noDataHeadingEnd
            + QStringLiteral("<br><br>No data.");
    const QString placeholder = QStringLiteral("{period}");
    const int first = text.indexOf(placeholder);
    // Removes the line break directly before the first mark, which would otherwise leave an empty
    // line once the mark is gone. The test for at least 4 characters keeps the comparison from
    // starting before the text.
    if (first >= 4 && text.midRef(first - 4, 4) == QLatin1String("<br>"))
        text.remove(first - 4, 4);
    // The views find the heading by its bold-italic markup: they enlarge it and put the
    // period's dates under it.
    return titlesToBold(text.remove(placeholder));
}

// Writes the heading and "No data." without looking anything up; the point serves only to tell the
// motion. A retrograde point reads like "Mars(retrograde) trine Venus".
QString ParserTransits::motionAspectText(const Planet &point, const Aspect &aspect)
{
    const AspectDescriptionCommon definitions;
    const QString first = Planets::keyName(aspect.id1);
    const QString second = Planets::keyName(aspect.id2);
    const QString aspectName = definitions.aspect(aspect.id).key;
    const QString motion = motionWord(point.retrograde);
    const QString heading = motion.isEmpty()
        ? aspectHeading(first, aspectName, second)
        : QStringLiteral("%1(%2) %3 %4").arg(capitalize(first), motion, aspectName, capitalize(second));
    return noDataHeadingStart + heading + noDataHeadingEnd + QStringLiteral("<br><br>No data.");
}
