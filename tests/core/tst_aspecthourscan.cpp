#include "AspectDescriptionCommon.h"
#include "AspectFinder.h"
#include "AspectHourScan.h"
#include "AspectPeriodScan.h"
#include "MovingPointTrack.h"
#include "TestEnvironment.h"

#include <QTest>

#include <cmath>
#include <functional>

// The pair-by-pair scan against a look at every pair every hour, on made-up motions within the
// speeds the scan counts on: a Moon that speeds up and slows down, a Mars that turns round, a
// Pluto that stands almost still, the Sun. The scan is given estimates off by up to half the
// track's tolerance and must ask for the exact longitudes wherever they decide; its periods
// must be the hour-by-hour ones, in the same order, less the mirrors among moving points.
namespace {

const QDateTime firstHour(QDate(2024, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 0);
constexpr qint64 hours = 24 * 90;

struct Motion
{
    int id;
    std::function<double(double days)> longitude;
};

const QList<Motion> motions{
    {0, [](double d) { return 280.0 + 0.9856 * d; }},
    {1, [](double d) { return 15.0 + 13.18 * d + 6.0 * std::sin(d / 4.4); }},
    {4, [](double d) { return 170.0 + 0.3 * d + 12.0 * std::sin(d / 25.0); }},
    {9, [](double d) { return 300.0 + 0.02 * std::sin(d / 3.0); }},
};

double wrapped(double longitude)
{
    const double value = std::fmod(longitude, 360.0);
    return value < 0.0 ? value + 360.0 : value;
}

QList<Planet> movingAt(qint64 hour)
{
    QList<Planet> points;
    for (const Motion &motion : motions) {
        Planet point;
        point.id = motion.id;
        point.longitude = wrapped(motion.longitude(double(hour) / 24.0));
        points << point;
    }
    return points;
}

// "id1-id2:aspect begin-end", hours from the first.
QStringList describe(const QList<AspectPeriod> &periods)
{
    QStringList list;
    for (const AspectPeriod &p : periods)
        list << QStringLiteral("%1-%2:%3 %4-%5")
                    .arg(p.id1)
                    .arg(p.id2)
                    .arg(p.id)
                    .arg(firstHour.secsTo(p.begin) / 3600)
                    .arg(firstHour.secsTo(p.end) / 3600);
    return list;
}

// Every pair every hour.
QList<AspectPeriod> hourByHour(const AspectFinder &finder, const QList<Planet> &fixed)
{
    AspectPeriodScan periods(fixed.isEmpty(), firstHour);
    QHash<QString, int> open;
    for (qint64 hour = 0; hour <= hours; ++hour) {
        const QList<Planet> moving = movingAt(hour);
        const QList<Aspect> found =
            fixed.isEmpty() ? finder.find(moving, moving, false) : finder.find(fixed, moving, true);
        QHash<QString, int> nowOpen;
        for (int i = 0; i < found.size(); ++i) {
            const Aspect &a = found.at(i);
            if (fixed.isEmpty() && a.id1 > a.id2)
                continue; // the mirror of one found from the earlier point (ids rise along the list)
            const QString key = QStringLiteral("%1-%2:%3").arg(a.id1).arg(a.id2).arg(a.id);
            nowOpen.insert(key, open.contains(key) ? open.take(key) : periods.begin(a, hour, i));
        }
        for (int handle : qAsConst(open)) {
            if (handle >= 0)
                periods.end(handle, hour - 1);
        }
        open = nowOpen;
    }
    return periods.periods(hours);
}

} // namespace

class TestAspectHourScan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void sameAsEveryHour_data()
    {
        QTest::addColumn<bool>("natal");
        QTest::newRow("natal points to moving points") << true;
        QTest::newRow("among moving points") << false;
    }

    void sameAsEveryHour()
    {
        QFETCH(bool, natal);
        const AspectDescriptionCommon definitions;
        const AspectFinder finder(definitions, true, true);
        QList<Planet> fixed;
        if (natal) {
            for (int id : {0, 1, 4, 9}) {
                Planet point;
                point.id = id;
                point.longitude = 37.0 * id + 11.0;
                fixed << point;
            }
        }
        const QList<AspectPeriod> expected = hourByHour(finder, fixed);
        QVERIFY(expected.size() > 100);

        int exactAsked = 0;
        const AspectHourScan::Longitude longitude = [&](int index, qint64 hour, bool exactWanted, bool *exact) {
            const double truth = movingAt(hour).at(index).longitude;
            *exact = exactWanted;
            if (exactWanted) {
                ++exactAsked;
                return truth;
            }
            // Off one way or the other, never by as much as the track may be.
            const double off = MovingPointTrack::tolerance * 0.45 * std::sin(double(hour * 7 + index));
            return wrapped(truth + off);
        };
        AspectHourScan scan(finder, fixed, movingAt(0));
        AspectPeriodScan periods(!natal, firstHour);
        for (qint64 hour = 0; hour <= hours;)
            hour = scan.look(hour, longitude, periods);
        QCOMPARE(describe(periods.periods(hours)), describe(expected));
        QVERIFY(exactAsked > 0); // some estimate stood near an edge
    }
};

QTEST_GUILESS_MAIN(TestAspectHourScan)
#include "tst_aspecthourscan.moc"
