#pragma once

#include "ParserInfoData.h"

// The natal reading: for every chart point an item for its sign ("Sun in zodiac") and one for
// its house ("Sun in house"), each with the database's text of the point in that sign or house.
// The built-in layout leaves out the nodes and Lilith. One object per reading (see ParserInfoData).
class ParserKelmarith : public ParserInfoData
{
    Q_OBJECT
public:
    explicit ParserKelmarith(const QStringList &lines, QObject *parent = nullptr);

    QMap<QString, QString> defaultTexts(int fieldId) override;

    // The point of a natal field id: ids 1-15 sign items, 16-30 house items of the same points;
    // -1 for the header field 0, the id itself beyond 30.
    static int fieldPoint(int fieldId);

protected:
    void collectKeys() override;
    QString itemKey(const LayoutField &field) const override;
    QString entryKey(const LayoutField &field, int group, int pair) const override;
    QList<LayoutField> layoutFields(const LayoutSetting &layout) const override;
    QString assembleDocument() override;
    QString pictureHtml(const QString &key, QSize *size) override;

private:
    QString itemKeyOf(int fieldId) const;
};
