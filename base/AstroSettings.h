#pragma once

#include <QList>
#include <QMetaType>
#include <QVariant>
#include <QVariantMap>

class QDataStream;

// Which chart points a chart contains and whether aspects and retrograde marks are shown.
// The field order is the flag number of setFlag() and the stream layout.
struct AstroSettings
{
    bool retrograde = false;
    bool majorAspects = false;
    bool minorAspects = false;
    bool sun = true;
    bool moon = true;
    bool mercury = true;
    bool venus = true;
    bool mars = true;
    bool jupiter = true;
    bool saturn = true;
    bool uranus = true;
    bool neptune = true;
    bool pluto = true;
    bool ascendant = false;
    bool meridian = false;
    bool ascendingNode = false;
    bool descendingNode = false;
    bool lilith = false;

    static constexpr int flagCount = 18;

    bool operator==(const AstroSettings &other) const;
    bool operator!=(const AstroSettings &other) const { return !(*this == other); }

    // Flag number 0..17 in field order; other numbers change nothing.
    void setFlag(int number, bool value);
    bool flag(int number) const;
    static const char *flagName(int number);

    // Enabled point ids in display order 0-9, 10, 24, 12 (every one of them with all = true).
    // The Ascendant and Midheaven are added by the chart-point builder, never here.
    QList<int> planetIds(bool all) const;

    QVariantMap toVariantMap() const;
    static AstroSettings fromVariantMap(const QVariant &map);

    void writeToStream(QDataStream &stream) const;
    void readFromStream(QDataStream &stream);

private:
    bool *fieldAt(int number);
};

// Lets signal spies and QVariant carry the record (the chart-settings objects emit it).
Q_DECLARE_METATYPE(AstroSettings)
