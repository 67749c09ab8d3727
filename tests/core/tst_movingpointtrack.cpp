#include "Calculation.h"
#include "MovingPointTrack.h"
#include "TestEnvironment.h"

#include <QTest>

#include <cmath>

// The track's longitudes against the library's own at moments between its samples, over two
// centuries: the Moon at its fastest and the inner planets turning round included. Half a
// second of arc is what MovingPointTrack::tolerance counts on, with room for rounding.
class TestMovingPointTrack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void withinASecondOfArc_data()
    {
        QTest::addColumn<int>("id");
        for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, PointId::AscendingNode, PointId::DescendingNode})
            QTest::newRow(qPrintable(QString::number(id))) << id;
    }

    void withinASecondOfArc()
    {
        QFETCH(int, id);
        const Calculation calculation;
        MovingPointTrack track(calculation);
        constexpr double year1900 = 2415020.5;
        constexpr double centuries2 = 73050.0;
        constexpr int moments = 5000;
        double worst = 0.0;
        int refused = 0;
        for (int k = 0; k < moments; ++k) {
            // An odd step, so that the moments fall everywhere between two samples.
            const double julianDayTT = year1900 + std::fmod(k * 14.609748476, centuries2);
            Planet point;
            if (!track.at(id, julianDayTT, &point)) {
                ++refused; // beside the Sun: see below
                continue;
            }
            double longitude = 0.0;
            double speed = 0.0;
            QVERIFY(calculation.eclipticMotion(id, julianDayTT, &longitude, &speed));
            double off = std::fabs(point.longitude - longitude);
            off = std::min(off, 360.0 - off);
            worst = std::max(worst, off);
        }
        QVERIFY2(worst < 0.5 / 3600.0, qPrintable(QStringLiteral("off by %1\"").arg(worst * 3600.0)));
        QVERIFY2(refused < moments / 8, qPrintable(QStringLiteral("%1 moments left to the library").arg(refused)));
    }

    // Light passing the Sun bends, and near their conjunctions with it the planets' longitudes
    // turn sharply: wherever the track gives one there, it must still be within half a second of arc.
    void besideTheSun_data()
    {
        QTest::addColumn<int>("id");
        for (int id : {2, 3, 4, 5, 6, 7, 8, 9})
            QTest::newRow(qPrintable(QString::number(id))) << id;
    }

    void besideTheSun()
    {
        QFETCH(int, id);
        const Calculation calculation;
        MovingPointTrack track(calculation);
        constexpr double year1950 = 2433282.5;
        constexpr double century = 36525.0;
        double worst = 0.0;
        double worstAt = 0.0;
        int judged = 0;
        for (double day = year1950; day < year1950 + century; day += 1.0) {
            double planet = 0.0;
            double sun = 0.0;
            double speed = 0.0;
            QVERIFY(calculation.eclipticMotion(id, day, &planet, &speed));
            QVERIFY(calculation.eclipticMotion(0, day, &sun, &speed));
            double elongation = std::fabs(planet - sun);
            if (std::min(elongation, 360.0 - elongation) > 4.0)
                continue;
            for (double julianDayTT = day - 0.5; julianDayTT < day + 0.5; julianDayTT += 0.0371) {
                Planet point;
                if (!track.at(id, julianDayTT, &point))
                    continue;
                double longitude = 0.0;
                QVERIFY(calculation.eclipticMotion(id, julianDayTT, &longitude, &speed));
                double off = std::fabs(point.longitude - longitude);
                off = std::min(off, 360.0 - off);
                if (off > worst) {
                    worst = off;
                    worstAt = julianDayTT;
                }
                ++judged;
            }
        }
        QVERIFY(judged > 0);
        QVERIFY2(worst < 0.5 / 3600.0,
                 qPrintable(QStringLiteral("off by %1\" at JD %2").arg(worst * 3600.0).arg(worstAt, 0, 'f', 3)));
    }

    void pointsItDoesNotFollow()
    {
        const Calculation calculation;
        MovingPointTrack track(calculation);
        Planet point;
        QVERIFY(!track.at(12, 2451545.0, &point)); // the mean apogee
        QVERIFY(!track.at(PointId::Ascendant, 2451545.0, &point));
    }
};

QTEST_GUILESS_MAIN(TestMovingPointTrack)
#include "tst_movingpointtrack.moc"
