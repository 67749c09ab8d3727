#pragma once

#include "GlobalEnums.h"
#include "PersonalData.h"
#include "TypeUpdate.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class AppSettings;
class Mediator;
class QSettings;
class ReturnDatePlanets;

// The wheel page's choices and texts (QML type "ControlWidgetWheel" 1.0): the chart type, the
// live clock ("Now"), the planetary-return mode and planet, the two table switches, and the
// texts of the information column for the chart and, in the two-chart types, the second chart.
// It steers the Mediator's live clock and hands it the moment the user typed or chose. The
// wheel, the planet table and the return navigator are items of the page that follow its signals.
// The choices of the page are kept in the settings store. GUI thread only.
class ControlWidgetWheel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString dateWheel READ dateWheel NOTIFY dateWheelChanged)
    // The texts of the information column: the moments change with every broadcast and every
    // chart type, the places only when one of their texts does (not with the clock's ticks).
    Q_PROPERTY(QString dateTime READ dateTimeText NOTIFY dataChanged)
    Q_PROPERTY(QString city READ city NOTIFY placesChanged)
    Q_PROPERTY(QString latWheel READ latWheel NOTIFY placesChanged)
    Q_PROPERTY(QString longWheel READ longWheel NOTIFY placesChanged)
    Q_PROPERTY(QString localDateTime READ localDateTime NOTIFY dataChanged)
    Q_PROPERTY(QString localCity READ localCity NOTIFY placesChanged)
    Q_PROPERTY(QString localLatWheel READ localLatWheel NOTIFY placesChanged)
    Q_PROPERTY(QString localLongWheel READ localLongWheel NOTIFY placesChanged)
    Q_PROPERTY(QString currentDate READ currentDate WRITE setCurrentDate NOTIFY currentDateChanged)
    // Handed to the aspect grid with every dataChanged; follows the chart type unless written.
    Q_PROPERTY(bool isCurrentDate READ isCurrentDate WRITE setIsCurrentDate)
    Q_PROPERTY(bool isViewTableAspect READ isViewTableAspect WRITE setIsViewTableAspect NOTIFY viewTableAspectChanged)
    Q_PROPERTY(bool isViewTableAngle READ isViewTableAngle WRITE setIsViewTableAngle NOTIFY viewTableAngleChanged)
    Q_PROPERTY(bool useNow READ useNow NOTIFY useNowChanged)
    Q_PROPERTY(bool isNow READ isNow WRITE setIsNow NOTIFY nowChanged)
    Q_PROPERTY(GlobalEnums::TypeNatal typeNatal READ typeNatal NOTIFY typeNatalChanged)
    Q_PROPERTY(int indexTypeNatal READ indexTypeNatal WRITE setIndexTypeNatal NOTIFY indexTypeNatalChanged)
    Q_PROPERTY(QStringList listTypeNatal READ listTypeNatal CONSTANT)
    Q_PROPERTY(bool isReturnPlanet READ isReturnPlanet WRITE setIsReturnPlanet NOTIFY isReturnPlanetChanged)
    Q_PROPERTY(int indexReturnPlanet READ indexReturnPlanet WRITE setIndexReturnPlanet NOTIFY indexReturnPlanetChanged)
    Q_PROPERTY(bool isStartWheelPos READ isStartWheelPos CONSTANT)
    // The last dataChanged came from a tick of the live clock: only the moment moved, never the
    // chart settings, the records or the chart type.
    Q_PROPERTY(bool clockTick READ clockTick NOTIFY dataChanged)

public:
    explicit ControlWidgetWheel(QObject *parent = nullptr);
    ~ControlWidgetWheel() override;

    static void registerQmlType();

    // Long date, time and offset of the chart moment; rebuilt by writes of currentDate only.
    QString dateWheel() const { return m_dateWheel; }
    // Moment and offset of the chart (type 0: the broadcast moment, else the first record's).
    QString dateTimeText() const;
    QString city() const;
    QString latWheel() const;
    QString longWheel() const;
    // Moment and offset of the second chart; the chart moment while the clock or the returns run.
    // The second chart's texts are empty for the chart types with one chart.
    QString localDateTime() const;
    QString localCity() const;
    QString localLatWheel() const;
    QString localLongWheel() const;

    // The date field's moment: the typed one while it waits for showDatePos(), else the chart
    // moment.
    QString currentDate() const;
    // A typed moment, read as the civil time of the present place; it waits for showDatePos(),
    // so the live clock's ticks neither replace it in the field nor in what is shown. One that
    // cannot be read changes nothing and reaches no one; the field is told to show the chart
    // moment again.
    void setCurrentDate(const QString &text);
    // Whether a date field text reads as a moment at all.
    Q_INVOKABLE bool isReadableDate(const QString &text) const;

    bool isCurrentDate() const { return m_isCurrentDate; }
    void setIsCurrentDate(bool value) { m_isCurrentDate = value; }
    bool isViewTableAspect() const { return m_isViewTableAspect; }
    void setIsViewTableAspect(bool value);
    bool isViewTableAngle() const { return m_isViewTableAngle; }
    void setIsViewTableAngle(bool value);

    bool useNow() const { return m_useNow; }
    bool isNow() const { return m_isNow; }
    // Starts the live clock for the chart types that show the present (0, 3, 4), else stops it.
    void setIsNow(bool value);

    // The chart type drawn: the chosen one, or while a partner type has no enabled partner, the
    // chart of the pair that remains (see drawnType).
    GlobalEnums::TypeNatal typeNatal() const { return m_typeNatal; }
    int indexTypeNatal() const { return m_indexTypeNatal; }
    // Stored, saved and applied; a value outside the chart types gives the present moment (0).
    void setIndexTypeNatal(int index);
    QStringList listTypeNatal() const { return typeNames; }

    bool isReturnPlanet() const { return m_isReturnPlanet; }
    void setIsReturnPlanet(bool value);
    int indexReturnPlanet() const { return m_indexReturnPlanet; }
    // An index into the return navigator's planets; clamped to them, then saved.
    void setIndexReturnPlanet(int index);
    // The clock was wanted at start ("natalChart"/"startWheelPos" 0).
    bool isStartWheelPos() const { return m_isStartWheelPos; }
    bool clockTick() const { return m_clockTick; }

    // Every view computes for the chart moment; the clock stops.
    Q_INVOKABLE void showDatePos();
    // Shows the chart at the navigator's current return, the moment itself (no text read back
    // at another offset); nothing happens without one or when the chart already shows it.
    Q_INVOKABLE void showReturn(ReturnDatePlanets *returns);
    // The navigator's next search finds the returns around the chart moment (the typed one while
    // it waits): its current return is the first at or after that moment. Nothing is aimed
    // before the first broadcast.
    Q_INVOKABLE void aimReturnsAtChartMoment(ReturnDatePlanets *returns) const;
    // Runs the clock while the now mode is on for a chart type that shows the present.
    Q_INVOKABLE void runCurrentDate();

    static bool typeShowsPresent(int type);
    static bool typeNeedsPartner(int type);
    // Without a partner the partner's ring is left out: partner and natal with partner give the
    // natal chart, partner with transits the transits alone.
    static GlobalEnums::TypeNatal drawnType(int chosen, bool hasPartner);
    // The chosen chart type needs a partner and none is enabled.
    Q_INVOKABLE bool isPartnerMissing() const;

public slots:
    // The personal panel was accepted: the Mediator has already stopped the clock.
    void isNowStop();
    void updateData(PersonalData pers, PersonalData local, PersonalData partner, TypeUpdate type);

signals:
    void dateWheelChanged();
    void currentDateChanged();
    void viewTableAspectChanged();
    void viewTableAngleChanged();
    void useNowChanged();
    void nowChanged();
    void indexTypeNatalChanged();
    void isReturnPlanetChanged();
    void indexReturnPlanetChanged();
    void dataChanged();
    // The chart type drawn changed (not at every tick, as dataChanged); comes before dataChanged.
    void typeNatalChanged();
    // One of the place texts of the information column changed; comes before dataChanged.
    void placesChanged();
    // A partner type was chosen without an enabled partner, or a data change took the partner of
    // the chosen type away: asked once for each, never for what the program starts with.
    void askForPartner();

private:
    bool hasSecondChart() const;
    void applyTypeNatal();
    // Picks the records the chart type shows and tells when their place texts changed.
    void chooseRecords();
    // Tells a change of the drawn type since shownType, then the new data.
    void announceData();
    void steerClock(bool run);
    void rebuildDateWheel();
    // The civil date and time of a 19-character date field text at the present place's offset.
    QDateTime typedMoment(const QString &text) const;

    Mediator *mediator;
    std::unique_ptr<QSettings> settings;
    AppSettings *sharedSettings;
    PersonalData personal;
    PersonalData local;
    PersonalData partner;
    PersonalData first;
    PersonalData second;
    QStringList typeNames;
    GlobalEnums::TypeNatal m_typeNatal = GlobalEnums::Current;
    // The type last told by typeNatalChanged.
    GlobalEnums::TypeNatal shownType = GlobalEnums::Current;
    QDateTime m_dateTime;
    // A typed moment not shown yet; invalid when there is none.
    QDateTime typedDateTime;
    // Until the first broadcast says otherwise, a partner is assumed.
    bool hasPartner = true;
    // Whether the chart's missing partner is known to the user: asked for, or as the program
    // started (a question at every start where the stored type lacks a partner helps no one).
    bool missingPartnerKnown = false;
    bool hadData = false;
    bool m_useNow = false;
    bool m_isNow = false;
    QString m_dateWheel;
    bool m_isViewTableAspect = true;
    bool m_isViewTableAngle = false;
    int m_indexTypeNatal = 0;
    bool m_isReturnPlanet = false;
    int m_indexReturnPlanet = 1;
    bool m_isStartWheelPos = true;
    bool m_isCurrentDate = true;
    bool m_clockTick = false;
    // The place texts last told to the page.
    QStringList shownPlaces;
};
