#pragma once

#include "CalculateCommon.h"
#include "HouseInfo.h"
#include "PlanetInfo.h"

#include <QList>

// The planet and house tables' worker: the rows of one chart, or of two charts side by side.
class CalculatePlanetInfo : public CalculateCommon
{
    Q_OBJECT
public:
    explicit CalculatePlanetInfo(QObject *parent = nullptr);

    // A GlobalEnums::TypeNatal value; any other value computes nothing and sends no result.
    void setTypeNatal(const int &type);

    // One row per cusp, house 1 first.
    static QList<HouseInfo> houseRows(const QList<double> &cusps);

signals:
    // One chart (Current, Personal, Partner): one point row per enabled point, in chart-point
    // order, and 12 house rows.
    void result(QList<PlanetInfo> planets, QList<HouseInfo> houses, quint64 request);
    // Two charts (the transit types and PersonalPartner): the first chart's rows, then the
    // second's.
    void resultPartnerData(QList<PlanetInfo> planets, QList<HouseInfo> houses, QList<PlanetInfo> planets2,
                           QList<HouseInfo> houses2, quint64 request);

protected:
    void calculate() override;

private:
    struct Rows
    {
        QList<PlanetInfo> planets;
        QList<HouseInfo> houses;
    };
    // The rows of record, at its own moment or, with atStored, at the local moment.
    Rows rowsOf(const PersonalData &record, bool atStored);

    int typeNatal = 0;
};
