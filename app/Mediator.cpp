/*
 * Keeps working copies of the records and chart settings and sends the records out by value with a
 * reason code. Data come in through readData() and readPartners(); the chart moment is then laid
 * over the one read with the local data, and broadcast() passes the result on. One timer replaces
 * the moment by the present on each tick, the other turns a run of resizes into one signal. The
 * renewal flag says that live time is wanted, the running timer that it ticks now, so a page or
 * panel can pause the ticks without losing the wish.
 */
#include "Mediator.h"

#include "AppSettings.h"
#include "AstroSettingsObjectCommon.h"
#include "CivilTime.h"
#include "Clock.h"
#include "ClockTimer.h"
#include "ControlPersonalData.h"
#include "EphemerisItem.h"
#include "GlobalEnums.h"
#include "ReportChartData.h"
#include "WindowCodes.h"

#include <QMap>

namespace {

Mediator *sharedMediator = nullptr;
int sharedUseCount = 0;

bool atZeroPoint(const PersonalData &record)
{
    return record.latitude() == 0.0 && record.longitude() == 0.0;
}

} // namespace

// The class declares clock before the two timers, so it is set by the time createTimer() is called
// on it; declared after them, it would be read unset.
Mediator::Mediator(Clock *clockSource, QObject *parent)
    : QObject(parent),
      clock(clockSource ? clockSource : &Clock::system()),
      renewalTimer(clock->createTimer()),
      sizeTimer(clock->createTimer()),
      store(AppSettings::instance())
{
    qRegisterMetaType<QMap<int, EphemerisItem>>("myQMap");
    qRegisterMetaType<PersonalData>("PersonalData");
    qRegisterMetaType<TypeUpdate>("TypeUpdate");
    connect(renewalTimer.get(), &ClockTimer::timeout, this, &Mediator::timeoutNatal);
    connect(sizeTimer.get(), &ClockTimer::timeout, this, &Mediator::timeoutSize);
}

Mediator::~Mediator()
{
    // Gives back the use taken by AppSettings::instance() in the constructor.
    AppSettings::release();
}

Mediator *Mediator::instance()
{
    if (sharedUseCount == 0)
        sharedMediator = new Mediator;
    ++sharedUseCount;
    return sharedMediator;
}

void Mediator::release()
{
    // A release without a matching instance() is ignored, so the count cannot fall below 0.
    if (sharedUseCount == 0)
        return;
    if (--sharedUseCount == 0) {
        delete sharedMediator;
        sharedMediator = nullptr;
    }
}

int Mediator::useCount()
{
    return sharedUseCount;
}

void Mediator::init(ControlPersonalData *data, AstroSettingsObjectCommon *settings)
{
    // Drops the connections to the earlier sources, so that a second init() does not leave two
    // controllers feeding one Mediator.
    if (dataControl)
        disconnect(dataControl, nullptr, this, nullptr);
    if (settingsObject)
        disconnect(settingsObject, nullptr, this, nullptr);
    dataControl = data;
    settingsObject = settings;
    readData();
    readPartners();
    if (dataControl)
        connect(dataControl, &ControlPersonalData::changedCurrentData, this, &Mediator::updateData);
    if (settingsObject)
        connect(settingsObject, qOverload<AstroSettings>(&AstroSettingsObject::dataChanged), this,
                &Mediator::setAstroSettings);
    emit printListLayout();
}

AstroSettings Mediator::astroSettings(const QString &group) const
{
    if (group.isEmpty())
        return chartSettings;
    return AppSettings::astroSettings(*store, group);
}

ReportChartData Mediator::chartData() const
{
    ReportChartData data;
    data.setAppPersonalData(personal);
    // With Now on, the report is of the present even while the clock waits for the chart page.
    const QDateTime moment = renewal && momentFromClock ? presentMoment() : dateTime;
    // The moment is set on a copy: asking for a report changes neither the stored local data nor
    // the chart moment.
    PersonalData here = local;
    if (moment != dateTime)
        here.setDateTime(moment);
    data.setAppLocalData(here);
    data.setAppPartners(partnerList, activePartner);
    data.setAppAstroSettings(chartSettings);
    data.setAppDateTime(moment);
    return data;
}

void Mediator::setWindowGeometry(const QRect &rect)
{
    // Each new size starts the wait afresh: resizes at 0, 200 and 400 ms give one sizeChanged() at
    // about 900 ms.
    if (rect.size() != geometry.size())
        sizeTimer->start(sizeSettleInterval);
    geometry = rect;
}

bool Mediator::isRenewalActive() const
{
    return renewalTimer->isActive();
}

void Mediator::setCalculateDate(const QDateTime &value)
{
    renewalTimer->stop();
    // Reading replaces the local data together with their stored moment, so the chosen value has
    // to be set after it.
    readData();
    local.setDateTime(value);
    dateTime = value;
    momentFromClock = false;
    syncLocalTime();
    broadcast(UpdateAll);
}

void Mediator::startRenewal()
{
    if (renewalTimer->isActive())
        return;
    // Set before the first tick, because syncLocalTime() copies the moment into the local data
    // only with renewal on.
    renewal = true;
    renewalTimer->start(renewalInterval);
    timeoutNatal();
}

void Mediator::stopRenewal()
{
    renewal = false;
    renewalTimer->stop();
}

float Mediator::localUtc() const
{
    return local.utcOffset();
}

int Mediator::correctData() const
{
    if (atZeroPoint(personal))
        return 1;
    if (atZeroPoint(local))
        return 2;
    if (partner.isEnabled && atZeroPoint(partner))
        return 3;
    return 0;
}

void Mediator::setCurrentWindow(int w)
{
    // Coming back to the chart page sends no broadcast of its own; with renewal on, the next tick
    // brings one after an interval.
    if (w == WindowChart) {
        if (renewal)
            renewalTimer->start(renewalInterval);
    } else {
        renewalTimer->stop();
        syncLocalTime();
        switch (w) {
        case WindowAspect:
            broadcast(UpdateAspect);
            break;
        case WindowInfoPlanet:
            broadcast(UpdateInfo);
            break;
        case WindowMap:
            broadcast(UpdateMap);
            break;
        case WindowPrint:
            broadcast(UpdatePrint);
            break;
        default: // the ephemeris pages compute from their own settings
            break;
        }
    }
    currentWindow = w;
}

void Mediator::setOpenDialog(int w, int type)
{
    if (type == DialogOpen) {
        renewalTimer->stop();
        return;
    }
    // Closing a panel resumes the ticks only where they belong: on the chart page with renewal on.
    if (currentWindow != WindowChart || !renewal)
        return;
    if (w == DialogPersonal && type == DialogOk) {
        // New personal data end the live clock. Stopped here too, in case the panel's opening
        // was never reported: a clock left running would tick with renewal off.
        renewal = false;
        renewalTimer->stop();
        emit renewalNatalStop();
    } else {
        renewalTimer->start(renewalInterval);
    }
}

void Mediator::restart()
{
    emit signalRestart();
}

void Mediator::updateData()
{
    readData();
    readPartners();
    if (!dateTime.isValid())
        dateTime = presentMoment();
    // The chart moment is the Mediator's, not the one stored with the local data.
    local.setDateTime(dateTime);
    // The tick here sends UpdateRenewal, and UpdateAll still follows below. It does not start a
    // stopped timer.
    if (currentWindow == WindowChart && renewal
        && (typeNatal == GlobalEnums::Current || typeNatal == GlobalEnums::PersonalTransit))
        timeoutNatal();
    else
        renewalTimer->stop();
    syncLocalTime();
    broadcast(UpdateAll);
    emit printListLayout();
}

void Mediator::setAstroSettings(AstroSettings astro)
{
    chartSettings = astro;
    if (currentWindow == WindowChart && renewal) {
        // The tick reads the settings anew, so while a settings object exists its data replace the
        // value just passed in.
        timeoutNatal();
    } else {
        renewalTimer->stop();
        readPersons();
        // New flags must not move the chart to the moment stored with the local data.
        if (dateTime.isValid())
            local.setDateTime(dateTime);
    }
    syncLocalTime();
    broadcast(UpdateAll);
}

void Mediator::timeoutNatal()
{
    // The records are read first because presentMoment() takes the place from the local data; in
    // the other order a changed place would count only from the next tick.
    readData();
    dateTime = presentMoment();
    momentFromClock = true;
    syncLocalTime();
    broadcast(UpdateRenewal);
}

void Mediator::timeoutSize()
{
    // A ClockTimer is periodic; without the stop, sizeChanged() would be repeated every 500 ms.
    sizeTimer->stop();
    emit sizeChanged();
}

void Mediator::readData()
{
    if (settingsObject)
        chartSettings = settingsObject->settingsData();
    readPersons();
}

void Mediator::readPersons()
{
    if (!dataControl)
        return;
    personal = dataControl->personalData();
    local = dataControl->localDataRecord();
}

void Mediator::readPartners()
{
    if (!dataControl)
        return;
    partnerList = dataControl->partners();
    activePartner = dataControl->activePartner();
    partner = dataControl->activePartnerData();
}

void Mediator::syncLocalTime()
{
    // QDateTime compares instants, not clock readings: 12:00 at +02:00 equals 10:00 UTC, and then
    // the local data stay as they are.
    if (renewal && dateTime.isValid() && dateTime != local.dateTime())
        local.setDateTime(dateTime);
}

void Mediator::broadcast(TypeUpdate type)
{
    emit dataUpdate(personal, local, partner, type);
}

QDateTime Mediator::presentMoment() const
{
    return CivilTime::localTime(local, clock->currentUtc());
}
