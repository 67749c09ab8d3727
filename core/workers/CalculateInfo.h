#pragma once

#include "CalculateCommon.h"
#include "InfoUsers.h"
#include "Planet.h"

// The readings' worker: the person's natal points with their signs, houses and aspects, the Sun
// signs, names, places and moments of the person, the local data and an enabled partner, and the
// aspects between the person's and the partner's points. The transit periods are not its business.
class CalculateInfo : public CalculateCommon
{
    Q_OBJECT
public:
    explicit CalculateInfo(QObject *parent = nullptr);

    // "place line (latitude, longitude)", or "(latitude, longitude)" for a record without a city.
    static QString placeText(const PersonalData &record);

signals:
    void result(InfoUsers info, quint64 request);

protected:
    void calculate() override;

private:
    // The record's points at its own moment: every point whatever the point flags (the ascending
    // node still follows its flag; the angles are added when theirs are on).
    QList<Planet> natalPoints(const PersonalData &record, QList<double> *cusps);
};
