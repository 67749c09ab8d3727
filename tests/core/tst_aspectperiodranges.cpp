#include "AspectDescriptionCommon.h"
#include "CalculateAspectPeriodTable.h"
#include "ChartInputs.h"
#include "LibraryPositions.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cmath>

// Long ranges of the period table against the periods recorded from the plain hour-by-hour
// search with its step-by-step widening: the same periods, begin and end to the same moment,
// whatever way the search gets there. The shorter lists are kept whole and compared period by
// period; the ten-year ones as a count and digest per year of begin.
namespace {

const PersonalData person = ChartInputs::record("person", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData paris = ChartInputs::record("Paris", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
const QDateTime march2024(QDate(2024, 3, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600);

// The orb presets.
constexpr int customOrbs = 0;
constexpr int transitOrbs = 3;

constexpr int moonId = 1;

struct Range
{
    QDateTime start;
    int days = 0;
    int step = 15;
    int typeTable = 1;
    int preset = customOrbs;
    bool minor = true;
    PersonalData natal = person;
};

QList<AspectPeriod> periodsOf(const Range &range)
{
    AspectDescriptionCommon().setIndexType(range.preset);
    AstroSettings settings;
    settings.majorAspects = true;
    settings.minorAspects = range.minor;

    QList<AspectPeriod> periods;
    bool done = false;
    auto *worker = new CalculateAspectPeriodTable;
    auto *creator = new ThreadCreate(worker);
    QObject receiver;
    QObject::connect(worker, &CalculateAspectPeriodTable::result, &receiver,
                     [&](const QList<AspectPeriod> &list, const QMap<int, int> &, quint64) {
                         periods = list;
                         done = true;
                     });
    worker->setAstroSettings(settings);
    worker->setPersonalData(range.natal);
    worker->setLocalData(paris);
    worker->setParameters(range.start, range.start.addDays(range.days), range.step, range.typeTable, 0);
    creator->start();
    if (!QTest::qWaitFor([&] { return done; }, 600000))
        qWarning("no result within ten minutes");
    return periods;
}

// One period a line, sorted: the order in which a search meets them is not part of its result.
QStringList lines(const QList<AspectPeriod> &periods)
{
    QStringList list;
    for (const AspectPeriod &p : periods) {
        list << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                    .arg(p.begin.toString(Qt::ISODate), p.end.toString(Qt::ISODate))
                    .arg(p.id1)
                    .arg(p.id2)
                    .arg(p.id)
                    .arg(int(p.kind))
                    .arg(int(p.colorClass));
    }
    std::sort(list.begin(), list.end());
    return list;
}

// "year count digest" for the periods beginning in each year.
QStringList digestsByYear(const QStringList &periods)
{
    QMap<QString, QStringList> byYear;
    for (const QString &line : periods)
        byYear[line.left(4)] << line;
    QStringList digests;
    for (auto it = byYear.cbegin(); it != byYear.cend(); ++it) {
        const QByteArray joined = it.value().join('\n').toUtf8();
        digests << QStringLiteral("%1 %2 %3")
                       .arg(it.key())
                       .arg(it.value().size())
                       .arg(QString::fromLatin1(QCryptographicHash::hash(joined, QCryptographicHash::Sha1).toHex()));
    }
    return digests;
}

QStringList recorded(const QString &name)
{
    QFile file(TestEnvironment::sourceDir() + "/tests/data/aspect_periods/" + name + ".txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The lists found, where a failing comparison can be read in full.
QString keep(const QString &name, const QStringList &found)
{
    const QString path = QDir::temp().filePath("aspect_periods_" + name + ".txt");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text))
        file.write((found.join('\n') + '\n').toUtf8());
    return path;
}

// The signed way from longitude `from` to `to`, -180 to 180.
double wayFrom(double from, double to)
{
    const double way = std::fmod(to - from + 540.0, 360.0) - 180.0;
    return way == -180.0 ? 180.0 : way;
}

double moonAt(const QDateTime &moment)
{
    return LibraryPositions::ecliptic(moonId, moment).x();
}

// The whole second, within a day of `near`, at which the Moon stands at `longitude`; it moves
// some 13 degrees a day, so within a day of its return it passes that longitude once.
QDateTime moonReaches(double longitude, const QDateTime &near)
{
    QDateTime low = near.addDays(-1);
    QDateTime high = near.addDays(1);
    while (low.secsTo(high) > 1) {
        const QDateTime middle = low.addSecs(low.secsTo(high) / 2);
        (wayFrom(longitude, moonAt(middle)) < 0.0 ? low : high) = middle;
    }
    return high;
}

// The custom preset with one conjunction orb for the Moon, none for any other point, while it
// lives; the orbs it found are put back at its end.
class NarrowMoonConjunction
{
public:
    explicit NarrowMoonConjunction(double orb)
    {
        AspectDescriptionCommon store;
        store.setIndexType(customOrbs);
        QVariantList data = saved = store.aspData();
        QVariantMap conjunction = data.at(AspectConjunct).toMap();
        conjunction.insert("errList", QVariantList{QVariantMap{{"planet", moonId}, {"error", orb}}});
        data[AspectConjunct] = conjunction;
        store.setAspData(data);
    }
    ~NarrowMoonConjunction()
    {
        AspectDescriptionCommon store;
        store.setIndexType(customOrbs);
        store.setAspData(saved);
    }

private:
    QVariantList saved;
};

} // namespace

Q_DECLARE_METATYPE(Range)

class TestAspectPeriodRanges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::setComputerZone("UTC");
    }

    void sameAsRecorded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Range>("range");
        QTest::addColumn<bool>("whole");
        QTest::newRow("to the natal chart, a year")
            << "natal_year" << Range{march2024, 366, 15, 1, customOrbs, true} << true;
        QTest::newRow("among moving points, a year")
            << "moving_year" << Range{march2024, 366, 15, 0, customOrbs, true} << true;
        // A step of a day against narrow orbs: most of the Moon's aspects hold for a few hours,
        // many for less than one, and only those that hold at a whole hour are periods.
        QTest::newRow("to the natal chart, periods shorter than the step")
            << "natal_short" << Range{march2024, 61, 1440, 1, transitOrbs, true} << true;
        QTest::newRow("among moving points, periods shorter than the step")
            << "moving_short" << Range{march2024, 61, 1440, 0, transitOrbs, true} << true;
        QTest::newRow("to the natal chart, ten years")
            << "natal_decade" << Range{march2024, 3653, 15, 1, customOrbs, true} << false;
        QTest::newRow("among moving points, ten years")
            << "moving_decade" << Range{march2024, 3653, 15, 0, customOrbs, true} << false;
    }

    void sameAsRecorded()
    {
        QFETCH(QString, name);
        QFETCH(Range, range);
        QFETCH(bool, whole);
        const QStringList periods = lines(periodsOf(range));
        const QStringList found = whole ? periods : digestsByYear(periods);
        const QStringList expected = recorded(name);
        const QString where = keep(name, found);
        QVERIFY2(!expected.isEmpty(), qPrintable("nothing recorded; found in " + where));
        for (int i = 0; i < std::min(found.size(), expected.size()); ++i)
            QVERIFY2(found.at(i) == expected.at(i),
                     qPrintable(QStringLiteral("line %1: found %2, recorded %3 (all found in %4)")
                                    .arg(i + 1)
                                    .arg(found.at(i), expected.at(i), where)));
        QCOMPARE(found.size(), expected.size());
    }

    // An aspect that holds for less than one step: the natal Moon stands where the moving Moon
    // passes at a whole hour, and a conjunction orb of 0.05 degrees lets the aspect last some
    // ten minutes round that hour. Begin and end come to the step: the hour itself at a step
    // of a quarter hour or a day, the minutes the aspect begins and ends at a step of a minute.
    void shorterThanTheStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("a quarter hour") << 15;
        QTest::newRow("a day") << 1440;
        QTest::newRow("a minute") << 1;
    }

    void shorterThanTheStep()
    {
        QFETCH(int, step);
        constexpr double orb = 0.05;
        const QDateTime pass(QDate(2024, 3, 12), QTime(15, 0), Qt::OffsetFromUTC, 3600);
        const double passLongitude = moonAt(pass);
        const QDateTime birth = moonReaches(passLongitude, pass.addSecs(qint64(-27.32 * 86400))).toUTC();
        const double natalMoon = moonAt(birth);
        QVERIFY(std::fabs(wayFrom(natalMoon, passLongitude)) < 1.0 / 3600.0);

        const NarrowMoonConjunction narrow(orb);
        Range range{pass.addDays(-1), 2, step, 1, customOrbs, true};
        range.natal = ChartInputs::record("natal", birth.date(), birth.time(), 0.0f, 52.52, 13.40);
        QList<AspectPeriod> moonOnMoon;
        for (const AspectPeriod &p : periodsOf(range)) {
            if (p.id1 == moonId && p.id2 == moonId && p.id == AspectConjunct)
                moonOnMoon << p;
        }
        QCOMPARE(moonOnMoon.size(), 1);
        const AspectPeriod &found = moonOnMoon.first();
        if (step != 1) {
            QCOMPARE(found.begin, pass);
            QCOMPARE(found.end, pass);
            return;
        }
        // As the aspect search judges it, in single precision.
        const float natal = float(natalMoon);
        const auto holds = [&](const QDateTime &t) {
            const float moving = float(moonAt(t));
            float distance = std::fabs(natal - moving);
            distance = distance > 180.0f ? 360.0f - distance : distance;
            return float(orb) - distance > 0.0f;
        };
        QVERIFY(found.begin < pass && pass < found.end);
        QVERIFY(found.begin.secsTo(found.end) < 15 * 60);
        QVERIFY(holds(found.begin) && holds(found.end));
        QVERIFY(!holds(found.begin.addSecs(-60)) && !holds(found.end.addSecs(60)));
    }
};

QTEST_GUILESS_MAIN(TestAspectPeriodRanges)
#include "tst_aspectperiodranges.moc"
