#pragma once

#include "CalculateCommon.h"
#include "EphemerisList.h"

#include <QDateTime>
#include <QList>

#include <atomic>
#include <memory>

// A whole ephemeris in one run, for the monthly table and the printed graph: the longitude of
// every enabled point at start, start + step, ... for count steps. The moments are civil times
// at one fixed offset, so a summer-time change of the computer's zone never shifts a row.
// Computes with the local data; runs once and ends.
class CalculateEphemerisTable : public CalculateCommon
{
    Q_OBJECT
public:
    explicit CalculateEphemerisTable(QObject *parent = nullptr);

    // start's date and time are read as civil time at utc hours, whatever its time spec;
    // typeStep is an ephemeris step kind (see ephemerisStepSeconds); any other kind gives no row.
    void setParameters(const QDateTime &start, const int &typeStep, const int &count, const float &utc);
    // The flag that, set from any thread, ends the run early without a result (its requester has
    // gone or no longer waits); shared so that the requester may keep it beyond the worker.
    std::shared_ptr<std::atomic<bool>> cancellation() const { return cancelled; }

signals:
    // One series per enabled point, and the moments (civil time at the offset), one per item.
    void result(QList<EphemerisList> list, QList<QDateTime> dates, quint64 request);

protected:
    void calculate() override;

private:
    QDateTime start;
    int typeStep = 0;
    int count = 0;
    float utc = 0.0f;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
};
