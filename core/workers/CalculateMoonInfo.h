#pragma once

#include "CalculateCommon.h"
#include "MoonInfo.h"

// The Moon table's worker: the Moon's position, phase and distance from the Sun at the local
// moment.
class CalculateMoonInfo : public CalculateCommon
{
    Q_OBJECT
public:
    explicit CalculateMoonInfo(QObject *parent = nullptr);

    // The Moon's longitude minus the Sun's, above 0 up to 360 (equal longitudes give 360).
    static double elongation(double moonLongitude, double sunLongitude);

signals:
    void result(MoonInfo moon, quint64 request);

protected:
    void calculate() override;
};
