/*
 * Turns the wanted keys of one reading into a finished HTML document. receiveData() runs the steps
 * in a fixed order over shared maps: the section texts are read into itemTexts and entryTexts by
 * key, then rewritten in place as styled HTML with pictures. The setters must have filled the
 * input beforehand. A chosen layout is applied field by field and also sets the order of the
 * items; without one the built-in style covers the wanted keys.
 */
#include "ParserInfoData.h"

#include "GlobalOptions.h"
#include "Paths.h"
#include "ReadingMarkup.h"
#include "ReadingPictures.h"
#include "Planet.h"
#include "ReadingSections.h"
#include "ZodiacSign.h"

using namespace ReadingMarkup;

ParserInfoData::ParserInfoData(const QStringList &lines, QObject *parent)
    : QObject(parent), readingLines(lines), baseFont(QStringLiteral("Arial"))
{
    baseFont.setPointSize(GlobalOptions::defaultPointSize());
}

void ParserInfoData::setData(const QList<LayoutSetting> &layouts, const InfoUsers &infoUsers, int layoutIndex,
                             const ReadingScale &scale)
{
    this->layouts = layouts;
    this->infoUsers = infoUsers;
    this->layoutIndex = layoutIndex;
    this->scale = scale;
}

void ParserInfoData::setLayoutPictures(const std::shared_ptr<LayoutPictureCache> &pictures)
{
    layoutPictures = pictures;
}

bool ParserInfoData::isSkippedByDefault(int pointId)
{
    return pointId == PointId::AscendingNode || pointId == PointId::DescendingNode || pointId == PointId::Lilith;
}

QString ParserInfoData::signName(int sign)
{
    return zodiacSignAt(sign).name.toLower();
}

// The stored key is "group;pair" followed by the section key, so the text from "###" on is
// returned. Indexes outside the field's texts and a key without "###" both give an empty string,
// which applyField() takes as a sign to ask entryKey() instead.
QString ParserInfoData::customTextKey(const LayoutField &field, int group, int pair)
{
    if (group < 0 || group >= field.texts.size() || pair < 0 || pair >= field.texts.at(group).size())
        return QString();
    const QString &editorKey = field.texts.at(group).at(pair).first;
    const int start = editorKey.indexOf(QLatin1String("###"));
    return start >= 0 ? editorKey.mid(start) : QString();
}

void ParserInfoData::setMissingSections(const QStringList &keys, const QStringList &damaged)
{
    missingKeys.clear();
    // Keys are kept in normalised form because markMissingSections() normalises before it looks
    // them up; a raw key could miss its match.
    for (const QString &key : keys)
        missingKeys.insert(ReadingSections::normalisedKey(key));
    damagedFiles = damaged;
}

void ParserInfoData::receiveData()
{
    collectKeys();
    parseReadings();
    // The notes go in after parsing, which shows the gaps, and before the layout, so that they get
    // the same styling as a section's text.
    markMissingSections();
    applyLayout();
    orderItemsByLayout();
    QString html = assembleDocument();
    html = completeFontStyles(html);
    html = scaleFontSizes(html, scale);
    emit resultData(html);
    // Comes after the result, since finished() is the sign on which ParserInfoText ends the thread
    // and deletes this parser.
    emit finished();
}

const LayoutSetting *ParserInfoData::chosenLayout() const
{
    // Index 0 stands for the built-in style, so layouts count from 1: index 2 is layouts.at(1),
    // and with three layouts an index of 4 gives null.
    if (layoutIndex < 1 || layoutIndex > layouts.size())
        return nullptr;
    return &layouts.at(layoutIndex - 1);
}

QString ParserInfoData::headingBlock(const QString &text) const
{
    const LayoutSetting *layout = chosenLayout();
    if (!layout)
        return defaultStyledBlock(text, true);
    const QList<LayoutField> fields = layoutFields(*layout);
    if (fields.isEmpty())
        return text;
    return styledBlock(text, fields.first().headerFont, fields.first().headerColor);
}

// A section the reading wants and the damaged database lost is not left out in silence: its
// place says so.
void ParserInfoData::markMissingSections()
{
    if (missingKeys.isEmpty())
        return;
    const QString files = QStringLiteral("\"") + damagedFiles.join(QStringLiteral("\", \"")) + QStringLiteral("\"");
    // Escaped after the file names are filled in, so that quotes or an ampersand in them stay
    // plain text.
    const QString note = QStringLiteral("<i>%1</i>").arg(
        tr("The text of this section is missing: the reading texts of %1 are damaged.").arg(files).toHtmlEscaped());
    const auto mark = [&](const QStringList &keys, QMap<QString, QString> &texts) {
        for (const QString &key : keys)
            if (texts.value(key).isEmpty() && missingKeys.contains(ReadingSections::normalisedKey(key)))
                texts.insert(key, note);
    };
    mark(itemKeys, itemTexts);
    mark(entryKeys, entryTexts);
}

void ParserInfoData::parseReadings()
{
    ReadingSections::parse(readingLines, entryKeys, itemKeys, entryTexts, itemTexts);
}

QString ParserInfoData::picturesFile(const QString &relativePath, QSize *size) const
{
    return ReadingPictures::fileImageTag(resourceDir() + QStringLiteral("pictures/") + relativePath, scale, size);
}

void ParserInfoData::applyLayout()
{
    const LayoutSetting *layout = chosenLayout();
    if (!layout) {
        applyDefaultStyle();
        return;
    }
    const QList<LayoutField> fields = layoutFields(*layout);
    for (const LayoutField &field : fields)
        applyField(field);
}

void ParserInfoData::applyDefaultStyle()
{
    for (auto title = itemTitles.begin(); title != itemTitles.end(); ++title)
        title.value() = defaultStyledBlock(title.value(), true);
    for (const QString &key : qAsConst(itemKeys)) {
        QSize size(-1, -1);
        const QString picture = pictureHtml(key, &size);
        QString text = defaultStyledBlock(itemTexts.value(key), false);
        padBesidePicture(text, size, baseFont, scale);
        itemTexts.insert(key, picture + text);
    }
    for (const QString &key : qAsConst(entryKeys)) {
        const QString entry = entryTexts.value(key);
        // An entry without text is skipped so that no picture stands alone, whereas an item gets
        // its picture even when its own text is empty.
        if (entry.isEmpty())
            continue;
        QSize size(-1, -1);
        const QString picture = pictureHtml(key, &size);
        QString text = defaultStyledBlock(entry, false);
        padBesidePicture(text, size, baseFont, scale);
        entryTexts.insert(key, picture + text);
    }
}

QString ParserInfoData::chosenText(const LayoutField &field, const QString &databaseText, int group, int pair) const
{
    if (field.useDefault)
        return defaultStyledBlock(databaseText, false);
    // Flags can be fewer than the texts; a pair without a flag counts as built in. Only an
    // explicit false reaches the last line, where at() needs the pair to exist in field.texts, as
    // the calls in applyField() ensure.
    const bool builtIn = group < field.defaultFlags.size() && pair < field.defaultFlags.at(group).size()
        ? field.defaultFlags.at(group).at(pair)
        : true;
    if (builtIn)
        return styledBlock(databaseText, field.contentFont, field.contentColor);
    return htmlBody(field.texts.at(group).at(pair).second);
}

void ParserInfoData::applyField(const LayoutField &field)
{
    const QString key = itemKey(field);
    if (!itemKeys.contains(key))
        return;
    itemTitles.insert(key, field.useDefault ? defaultStyledBlock(itemTitles.value(key), true)
                                            : styledBlock(field.caption.toHtmlEscaped(), field.headerFont, field.headerColor));

    // Picture of a group: the layout's own picture, else the one of the pictures folder.
    auto picture = [&](int group, const QString &pictureKey, QSize *size, QFont *spacing) {
        const QImage image = group < field.images.size() ? field.images.at(group) : QImage();
        if (image.isNull()) {
            *spacing = baseFont;
            return pictureHtml(pictureKey, size);
        }
        *spacing = field.contentFont;
        const LayoutPictureCache::Tag shown = layoutPictures->tag(chosenLayout()->name, image, scale);
        *size = shown.size;
        return shown.html;
    };

    for (int group = 0; group < field.texts.size(); ++group) {
        // Group 0 is the item's own text, of which only pair 0 counts; groups from 1 hold its
        // entries.
        if (group == 0) {
            if (field.texts.at(0).isEmpty())
                continue;
            QString text = chosenText(field, itemTexts.value(key), 0, 0);
            QSize size(-1, -1);
            QFont spacing;
            const QString image = picture(0, key, &size, &spacing);
            padBesidePicture(text, size, spacing, scale);
            itemTexts.insert(key, image + text);
            continue;
        }
        for (int pair = 0; pair < field.texts.at(group).size(); ++pair) {
            // A stored key is used only if the reading wants that entry; a stored but unwanted key
            // skips the pair. With no stored key, entryKey() names the entry and its database text
            // is used whatever the pair's flag says.
            QString entry = customTextKey(field, group, pair);
            QString text;
            if (!entry.isEmpty() && entryKeys.contains(entry)) {
                text = chosenText(field, entryTexts.value(entry), group, pair);
            } else if (entry.isEmpty()) {
                const QString alternative = entryKey(field, group, pair);
                if (alternative.isEmpty() || !entryKeys.contains(alternative))
                    continue;
                const QString databaseText = entryTexts.value(alternative);
                text = field.useDefault ? defaultStyledBlock(databaseText, false)
                                        : styledBlock(databaseText, field.contentFont, field.contentColor);
                entry = alternative;
            } else {
                continue;
            }
            // With no database text the pair is left empty, even if the user wrote a text for it.
            // A missing-section note counts as text, so there a user's own text does replace the
            // note.
            if (entryTexts.value(entry).isEmpty())
                continue;
            QSize size(-1, -1);
            QFont spacing;
            const QString image = picture(group, entry, &size, &spacing);
            padBesidePicture(text, size, spacing, scale);
            entryTexts.insert(entry, image + text);
        }
    }
}

void ParserInfoData::orderItemsByLayout()
{
    const LayoutSetting *layout = chosenLayout();
    if (!layout)
        return;
    QStringList ordered;
    const QList<LayoutField> fields = layoutFields(*layout);
    for (const LayoutField &field : fields) {
        const QString key = itemKey(field);
        const int at = itemKeys.indexOf(key);
        // takeAt() removes each key as it is placed, so a second field for the same item adds
        // nothing. Keys left over have no field in the layout and drop out of the reading.
        if (at >= 0)
            ordered.append(itemKeys.takeAt(at));
    }
    itemKeys = ordered;
}
