#include "AspectDescriptionCommon.h"
#include "CalculateAspectPeriodTable.h"
#include "Calculation.h"
#include "CalculationMutexHolder.h"
#include "CivilTime.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTest>
#include <QTimeZone>

#include <swephexp.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int hour = 3600;
constexpr int minute = 60;

PersonalData record(const QString &name, const QDate &date, const QTime &time, float utc, double latitude,
                    double longitude)
{
    PersonalData data;
    data.name = name;
    data.date = date;
    data.time = time;
    data.utc = utc;
    data.useUtc = true;
    data.latitudeData = QString::number(qAbs(latitude), 'g', 17);
    data.setLatitudeSide(latitude < 0);
    data.longitudeData = QString::number(qAbs(longitude), 'g', 17);
    data.setLongitudeSide(longitude > 0);
    return data;
}

const PersonalData personRecord = record("person", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData partnerRecord = record("partner", {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.0);
const PersonalData london = record("London", {2024, 3, 10}, {9, 0}, 0.0f, 51.5, -0.13);
const PersonalData kolkata = record("Kolkata", {2023, 10, 5}, {18, 45}, 5.5f, 22.57, 88.36);
const PersonalData newYork = record("New York", {2020, 6, 1}, {8, 0}, -4.0f, 40.71, -74.0);

// The sample person of the window's suites: born 10 December 1815, 13:00 London's local mean time
// (UTC -0:01:15), long before any zone's rules.
PersonalData bornIn1815()
{
    PersonalData data = record("Ada", {1815, 12, 10}, {13, 0}, 0.0f, 51.5, -0.13);
    data.useUtc = false;
    data.timeZone = QStringLiteral("Europe/London");
    data.autoDst = true;
    return data;
}

// Major aspects and the given bodies (0-9); extras adds both nodes, Lilith and the two angles.
AstroSettings chartSettings(const QList<int> &bodies, bool minor, bool extras)
{
    AstroSettings settings;
    settings.majorAspects = true;
    settings.minorAspects = minor;
    constexpr int sunFlag = 3;
    for (int id = 0; id <= 9; ++id)
        settings.setFlag(sunFlag + id, bodies.contains(id));
    settings.ascendant = settings.meridian = extras;
    settings.ascendingNode = settings.descendingNode = settings.lilith = extras;
    return settings;
}

const QList<int> allBodies{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The orb presets.
constexpr int customOrbs = 0;
constexpr int transitOrbs = 3;

struct Request
{
    AstroSettings settings;
    PersonalData local;
    QDateTime start;
    QDateTime end;
    int step = 1;
    int typeTable = 1;
    int typeData = 0;
    PersonalData personal = personRecord;
    // The moments read as the local record's clock at their own instants.
    bool ownOffsets = false;
};

// A month at the local record's own offset, from its first day to the first of the next.
Request month(const AstroSettings &settings, const PersonalData &local, const QDate &first, int step,
              int typeTable, int typeData)
{
    const int offset = local.dateTime().offsetFromUtc();
    return {settings,
            local,
            QDateTime(first, {0, 0}, Qt::OffsetFromUTC, offset),
            QDateTime(first.addMonths(1), {0, 0}, Qt::OffsetFromUTC, offset),
            step,
            typeTable,
            typeData};
}

Request withPerson(Request request, const PersonalData &person)
{
    request.personal = person;
    return request;
}

struct Outcome
{
    QList<AspectPeriod> periods;
    QMap<int, int> maxLinePosition;
    QList<float> progress;
    quint64 started = 0;
    quint64 tagged = 0;
    int results = 0;
};

QPointer<ThreadCreate> start(const Request &request, Outcome &outcome, QObject *receiver,
                             CalculateAspectPeriodTable **started = nullptr)
{
    auto *worker = new CalculateAspectPeriodTable;
    if (started)
        *started = worker;
    auto *creator = new ThreadCreate(worker);
    QObject::connect(worker, &CalculateAspectPeriodTable::currentProcces, receiver,
                     [&outcome](float percent) { outcome.progress << percent; });
    QObject::connect(worker, &CalculateAspectPeriodTable::result, receiver,
                     [&outcome](const QList<AspectPeriod> &periods, const QMap<int, int> &rows, quint64 request) {
                         outcome.periods = periods;
                         outcome.maxLinePosition = rows;
                         outcome.tagged = request;
                         ++outcome.results;
                     });
    worker->setAstroSettings(request.settings);
    worker->setPersonalData(request.personal);
    worker->setLocalData(request.local);
    worker->setPartnerData(partnerRecord);
    worker->setParameters(request.start, request.end, request.step, request.typeTable, request.typeData);
    if (request.ownOffsets)
        worker->setOwnOffsets(true);
    outcome.started = creator->start();
    return creator;
}

Outcome run(const Request &request)
{
    Outcome outcome;
    QObject receiver;
    const QPointer<ThreadCreate> creator = start(request, outcome, &receiver);
    // The worker's thread lets go of the calculation lock a moment after its result: the next test
    // takes its counts of threads and lock uses only once it is gone.
    QTest::qWaitFor([&outcome, &creator] { return outcome.results > 0 && creator.isNull(); }, 300000);
    return outcome;
}

bool isAngle(int id)
{
    return id == PointId::Ascendant || id == PointId::Midheaven;
}

bool sameAspect(const Aspect &a, const Aspect &b)
{
    return a.id == b.id && a.kind == b.kind && a.colorClass == b.colorClass;
}

// The same aspect between the same points: in the same order between a natal chart and the
// moving points, in either order among the moving points.
bool samePair(const Aspect &a, const Aspect &b, bool transitToNatal)
{
    const bool same = a.id1 == b.id1 && a.id2 == b.id2;
    const bool swapped = a.id1 == b.id2 && a.id2 == b.id1;
    return sameAspect(a, b) && (same || (!transitToNatal && swapped));
}

QString describe(const AspectPeriod &p)
{
    return QStringLiteral("%1-%2 aspect %3 from %4 to %5 row %6")
        .arg(p.id1)
        .arg(p.id2)
        .arg(p.id)
        .arg(p.begin.toString(Qt::ISODate), p.end.toString(Qt::ISODate))
        .arg(p.linePosition);
}

QStringList describe(const QList<AspectPeriod> &periods)
{
    QStringList list;
    for (const AspectPeriod &p : periods)
        list << describe(p);
    return list;
}

double julianDay(const QDateTime &utc)
{
    const QTime t = utc.time();
    return swe_julday(utc.date().year(), utc.date().month(), utc.date().day(),
                      t.hour() + t.minute() / 60.0 + t.second() / 3600.0, SE_GREG_CAL);
}

// Positions straight from the library, and the program's aspect rule: what the worker's periods
// are held against, one moment at a time.
class Sky
{
public:
    Sky(const AstroSettings &settings, bool transitToNatal, const PersonalData &natal)
        : m_transitToNatal(transitToNatal), m_ids(settings.planetIds(false)), m_mutex(CalculationMutexHolder::acquire())
    {
        m_finder.setAstroSettings(settings);
        for (int id : qAsConst(m_ids)) {
            Planet point = at(id, natal.utcDateTime());
            point.retrograde = 0;
            m_natal.insert(id, point);
        }
    }
    ~Sky() { CalculationMutexHolder::release(); }

    // The hourly walks through overlapping periods ask for one point at one moment many times:
    // each position is computed once.
    Planet at(int id, const QDateTime &utc) const
    {
        const QPair<int, qint64> key(id, utc.toMSecsSinceEpoch());
        const auto known = m_positions.constFind(key);
        if (known != m_positions.cend())
            return *known;
        const Planet point = computed(id, utc);
        m_positions.insert(key, point);
        return point;
    }

    // Every aspect at t that makes a period: no angles, and among moving points not the nodes.
    QList<Aspect> aspectsAt(const QDateTime &t) const
    {
        QList<Planet> moving;
        for (int id : m_ids)
            moving << at(id, t.toUTC());
        if (m_transitToNatal)
            return m_finder.crossAspects(m_natal.values(), moving, m_definitions);
        QList<Aspect> aspects = m_finder.aspectsWithin(moving, {}, m_definitions);
        aspects.erase(std::remove_if(aspects.begin(), aspects.end(),
                                     [](const Aspect &a) {
                                         return a.id1 + a.id2 == PointId::AscendingNode + PointId::DescendingNode
                                             && (a.id1 == PointId::AscendingNode || a.id2 == PointId::AscendingNode);
                                     }),
                      aspects.end());
        return aspects;
    }

    bool holds(const Aspect &aspect, const QDateTime &t) const
    {
        const Planet one = m_transitToNatal ? m_natal.value(aspect.id1) : at(aspect.id1, t.toUTC());
        const Planet two = at(aspect.id2, t.toUTC());
        const QList<Aspect> found = m_transitToNatal ? m_finder.crossAspects({one}, {two}, m_definitions)
                                                     : m_finder.aspectsWithin({one}, {two}, m_definitions);
        return std::any_of(found.cbegin(), found.cend(), [&aspect](const Aspect &a) { return sameAspect(a, aspect); });
    }

    // Minutes from t, in direction -1 or +1, to the first minute at which the aspect no longer
    // holds; limit + 1 when it still holds limit minutes away.
    int minutesToEdge(const Aspect &aspect, const QDateTime &t, int direction, int limit) const
    {
        for (int k = 1; k <= limit; ++k) {
            if (!holds(aspect, t.addSecs(direction * k * minute)))
                return k;
        }
        return limit + 1;
    }

private:
    Planet computed(int id, const QDateTime &utc) const
    {
        double x[6] = {};
        char error[AS_MAXCH] = {};
        {
            QMutexLocker lock(m_mutex);
            const double jd = julianDay(utc);
            swe_calc(jd + swe_deltat(jd), id == PointId::DescendingNode ? SE_MEAN_NODE : id, SEFLG_SPEED, x, error);
        }
        Planet point;
        point.id = id;
        point.longitude = std::fmod(id == PointId::DescendingNode ? x[0] + 180.0 : x[0], 360.0);
        point.retrograde = id >= PointId::Mercury && id <= PointId::Pluto && x[3] < 0.0 ? 1 : 0;
        return point;
    }

    const bool m_transitToNatal;
    const QList<int> m_ids;
    QMutex *m_mutex;
    Calculation m_finder;
    const AspectDescriptionCommon m_definitions;
    QMap<int, Planet> m_natal;
    mutable QHash<QPair<int, qint64>, Planet> m_positions;
};

// Two periods of a band meet when each begins before the other ends.
bool collides(const AspectPeriod &i, const AspectPeriod &j)
{
    return i.begin < j.end && j.begin < i.end;
}

// What every run must give: the request's tag, progress ending 99.9 and 100.0, rows on which
// no two periods of a band collide, and the row count of every band.
void verifyRunShape(const Outcome &outcome)
{
    QCOMPARE(outcome.results, 1);
    QCOMPARE(outcome.tagged, outcome.started);
    QVERIFY(outcome.progress.size() >= 2);
    QCOMPARE(outcome.progress.mid(outcome.progress.size() - 2), (QList<float>{99.9f, 100.0f}));
    QVERIFY(std::is_sorted(outcome.progress.cbegin(), outcome.progress.cend() - 2));

    QMap<int, int> rows;
    for (const AspectPeriod &i : outcome.periods) {
        rows[i.id1] = std::max(rows.value(i.id1), i.linePosition + 1);
        for (const AspectPeriod &j : outcome.periods) {
            if (&i != &j && i.id1 == j.id1 && i.linePosition == j.linePosition)
                QVERIFY2(!collides(i, j), qPrintable(describe(i) + " meets " + describe(j)));
        }
    }
    QCOMPARE(outcome.maxLinePosition, rows);
}

// Each period holds from its begin to its end and stops within `step` minutes beyond both;
// every aspect at every hour of the range lies in a period of its own; periods of one aspect
// never overlap.
void verifyAgainstSky(const Request &request, const Outcome &outcome)
{
    const bool transitToNatal = request.typeTable == 1;
    const Sky sky(request.settings, transitToNatal, request.typeData == 0 ? request.personal : partnerRecord);
    for (const AspectPeriod &p : outcome.periods) {
        const QString what = describe(p);
        QVERIFY2(!isAngle(p.id1) && !isAngle(p.id2), qPrintable(what));
        QVERIFY2(transitToNatal || p.id1 + p.id2 != PointId::AscendingNode + PointId::DescendingNode, qPrintable(what));
        QVERIFY2(p.begin <= p.end, qPrintable(what));
        QVERIFY2(sky.holds(p, p.begin) && sky.holds(p, p.end), qPrintable(what));
        for (QDateTime t = p.begin.addSecs(hour); t < p.end; t = t.addSecs(hour))
            QVERIFY2(sky.holds(p, t), qPrintable(what + " breaks off at " + t.toString(Qt::ISODate)));
        const int before = sky.minutesToEdge(p, p.begin, -1, request.step);
        const int after = sky.minutesToEdge(p, p.end, 1, request.step);
        QVERIFY2(before <= request.step, qPrintable(what + QStringLiteral(" began %1 minutes earlier").arg(before)));
        QVERIFY2(after <= request.step, qPrintable(what + QStringLiteral(" ends %1 minutes later").arg(after)));
    }

    for (int i = 0; i < outcome.periods.size(); ++i) {
        for (int j = i + 1; j < outcome.periods.size(); ++j) {
            const AspectPeriod &a = outcome.periods.at(i);
            const AspectPeriod &b = outcome.periods.at(j);
            if (samePair(a, b, transitToNatal))
                QVERIFY2(a.end < b.begin || b.end < a.begin, qPrintable(describe(a) + " overlaps " + describe(b)));
        }
    }

    for (QDateTime t = request.start; t <= request.end; t = t.addSecs(hour)) {
        for (const Aspect &aspect : sky.aspectsAt(t)) {
            const bool covered = std::any_of(outcome.periods.cbegin(), outcome.periods.cend(), [&](const AspectPeriod &p) {
                return samePair(p, aspect, transitToNatal) && p.begin <= t && t <= p.end;
            });
            QVERIFY2(covered, qPrintable(QStringLiteral("%1-%2 aspect %3 at %4 is in no period")
                                             .arg(aspect.id1)
                                             .arg(aspect.id2)
                                             .arg(aspect.id)
                                             .arg(t.toString(Qt::ISODate))));
        }
    }
}

int openFileCount()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

int threadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

// The Ascendant at a place and UTC moment, as the house calculation gives it.
double ascendantAt(const QDateTime &utc, double latitude, double longitude)
{
    QMutex *mutex = CalculationMutexHolder::acquire();
    double cusps[13] = {};
    double ascmc[10] = {};
    {
        QMutexLocker lock(mutex);
        swe_houses(julianDay(utc), latitude, longitude, 'P', cusps, ascmc);
    }
    CalculationMutexHolder::release();
    return ascmc[SE_ASC];
}

QList<double> cuspsAt(const QDateTime &utc, double latitude, double longitude)
{
    QMutex *mutex = CalculationMutexHolder::acquire();
    double cusps[13] = {};
    double ascmc[10] = {};
    {
        QMutexLocker lock(mutex);
        swe_houses(julianDay(utc), latitude, longitude, 'P', cusps, ascmc);
    }
    CalculationMutexHolder::release();
    return QList<double>{cusps + 1, cusps + 13};
}
} // namespace

Q_DECLARE_METATYPE(Request)

class TestAspectPeriodWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::setComputerZone("UTC");
    }

    void init()
    {
        AspectDescriptionCommon().setIndexType(customOrbs);
    }

    void monthAgreesWithMinuteScan_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<int>("preset");
        QTest::newRow("person's chart, March 2024, to the minute")
            << month(chartSettings(allBodies, true, false), london, {2024, 3, 1}, 1, 1, 0) << customOrbs;
        QTest::newRow("partner's chart, October 2023, quarter hours, narrow orbs")
            << month(chartSettings(allBodies, false, true), kolkata, {2023, 10, 1}, 15, 1, 1) << transitOrbs;
        QTest::newRow("partner's chart, June 2020, to the minute, narrow orbs")
            << month(chartSettings(allBodies, true, false), newYork, {2020, 6, 1}, 1, 1, 1) << transitOrbs;
        QTest::newRow("moving points, June 2020, to the minute")
            << month(chartSettings({0, 1, 2, 3, 4, 5, 6, 9}, true, true), newYork, {2020, 6, 1}, 1, 0, 0) << customOrbs;
        QTest::newRow("moving points, January 2024, hourly, narrow orbs")
            << month(chartSettings({0, 1, 2, 3, 4, 5, 6, 7, 8}, true, false), london, {2024, 1, 1}, 60, 0, 0)
            << transitOrbs;
        QTest::newRow("chart of 1815 at local mean time, March 2024, to the minute")
            << withPerson(month(chartSettings(allBodies, true, true), london, {2024, 3, 1}, 1, 1, 0), bornIn1815())
            << customOrbs;
    }

    void monthAgreesWithMinuteScan()
    {
        QFETCH(Request, request);
        QFETCH(int, preset);
        AspectDescriptionCommon().setIndexType(preset);
        const Outcome outcome = run(request);
        verifyRunShape(outcome);
        QVERIFY(outcome.periods.size() > 20);
        verifyAgainstSky(request, outcome);
    }

    // One moment: every aspect of that moment, widened to its whole period, with the house and
    // motion of its moving point there.
    void singleMoment_data()
    {
        QTest::addColumn<int>("typeTable");
        QTest::newRow("to the natal chart") << 1;
        QTest::newRow("among moving points") << 0;
    }

    void singleMoment()
    {
        QFETCH(int, typeTable);
        // Jupiter to Pluto retrograde, the others direct.
        const QDateTime now = kolkata.dateTime();
        const Request request{chartSettings(allBodies, false, true), kolkata, now, now, 1, typeTable, 0};
        const Outcome outcome = run(request);
        verifyRunShape(outcome);
        verifyAgainstSky(request, outcome);
        QVERIFY(outcome.periods.size() > 5);

        const Sky sky(request.settings, typeTable == 1, personRecord);
        // A transit passes through the natal chart's houses; among moving points the local ones count.
        const QList<double> cusps = typeTable == 1
            ? cuspsAt(personRecord.utcDateTime(), personRecord.latitude(), personRecord.longitude())
            : cuspsAt(now.toUTC(), kolkata.latitude(), kolkata.longitude());
        for (const AspectPeriod &p : outcome.periods) {
            QVERIFY2(p.begin <= now && now <= p.end, qPrintable(describe(p)));
            const Planet moving = sky.at(p.id2, now.toUTC());
            QCOMPARE(p.lon2, double(float(moving.longitude)));
            QCOMPARE(p.transitHouse, Calculation::houseOf(moving.longitude, cusps));
            QVERIFY(p.transitHouse >= 1 && p.transitHouse <= 12);
            QCOMPARE(p.transitRetrograde, moving.retrograde);
        }
        QVERIFY(std::any_of(outcome.periods.cbegin(), outcome.periods.cend(),
                            [](const AspectPeriod &p) { return p.transitRetrograde == 1; }));
    }

    // The moving Sun exactly on the first cusp belongs to the first house.
    void singleMomentOnACusp()
    {
        PersonalData here = record("here", {2024, 3, 10}, {9, 0}, 0.0f, 51.5, -40.0);
        const QDateTime utc = here.utcDateTime();
        double sunLongitude = 0.0;
        {
            const Sky sky(chartSettings({0}, false, false), false, here);
            sunLongitude = double(float(sky.at(0, utc).longitude));
        }
        // Here the Ascendant passes the Sun between 45 and 33 degrees west, growing eastwards.
        // Halve that interval until the Ascendant meets the Sun's longitude exactly; a latitude
        // where the Ascendant steps over it is moved a hair.
        double onCusp = 0.0;
        for (int nudge = 0; nudge < 50 && onCusp == 0.0; ++nudge) {
            here.latitudeData = QString::number(51.5 + nudge * 1e-7, 'g', 17);
            double west = -45.0;
            double east = -33.0;
            for (int i = 0; i < 200 && west < east; ++i) {
                const double middle = (west + east) / 2.0;
                const double asc = ascendantAt(utc, here.latitude(), middle);
                if (asc == sunLongitude) {
                    onCusp = middle;
                    break;
                }
                if (middle == west || middle == east)
                    break;
                (asc < sunLongitude ? west : east) = middle;
            }
        }
        QVERIFY2(onCusp != 0.0, "no place puts the Ascendant exactly on the Sun");
        here.longitudeData = QString::number(qAbs(onCusp), 'g', 17);
        here.setLongitudeSide(onCusp > 0);
        QCOMPARE(ascendantAt(utc, here.latitude(), here.longitude()), sunLongitude);

        // Natal chart and moving points at the same moment: every point stands on its natal self.
        Request request{chartSettings({0, 1}, false, false), here, here.dateTime(), here.dateTime(), 60, 1, 0};
        request.personal = here;
        const Outcome outcome = run(request);
        verifyRunShape(outcome);
        const auto sunOnSun = std::find_if(outcome.periods.cbegin(), outcome.periods.cend(),
                                           [](const AspectPeriod &p) { return p.id1 == 0 && p.id2 == 0 && p.id == 0; });
        QVERIFY(sunOnSun != outcome.periods.cend());
        QCOMPARE(sunOnSun->lon2, sunLongitude);
        QCOMPARE(sunOnSun->transitHouse, 1);
    }

    // A step off the search ladder gives the periods of the next finer step on it.
    void stepOffTheLadder_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("ladderStep");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("negative") << -15 << 1;
        QTest::newRow("7") << 7 << 5;
        QTest::newRow("45") << 45 << 30;
        QTest::newRow("above a day") << 100000 << 14400;
    }

    void stepOffTheLadder()
    {
        QFETCH(int, step);
        QFETCH(int, ladderStep);
        Request request = month(chartSettings(allBodies, false, false), london, {2024, 3, 1}, step, 1, 0);
        request.end = request.start.addDays(2);
        const Outcome off = run(request);
        verifyRunShape(off);
        request.step = ladderStep;
        const Outcome on = run(request);
        QVERIFY(!on.periods.isEmpty());
        QCOMPARE(describe(off.periods), describe(on.periods));
    }

    void endBeforeStart()
    {
        const QDateTime start = london.dateTime();
        const Outcome outcome = run({chartSettings(allBodies, true, false), london, start, start.addSecs(-hour), 1, 1, 0});
        verifyRunShape(outcome);
        QVERIFY(outcome.periods.isEmpty());
        QVERIFY(outcome.maxLinePosition.isEmpty());
        QCOMPARE(outcome.progress, (QList<float>{99.9f, 100.0f}));
    }

    // The view hands in plain dates at 00:00 in the computer's zone. The range is read at the
    // local record's offset whatever that zone does: a change of summer time in it moves no hour.
    void summerTimeOfTheComputerMovesNothing()
    {
        PersonalData berlin = record("Berlin", {2024, 3, 30}, {12, 0}, 0.0f, 52.52, 13.40);
        berlin.useUtc = false;
        berlin.timeZone = QStringLiteral("Europe/Berlin");
        berlin.autoDst = true;
        const AstroSettings settings = chartSettings(allBodies, false, false);

        TestEnvironment::setComputerZone("UTC");
        const Outcome inUtc = run({settings, berlin, QDateTime(QDate(2024, 3, 30)), QDateTime(QDate(2024, 4, 2)), 5, 1, 0});
        TestEnvironment::setComputerZone("Europe/Berlin");
        const Request request{settings, berlin, QDateTime(QDate(2024, 3, 30)), QDateTime(QDate(2024, 4, 2)), 5, 1, 0};
        const Outcome inBerlin = run(request);
        TestEnvironment::setComputerZone("UTC");

        verifyRunShape(inBerlin);
        QVERIFY(!inBerlin.periods.isEmpty());
        QCOMPARE(describe(inBerlin.periods), describe(inUtc.periods));
        // Three days at +1: 73 hours scanned, then one step per period, then the last two.
        QCOMPARE(inBerlin.progress.size(), 73 + inBerlin.periods.size() + 2);
        QCOMPARE(inBerlin.periods.first().begin.offsetFromUtc(), hour);
        const int offset = hour;
        verifyAgainstSky({settings, berlin, QDateTime(QDate(2024, 3, 30), {0, 0}, Qt::OffsetFromUTC, offset),
                          QDateTime(QDate(2024, 4, 2), {0, 0}, Qt::OffsetFromUTC, offset), 5, 1, 0},
                         inBerlin);
    }

    // A cancelled run, begun or not, sends no result and its thread ends at once, where a
    // century of quarter hours would keep it busy for minutes; it leaves nothing behind.
    void cancelledRunEndsWithoutResult_data()
    {
        QTest::addColumn<bool>("begun");
        QTest::newRow("while it runs") << true;
        QTest::newRow("as soon as it is started") << false;
    }

    void cancelledRunEndsWithoutResult()
    {
        QFETCH(bool, begun);
        const int threads = threadCount();
        const int uses = CalculationMutexHolder::uses();
        const QDateTime from = london.dateTime();
        const Request century{chartSettings(allBodies, true, true), london, from, from.addYears(100), 15, 1, 0};
        Outcome outcome;
        QObject receiver;
        CalculateAspectPeriodTable *worker = nullptr;
        const QPointer<ThreadCreate> run = start(century, outcome, &receiver, &worker);
        if (begun)
            QTRY_VERIFY(!outcome.progress.isEmpty());
        worker->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(run.isNull(), 20000);
        QCoreApplication::processEvents();
        QCOMPARE(outcome.results, 0);
        QVERIFY(!outcome.progress.contains(100.0f));
        QCOMPARE(CalculationMutexHolder::uses(), uses);
        QTRY_COMPARE(threadCount(), threads);
    }

    // Asked for, the worker reads each begin and end as the place's clock did at that instant, as
    // the tables show them: the same periods and rows as at the offset of the steps, each moment
    // at the zone's offset then (the summer and standard sides of a change, half- and
    // quarter-hour zones, a typed offset).
    void ownOffsetsReadOnTheWorker_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("frameOffset");
        QTest::addColumn<bool>("crossesAChange");
        QTest::newRow("Berlin, to winter time") << "Europe/Berlin" << QDate(2024, 10, 25) << 2 * hour << true;
        QTest::newRow("St. John's, to summer time") << "America/St_Johns" << QDate(2024, 3, 8) << -(3 * hour + 30 * minute) << true;
        QTest::newRow("Kathmandu, +5:45") << "Asia/Kathmandu" << QDate(2024, 6, 1) << 5 * hour + 45 * minute << false;
        QTest::newRow("typed offset +5:30") << QString() << QDate(2024, 6, 1) << 5 * hour + 30 * minute << false;
    }
    void ownOffsetsReadOnTheWorker()
    {
        QFETCH(QString, zone);
        QFETCH(QDate, first);
        QFETCH(int, frameOffset);
        QFETCH(bool, crossesAChange);
        PersonalData place = record("place", first, {12, 0}, frameOffset / float(hour), 47.56, -52.71);
        if (!zone.isEmpty()) {
            place.useUtc = false;
            place.timeZone = zone;
            place.autoDst = true;
        }
        Request request{chartSettings(allBodies, false, false),
                        place,
                        QDateTime(first, {0, 0}, Qt::OffsetFromUTC, frameOffset),
                        QDateTime(first.addDays(4), {0, 0}, Qt::OffsetFromUTC, frameOffset),
                        5,
                        1,
                        0};
        const Outcome atFrame = run(request);
        request.ownOffsets = true;
        const Outcome own = run(request);
        QVERIFY(atFrame.periods.size() > 10);

        QList<AspectPeriod> expected = atFrame.periods;
        CivilTime::ownOffsets(expected, place);
        QCOMPARE(describe(own.periods), describe(expected));
        QCOMPARE(own.maxLinePosition, atFrame.maxLinePosition);
        bool offsetChanged = false;
        for (const AspectPeriod &period : own.periods) {
            for (const QDateTime &moment : {period.begin, period.end}) {
                if (!moment.isValid())
                    continue;
                const int wanted = zone.isEmpty() ? frameOffset : QTimeZone(zone.toLatin1()).offsetFromUtc(moment);
                QCOMPARE(moment.offsetFromUtc(), wanted);
                offsetChanged = offsetChanged || wanted != frameOffset;
            }
        }
        QCOMPARE(offsetChanged, crossesAChange);
    }

    // Five hundred runs leave no open files, threads or uses of the calculation lock behind.
    void soakLeavesNothingBehind()
    {
        const QDateTime now = london.dateTime();
        const Request request{chartSettings({0, 1, 2, 3, 4}, false, false), london, now, now.addSecs(6 * hour), 60, 1, 0};
        // The first run loads what the process keeps for good; its worker must be gone before
        // the counts are taken, or its use of the calculation lock counts as left behind.
        Outcome first;
        QObject firstReceiver;
        const QPointer<ThreadCreate> firstRun = start(request, first, &firstReceiver);
        QTRY_VERIFY_WITH_TIMEOUT(first.results > 0 && firstRun.isNull(), 60000);

        const int files = openFileCount();
        const int threads = threadCount();
        const int uses = CalculationMutexHolder::uses();
        constexpr int batches = 10;
        constexpr int batchSize = 50;
        QObject receiver;
        QList<Outcome> outcomes;
        outcomes.reserve(batches * batchSize);
        for (int batch = 0; batch < batches; ++batch) {
            QList<QPointer<ThreadCreate>> creators;
            for (int i = 0; i < batchSize; ++i) {
                outcomes.append(Outcome());
                creators << start(request, outcomes.last(), &receiver);
            }
            QTRY_VERIFY_WITH_TIMEOUT(std::all_of(creators.cbegin(), creators.cend(), [](const auto &c) { return c.isNull(); }),
                                     60000);
        }
        QCoreApplication::processEvents();
        QVERIFY(std::all_of(outcomes.cbegin(), outcomes.cend(), [&outcomes](const Outcome &o) {
            return o.results == 1 && o.tagged == o.started
                && describe(o.periods) == describe(outcomes.first().periods);
        }));
        QCOMPARE(openFileCount(), files);
        QCOMPARE(CalculationMutexHolder::uses(), uses);
        QTRY_COMPARE(threadCount(), threads);
    }
};

QTEST_GUILESS_MAIN(TestAspectPeriodWorker)
#include "tst_aspectperiodworker.moc"
