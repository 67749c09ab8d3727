#include "Calculation.h"
#include "MovingPointTrack.h"
#include "TestEnvironment.h"

#include <QtTest>

#include <cmath>

// The track's longitudes against the library's own at moments between its samples, over two
// centuries: the Moon at its fastest and the inner planets turning round included.
class TestMovingPointTrack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void withinASecondOfArc_data()
    {
        QTest::addColumn<int>("id");
        for (int id : {0, 1, 2, 3, 4, 8, 9, PointId::AscendingNode, PointId::DescendingNode})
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
        for (int k = 0; k < moments; ++k) {
            // An odd step, so that the moments fall everywhere between two samples.
            const double julianDayTT = year1900 + std::fmod(k * 14.609748476, centuries2);
            Planet point;
            QVERIFY(track.at(id, julianDayTT, &point));
            double longitude = 0.0;
            double speed = 0.0;
            QVERIFY(calculation.eclipticMotion(id, julianDayTT, &longitude, &speed));
            double off = std::fabs(point.longitude - longitude);
            off = std::min(off, 360.0 - off);
            worst = std::max(worst, off);
        }
        QVERIFY2(worst < 1.0 / 3600.0, qPrintable(QStringLiteral("off by %1\"").arg(worst * 3600.0)));
    }

    void pointsItDoesNotFollow()
    {
        const Calculation calculation;
        MovingPointTrack track(calculation);
        Planet point;
        for (int id : {5, 6, 7, 12}) // Jupiter, Saturn, Uranus, the mean apogee
            QVERIFY(!track.at(id, 2451545.0, &point));
        QVERIFY(!track.at(PointId::Ascendant, 2451545.0, &point));
    }
};

QTEST_GUILESS_MAIN(TestMovingPointTrack)
#include "tst_movingpointtrack.moc"
