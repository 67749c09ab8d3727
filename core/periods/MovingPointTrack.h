#pragma once

#include "Planet.h"

#include <QList>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class Calculation;

// Longitudes of the moving points for a search that asks for them at very many moments: the
// library is asked at fixed Terrestrial Times (every half day for the Moon, every day for the
// Sun, Mercury, Venus and Mars, every two days from Jupiter to Pluto and for the mean nodes),
// each sample with its speed, and a moment between two samples gets the cubic Hermite curve
// through them. For those points it is off by less than half a second of arc, inside
// `tolerance`, except beside the Sun (half a degree for each day between samples), where it
// gives no longitude; other points it does not follow.
//
// A caller must judge with these longitudes only where being off by `tolerance` changes
// nothing, and ask the library elsewhere. Samples are computed as first needed and kept; the
// samples of all the points a search follows that fall on one moment are computed together, as
// the library then works out the moment's own part (the Earth, nutation) once for all of them. A
// plain value of one search's thread; it uses the calculation it is given, which must outlive it.
class MovingPointTrack
{
public:
    // Degrees a longitude of the track may be off, with room to spare: twice the half second of
    // arc within which its longitudes stay, and the rounding of the aspect search's single
    // precision on top.
    static constexpr double tolerance = 5e-4;

    // sampledTogether: the points of the search, whose samples at one moment are computed
    // together; the Sun, against which the planets' samples are judged, always is.
    explicit MovingPointTrack(const Calculation &calculation, const QList<int> &sampledTogether = {});

    // Whether the track follows point `id`.
    static bool follows(int id);
    // The point at a Terrestrial Time, with only its id and longitude; false for a point the
    // track does not follow, a moment near the Sun or one the library cannot compute.
    bool at(int id, double julianDayTT, Planet *point);

private:
    struct Sample
    {
        double longitude = 0.0;
        double speed = 0.0;
        bool asked = false;
        bool valid = false; // the library could compute it
        qint8 clearOfSunToNext = -1; // whether the stretch to the next sample is: 1 yes, 0 no, -1 not judged yet
    };
    Sample &sample(int id, qint64 index, double days);
    Sample &slot(int id, qint64 index);
    // The samples of every point sampled together that fall on the moment of point id's sample
    // `index`, that one's included.
    void compute(int id, qint64 index, double days);
    // Whether planet id stays clear of the Sun between its samples index (before) and index + 1.
    bool clearOfSun(int id, qint64 index, double days, const Sample &before, const Sample &after);

    // A point's samples in blocks of consecutive indices: a scan asks for them in order, so
    // nearly every look finds the block of the one before.
    static constexpr qint64 blockSize = 256;
    using Block = std::array<Sample, blockSize>;
    struct Series
    {
        std::unordered_map<qint64, std::unique_ptr<Block>> blocks; // by index / blockSize, rounded down
        qint64 lastIndex = 0;
        Block *last = nullptr;
    };

    const Calculation &calculation;
    std::vector<int> together; // followed ids, the Sun among them unless empty
    std::array<Series, PointId::DescendingNode + 1> series; // by point id
};
