#pragma once

#include "AspectPeriod.h"
#include "AstroSettings.h"
#include "EphemerisList.h"
#include "MoonInfo.h"
#include "PersonalData.h"
#include "ReturnDateEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>

#include <functional>

class QDataStream;

// The data a report is drawn from. It holds two sets of person, local data, partner, chart
// settings and date-time: the application's, as the main window had them when the record was
// filled, and the report's own, stored in the layout file. `custom` chooses which set the
// reading operations give to the painters and chart items. The record also carries the
// report's planetary-return moments and the chart items' result caches.
// Owned by the print page; items, pages and views only point to it. GUI thread only.
class ReportChartData
{
public:
    // First layout version that stores the report's date-time, local data and return dates,
    // and the person records with their offset and zone.
    static constexpr int firstVersionWithOwnMoment = 263;
    // First layout version that stores whether the report has an own set at all, and with each
    // person whether its zone is in use and its place names.
    static constexpr int firstVersionWithWholePersons = 265;

    // Finished results of the chart items, so that a report painted again, or an item repeated
    // on several pages, computes once. Each entry is keyed by everything its result depends on
    // (the kind of item, its own dates, step, points and offset, and the persons and chart
    // settings it was computed from, see ChartItemCacheKey), so two items that differ in any of
    // these never share a result. Only results that arrived are stored, never sample content.
    struct EphemerisResult
    {
        QList<EphemerisList> rows; // one series per chart point
        QList<QDateTime> dates;    // the moment of each row
    };
    struct AspectPeriodResult
    {
        QList<AspectPeriod> periods;
        QMap<int, int> linePositions; // rows used per planet band
    };
    QHash<QByteArray, EphemerisResult> ephemerisCache;
    QHash<QByteArray, MoonInfo> moonCache;
    QHash<QByteArray, AspectPeriodResult> periodCache;
    QList<ReturnDateEntry> returnDates;
    // Chart items that were painted without their result because the calculation did not
    // report in time (or was abandoned); a renderer resets it before a render and caches only
    // a render that leaves it at 0.
    int itemsWithoutResult = 0;
    // Told the key of each chart item as its painting begins (a renderer shows it); may be empty.
    std::function<void(const QString &itemKey)> itemStarted;
    // Written directly by the global-property row that switches to the report's own data.
    bool custom = false;

    // The set that `custom` chooses.
    PersonalData personalData() const;
    PersonalData localData() const;
    // The report's partner, or else the application partner at partnerIndex(); a default
    // record when that index names no partner (the "New data" position or none).
    PersonalData partnerData() const;
    AstroSettings astroSettings() const;
    // The report's own moment while it uses its own data and has one, else the application's.
    QDateTime dateTime() const;
    bool isCustom() const { return custom; }
    // The moment the designer shows for the report: dateTime().
    QDateTime shownDateTime() const;
    // The moment a chart item shows for its "Planetary Returns" choice: entry number n (1 the
    // first) of the return dates, or the report's date-time for 0 and for a number the list
    // does not reach (an entry removed after the item chose it).
    QDateTime returnMoment(int entryNumber) const;

    // The ephemeris series of the Table and Graph items, or the aspect periods, are computed
    // anew when next painted (an item's properties changed).
    void clearEphemerisCache();
    void clearPeriodCache();

    // -1 never chosen, 0 the application person, 1 the report's own person and local data.
    int personalIndex() const { return m_personalIndex; }
    // 0 .. n-1 the application partner there, n the report's own partner, -1 none.
    int partnerIndex() const { return m_partnerIndex; }
    void setPersonalIndex(int index) { m_personalIndex = index; }
    void setPartnerIndex(int index) { m_partnerIndex = index; }

    PersonalData customPersonalData() const { return m_customPersonal; }
    PersonalData customLocalData() const { return m_customLocal; }
    PersonalData customPartnerData() const { return m_customPartner; }
    AstroSettings customAstroSettings() const { return m_customAstroSettings; }
    QDateTime customDateTime() const { return m_customDateTime; }
    // Each makes the own set the report's own (hasOwnSet()).
    void setCustomPersonalData(const PersonalData &data);
    void setCustomLocalData(const PersonalData &data);
    void setCustomPartnerData(const PersonalData &data);
    void setCustomAstroSettings(const AstroSettings &settings);
    void setCustomDateTime(const QDateTime &dateTime);
    // Whether the own set is the report's own: read from a layout that stores one, given
    // through a setter above, or in use (`custom`). Until then it is a copy of the application's
    // set, as a new report starts, and a layout stores none of it.
    bool hasOwnSet() const { return ownSet || custom; }

    PersonalData appPersonalData() const { return m_appPersonal; }
    PersonalData appLocalData() const { return m_appLocal; }
    QList<PersonalData> appPartnerList() const { return m_appPartners; }
    AstroSettings appAstroSettings() const { return m_appAstroSettings; }
    QDateTime appDateTime() const { return m_appDateTime; }
    // Until the user picks the report's own person, the report's person and local data
    // follow the application's.
    void setAppPersonalData(const PersonalData &data);
    void setAppLocalData(const PersonalData &data);
    // Sets the partner list and the active partner's index; the active partner becomes the
    // report's partner when it is one of the first four. Partner slots never filled in (the
    // blank record, switched off) are left out, and the index counts the partners kept.
    void setAppPartners(const QList<PersonalData> &list, int index);
    // Until the report has an own set, its own chart settings are the user's.
    void setAppAstroSettings(const AstroSettings &settings);
    void setAppDateTime(const QDateTime &dateTime) { m_appDateTime = dateTime; }

    // The report's own set (when it has one), `custom`, the indexes and the return dates as a
    // layout stores them. The application set and the caches are never stored.
    void write(QDataStream &stream) const;
    // Reads what write() stores, as the layout of the given version has it. The indexes are
    // taken only when the stream says the report uses its own data and names an index. Each
    // person is read back whole, as it was written: its zone, fixed offset or local mean time
    // and its place. Older versions lack parts: the date-time, local data and return dates
    // before 263 keep their values, the persons' fields not stored then (offset and zone before
    // 263, place names and list indexes before 265) are at their defaults, and a zone stored
    // before 265 is in use when there is one. A layout that stores no own set leaves the own set
    // a copy of the application's. A stream that breaks off or is damaged changes nothing,
    // returns false and keeps its error status.
    bool read(QDataStream &stream, int version);

private:
    // The own set becomes a copy of the application's: what a new report starts with.
    void followApplication();

    PersonalData m_appPersonal;
    PersonalData m_appLocal;
    QList<PersonalData> m_appPartners;
    AstroSettings m_appAstroSettings;
    QDateTime m_appDateTime;
    PersonalData m_customPersonal;
    PersonalData m_customLocal;
    PersonalData m_customPartner;
    AstroSettings m_customAstroSettings;
    QDateTime m_customDateTime;
    int m_personalIndex = -1;
    int m_partnerIndex = -1;
    bool ownSet = false;
};
