/*
 * Builds one record per computed point, in the order given, with its sign, house and retrograde
 * flag, and copies into it the aspects that start from that point.
 */
#include "Calculation.h"

QList<InfoUsersPlanet> Calculation::infoPlanets(const QList<Planet> &points, const QList<double> &cusps,
                                                const QList<Aspect> &aspects)
{
    QList<InfoUsersPlanet> result;
    result.reserve(points.size());
    for (const Planet &point : points) {
        InfoUsersPlanet info;
        info.pointId = point.id;
        // signAndDegree hands back the degree through this argument; the record takes only the
        // sign, so the value is dropped.
        double degree = 0.0;
        info.sign = signAndDegree(point.longitude, degree);
        info.house = houseOf(point.longitude, cusps);
        info.retrograde = point.retrograde;
        for (const Aspect &aspect : aspects) {
            // An aspect is listed under its first point alone: one from 0 to 4 appears in the
            // record of 0, and in that of 4 only if aspects also holds it reversed.
            if (aspect.id1 != point.id)
                continue;
            InfoUsersAspect entry;
            entry.otherPointId = aspect.id2;
            entry.id = aspect.id;
            entry.kind = aspect.kind;
            entry.colorClass = aspect.colorClass;
            entry.angle = aspect.angle;
            entry.name = aspect.name;
            entry.key = aspect.key;
            entry.glyph = aspect.glyph;
            entry.color = aspect.color;
            info.aspects.append(entry);
        }
        result.append(info);
    }
    return result;
}
