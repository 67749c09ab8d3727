#include "DataFileCipher.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// The shipped reading databases, read the way the readings read them: unscrambled with the
// data-file cipher, decoded as UTF-8 behind their byte-order mark, split into sections whose
// keys lose their blanks and case. Every group the readings ask for must be whole.
namespace {

const QStringList planets = {"sun", "moon", "mercury", "venus", "mars",
                             "jupiter", "saturn", "uranus", "neptune", "pluto"};
const QStringList slowPlanets = planets.mid(2);
const QStringList signs = {"aries", "taurus", "gemini", "cancer", "leo", "virgo",
                           "libra", "scorpio", "sagittarius", "capricorn", "aquarius", "pisces"};
const QStringList majorAspects = {"conjunct", "sextile", "square", "trine", "opposite"};
const QStringList databaseFiles = {"KelmarithReadings.aen", "KelmarithTransits.aen",
                                   "AspectsHarmAdv.aen", "Synastry.aen"};

QString sectionKey(const QString &header)
{
    return header.simplified().remove(QLatin1Char(' ')).toLower();
}

QByteArray decodedBytes(const QString &fileName)
{
    QFile file(resourceDir() + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DataFileCipher::applied(file.readAll());
}

QStringList decodedLines(const QString &fileName)
{
    QByteArray bytes = decodedBytes(fileName);
    QTextStream in(&bytes);
    in.setCodec("UTF-8");
    QStringList lines;
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

// A body as the readings join it: "<br>" dropped, then the lines left empty dropped.
QStringList cleaned(const QStringList &body)
{
    QStringList result;
    for (QString line : body) {
        line.remove(QStringLiteral("<br>"));
        if (!line.trimmed().isEmpty())
            result.append(line);
    }
    return result;
}

struct Database {
    QMap<QString, QStringList> sections; // key -> cleaned body
    QMap<QString, QString> aliases;      // name -> target
    QStringList duplicates;

    void read(const QStringList &lines)
    {
        QString key;
        QStringList body;
        const auto close = [&] {
            if (!key.isEmpty())
                sections.insert(key, cleaned(body));
            key.clear();
            body.clear();
        };
        for (const QString &line : lines) {
            if (!line.startsWith(QLatin1String("###"))) {
                body.append(line);
                continue;
            }
            close();
            const QString candidate = sectionKey(line);
            const int equals = candidate.indexOf(QLatin1Char('='));
            const QString name = equals < 0 ? candidate : candidate.left(equals - 1);
            if (sections.contains(name) || aliases.contains(name))
                duplicates.append(name);
            if (equals < 0)
                key = candidate;
            else
                aliases.insert(name, candidate.mid(equals + 1));
        }
        close();
    }

    QString text(const QString &wanted) const
    {
        const QString key = sectionKey(wanted);
        return cleaned(sections.value(aliases.value(key, key))).join(QLatin1Char('\n'));
    }
};

Database readDatabase(const QStringList &files)
{
    QStringList lines;
    for (const QString &file : files)
        lines += decodedLines(file);
    Database database;
    database.read(lines);
    return database;
}

// Every key of a pattern, its %1, %2, ... taken from the lists in turn.
QStringList keys(const QString &pattern, const QList<QStringList> &fields)
{
    QStringList result{pattern};
    for (const QStringList &values : fields) {
        QStringList filled;
        for (const QString &partial : result)
            for (const QString &value : values)
                filled.append(partial.arg(value));
        result = filled;
    }
    return result;
}

QStringList houseNumbers()
{
    QStringList result;
    for (int house = 1; house <= 12; ++house)
        result.append(QString::number(house));
    return result;
}

} // namespace

class TestReadingDatabases : public QObject {
    Q_OBJECT

private:
    QTemporaryDir plainFolder;
    QString scriptError;

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QVERIFY(plainFolder.isValid());
        QProcess script;
        script.setWorkingDirectory(TestEnvironment::sourceDir());
        script.start(QStringLiteral("python3"),
                     {TestEnvironment::sourceDir() + QStringLiteral("/tools/make_reading_databases.py"),
                      QStringLiteral("--plain"), plainFolder.path()});
        if (!script.waitForFinished(60000) || script.exitCode() != 0)
            scriptError = QString::fromUtf8(script.readAllStandardError()) + script.errorString();
    }

    // The texts pass the script's own checks (keys, aliases, lengths, shared paragraphs), and
    // unscrambling a shipped file gives back exactly the texts it was made from.
    void shippedFilesHoldTheTexts_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const QString &file : databaseFiles)
            QTest::newRow(qPrintable(file)) << file;
    }
    void shippedFilesHoldTheTexts()
    {
        QFETCH(QString, fileName);
        QVERIFY2(scriptError.isEmpty(), qPrintable(scriptError));
        QFile plain(plainFolder.filePath(fileName));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        const QByteArray decoded = decodedBytes(fileName);
        QVERIFY(decoded.startsWith("\xEF\xBB\xBF"));
        QVERIFY2(decoded == plain.readAll(),
                 "the shipped file is not made from the current texts: run tools/make_reading_databases.py");
    }

    void structure_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("natal") << QStringList{"KelmarithReadings.aen"};
        QTest::newRow("forecast") << QStringList{"KelmarithTransits.aen", "AspectsHarmAdv.aen"};
        QTest::newRow("synastry") << QStringList{"Synastry.aen"};
    }
    void structure()
    {
        QFETCH(QStringList, files);
        const Database database = readDatabase(files);
        QCOMPARE(database.duplicates, QStringList());
        for (auto alias = database.aliases.cbegin(); alias != database.aliases.cend(); ++alias) {
            QVERIFY2(database.sections.contains(alias.value()),
                     qPrintable(alias.key() + " points at no section: " + alias.value()));
            QVERIFY2(!database.aliases.contains(alias.value()),
                     qPrintable(alias.key() + " points at another alias"));
        }
        for (auto section = database.sections.cbegin(); section != database.sections.cend(); ++section)
            QVERIFY2(!section.value().isEmpty(), qPrintable("empty section " + section.key()));
    }

    void noParagraphInTwoSections()
    {
        QHash<QString, QString> firstSection;
        for (const QString &file : databaseFiles) {
            const Database database = readDatabase({file});
            for (auto section = database.sections.cbegin(); section != database.sections.cend(); ++section)
                for (const QString &paragraph : section.value()) {
                    QVERIFY2(!firstSection.contains(paragraph),
                             qPrintable(section.key() + " repeats a paragraph of " + firstSection.value(paragraph)));
                    firstSection.insert(paragraph, section.key());
                }
        }
    }

    // Every key the readings can ask for has text. Keys are built as the readings build them,
    // the node keys with their blank, and normalised like the headers.
    void coverage_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<bool>("needsPeriod");
        const QStringList natal{"KelmarithReadings.aen"};
        const QStringList forecast{"KelmarithTransits.aen", "AspectsHarmAdv.aen"};
        const QStringList synastry{"Synastry.aen"};
        const QStringList natalExtras{"lilith", "ascending node", "descending node"};
        const QStringList houses = houseNumbers();

        QTest::newRow("natal planets in signs") << natal << keys("###birthdate;%1@%2", {planets, signs}) << false;
        QTest::newRow("natal planets in houses") << natal << keys("###birthdate;%1;%2house", {planets, houses}) << false;
        QTest::newRow("natal intros")
            << natal << keys("###birthdate;%1;%2", {planets + natalExtras, {"sign", "house"}}) << false;
        QTest::newRow("natal lilith and nodes")
            << natal << keys("###birthdate;%1@%2", {natalExtras, signs}) + keys("###birthdate;%1;%2house", {natalExtras, houses})
            << false;
        QTest::newRow("transit aspects") << forecast << keys("###transits;%1@%2;%3", {planets, planets, majorAspects}) << true;
        QTest::newRow("transit pair texts")
            << forecast << keys("###nataltransits;%1@%2;%3", {planets, planets, {"harm", "adv"}}) << false;
        QTest::newRow("transit planet texts")
            << forecast << keys("###transits;%1", {planets}) + keys("###transits;%1;retrograde", {slowPlanets}) << false;
        QTest::newRow("transit houses")
            << forecast << keys("###transits;%1;%2house", {planets, houses}) + keys("###transits;%1;%2house;retrograde", {slowPlanets, houses})
            << false;
        QTest::newRow("synastry aspects") << synastry << keys("###synastry;%1@%2;%3", {planets, planets, majorAspects}) << false;
        QTest::newRow("synastry intros") << synastry << keys("###synastry;%1", {planets}) << false;
        QTest::newRow("compatibility") << synastry << keys("###compatibility;%1@%2", {signs, signs}) << false;
    }
    void coverage()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, wanted);
        QFETCH(bool, needsPeriod);
        const Database database = readDatabase(files);
        QStringList missing;
        for (const QString &key : wanted) {
            const QString text = database.text(key);
            if (text.isEmpty())
                missing.append(key);
            else if (needsPeriod)
                QVERIFY2(text.contains(QLatin1String("{period}")), qPrintable(key + " has no {period}"));
        }
        QCOMPARE(missing, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestReadingDatabases)
#include "tst_readingdatabases.moc"
