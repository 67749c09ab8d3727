#include "ReturnDatePlanets.h"

#include "AppSettings.h"
#include "CalculateReturnDatePlanets.h"
#include "FormatDateTime.h"
#include "Mediator.h"
#include "Planets.h"
#include "ThreadCreate.h"

#include <QLocale>
#include <QVariantMap>
#include <QtQml>

namespace {

QString longText(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    return QLocale().toString(moment, longDateFormat(-1) + QStringLiteral(" hh:mm"));
}

} // namespace

ReturnDatePlanets::ReturnDatePlanets(QObject *parent)
    : QObject(parent), mediator(Mediator::instance())
{
    connect(mediator, &Mediator::dataUpdate, this, &ReturnDatePlanets::updateData);

    const QList<int> planets = returnPlanets();
    m_indexReturnPlanet = qBound(0, AppSettings::natalIndexReturnPlanets(*constructAppSettings()), planets.size() - 1);
    planetId = planets.at(m_indexReturnPlanet);
}

ReturnDatePlanets::~ReturnDatePlanets()
{
    // Ends the worker's thread after a search in progress and waits for it, so that no thread of
    // this object outlives it.
    delete thread;
    Mediator::release();
}

void ReturnDatePlanets::registerQmlType()
{
    qmlRegisterType<ReturnDatePlanets>("ReturnDatePlanets", 1, 0, "ReturnDatePlanets");
}

QList<int> ReturnDatePlanets::returnPlanets()
{
    QList<int> planets = Planets::listPlanets();
    for (int id : {10, 12, 24, 25, 26})
        planets.removeAll(id);
    return planets;
}

QVariantList ReturnDatePlanets::modelReturnPlanets() const
{
    const Planets planets;
    QVariantList model;
    for (int id : returnPlanets()) {
        QVariantMap entry;
        entry.insert(QStringLiteral("letter"), Planets::glyph(id));
        entry.insert(QStringLiteral("color"), planets.color(id).name());
        model.append(entry);
    }
    return model;
}

QString ReturnDatePlanets::prevReturnDate() const
{
    return longText(prevReturn);
}

QString ReturnDatePlanets::currentReturnDate() const
{
    return longText(currentReturn);
}

QString ReturnDatePlanets::nextReturnDate() const
{
    return longText(nextReturn);
}

void ReturnDatePlanets::setIndexReturnPlanet(int index)
{
    const QList<int> planets = returnPlanets();
    index = qBound(0, index, planets.size() - 1);
    if (index == m_indexReturnPlanet)
        return;
    m_indexReturnPlanet = index;
    planetId = planets.at(index);
}

void ReturnDatePlanets::setData(const PersonalData &personalData, const PersonalData &localData,
                                const PersonalData &partnerData, const QDateTime &date)
{
    // A report's records are its own: the wheel page's broadcasts no longer replace them.
    disconnect(mediator, &Mediator::dataUpdate, this, &ReturnDatePlanets::updateData);
    target = date;
    keepRecords(personalData, localData, partnerData);
}

void ReturnDatePlanets::setCalculateDate(const QDateTime &date)
{
    explicitDate = date;
}

void ReturnDatePlanets::moveToPrevDate()
{
    if (prevReturn.isValid()) {
        target = prevReturn;
        explicitDate = QDateTime();
    }
}

void ReturnDatePlanets::moveToNextDate()
{
    if (nextReturn.isValid()) {
        target = nextReturn;
        explicitDate = QDateTime();
    }
}

void ReturnDatePlanets::calculate()
{
    // The wheel page holds a navigator from the start, but most starts never show it: its
    // thread is started for the first search.
    if (!thread) {
        worker = new CalculateReturnDatePlanets;
        thread = new ThreadCreate(worker, this);
        thread->deliver(&CalculateReturnDatePlanets::result, this, &ReturnDatePlanets::result);
    }
    // The date stays until its returns are in: a search started again before then (after a
    // broadcast) looks around the same date instead of stepping to an older target.
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setPartnerData(partner);
    worker->setRequest(planetId, target, explicitDate);
    pendingRequest = thread->start();
    emit startCalculate();
}

void ReturnDatePlanets::updateData(PersonalData pers, PersonalData localData, PersonalData partnerData,
                                   TypeUpdate type)
{
    if (type == UpdateAll || type == UpdateRenewal)
        keepRecords(pers, localData, partnerData);
}

void ReturnDatePlanets::result(QDateTime prevDate, QDateTime currentDate, QDateTime nextDate, quint64 request)
{
    if (request != pendingRequest)
        return;
    prevReturn = prevDate;
    currentReturn = currentDate;
    nextReturn = nextDate;
    // A search around a date lands anywhere in the returns: the steps and the searches after a
    // broadcast go on from where it landed.
    target = currentDate;
    explicitDate = QDateTime();
    emit stopCalculate();
    emit returnDatesChanged();
}

void ReturnDatePlanets::keepRecords(const PersonalData &personalData, const PersonalData &localData,
                                    const PersonalData &partnerData)
{
    personal = personalData;
    local = localData;
    partner = partnerData;
}
