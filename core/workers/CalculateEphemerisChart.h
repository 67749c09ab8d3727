#pragma once

#include "CalculateCommon.h"
#include "EphemerisItem.h"

#include <QDateTime>
#include <QMap>

// The interactive graph's worker: the longitude of every enabled point at one moment per run. It
// stays on its thread between runs, so the graph extends its curves moment by moment without a
// new thread each time; its owner ends it with ThreadCreate::quitThread. Computes with the local
// data.
class CalculateEphemerisChart : public CalculateCommon
{
    Q_OBJECT
public:
    explicit CalculateEphemerisChart(QObject *parent = nullptr);

    // The moment of the next run: its date and time are civil time at the offset given by
    // setUtc, whatever its time spec, exactly as the table worker reads its moments.
    void setDateTime(const QDateTime &dateTime);
    void setUtc(const float &hours);

signals:
    // The positions by point id, and the moment as it was handed in.
    void result(QMap<int, EphemerisItem> positions, QDateTime dateTime, quint64 request);

protected:
    void calculate() override;

private:
    QDateTime dateTime;
};
