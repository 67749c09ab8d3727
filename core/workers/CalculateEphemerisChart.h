#pragma once

#include "CalculateCommon.h"
#include "EphemerisItem.h"

#include <QDateTime>
#include <QMap>
#include <QtGlobal>

// The interactive graph's worker: the longitude of every enabled point at a run of moments, one
// result per moment, posted as each is computed. It stays on its thread between runs, so the graph
// extends its curves run by run without a new thread each time; its owner ends it with
// ThreadCreate::quitThread (a run in progress is cut short). Computes with the local data.
class CalculateEphemerisChart : public CalculateCommon
{
    Q_OBJECT
public:
    explicit CalculateEphemerisChart(QObject *parent = nullptr);

    // The first moment of the next run: its date and time are civil time at the offset given by
    // setUtc, whatever its time spec, exactly as the table worker reads its moments.
    void setDateTime(const QDateTime &dateTime);
    // How many moments the next runs compute, stepSeconds apart (backwards when negative); one
    // until set.
    void setRun(int count, qint64 stepSeconds);
    void setUtc(const float &hours);

signals:
    // The positions by point id, and the moment as it was handed in.
    void result(QMap<int, EphemerisItem> positions, QDateTime dateTime, quint64 request);

protected:
    void calculate() override;

private:
    QDateTime dateTime;
    int runLength = 1;
    qint64 runStep = 0;
};
