#include "AspectDescriptionCommon.h"
#include "CalculateAspectPeriodTable.h"
#include "ChartInputs.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>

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

struct Range
{
    QDateTime start;
    int days = 0;
    int step = 15;
    int typeTable = 1;
    int preset = customOrbs;
    bool minor = true;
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
    worker->setPersonalData(person);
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
};

QTEST_GUILESS_MAIN(TestAspectPeriodRanges)
#include "tst_aspectperiodranges.moc"
