#pragma once

#include "Aspect.h"
#include "ParserInfoData.h"

// The synastry reading: for every aspect between a point of the person and one of the partner
// the database's text of that pair, grouped under the person's point, then the compatibility of
// the two Sun signs. Also answers the default texts of a synastry field and the text of one
// aspect on its caller's thread. One object per reading or request (see ParserInfoData).
class ParserSynastry : public ParserInfoData
{
    Q_OBJECT
public:
    explicit ParserSynastry(const QStringList &lines, QObject *parent = nullptr);

    QMap<QString, QString> defaultTexts(int fieldId) override;
    // The text of the pair of one aspect (id1 the person's point), its headings bold italic, or
    // a heading and "No data.".
    QString aspectText(const Aspect &aspect);

    // The item key of a synastry field id: points for 1-15, Sun-sign compatibility for 16-27.
    static QString synastryItemKey(int fieldId);
    // The partner's point of an entry group (1-15); -1 for group 0.
    static int synastryPartnerPoint(int group);

protected:
    void collectKeys() override;
    QString itemKey(const LayoutField &field) const override;
    QString entryKey(const LayoutField &field, int group, int pair) const override;
    QList<LayoutField> layoutFields(const LayoutSetting &layout) const override;
    QString assembleDocument() override;
    // Items and entries of this reading carry no pictures of their own.
    QString pictureHtml(const QString &key, QSize *size) override;

private:
    QString sectionPicture(const QString &folder) const;
    bool hasEntryFor(const QString &itemKey) const;

    QString compatibilityTitle;
};
