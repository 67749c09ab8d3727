/*
 * Checks three steps on the way to the period table: joining hours into periods, dropping the
 * mirrors among them, and stacking overlapping periods in rows. Input is built by hand from small
 * ids and whole hours after one fixed midnight, and results are turned back into short strings in
 * the same hours, so lists are compared as text. The tests share only constants and builders, no
 * changing state, so none depends on what another left behind.
 */
#include "AspectPeriodDuplicates.h"
#include "AspectPeriodRows.h"
#include "AspectPeriodScan.h"
#include "Planet.h"
#include "TestEnvironment.h"

#include <QTest>

namespace {
constexpr int sun = 0;
constexpr int moon = 1;
constexpr int mercury = 2;
constexpr int mars = 4;
constexpr int conjunct = 0;
constexpr int trine = 2;
constexpr int square = 3;

// A fixed offset has no summer time, so an hour count converts to a moment and back without a
// jump.
const QDateTime day(QDate(2024, 3, 10), QTime(0, 0), Qt::OffsetFromUTC, 3600);

// Hours past 24 run into the next day: hour 30 is 06:00 on 11 March.
QDateTime at(int hour)
{
    return day.addSecs(hour * 3600);
}

Aspect aspect(int id1, int id2, int id, double lon1 = 0.0, double lon2 = 0.0)
{
    Aspect a;
    a.id1 = id1;
    a.id2 = id2;
    a.id = id;
    // Ids up to 4 get kind 0 and higher ones kind 1, so aspect 7 has kind 1 and, being neither
    // trine nor square, colour class 0.
    a.kind = id <= 4 ? 0 : 1;
    a.colorClass = id == trine ? 1 : (id == square ? 2 : 0);
    a.lon1 = lon1;
    a.lon2 = lon2;
    return a;
}

AspectPeriod period(int id1, int id2, int id, int beginHour, int endHour, double lon1 = 0.0, double lon2 = 0.0)
{
    AspectPeriod p;
    // Assigning through the base fills just the Aspect part; the row number and the other fields
    // of the period keep their initial values.
    static_cast<Aspect &>(p) = aspect(id1, id2, id, lon1, lon2);
    p.begin = at(beginHour);
    p.end = at(endHour);
    return p;
}

// "id1-id2:aspect begin-end" with the hours counted from the day's start.
QString describe(const AspectPeriod &p)
{
    return QStringLiteral("%1-%2:%3 %4-%5")
        .arg(p.id1)
        .arg(p.id2)
        .arg(p.id)
        .arg(day.secsTo(p.begin) / 3600)
        .arg(day.secsTo(p.end) / 3600);
}

QStringList describe(const QList<AspectPeriod> &periods)
{
    QStringList list;
    for (const AspectPeriod &p : periods)
        list << describe(p);
    return list;
}

// Band id1, hours begin-end per period.
using Spans = QList<QList<int>>;
using IntMap = QMap<int, int>;
} // namespace

class TestAspectPeriodLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
    }

    // Each span is {id1, begin hour, end hour}. The expected lines follow the order of the spans,
    // not of their begins, and the map holds the number of rows per id1, one more than the highest
    // line.
    void rows_data()
    {
        QTest::addColumn<Spans>("spans");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<IntMap>("maxLinePosition");

        QTest::newRow("the later begin takes the next row")
            << Spans{{sun, 10, 14}, {sun, 12, 16}} << QList<int>{0, 1} << IntMap{{sun, 2}};
        QTest::newRow("a period inside the first one")
            << Spans{{sun, 10, 16}, {sun, 12, 14}} << QList<int>{0, 1} << IntMap{{sun, 2}};
        // The span 10-16 begins first and gets row 0 although it is listed second; 12-14 then
        // finds that row taken and gets row 1.
        QTest::newRow("the first inside the second: begins count, not the list order")
            << Spans{{sun, 12, 14}, {sun, 10, 16}} << QList<int>{1, 0} << IntMap{{sun, 2}};
        QTest::newRow("one begins as the other ends")
            << Spans{{sun, 10, 12}, {sun, 12, 14}} << QList<int>{0, 0} << IntMap{{sun, 1}};
        QTest::newRow("bands of different points never meet")
            << Spans{{sun, 10, 14}, {moon, 12, 16}} << QList<int>{0, 0} << IntMap{{sun, 1}, {moon, 1}};
        QTest::newRow("three overlapping take three rows")
            << Spans{{mars, 0, 30}, {mars, 5, 25}, {mars, 10, 20}} << QList<int>{0, 1, 2} << IntMap{{mars, 3}};
        QTest::newRow("a row freed by an earlier period is reused")
            << Spans{{sun, 0, 10}, {sun, 5, 15}, {sun, 20, 30}, {sun, 25, 35}}
            << QList<int>{0, 1, 0, 1} << IntMap{{sun, 2}};
        // Rows 0, 1 and 2 fill by hour 4. Hour 12 finds row 0 free since 10; hour 22 finds row 1
        // free since 20 while row 2 is held until 30, so the last span gets row 1.
        QTest::newRow("the lowest free row is taken")
            << Spans{{sun, 0, 10}, {sun, 2, 20}, {sun, 4, 30}, {sun, 12, 40}, {sun, 22, 24}}
            << QList<int>{0, 1, 2, 0, 1} << IntMap{{sun, 3}};
        // By begin, 0-10 takes row 0, 5-25 row 1, and 20-30 row 0 again. Serving the spans in list
        // order could not be relied on to stay at two rows.
        QTest::newRow("out of order in the list, as few rows as the most crowded hour")
            << Spans{{sun, 20, 30}, {sun, 0, 10}, {sun, 5, 25}} << QList<int>{0, 0, 1} << IntMap{{sun, 2}};
        // A period may share a row with one that ends at the hour it begins, so two periods of no
        // length at hour 9 both fit in row 0.
        QTest::newRow("one moment each, all at the same hour")
            << Spans{{sun, 9, 9}, {sun, 9, 9}} << QList<int>{0, 0} << IntMap{{sun, 1}};
        QTest::newRow("nothing") << Spans{} << QList<int>{} << IntMap{};
    }

    void rows()
    {
        QFETCH(Spans, spans);
        QFETCH(QList<int>, lines);
        QFETCH(IntMap, maxLinePosition);
        QList<AspectPeriod> periods;
        // The second point and the aspect are the same throughout, so only the band and the hours
        // can decide the row.
        for (const QList<int> &span : spans)
            periods << period(span.at(0), moon, conjunct, span.at(1), span.at(2));
        // The call both returns the row counts and writes linePosition into the periods, so it has
        // to come before the lines are read back.
        QCOMPARE(AspectPeriodRows::assign(periods), maxLinePosition);
        QList<int> found;
        for (const AspectPeriod &p : periods)
            found << p.linePosition;
        QCOMPARE(found, lines);
    }

    // A run of hours is one period; an aspect that breaks off and returns makes a new one. The
    // periods come in the order they began, those of one hour in the order a search of that hour
    // meets them, whatever order they were told in; one still holding ends at the last hour.
    void scanJoinsTheHoursOfARun()
    {
        AspectPeriodScan scan(false, day);
        // The arguments after the aspect are the hour and the place in that hour's search.
        // Sun-Mars is told first but has place 2, so Sun-Moon with place 1 comes before it in the
        // result.
        const int sunMars = scan.begin(aspect(sun, mars, square), 0, 2);
        const int sunMoon = scan.begin(aspect(sun, moon, trine), 0, 1);
        scan.end(sunMars, 0);
        // Beginning and ending at the same hour gives a period of one moment, 1-1.
        scan.end(scan.begin(aspect(sun, mars, conjunct), 1, 3), 1);
        scan.end(sunMoon, 2);
        // These two are never ended, so periods(6) closes them at hour 6. Sun-Moon held until hour
        // 2 and returns at 4, which makes a second period instead of stretching the first.
        scan.begin(aspect(moon, sun, trine), 4, 5);
        scan.begin(aspect(sun, moon, trine), 4, 0);
        QCOMPARE(describe(scan.periods(6)),
                 (QStringList{"0-1:2 0-2", "0-4:3 0-0", "0-4:0 1-1", "0-1:2 4-6", "1-0:2 4-6"}));
    }

    void scanLeavesOut_data()
    {
        QTest::addColumn<bool>("transitToTransit");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("between moving points")
            << true << QStringList{"0-10:0 0-0", "24-0:1 0-0"};
        QTest::newRow("natal points to moving points")
            << false << QStringList{"10-24:1 0-0", "24-10:1 0-0", "0-10:0 0-0", "24-0:1 0-0"};
    }

    // A refused aspect gets a negative handle, and the number of accepted ones must match the list
    // that comes out.
    void scanLeavesOut()
    {
        QFETCH(bool, transitToTransit);
        QFETCH(QStringList, kept);
        AspectPeriodScan scan(transitToTransit, day);
        // The first two, with the Ascendant and the Midheaven, are refused in both modes. The pair
        // of nodes, given both ways round, is refused only between moving points; a single node
        // with the Sun stays in both.
        const QList<Aspect> found{aspect(PointId::Ascendant, sun, conjunct), aspect(sun, PointId::Midheaven, trine),
                                  aspect(PointId::AscendingNode, PointId::DescendingNode, 1),
                                  aspect(PointId::DescendingNode, PointId::AscendingNode, 1),
                                  aspect(sun, PointId::AscendingNode, 0), aspect(PointId::DescendingNode, sun, 1)};
        int handles = 0;
        for (int i = 0; i < found.size(); ++i)
            handles += scan.begin(found.at(i), 0, i) >= 0 ? 1 : 0;
        QCOMPARE(handles, kept.size());
        QCOMPARE(describe(scan.periods(0)), kept);
    }

    // Sun-Moon is found from both points in the same hours; one period stays, in the band of the
    // point with fewer periods so far, its longitudes following their points.
    void mirroredPairsBetweenMovingPoints()
    {
        const QList<AspectPeriod> scanned{period(sun, mercury, conjunct, 0, 5, 10.0, 12.0),
                                          period(mercury, sun, conjunct, 0, 5, 12.0, 10.0),
                                          period(sun, moon, trine, 3, 8, 10.5, 130.0),
                                          period(moon, sun, trine, 3, 8, 130.0, 10.5),
                                          period(moon, mars, square, 4, 6, 131.0, 221.0),
                                          period(mars, moon, square, 4, 6, 221.0, 131.0)};
        const QList<AspectPeriod> kept = AspectPeriodDuplicates::removeMirrored(scanned, true);
        // Sun and Mercury are level at none, so the first one found stays. The Sun then has one
        // period and the Moon none, so the trine goes to the Moon; the square goes to Mars in the
        // same way.
        QCOMPARE(describe(kept), (QStringList{"0-2:0 0-5", "1-0:2 3-8", "4-1:3 4-6"}));
        QCOMPARE(kept.at(1).lon1, 130.0);
        QCOMPARE(kept.at(1).lon2, 10.5);
        QCOMPARE(kept.at(2).lon1, 221.0);
        QCOMPARE(kept.at(2).lon2, 131.0);
    }

    // Only a true mirror goes: another aspect of the pair, or other hours, are periods of their own.
    void mirrorsOnlyOfTheSameAspectAndHours()
    {
        const QList<AspectPeriod> scanned{period(sun, moon, trine, 3, 8), period(sun, moon, 7, 3, 8),
                                          period(moon, sun, trine, 3, 9), period(moon, sun, trine, 3, 8)};
        // Aspect 7 has no mirror here and is still turned round, because the Sun already has a
        // period and the Moon has none. The trine until hour 9 then finds both at one and stays as
        // it was found.
        QCOMPARE(describe(AspectPeriodDuplicates::removeMirrored(scanned, true)),
                 (QStringList{"0-1:2 3-8", "1-0:7 3-8", "1-0:2 3-9"}));
    }

    // Natal Sun to moving Moon and natal Moon to moving Sun are different aspects, even when both
    // hold at the same single moment.
    void natalPairsAreNeverMirrors()
    {
        const QList<AspectPeriod> scanned{period(sun, moon, trine, 3, 3), period(moon, sun, trine, 3, 3),
                                          period(sun, mars, square, 3, 3), period(mars, sun, conjunct, 3, 3)};
        // With false the list must come back unchanged, even though the first two would count as
        // mirrors among moving points.
        QCOMPARE(describe(AspectPeriodDuplicates::removeMirrored(scanned, false)), describe(scanned));
    }
};

QTEST_GUILESS_MAIN(TestAspectPeriodLists)
#include "tst_aspectperiodlists.moc"
