#include "ControlWidgetWheel.h"

#include "AppSettings.h"
#include "FormatDateTime.h"
#include "Mediator.h"
#include "ReturnDatePlanets.h"
#include "TimeZone.h"
#include "WheelOptionNames.h"

#include <QLocale>
#include <QtQml>

namespace {

constexpr int typedLength = 19;

QString withOffset(const QString &moment, float hours)
{
    return moment + QStringLiteral(", ") + utcText(hours);
}

float offsetHours(const QDateTime &moment)
{
    return static_cast<float>(moment.offsetFromUtc()) / 3600.0f;
}

QString sharedDateTimeText(const QDateTime &moment)
{
    return QLocale().toString(moment, dateTimeFormat(DateTimeSec));
}

// The record's own moment and offset, as its data say.
QString recordDateTimeText(const PersonalData &record)
{
    return withOffset(record.dateTime().toString(dateTimeFormat(DateTimeSec)), record.utcOffset());
}

// The second record of the types with one chart. Made once: a new record reads the computer's
// clock and zone, which at every tick of the clock would cost more than the rest of the tick's
// texts; nothing reads its moment.
const PersonalData &noRecord()
{
    static const PersonalData none;
    return none;
}

} // namespace

ControlWidgetWheel::ControlWidgetWheel(QObject *parent)
    : QObject(parent),
      mediator(Mediator::instance()),
      settings(constructAppSettings()),
      sharedSettings(AppSettings::instance()),
      typeNames(natalTypeNames())
{
    m_isViewTableAspect = AppSettings::natalIsViewTableAspect(*settings);
    m_isViewTableAngle = AppSettings::natalIsViewTableAngle(*settings);
    m_isStartWheelPos = AppSettings::startWheelPos(*sharedSettings) == 0;
    m_indexReturnPlanet = qBound(0, AppSettings::natalIndexReturnPlanets(*settings),
                                 ReturnDatePlanets::returnPlanets().size() - 1);
    m_indexTypeNatal = AppSettings::natalIndexTypeNatal(*settings);
    // Connected first: starting the clock broadcasts the present moment at once.
    connect(mediator, &Mediator::dataUpdate, this, &ControlWidgetWheel::updateData);
    connect(mediator, &Mediator::renewalNatalStop, this, &ControlWidgetWheel::isNowStop);
    applyTypeNatal();
}

ControlWidgetWheel::~ControlWidgetWheel()
{
    // The clock ticks for this page only: it must not outlive the page that runs it.
    if (m_isNow)
        mediator->stopRenewal();
    AppSettings::release();
    Mediator::release();
}

void ControlWidgetWheel::registerQmlType()
{
    qmlRegisterType<ControlWidgetWheel>("ControlWidgetWheel", 1, 0, "ControlWidgetWheel");
}

bool ControlWidgetWheel::hasSecondChart() const
{
    return m_typeNatal >= GlobalEnums::PersonalTransit;
}

bool ControlWidgetWheel::typeShowsPresent(int type)
{
    return type == GlobalEnums::Current || type == GlobalEnums::PersonalTransit
           || type == GlobalEnums::PartnerTransit;
}

bool ControlWidgetWheel::typeNeedsPartner(int type)
{
    return type == GlobalEnums::Partner || type == GlobalEnums::PartnerTransit
           || type == GlobalEnums::PersonalPartner;
}

GlobalEnums::TypeNatal ControlWidgetWheel::drawnType(int chosen, bool partnerEnabled)
{
    if (chosen < GlobalEnums::Current || chosen > GlobalEnums::PersonalPartner)
        return GlobalEnums::Current;
    if (partnerEnabled || !typeNeedsPartner(chosen))
        return static_cast<GlobalEnums::TypeNatal>(chosen);
    return chosen == GlobalEnums::PartnerTransit ? GlobalEnums::Current : GlobalEnums::Personal;
}

bool ControlWidgetWheel::isPartnerMissing() const
{
    return !hasPartner && typeNeedsPartner(m_indexTypeNatal);
}

QString ControlWidgetWheel::dateTimeText() const
{
    if (m_typeNatal == GlobalEnums::Current)
        return withOffset(sharedDateTimeText(m_dateTime), local.utcOffset());
    return recordDateTimeText(first);
}

QString ControlWidgetWheel::city() const
{
    return first.placeText(false);
}

QString ControlWidgetWheel::latWheel() const
{
    return first.latitudeText();
}

QString ControlWidgetWheel::longWheel() const
{
    return first.longitudeText();
}

QString ControlWidgetWheel::localDateTime() const
{
    if (!hasSecondChart())
        return QString();
    if (m_isNow || m_isReturnPlanet)
        return withOffset(sharedDateTimeText(m_dateTime), local.utcOffset());
    return recordDateTimeText(second);
}

QString ControlWidgetWheel::localCity() const
{
    return hasSecondChart() ? second.placeText(false) : QString();
}

QString ControlWidgetWheel::localLatWheel() const
{
    return hasSecondChart() ? second.latitudeText() : QString();
}

QString ControlWidgetWheel::localLongWheel() const
{
    return hasSecondChart() ? second.longitudeText() : QString();
}

QString ControlWidgetWheel::currentDate() const
{
    return (typedDateTime.isValid() ? typedDateTime : m_dateTime).toString(dateTimeFormat(DateTimeSec));
}

bool ControlWidgetWheel::isReadableDate(const QString &text) const
{
    return typedMoment(text).isValid();
}

QDateTime ControlWidgetWheel::typedMoment(const QString &text) const
{
    // Date and time apart, so that no reading passes through the computer's own time zone.
    const int blank = text.lastIndexOf(QLatin1Char(' '));
    QDate date = QDate::fromString(text.left(blank), dateFormat());
    QTime time = QTime::fromString(text.mid(blank + 1), dateTimeFormat(TimeSec));
    // A date alone is that day's beginning.
    if (blank < 0 && date.isValid())
        time = QTime(0, 0);
    if ((!date.isValid() || !time.isValid()) && text.size() == typedLength) {
        date = parseDate(text.left(10));
        time = parseTime(text.mid(11, 8));
    }
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // The civil time of the present place, at the offset its zone has then.
    PersonalData place = local;
    place.setDateTime(QDateTime(date, time, Qt::UTC));
    return place.dateTime();
}

void ControlWidgetWheel::setCurrentDate(const QString &text)
{
    const QDateTime moment = typedMoment(text);
    if (!moment.isValid()) {
        // Handing on an unreadable moment would move the chart to the present without a word.
        emit currentDateChanged();
        return;
    }
    typedDateTime = moment;
    if (moment == m_dateTime) {
        if (text != m_dateWheel) {
            rebuildDateWheel();
            emit currentDateChanged();
        }
        return;
    }
    m_dateTime = moment;
    rebuildDateWheel();
    mediator->setDateTime(m_dateTime);
    emit currentDateChanged();
}

void ControlWidgetWheel::rebuildDateWheel()
{
    m_dateWheel = withOffset(QLocale().toString(m_dateTime, longDateFormat(-1)) + QLatin1Char(' ')
                                 + m_dateTime.toString(dateTimeFormat(TimeSec)),
                             offsetHours(m_dateTime));
    emit dateWheelChanged();
}

void ControlWidgetWheel::setIsViewTableAspect(bool value)
{
    if (value == m_isViewTableAspect)
        return;
    m_isViewTableAspect = value;
    AppSettings::setNatalIsViewTableAspect(*settings, value);
    emit viewTableAspectChanged();
}

void ControlWidgetWheel::setIsViewTableAngle(bool value)
{
    if (value == m_isViewTableAngle)
        return;
    m_isViewTableAngle = value;
    AppSettings::setNatalIsViewTableAngle(*settings, value);
    emit viewTableAngleChanged();
}

void ControlWidgetWheel::setIsNow(bool value)
{
    if (value == m_isNow)
        return;
    m_isNow = value;
    // The clock shows the present: a typed moment no longer waits.
    if (value)
        typedDateTime = QDateTime();
    steerClock(value && typeShowsPresent(m_typeNatal));
    emit nowChanged();
}

void ControlWidgetWheel::setIndexTypeNatal(int index)
{
    if (index == m_indexTypeNatal)
        return;
    m_indexTypeNatal = index;
    applyTypeNatal();
    AppSettings::setNatalIndexTypeNatal(*settings, m_indexTypeNatal);
    emit indexTypeNatalChanged();
    missingPartnerKnown = isPartnerMissing();
    if (missingPartnerKnown)
        emit askForPartner();
}

void ControlWidgetWheel::setIsReturnPlanet(bool value)
{
    if (value == m_isReturnPlanet)
        return;
    m_isReturnPlanet = value;
    emit isReturnPlanetChanged();
}

void ControlWidgetWheel::setIndexReturnPlanet(int index)
{
    index = qBound(0, index, ReturnDatePlanets::returnPlanets().size() - 1);
    if (index == m_indexReturnPlanet)
        return;
    m_indexReturnPlanet = index;
    AppSettings::setNatalIndexReturnPlanets(*settings, index);
    emit indexReturnPlanetChanged();
}

void ControlWidgetWheel::showDatePos()
{
    if (typedDateTime.isValid()) {
        m_dateTime = typedDateTime;
        typedDateTime = QDateTime();
    }
    // Before the first broadcast there is no moment to show.
    if (m_dateTime.isValid())
        mediator->setCalculateDate(m_dateTime);
}

void ControlWidgetWheel::showReturn(ReturnDatePlanets *returns)
{
    // A search that ends after the returns were switched off no longer sets the moment.
    if (!returns || !m_isReturnPlanet)
        return;
    const QDateTime moment = returns->currentReturnDateTime();
    if (!moment.isValid() || moment == m_dateTime)
        return;
    // The return is the moment now: a typed one no longer waits.
    typedDateTime = QDateTime();
    m_dateTime = moment;
    rebuildDateWheel();
    emit currentDateChanged();
    mediator->setCalculateDate(m_dateTime);
}

void ControlWidgetWheel::aimReturnsAtChartMoment(ReturnDatePlanets *returns) const
{
    const QDateTime moment = typedDateTime.isValid() ? typedDateTime : m_dateTime;
    if (!returns || !moment.isValid())
        return;
    // The search gives the first return after its date: from the second before, a return at the
    // moment itself (the one shown, typed back) stays the current one.
    returns->setCalculateDate(moment.addSecs(-1));
}

void ControlWidgetWheel::runCurrentDate()
{
    steerClock(m_isNow && typeShowsPresent(m_typeNatal));
}

void ControlWidgetWheel::isNowStop()
{
    if (!m_isNow)
        return;
    m_isNow = false;
    emit nowChanged();
}

void ControlWidgetWheel::updateData(PersonalData pers, PersonalData localData, PersonalData partnerData,
                                    TypeUpdate type)
{
    if (type != UpdateAll && type != UpdateRenewal)
        return;
    personal = pers;
    local = localData;
    partner = partnerData;
    m_dateTime = local.dateTime();
    // A partner switched on or off changes the rings, not the clock: both charts of a pair show
    // the present alike.
    if (partner.isEnabled != hasPartner) {
        hasPartner = partner.isEnabled;
        m_typeNatal = drawnType(m_indexTypeNatal, hasPartner);
        mediator->setTypeNatal(m_typeNatal);
    }

    // A clock left running for a chart type without the present would leave the switch on while
    // nothing moves: for those types the clock is stopped and the switch follows.
    const bool running = mediator->isRenewalActive();
    const bool now = running && typeShowsPresent(m_typeNatal);
    if (running && !now)
        steerClock(false);
    if (now != m_isNow) {
        m_isNow = now;
        steerClock(now);
        emit nowChanged();
    }
    chooseRecords();
    m_clockTick = type == UpdateRenewal;
    announceData();
    emit currentDateChanged();
    // A data change that takes the partner away asks once; the clock's ticks do not.
    if (type == UpdateAll) {
        const bool missing = isPartnerMissing();
        if (missing && hadData && !missingPartnerKnown)
            emit askForPartner();
        missingPartnerKnown = missing;
        hadData = true;
    }
}

void ControlWidgetWheel::applyTypeNatal()
{
    const bool known = m_indexTypeNatal >= GlobalEnums::Current && m_indexTypeNatal <= GlobalEnums::PersonalPartner;
    if (!known)
        m_indexTypeNatal = GlobalEnums::Current;
    m_typeNatal = drawnType(m_indexTypeNatal, hasPartner);

    if (typeShowsPresent(m_typeNatal)) {
        if (m_isStartWheelPos != m_isNow) {
            m_isNow = m_isStartWheelPos;
            steerClock(m_isNow);
            emit nowChanged();
        }
        m_useNow = true;
    } else {
        if (m_isNow) {
            m_isNow = false;
            steerClock(false);
            emit nowChanged();
        }
        m_useNow = false;
    }
    m_isCurrentDate = typeShowsPresent(m_typeNatal);

    mediator->setTypeNatal(m_typeNatal);
    chooseRecords();
    m_clockTick = false;
    announceData();
    emit useNowChanged();
}

void ControlWidgetWheel::chooseRecords()
{
    switch (m_typeNatal) {
    case GlobalEnums::Current:
        first = local;
        second = noRecord();
        break;
    case GlobalEnums::Personal:
        first = personal;
        second = noRecord();
        break;
    case GlobalEnums::Partner:
        first = partner;
        second = noRecord();
        break;
    case GlobalEnums::PersonalTransit:
        first = personal;
        second = local;
        break;
    case GlobalEnums::PartnerTransit:
        first = partner;
        second = local;
        break;
    case GlobalEnums::PersonalPartner:
        first = personal;
        second = partner;
        break;
    }
    const QStringList places{city(), latWheel(), longWheel(), localCity(), localLatWheel(), localLongWheel()};
    if (places != shownPlaces) {
        shownPlaces = places;
        emit placesChanged();
    }
}

void ControlWidgetWheel::steerClock(bool run)
{
    if (run)
        mediator->startRenewal();
    else
        mediator->stopRenewal();
}

void ControlWidgetWheel::announceData()
{
    if (shownType != m_typeNatal) {
        shownType = m_typeNatal;
        emit typeNatalChanged();
    }
    emit dataChanged();
}
