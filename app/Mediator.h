#pragma once

#include "AstroSettings.h"
#include "PersonalData.h"
#include "TypeUpdate.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>

class AppSettings;
class AstroSettingsObjectCommon;
class Clock;
class ClockTimer;
class ControlPersonalData;
class ReportChartData;

// The hub between the user's data and the views. It keeps copies of the person, the local data
// (present place and the chart moment), the active partner, the partner list and the global chart
// settings, and broadcasts dataUpdate whenever any of them changes or a page that needs them
// becomes current. While the chart page is shown and renewal is on, the local moment becomes the
// present once a second. It also settles the main window's size changes and relays restarts.
// One process-wide object (instance()/release()); QML context property "cMediator".
// GUI thread only.
class Mediator : public QObject
{
    Q_OBJECT
    // Declared constant so that bindings do not follow it; every explicit read computes it anew.
    Q_PROPERTY(int correctData READ correctData CONSTANT)

public:
    static constexpr int renewalInterval = 1000;
    static constexpr int sizeSettleInterval = 500;

    // Without a clock the computer's time and Qt's timers are used; a given clock must outlive
    // the Mediator.
    explicit Mediator(Clock *clock = nullptr, QObject *parent = nullptr);
    ~Mediator() override;

    // The process-wide Mediator; every call adds a use, which its holder gives back with
    // release() when it is destroyed. The last release deletes it; a later instance() makes a new one.
    static Mediator *instance();
    static void release();
    static int useCount();

    // Takes its data from the controller and the global chart settings from the settings object
    // (neither owned) and follows their changes. Called once by the main view.
    void init(ControlPersonalData *data, AstroSettingsObjectCommon *settingsObject);

    // The chart settings of a custom group ("wheel", "aspect", "map"); the global ones for an
    // empty group.
    AstroSettings astroSettings(const QString &group) const;
    // A report data source whose application set holds the Mediator's present state; with
    // renewal on and the moment the clock's, the moment (and the local data's) is the present.
    ReportChartData chartData() const;
    // Null until the main view reported one.
    QRect windowGeometry() const { return geometry; }
    // A change of width or height (re)starts the wait for sizeChanged(); moves only store.
    void setWindowGeometry(const QRect &rect);
    bool isRenewalActive() const;
    // Whether the chart moment follows the clock (Now on and no moment chosen since): a report
    // made a while ago no longer shows it.
    bool followsPresent() const { return renewal && momentFromClock; }
    // Stores the chart moment without a broadcast.
    void setDateTime(const QDateTime &value)
    {
        dateTime = value;
        momentFromClock = false;
    }
    // The wheel's GlobalEnums::TypeNatal; with renewal on, data changes keep the clock running
    // only for the present moment (0) and the personal transit (3).
    void setTypeNatal(int type) { typeNatal = type; }
    // An explicit chart moment: stops the clock (renewal stays on), broadcasts UpdateAll.
    void setCalculateDate(const QDateTime &value);
    // Switches renewal on and, unless the clock already runs, starts it with an immediate tick.
    void startRenewal();
    void stopRenewal();
    // The local data's offset from UTC in hours.
    float localUtc() const;
    // What the last broadcast carried, for a view made after it: the person, the local data (the
    // chart moment among them) and the active partner. Empty records until init().
    bool hasData() const { return !dataControl.isNull(); }
    PersonalData personalData() const { return personal; }
    PersonalData localData() const { return local; }
    PersonalData partnerData() const { return partner; }
    // The present as the civil time of the local data's own zone, carrying that offset.
    QDateTime presentMoment() const;

    // 1 the person, 2 the local data, 3 the enabled active partner lies at latitude and
    // longitude 0 (checked in that order); 0 when none does.
    int correctData() const;

    // The main window shows page w (TypeWindow).
    Q_INVOKABLE void setCurrentWindow(int w);
    // A data panel w (TypeDialog) was opened, accepted or cancelled (TypeDialogAction type).
    Q_INVOKABLE void setOpenDialog(int w, int type);
    Q_INVOKABLE void restart();

signals:
    // Renewal went off because the personal panel was accepted on the chart page.
    void renewalNatalStop();
    void signalRestart();
    // The main window's size has not changed for sizeSettleInterval ms.
    void sizeChanged();
    // The data were read anew; the print page refreshes its list.
    void printListLayout();
    void dataUpdate(PersonalData pers, PersonalData local, PersonalData partner, TypeUpdate type);

public slots:
    // Reads everything anew from the data controller and broadcasts UpdateAll.
    void updateData();
    void setAstroSettings(AstroSettings astro);

private slots:
    void timeoutNatal();
    void timeoutSize();

private:
    // Person, local data and chart settings from their sources; the partner is left alone.
    void readData();
    void readPersons();
    void readPartners();
    // With renewal on, the local data take the chart moment when they differ from it.
    void syncLocalTime();
    void broadcast(TypeUpdate type);

    Clock *clock;
    std::unique_ptr<ClockTimer> renewalTimer;
    std::unique_ptr<ClockTimer> sizeTimer;
    AppSettings *store;
    PersonalData personal;
    PersonalData local;
    PersonalData partner;
    QList<PersonalData> partnerList;
    int activePartner = -1;
    AstroSettings chartSettings;
    int currentWindow = 0;
    QRect geometry;
    QPointer<ControlPersonalData> dataControl;
    QPointer<AstroSettingsObjectCommon> settingsObject;
    bool renewal = false;
    QDateTime dateTime;
    // The chart moment was the clock's last tick, not a moment the user chose.
    bool momentFromClock = false;
    int typeNatal = 1;
};
