/*
 * Tests how the search widens a guess to the begin and end of an aspect period. Judge finds the
 * reference: it steps by hours to a moment when the aspect holds, then walks minute by minute to
 * both edges, using library positions but the same aspect rules as the search. The tests hand the
 * search a moment or a whole period and compare what comes back with those edges. Both sides use
 * one set of aspect definitions, built once before the first test, so a difference comes from the
 * search and not from the orbs.
 */
#include "AspectDefaults.h"
#include "AspectDescriptionCommon.h"
#include "Calculation.h"
#include "ChartInputs.h"
#include "LibraryPositions.h"
#include "PersonalData.h"
#include "TestEnvironment.h"

#include <QTest>

#include <memory>

// The search's begin and end against a plain minute-by-minute scan of the positions that the
// ephemeris library gives for the same moments.
namespace {

const int localOffset = 3600; // the chart is asked from Berlin in winter time

QDateTime utcMoment(const char *text)
{
    QDateTime value = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd hh:mm:ss");
    // fromString reads the text as local time. Changing the spec keeps the clock reading and
    // declares it UTC, where a conversion would shift it by the computer's offset.
    value.setTimeSpec(Qt::UTC);
    return value;
}

Planet pointAt(int id, const QDateTime &t)
{
    Planet point;
    point.id = id;
    point.longitude = LibraryPositions::ecliptic(id, t).x();
    return point;
}

// A record in Paris at a hand-entered offset, of a moment given in UTC.
PersonalData person(const QDateTime &utc, float offsetHours)
{
    // The record keeps civil time and offset apart, so the UTC moment is first moved to that
    // offset: 11:23:54 UTC with 1.0 becomes 12:23:54.
    const QDateTime civil = utc.toOffsetFromUtc(static_cast<int>(offsetHours * 3600.0f));
    return ChartInputs::record("Paris", civil.date(), civil.time(), offsetHours, 48.8566, 2.3522);
}

AstroSettings bothAspectKinds()
{
    AstroSettings settings;
    settings.majorAspects = true;
    settings.minorAspects = true;
    return settings;
}

// One aspect between two points, judged on library positions: the natal point at the birth
// (transit to natal) or both points at the moment.
class Judge
{
public:
    // The natal point is worked out once here, as it does not change with the moment asked about.
    // With mode 0 it is not used, and birth has no effect on the answers. The definitions are held
    // by reference and must outlive the judge.
    Judge(int mode, int id1, int id2, int aspectId, const QDateTime &birth, const AspectDescriptionCommon &definitions)
        : mode(mode), id1(id1), id2(id2), aspectId(aspectId), definitions(definitions),
          natalPoint(pointAt(id1, birth))
    {
        calculation.setAstroSettings(bothAspectKinds());
    }

    bool holds(const QDateTime &t) const
    {
        const Planet one = mode == 1 ? natalPoint : pointAt(id1, t);
        const Planet two = pointAt(id2, t);
        // Mode 1 compares the fixed natal point with the moving one; any other mode takes both
        // points at t.
        const QList<Aspect> found = mode == 1 ? calculation.crossAspects({one}, {two}, definitions)
                                              : calculation.aspectsWithin({one}, {two}, definitions);
        for (const Aspect &aspect : found) {
            if (aspect.id == aspectId)
                return true;
        }
        return false;
    }

    // A moment some hours into the first period after t.
    QDateTime inFirstPeriodAfter(QDateTime t) const
    {
        // The search takes hourly steps for at most 400 days, starting with t itself, so a period
        // already running at t counts as the first. Six hours further in, the guess lies away from
        // the edge; if the aspect no longer holds there, the first hour found is used. Without a
        // hit the result is an invalid moment, which the caller has to check.
        for (int hour = 0; hour < 24 * 400; ++hour, t = t.addSecs(3600)) {
            if (holds(t))
                return holds(t.addSecs(6 * 3600)) ? t.addSecs(6 * 3600) : t;
        }
        return {};
    }

    // The last moment, minute by minute from t in direction, at which the aspect holds.
    QDateTime edge(QDateTime t, int direction) const
    {
        // The aspect must hold at t, and it must end some time, since the walk has no limit of its
        // own. If the next minute already fails, t itself comes back.
        while (holds(t.addSecs(60 * direction)))
            t = t.addSecs(60 * direction);
        return t;
    }

private:
    Calculation calculation;
    int mode;
    int id1;
    int id2;
    int aspectId;
    // Not owned; the tests pass the set in definitionsStore, which lives as long as the test
    // object.
    const AspectDescriptionCommon &definitions;
    Planet natalPoint;
};

// The rows name a transit to natal 1, a search among the moving points 0.
PeriodPairs pairsOf(int mode)
{
    return mode == 1 ? PeriodPairs::TransitToNatal : PeriodPairs::MovingPoints;
}

} // namespace

class TestAspectPeriods : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void boundsWithinFinestStep_data();
    void boundsWithinFinestStep();
    void guessAtTheEdgeStays();
    void everlastingAspectEnds();
    void searchLeavesTheCalculationAlone();

private:
    std::unique_ptr<AspectDescriptionCommon> definitionsStore;
    const QDateTime birth = utcMoment("1985-03-20 11:23:54");
};

void TestAspectPeriods::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    // A guess without an offset is read in the computer's zone, so the zone is fixed here rather
    // than left to the machine running the test.
    TestEnvironment::setComputerZone("Europe/Berlin");
    // Built after the home check: construction reads the settings store.
    definitionsStore = std::make_unique<AspectDescriptionCommon>();
    // Loading the defaults makes the orbs independent of whatever the settings store held at
    // construction.
    definitionsStore->loadDefaults(AspectDefaults::Transit);
}

void TestAspectPeriods::boundsWithinFinestStep_data()
{
    // With mode 1, id1 is the natal point and id2 the moving one, so "Moon conjunct natal Sun" is
    // id1 0 and id2 1. The finest step is what the search is asked for; the precision is the step
    // it is expected to end on.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("id1");
    QTest::addColumn<int>("id2");
    QTest::addColumn<int>("aspectId");
    QTest::addColumn<QDateTime>("searchFrom");
    QTest::addColumn<bool>("guessWithoutOffset");
    QTest::addColumn<int>("finestStep");
    QTest::addColumn<int>("precision"); // minutes

    const QDateTime march = utcMoment("2024-03-01 00:00:00");
    QTest::newRow("Moon conjunct natal Sun, minute") << 1 << 0 << 1 << 0 << march << false << 1 << 1;
    QTest::newRow("Moon conjunct natal Sun, hour") << 1 << 0 << 1 << 0 << march << false << 60 << 60;
    QTest::newRow("Moon conjunct natal Sun, day") << 1 << 0 << 1 << 0 << march << false << 1440 << 1440;
    // Steps off the ladder end on the next finer step of it, and never below a minute.
    QTest::newRow("ten minutes ends on five") << 1 << 0 << 1 << 0 << march << false << 10 << 5;
    QTest::newRow("zero ends on a minute") << 1 << 0 << 1 << 0 << march << false << 0 << 1;
    QTest::newRow("negative ends on a minute") << 1 << 0 << 1 << 0 << march << false << -3 << 1;
    // 144000 minutes are 100 days. The search still begins with its own first step of a day, so
    // the bounds must be good to 1440 minutes.
    QTest::newRow("coarser than the first step") << 1 << 0 << 1 << 0 << march << false << 144000 << 1440;
    QTest::newRow("Sun square natal Mars") << 1 << 4 << 0 << 3 << utcMoment("2024-01-01 00:00:00") << false << 15 << 15;
    QTest::newRow("Mercury trine natal Moon") << 1 << 1 << 2 << 2 << march << false << 1 << 1;
    // Across the computer's change to summer time; the guess carries no offset.
    QTest::newRow("Moon sextile Sun") << 0 << 0 << 1 << 4 << utcMoment("2024-03-28 00:00:00") << true << 5 << 5;
    QTest::newRow("Venus semi-sextile Moon") << 0 << 1 << 3 << 7 << march << false << 1 << 1;
}

void TestAspectPeriods::boundsWithinFinestStep()
{
    QFETCH(int, mode);
    QFETCH(int, id1);
    QFETCH(int, id2);
    QFETCH(int, aspectId);
    QFETCH(QDateTime, searchFrom);
    QFETCH(bool, guessWithoutOffset);
    QFETCH(int, finestStep);
    QFETCH(int, precision);

    const AspectDescriptionCommon &definitions = *definitionsStore;
    const Judge judge(mode, id1, id2, aspectId, birth, definitions);
    const QDateTime guess = judge.inFirstPeriodAfter(searchFrom);
    QVERIFY(guess.isValid());
    // Both walks start from the same guess, so the two edges belong to one period.
    const QDateTime trueBegin = judge.edge(guess, -1);
    const QDateTime trueEnd = judge.edge(guess, 1);

    const PersonalData natal = person(birth, 1.0f);
    const PersonalData local = person(guess, 1.0f);
    Calculation calculation;
    calculation.setAstroSettings(bothAspectKinds());
    calculation.setPersonalData(local);
    calculation.setUtc(1.0f);

    AspectPeriod period;
    // The definition goes in through the base and brings the aspect's id with it; the points and
    // times are set separately below.
    static_cast<AspectDescription &>(period) = definitions.aspect(aspectId);
    period.id1 = id1;
    period.id2 = id2;
    const QDateTime civilGuess = guess.toOffsetFromUtc(localOffset);
    // Without an offset the guess keeps the clock reading at +1 hour but is marked as local time.
    // The result must carry the offset of 3600 seconds in either case.
    period.begin = guessWithoutOffset ? QDateTime(civilGuess.date(), civilGuess.time(), Qt::LocalTime) : civilGuess;
    // The guess is a single moment, so the search has to find both bounds by itself.
    period.end = period.begin;
    // These three values play no part in the comparison of bounds; they are set to show that the
    // search hands them back unchanged.
    period.linePosition = 3;
    period.transitHouse = 7;
    period.transitRetrograde = 1;

    const AspectPeriod found =
        calculation.aspectPeriods(period, finestStep, mode != 1, true, natal, local, pairsOf(mode), definitions);

    // Both differences are positive when the found bound lies inside the true period. It may fall
    // short of the edge by less than one step but never pass it: with a precision of 5, from 0 to
    // 299 seconds.
    const qint64 beginLate = trueBegin.secsTo(found.begin);
    const qint64 endEarly = found.end.secsTo(trueEnd);
    QVERIFY2(beginLate >= 0 && beginLate < precision * 60LL,
             qPrintable(QStringLiteral("begin %1, true %2").arg(found.begin.toString(Qt::ISODate),
                                                                 trueBegin.toString(Qt::ISODate))));
    QVERIFY2(endEarly >= 0 && endEarly < precision * 60LL,
             qPrintable(QStringLiteral("end %1, true %2").arg(found.end.toString(Qt::ISODate),
                                                               trueEnd.toString(Qt::ISODate))));
    QCOMPARE(found.begin.offsetFromUtc(), localOffset);
    QCOMPARE(found.id1, id1);
    QCOMPARE(found.id2, id2);
    QCOMPARE(found.id, aspectId);
    QCOMPARE(found.linePosition, 3);
    QCOMPARE(found.transitHouse, 7);
    QCOMPARE(found.transitRetrograde, 1);
}

void TestAspectPeriods::guessAtTheEdgeStays()
{
    const AspectDescriptionCommon &definitions = *definitionsStore;
    const Judge judge(1, 0, 1, 0, birth, definitions);
    const QDateTime inside = judge.inFirstPeriodAfter(utcMoment("2024-03-01 00:00:00"));
    AspectPeriod period;
    static_cast<AspectDescription &>(period) = definitions.aspect(0);
    period.id1 = 0;
    period.id2 = 1;
    // Here the guess is already the whole period to the minute. One more minute either way fails,
    // so a search with a step of one minute has nothing to add and must not shrink it either.
    period.begin = judge.edge(inside, -1).toOffsetFromUtc(localOffset);
    period.end = judge.edge(inside, 1).toOffsetFromUtc(localOffset);

    const PersonalData local = person(inside, 1.0f);
    Calculation calculation;
    calculation.setAstroSettings(bothAspectKinds());
    calculation.setPersonalData(local);
    calculation.setUtc(1.0f);
    const AspectPeriod found =
        calculation.aspectPeriods(period, 1, false, true, person(birth, 1.0f), local, PeriodPairs::TransitToNatal,
                                  definitions);
    QCOMPARE(found.begin, period.begin);
    QCOMPARE(found.end, period.end);
}

void TestAspectPeriods::everlastingAspectEnds()
{
    // The two nodes stand opposite each other at every moment.
    const QDateTime guess = utcMoment("2024-03-01 00:00:00").toOffsetFromUtc(localOffset);
    AspectPeriod period;
    static_cast<AspectDescription &>(period) = definitionsStore->aspect(AspectOpposite);
    period.id1 = 10;
    period.id2 = 24;
    period.begin = guess;
    period.end = guess;

    const PersonalData local = person(guess, 1.0f);
    Calculation calculation;
    calculation.setAstroSettings(bothAspectKinds());
    calculation.setPersonalData(local);
    calculation.setUtc(1.0f);
    // No edge exists in either direction, so only a limit can end the search. The checks below
    // place it between 299 and 300 years from the guess on each side.
    const AspectPeriod found = calculation.aspectPeriods(period, 1, true, true, local, local, PeriodPairs::MovingPoints, *definitionsStore);
    QVERIFY(found.begin < guess.addYears(-299) && found.begin >= guess.addYears(-300));
    QVERIFY(found.end > guess.addYears(299) && found.end <= guess.addYears(300));
}

// A search reads positions at its probes and at the natal moment; the person and the stored
// moment the calculation was given stay what its next caller expects.
void TestAspectPeriods::searchLeavesTheCalculationAlone()
{
    const AspectDescriptionCommon &definitions = *definitionsStore;
    const Judge judge(1, 0, 1, 0, birth, definitions);
    const QDateTime inside = judge.inFirstPeriodAfter(utcMoment("2024-03-01 00:00:00"));
    AspectPeriod period;
    static_cast<AspectDescription &>(period) = definitions.aspect(0);
    period.id1 = 0;
    period.id2 = 1;
    period.begin = inside.toOffsetFromUtc(localOffset);
    period.end = period.begin;

    const PersonalData local = person(inside, 1.0f);
    // The person's moment lies three days before the guess and the stored one forty days after it.
    // All three differ, so a value overwritten by a probe cannot pass for the one that was given.
    const PersonalData given = person(inside.addDays(-3), 1.0f);
    const QDateTime stored = inside.addDays(40).toOffsetFromUtc(localOffset);
    Calculation calculation;
    calculation.setAstroSettings(bothAspectKinds());
    calculation.setPersonalData(given);
    calculation.setDateTime(stored);
    calculation.setUtc(1.0f);
    // The same calculation serves both passes, so the second also starts from what the first left
    // behind. The guess was chosen for the natal aspect, so the moments found are only checked for
    // being valid.
    for (const PeriodPairs pairs : {PeriodPairs::TransitToNatal, PeriodPairs::MovingPoints}) {
        const AspectPeriod found =
            calculation.aspectPeriods(period, 1, false, true, person(birth, 1.0f), local, pairs, definitions);
        QVERIFY(found.begin.isValid() && found.end.isValid());
        // An empty moment makes toUtc answer with the stored time, while julianDay answers with
        // the person's own. The two lines therefore watch two separate pieces of state.
        QCOMPARE(calculation.toUtc(QDateTime()), stored.toUTC());
        QCOMPARE(calculation.julianDay(QDateTime()), calculation.julianDay(given.dateTime()));
    }
}

QTEST_GUILESS_MAIN(TestAspectPeriods)
#include "tst_aspectperiods.moc"
