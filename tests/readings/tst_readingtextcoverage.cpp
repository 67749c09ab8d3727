#include "DecryptThread.h"
#include "LayoutField.h"
#include "ParserKelmarith.h"
#include "ParserSynastry.h"
#include "ParserTransits.h"
#include "Paths.h"
#include "ReadingSections.h"
#include "TestEnvironment.h"

#include <QRegularExpression>
#include <QTest>

// Every key a reading, a layout field, the text editor or the aspect popup can ask of the
// shipped databases has its text. The keys are not listed here: they come from the parsers
// themselves, field by field and entry by entry, the way the editor and the readings form them,
// so a point or an aspect the program learns later is asked for here too.
namespace {

struct NatalProbe : ParserKelmarith {
    NatalProbe() : ParserKelmarith({}) {}
    using ParserKelmarith::entryKey;
    using ParserKelmarith::itemKey;
};
struct TransitProbe : ParserTransits {
    TransitProbe() : ParserTransits({}) {}
    using ParserTransits::entryKey;
    using ParserTransits::itemKey;
};
struct SynastryProbe : ParserSynastry {
    SynastryProbe() : ParserSynastry({}) {}
    using ParserSynastry::entryKey;
    using ParserSynastry::itemKey;
};

LayoutField fieldWithId(int id)
{
    LayoutField field;
    field.id = id;
    return field;
}

QStringList databaseLines(const QStringList &files)
{
    QStringList lines;
    for (const QString &file : files)
        lines += DecryptThread::linesOf(DecryptThread::decodedFile(resourceDir() + file));
    return lines;
}

// Every item and entry key of the fields 0..lastField, groups 1..lastGroup and pairs 0..lastPair
// that the parser answers with a key at all. With onlyWrittenPoints, a field whose point has no
// text of its own (a transiting node or Midheaven: the forecast texts are written for the
// moving planets) is left to the user, with all its keys.
template <typename Probe>
QStringList editorKeys(const Probe &probe, const QStringList &lines, int lastField, int lastGroup, int lastPair,
                       bool onlyWrittenPoints)
{
    QStringList keys;
    auto add = [&keys](const QString &key) {
        const QString normal = ReadingSections::normalisedKey(key);
        if (!normal.isEmpty() && !keys.contains(normal))
            keys.append(normal);
    };
    for (int id = 0; id <= lastField; ++id) {
        const LayoutField field = fieldWithId(id);
        const QString item = probe.itemKey(field);
        const QString point = item.section(QLatin1Char(';'), 0, 1);
        if (item.isEmpty() || (onlyWrittenPoints && ReadingSections::sectionText(lines, point).isEmpty()))
            continue;
        add(item);
        for (int group = 1; group <= lastGroup; ++group)
            for (int pair = 0; pair <= lastPair; ++pair)
                add(probe.entryKey(field, group, pair));
    }
    return keys;
}

// The keys of wanted that no section answers, looked up the way the readings look them up:
// a forecast aspect by motion that has no text of its own is read from the aspect's text.
QStringList missingKeys(const QStringList &lines, const QStringList &wanted)
{
    QStringList asked = wanted;
    for (const QString &key : wanted)
        if (key.startsWith(QLatin1String("###transits;")) && key.contains(QLatin1Char('@')) && key.count(QLatin1Char(';')) == 3)
            asked.append(key.section(QLatin1Char(';'), 0, 2));
    QMap<QString, QString> entryTexts;
    QMap<QString, QString> itemTexts;
    ReadingSections::parse(lines, asked, {}, entryTexts, itemTexts);
    QStringList missing;
    for (const QString &key : wanted) {
        const QString plain = key.section(QLatin1Char(';'), 0, 2);
        if (entryTexts.value(key).trimmed().isEmpty()
            && !(key.count(QLatin1Char(';')) == 3 && key.contains(QLatin1Char('@')) && !entryTexts.value(plain).trimmed().isEmpty()))
            missing.append(key);
    }
    return missing;
}

// The family of a key: the ten planets become P, the nodes and Lilith X, the Ascendant and the
// Midheaven Angle, the signs S, the house numbers N and the aspects A.
QString family(QString key)
{
    static const QList<QPair<QRegularExpression, QString>> shapes{
        {QRegularExpression(QStringLiteral("\\b(sun|moon|mercury|venus|mars|jupiter|saturn|uranus|neptune|pluto)\\b")),
         QStringLiteral("P")},
        {QRegularExpression(QStringLiteral("\\b(ascendingnode|descendingnode|lilith)\\b")), QStringLiteral("X")},
        {QRegularExpression(QStringLiteral("\\b(ascendant|midheaven)\\b")), QStringLiteral("Angle")},
        {QRegularExpression(QStringLiteral(
             "\\b(aries|taurus|gemini|cancer|leo|virgo|libra|scorpio|sagittarius|capricorn|aquarius|pisces)\\b")),
         QStringLiteral("S")},
        {QRegularExpression(QStringLiteral("\\b\\d+house")), QStringLiteral("Nhouse")},
        {QRegularExpression(QStringLiteral("\\b(conjunct|sextile|square|trine|opposite)\\b")), QStringLiteral("A")},
    };
    key.replace(QLatin1Char('@'), QLatin1String(" @ ")).replace(QLatin1Char(';'), QLatin1String(" ; "));
    for (const auto &shape : shapes)
        key.replace(shape.first, shape.second);
    return key.remove(QLatin1Char(' '));
}

} // namespace

class TestReadingTextCoverage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    // One row per family of keys, so that a family not yet written shows as one line.
    void everyKeyHasText_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("wanted");
        const QStringList natal{"KelmarithReadings.aen"};
        const QStringList forecast{"KelmarithTransits.aen", "AspectsHarmAdv.aen"};
        const QStringList synastry{"Synastry.aen"};
        const QList<QPair<QStringList, QStringList>> readings{
            {natal, editorKeys(NatalProbe(), databaseLines(natal), 31, 12, 0, false)},
            {forecast, editorKeys(TransitProbe(), databaseLines(forecast), 36, 27, 7, true)},
            {synastry, editorKeys(SynastryProbe(), databaseLines(synastry), 28, 15, 5, false)},
        };
        int total = 0;
        for (const auto &reading : readings) {
            QMap<QString, QStringList> families;
            for (const QString &key : reading.second)
                families[family(key)].append(key);
            for (auto it = families.cbegin(); it != families.cend(); ++it) {
                QTest::newRow(qPrintable(it.key())) << reading.first << it.value();
                total += it.value().size();
            }
        }
        QVERIFY(total > 4000);
    }
    void everyKeyHasText()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, wanted);
        const QStringList missing = missingKeys(databaseLines(files), wanted);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 without text, e.g. %3")
                                                   .arg(missing.size()).arg(wanted.size()).arg(missing.value(0))));
    }
};

QTEST_MAIN(TestReadingTextCoverage)
#include "tst_readingtextcoverage.moc"
