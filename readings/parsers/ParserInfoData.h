#pragma once

#include "InfoUsers.h"
#include "LayoutPictureCache.h"
#include "LayoutSetting.h"
#include "ReadingScale.h"

#include <QFont>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

// Base of the three reading parsers. One object makes one reading: it is given the decoded
// lines of its database, the calculation and the chosen layout, moved to a thread of its own,
// and on receiveData() collects the keys it wants (subclass), finds their sections, applies the
// layout's titles, texts, pictures, fonts and colours, assembles the document (subclass), fixes
// its fonts and emits it. Temporary parsers that only answer a text request live on their
// caller's thread. Items are the units a layout field stands for; entries are the finer texts
// inside them.
class ParserInfoData : public QObject
{
    Q_OBJECT
public:
    explicit ParserInfoData(const QStringList &lines, QObject *parent = nullptr);

    // Called before the parser is moved to its thread.
    void setData(const QList<LayoutSetting> &layouts, const InfoUsers &infoUsers, int layoutIndex,
                 const ReadingScale &scale);

    // The needed sections (keys) that the damaged database files (names) lost: a reading that
    // wants one says so in its place. Called before the parser is moved to its thread.
    void setMissingSections(const QStringList &keys, const QStringList &damagedFiles);

    // The kept tags of the layouts' own pictures, shared with the other runs; without it the
    // parser keeps its own. Called before the parser is moved to its thread.
    void setLayoutPictures(const std::shared_ptr<LayoutPictureCache> &pictures);

    // The default texts of one layout field, keyed as the layout's text pairs are: the group,
    // ";", the pair and the section key ("0;0" + item key for the item's own text).
    virtual QMap<QString, QString> defaultTexts(int fieldId) = 0;

    // The section key stored with the user's text of an entry of a field, empty when none.
    static QString customTextKey(const LayoutField &field, int group, int pair);

signals:
    void resultData(QString html);
    void finished();

public slots:
    void receiveData();

protected:
    // Fills entryKeys, itemKeys and itemTitles from infoUsers.
    virtual void collectKeys() = 0;
    virtual QString itemKey(const LayoutField &field) const = 0;
    // The entry a field's text pair stands for when no section key is stored with it.
    virtual QString entryKey(const LayoutField &field, int group, int pair) const = 0;
    virtual QList<LayoutField> layoutFields(const LayoutSetting &layout) const = 0;
    virtual QString assembleDocument() = 0;
    // An image tag for the key from the pictures folder, or empty; sets size when there is one.
    virtual QString pictureHtml(const QString &key, QSize *size) = 0;

    // The nodes and Lilith: the built-in default layout (index 0) leaves their texts out.
    static bool isSkippedByDefault(int pointId);
    // A sign's name as the section keys write it ("aries"), by its number 0-11.
    static QString signName(int sign);

    // The chosen layout, or null for the built-in default style (index 0 or beyond the list).
    const LayoutSetting *chosenLayout() const;
    // A line of the document's heading (its title, the persons) in the header style of the
    // chosen layout's first field of this reading; the built-in style without a chosen layout,
    // unstyled when the layout has no field of this reading.
    QString headingBlock(const QString &text) const;
    // The section texts of the wanted keys.
    void parseReadings();
    // An image tag for a picture file under the resource folder's "pictures/".
    QString picturesFile(const QString &relativePath, QSize *size) const;

    InfoUsers infoUsers;
    QMap<QString, QString> entryTexts;
    QMap<QString, QString> itemTexts;
    QMap<QString, QString> itemTitles;
    QStringList entryKeys;
    QStringList itemKeys;
    QStringList readingLines;
    int layoutIndex = 0;
    QList<LayoutSetting> layouts;
    QFont baseFont;
    ReadingScale scale;
    QSet<QString> missingKeys;
    QStringList damagedFiles;
    std::shared_ptr<LayoutPictureCache> layoutPictures = std::make_shared<LayoutPictureCache>();

private:
    void markMissingSections();
    void applyLayout();
    void applyDefaultStyle();
    void applyField(const LayoutField &field);
    void orderItemsByLayout();
    // The text of an entry or item by the field's choices: built-in style, the field's content
    // font, or the user's own text.
    QString chosenText(const LayoutField &field, const QString &databaseText, int group, int pair) const;
};
