/*
 * Holds the values behind the page's controls, reading them from the settings store at
 * construction and saving them as they change. The start day, the grid's moment and the
 * indicator's position are tied together: a typed moment runs through applyDateAspectGrid() and
 * placeIndicator() to a position, a moved indicator runs through momentAt() to a moment, and a new
 * start day shifts the position alone. A broadcast from the mediator updates partnerEnabled and is
 * passed on as updateScene().
 */
#include "ControlWidgetAspect.h"

#include "AppSettings.h"
#include "CivilTime.h"
#include "FormatDateTime.h"
#include "Mediator.h"

#include <QQmlEngine>
#include <QSettings>

#include <cmath>

namespace {

// Used for every date, also one on which the clocks change, so 12:00 is always half a day.
constexpr qint64 secondsPerDay = 86400;
const QString timeOfDayFormat = QStringLiteral("hh:mm:ss");

// The date and time of a text in dateTimeFormat(DateTimeSec), or of a date alone as that day's
// 00:00; invalid when it does not read.
QDateTime readMoment(const QString &text)
{
    // An empty text still splits into one empty part, so at(0) exists and the date check refuses
    // it. A second blank between date and time makes three parts and is refused too.
    const QStringList parts = text.trimmed().split(QLatin1Char(' '));
    if (parts.size() > 2)
        return QDateTime();
    const QDate date = QDate::fromString(parts.at(0), dateFormat());
    const QTime time = parts.size() == 1 ? QTime(0, 0) : QTime::fromString(parts.at(1), timeOfDayFormat);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return CivilTime::wallClock(date, time);
}

} // namespace

ControlWidgetAspect::ControlWidgetAspect(QObject *parent)
    : QObject(parent),
      settings(constructAppSettings()),
      mediator(Mediator::instance())
{
    m_typeTable = AppSettings::periodType(*settings);
    m_typeData = AppSettings::periodTypeData(*settings);
    const int storedStep = AppSettings::periodStepIndex(*settings);
    // An index outside the list would make step() read past it; the fallback 2 stands for 15
    // minutes.
    m_stepIndex = storedStep >= 0 && storedStep < steps.size() ? storedStep : 2;

    // Without stored ones, the range and the grid's moment start from the present as the clock
    // of the present place reads it, never from the computer's own date.
    const QDateTime present = mediator->presentMoment();
    m_dateStart = AppSettings::periodDateStart(*settings);
    if (!m_dateStart.isValid())
        m_dateStart = present.date();
    AppSettings::setPeriodDateStart(*settings, m_dateStart);
    m_dateEnd = AppSettings::periodDateEnd(*settings);
    if (!m_dateEnd.isValid())
        m_dateEnd = present.date().addMonths(1);
    AppSettings::setPeriodDateEnd(*settings, m_dateEnd);
    const QDateTime stored = AppSettings::periodDateAspectGrid(*settings);
    const QDateTime moment = stored.isValid() ? stored : present;
    // Only date and time are taken over, not the time spec they came with. m_dateStart has to be
    // set by now, because the indicator is measured from it.
    applyDateAspectGrid(CivilTime::wallClock(moment.date(), moment.time()));

    connect(mediator, &Mediator::dataUpdate, this, &ControlWidgetAspect::updateData);
}

ControlWidgetAspect::~ControlWidgetAspect()
{
    // Paired with the Mediator::instance() call in the constructor.
    Mediator::release();
}

void ControlWidgetAspect::registerQmlType()
{
    qmlRegisterType<ControlWidgetAspect>("ControlWidgetAspect", 1, 0, "ControlWidgetAspect");
}

void ControlWidgetAspect::setTypeTable(int value)
{
    if (value == m_typeTable)
        return;
    m_typeTable = value;
    AppSettings::setPeriodType(*settings, value);
    emit typeTableChanged();
}

void ControlWidgetAspect::setTypeData(int value)
{
    if (value == m_typeData)
        return;
    m_typeData = value;
    AppSettings::setPeriodTypeData(*settings, value);
    emit typeDataChanded();
}

void ControlWidgetAspect::setStepIndex(int value)
{
    // With five steps, 9 becomes 4 and -1 becomes 0.
    const int index = qBound(0, value, steps.size() - 1);
    if (index == m_stepIndex) {
        // A value out of range was refused: the page shows the one that stays.
        if (index != value)
            emit stepIndexChanged();
        return;
    }
    m_stepIndex = index;
    AppSettings::setPeriodStepIndex(*settings, index);
    emit stepIndexChanged();
}

QStringList ControlWidgetAspect::modelStep() const
{
    QStringList names;
    for (int minutes : steps)
        names << QStringLiteral("%1 min").arg(minutes);
    return names;
}

QString ControlWidgetAspect::dateStartText() const
{
    return m_dateStart.toString(dateFormat());
}

bool ControlWidgetAspect::isReadableDate(const QString &text) const
{
    return QDate::fromString(text, dateFormat()).isValid();
}

bool ControlWidgetAspect::isReadableMoment(const QString &text) const
{
    return readMoment(text).isValid();
}

void ControlWidgetAspect::setDateStartText(const QString &text)
{
    const QDate date = QDate::fromString(text, dateFormat());
    if (!date.isValid()) {
        emit dateStartChanged();
        return;
    }
    if (date == m_dateStart)
        return;
    m_dateStart = date;
    AppSettings::setPeriodDateStart(*settings, date);
    emit dateStartChanged();
    // The grid's moment stays; its place on the new range moves.
    placeIndicator();
}

QString ControlWidgetAspect::dateEndText() const
{
    return m_dateEnd.toString(dateFormat());
}

void ControlWidgetAspect::setDateEndText(const QString &text)
{
    const QDate date = QDate::fromString(text, dateFormat());
    if (!date.isValid()) {
        emit dateEndChanged();
        return;
    }
    setDateEnd(date);
}

void ControlWidgetAspect::setDateEnd(const QDate &date)
{
    if (date == m_dateEnd)
        return;
    m_dateEnd = date;
    AppSettings::setPeriodDateEnd(*settings, date);
    emit dateEndChanged();
}

// Asking can change the range, and then also saves the new end and signals it. From 1 March an end
// of 1 April is 31 days off and stays; 2 April is 32 days off and is set back to 1 April. A second
// call then returns false.
bool ControlWidgetAspect::isInformationDisplay()
{
    const qint64 days = m_dateStart.daysTo(m_dateEnd);
    if (days >= 0 && days <= longestRange)
        return false;
    setDateEnd(m_dateStart.addDays(longestRange));
    return true;
}

void ControlWidgetAspect::setIsInformationDisplay(bool value)
{
    AppSettings::setPeriodIsInformationDisplay(*settings, value);
}

QString ControlWidgetAspect::dateAspectGridText() const
{
    return m_dateAspectGrid.toString(dateTimeFormat(DateTimeSec));
}

void ControlWidgetAspect::setDateAspectGridText(const QString &text)
{
    const QDateTime moment = readMoment(text);
    if (!moment.isValid()) {
        emit dateAspectGridChanged();
        return;
    }
    if (moment == m_dateAspectGrid)
        return;
    applyDateAspectGrid(moment);
}

void ControlWidgetAspect::applyDateAspectGrid(const QDateTime &moment)
{
    m_dateAspectGrid = moment;
    AppSettings::setPeriodDateAspectGrid(*settings, moment);
    // Placed before the moment's signal goes out, so that whoever handles it finds the position
    // already in step.
    placeIndicator();
    emit dateAspectGridChanged();
}

// Writes the member directly instead of calling setPositionIndicatorDate(), which would derive the
// moment again from a rounded float: around 1000 days a float moves in steps of about 5 seconds.
void ControlWidgetAspect::placeIndicator()
{
    const float position = dayPosition(m_dateStart, m_dateAspectGrid);
    if (qFuzzyCompare(position, m_positionIndicatorDate))
        return;
    m_positionIndicatorDate = position;
    emit positionIndicatorDateChanged();
}

void ControlWidgetAspect::setPositionIndicatorDate(float value)
{
    // A NaN or an infinity has no whole number of seconds for momentAt() to round to.
    if (qFuzzyCompare(value, m_positionIndicatorDate) || !std::isfinite(value))
        return;
    m_positionIndicatorDate = value;
    const QDateTime moment = momentAt(m_dateStart, value);
    // A small shift can round to the same second; then only the position's signal is sent.
    if (moment != m_dateAspectGrid) {
        m_dateAspectGrid = moment;
        AppSettings::setPeriodDateAspectGrid(*settings, moment);
        emit dateAspectGridChanged();
    }
    emit positionIndicatorDateChanged();
}

float ControlWidgetAspect::dayPosition(const QDate &start, const QDateTime &moment)
{
    return float(start.daysTo(moment.date())) + float(moment.time().msecsSinceStartOfDay() / 1000) / secondsPerDay;
}

QDateTime ControlWidgetAspect::momentAt(const QDate &start, float position)
{
    // Rounded before the split into day and time, so that 23:59:59.7 carries over to 00:00 of the
    // next day.
    const qint64 seconds = qint64(std::llround(double(position) * secondsPerDay));
    // Rounds down for negative positions too, where plain division would round towards zero and
    // leave a negative time. For -0.75 the seconds are -64800, days becomes -1 and rest 21600,
    // which is 06:00 on the day before the start.
    const qint64 days = seconds >= 0 ? seconds / secondsPerDay : -((-seconds + secondsPerDay - 1) / secondsPerDay);
    const qint64 rest = seconds - days * secondsPerDay;
    return CivilTime::wallClock(start.addDays(days), QTime(0, 0).addSecs(int(rest)));
}

void ControlWidgetAspect::updateData(PersonalData, PersonalData, PersonalData partner, TypeUpdate type)
{
    if (type != UpdateAll && type != UpdateAspect)
        return;
    // Set before the signal, so that isPartnerMissing() already answers for the new data when the
    // page reacts.
    partnerEnabled = partner.isEnabled;
    emit updateScene();
}
