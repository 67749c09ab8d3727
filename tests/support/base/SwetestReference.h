#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

// Positions printed by the reference program swetest on the plain Debian data files.
namespace SwetestReference {

struct Moment
{
    QDateTime ut;
    QHash<QString, QPointF> positions; // by swetest's name: x ecliptic longitude, y latitude
    QHash<QString, double> houses;     // "Ascendant", "MC", "house 1"... when a place was given

    // The chart point's longitude (x) and latitude (y); the descending node lies opposite the
    // mean node.
    QPointF point(int id) const;
};

// True equatorial positions of one moment, by chart-point id (x right ascension, y declination,
// degrees; the descending node opposite the mean node), and Greenwich apparent sidereal time.
struct Equatorial
{
    QHash<int, QPointF> points;
    double siderealDegrees = 0.0;
};
Equatorial equatorialAt(const QDateTime &ut);

// Geocentric altitude in degrees, without refraction, of chart point 0-9 seen from a place.
double altitude(const QDateTime &ut, int pointId, double latitude, double longitude);

// count moments from ut on, stepSeconds apart, of points 0-9, the mean node and the mean apogee.
QList<Moment> series(const QDateTime &ut, int count, qint64 stepSeconds);
// One moment with the Placidus houses of the place as well.
Moment at(const QDateTime &ut, double latitude, double longitude);

}
