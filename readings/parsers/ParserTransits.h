#pragma once

#include "Aspect.h"
#include "ParserInfoData.h"
#include "Planet.h"

#include <QList>
#include <QStringList>

// One row of the default texts of a transit layout field: the transiting point, the natal
// point (or "Nhouse"), the kind ("Header", "adv", "harm", an aspect name, or empty for a house),
// the motion and the section key.
struct TransitTextRow
{
    QString transitPoint;
    QString natalPoint;
    QString kind;
    QString motion;
    QString key;
};

// The forecast reading: one item per transiting point (and per motion of it) with the point's
// text, its passage through a natal house, and for every natal point it aspects the harmonious
// or adverse text of the pair and the text of each aspect with the dates it holds. Also answers
// the default texts of a transit field and the text of one aspect on its caller's thread.
// One object per reading or request (see ParserInfoData).
class ParserTransits : public ParserInfoData
{
    Q_OBJECT
public:
    explicit ParserTransits(const QStringList &lines, QObject *parent = nullptr);

    QMap<QString, QString> defaultTexts(int fieldId) override;

    // A heading and the hint to use the natal-plus-transit chart; reads no database text.
    QString genericAspectText(const Aspect &aspect);
    // The database's text of the pair and of the aspect between a transiting (id2) and a natal
    // point (id1); major aspects only, else a heading and "No data.". Headings are bold italic.
    QString natalTransitAspectText(const Aspect &aspect);
    // A heading with the point's motion and "No data.".
    QString motionAspectText(const Planet &point, const Aspect &aspect);

    // Items of a point whose periods carry different motions are split by motion.
    bool splitByMotion = false;

    // A transit field id as point index (0 header, 1 Sun, 2 Moon, 3 Lilith, 4-11 Mercury to
    // Pluto, 12 and 13 the nodes, 14 Midheaven, 15 Ascendant) and motion (0 none, 1
    // retrograde, 2 direct).
    static void decodeFieldId(int fieldId, int *pointIndex, int *motion);
    static QString motionWord(int motion);

protected:
    void collectKeys() override;
    QString itemKey(const LayoutField &field) const override;
    QString entryKey(const LayoutField &field, int group, int pair) const override;
    QList<LayoutField> layoutFields(const LayoutSetting &layout) const override;
    QString assembleDocument() override;
    QString pictureHtml(const QString &key, QSize *size) override;

private:
    QString houseCaption(const QString &houseKey) const;
    static QString titleKey(const QString &key);
    // The key of the harmonious (colour class 1) or adverse (2) text of a transiting and a natal
    // point; a conjunction (0) gets a key of its own that names no database section.
    static QString pairKey(const QString &transit, const QString &natal, int colorClass);
    static QString aspectHeading(const QString &first, const QString &aspect, const QString &second);

    QList<TransitTextRow> defaultRows;
    QMap<QString, QString> periodTexts;           // aspect key -> the dates of its periods
    QMap<QString, QStringList> itemPairKeys;      // item key -> pair keys, in the order found
    QMap<QString, QString> houseKeys;             // item key -> its house key
    QMap<QString, QStringList> pairAspectKeys;    // pair key -> aspect keys, in the order found
    QMap<QString, QString> alternativeKeys;       // aspect key -> key to use when it has no text
    QMap<QString, QString> aspectTitles;
};
