#pragma once

#include "CalculateCommon.h"

#include <QMap>
#include <QPointF>

// The astro-cartography map's worker: where the enabled points of the present moment and place
// (the local data) lie on the map. Runs once and ends; a new request uses a new worker.
class CalculateProjectionOnMap : public CalculateCommon
{
    Q_OBJECT
public:
    explicit CalculateProjectionOnMap(QObject *parent = nullptr);

signals:
    // By point id: x the longitude of the point's line from the map's left edge, y the value the
    // map takes for its declination (see Calculation::mapPoint).
    void result(QMap<int, QPointF> points, quint64 request);

protected:
    void calculate() override;
};
