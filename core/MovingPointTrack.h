#pragma once

#include "Planet.h"

#include <array>
#include <memory>
#include <unordered_map>

class Calculation;

// Longitudes of the moving points for a search that asks for them at very many moments: the
// library is asked at fixed Terrestrial Times (every half day for the Moon, every day for the
// Sun, the planets, Pluto and the mean nodes), each sample with its speed, and a moment between
// two samples gets the cubic Hermite curve through them. For those points it is off by less
// than a second of arc, well inside `tolerance`, except within a couple of degrees of the Sun,
// where it gives no longitude; other points it does not follow.
//
// A caller must judge with these longitudes only where being off by `tolerance` changes
// nothing, and ask the library elsewhere. Samples are computed as first needed and kept. A plain
// value of one search's thread; it uses the calculation it is given, which must outlive it.
class MovingPointTrack
{
public:
    // Degrees a longitude of the track may be off, with room to spare.
    static constexpr double tolerance = 2e-3;

    explicit MovingPointTrack(const Calculation &calculation);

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
    };
    const Sample &sample(int id, qint64 index, double days);
    // Whether planet id stays clear of the Sun between samples index and index + 1.
    bool clearOfSun(int id, qint64 index, double days, double longitudeBefore, double longitudeAfter);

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
    std::array<Series, PointId::DescendingNode + 1> series; // by point id
};
