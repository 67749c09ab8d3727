/*
 * Runs one request at a time: start stores its number, has the subclass compute, and emits
 * finished if the worker was made for that. The four data setters hand their change to applyInput,
 * which runs it at once or posts it to the worker's event loop.
 */
#include "CalculateCommon.h"

#include "Calculation.h"

#include <QThread>

CalculateCommon::CalculateCommon(bool emitFinished, QObject *parent)
    : QObject(parent), calculation(new Calculation(this)), m_emitFinished(emitFinished)
{
}

void CalculateCommon::start(quint64 request)
{
    m_request = request;
    calculate();
    // Reached also when calculate returned early without sending a result.
    if (m_emitFinished)
        emit finished();
}

void CalculateCommon::setPersonalData(PersonalData pers)
{
    applyInput([this, pers] { personal = pers; });
}

void CalculateCommon::setLocalData(PersonalData local)
{
    applyInput([this, local] { this->local = local; });
}

void CalculateCommon::setPartnerData(PersonalData partner)
{
    applyInput([this, partner] { this->partner = partner; });
}

void CalculateCommon::setAstroSettings(AstroSettings set)
{
    applyInput([this, set] { settings = set; });
}

void CalculateCommon::applyInput(std::function<void()> change)
{
    if (QThread::currentThread() == thread())
        change();
    else
        QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}
