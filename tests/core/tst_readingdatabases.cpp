#include "DataFileCipher.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QRegularExpression>
#include <QTest>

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


// The words of a text without its markup and its "{period}", lower case.
QString plainText(const QStringList &body)
{
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|\\{period\\}"));
    QStringList lines;
    for (const QString &line : body)
        if (!line.contains(QLatin1String("<#title>")))
            lines.append(QString(line).replace(markup, QStringLiteral(" ")));
    return lines.join(QLatin1Char(' ')).simplified();
}

QStringList sentences(const QString &text)
{
    static const QRegularExpression end(QStringLiteral("(?<=[.!?;:])\\s+"));
    QStringList result;
    for (const QString &sentence : text.split(end, Qt::SkipEmptyParts))
        result.append(sentence.trimmed());
    return result;
}

QString normalisedSentence(QString sentence)
{
    static const QRegularExpression notLetters(QStringLiteral("[^a-z' ]"));
    return sentence.toLower().replace(notLetters, QStringLiteral(" ")).simplified();
}

// The distinct words that carry meaning: four letters or more, no function word, no point name
// (both texts of a pair name their two planets).
QSet<QString> contentWords(const QString &text)
{
    static const QSet<QString> common{
        "about", "after", "also", "back", "been", "being", "both", "can", "come", "comes", "could", "does", "down",
        "each", "even", "ever", "from", "give", "gives", "have", "here", "into", "just", "keep", "know", "less",
        "like", "make", "makes", "many", "more", "most", "much", "must", "need", "needs", "never", "once", "only",
        "other", "others", "over", "rather", "same", "some", "something", "such", "take", "takes", "than", "that",
        "their", "them", "then", "there", "these", "they", "thing", "things", "this", "those", "through", "time",
        "very", "want", "well", "what", "when", "where", "which", "while", "will", "with", "without", "would",
        "your", "yours", "yourself", "what", "because", "before", "between", "every", "first", "instead", "itself",
        "sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune", "pluto", "lilith",
        "ascending", "descending", "node", "nodes", "ascendant", "midheaven", "natal",
        "transit", "transiting", "period", "harmony", "tension", "feel", "feels", "feeling", "people", "life", "sense",
        "small", "good", "little", "usually", "often", "easy", "easily", "real", "help", "helps"};
    static const QRegularExpression word(QStringLiteral("[a-z']+"));
    QSet<QString> result;
    auto matches = word.globalMatch(text.toLower());
    while (matches.hasNext()) {
        const QString found = matches.next().captured(0);
        if (found.size() >= 4 && !common.contains(found))
            result.insert(found);
    }
    return result;
}

// The shape of a key, for counting by family: points become P, signs S, houses N, aspects A.
QString keyFamily(QString key)
{
    static const QList<QPair<QRegularExpression, QString>> shapes{
        {QRegularExpression(QStringLiteral("\\b(sun|moon|mercury|venus|mars|jupiter|saturn|uranus|neptune|pluto|"
                                           "ascendingnode|descendingnode|lilith|ascendant|midheaven)\\b")),
         QStringLiteral("P")},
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

// Every section of the shipped files, key -> plain text.
QMap<QString, QString> allTexts()
{
    QMap<QString, QString> texts;
    for (const QString &file : databaseFiles) {
        const Database database = readDatabase({file});
        for (auto section = database.sections.cbegin(); section != database.sections.cend(); ++section)
            texts.insert(section.key(), plainText(section.value()));
    }
    return texts;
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

    // A text says only what its chart factor makes true. A forecast text never says how long a
    // transit lasts: the periods follow the orbs the user chose, and the dates printed above the
    // text say it, and it names no hour of the day. No text makes a medical, legal or financial
    // claim about the reader, promises gain from money, risk or law, or warns about drink. A
    // synastry aspect text never names the signs' relation, the partners' ages or a generation
    // they share: an aspect within its orb may cross a sign boundary (a trine between water and
    // fire, an opposition between Cancer and Aquarius), and the planets' slow returns allow any
    // age between two people.
    void noClaimTheChartDoesNotMake_data()
    {
        QTest::addColumn<QString>("keyStart");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("a duration") << QStringLiteral("###(natal)?transits;") << QStringLiteral(
            "\\bfor (a few|several|about (an?|one|two|three|four|five|six|seven|eight|nine|ten|twelve)|a couple of|some \\w+)"
            "( and a half)? (hours|days|weeks|months|years)\\b|\\bfor a day or two\\b|"
            "\\bfor two or three \\w+|\\bfor an? (year|week|month|day) or (so|two)\\b|\\bfor several\\b|"
            "\\b(these|those) (hours|days|weeks|months)\\b|\\bwithin (hours|days|weeks)\\b|"
            "\\blast(s|ing)? (only )?(a few|a day|about|around|several|one|two|three|months|weeks|years)\\b|"
            "\\bpass(es)? (quickly|soon)\\b|\\bfor (only )?a few (hours|days)\\b|\\bfor a (while|long stretch)\\b|"
            "\\bthis month\\b|\\bby the time the \\w+ moves on\\b");
        QTest::newRow("a health claim")
            << QStringLiteral("###") << QStringLiteral("\\b(diagnos\\w*|symptoms?|illness\\w*|disease\\w*|medications?|prescri\\w*|surgery)\\b|"
                                  "\\b(alcohol|food)\\b[^.]{0,30}\\bmedicines?\\b");
        QTest::newRow("a legal or financial claim")
            << QStringLiteral("###")
            << QStringLiteral("\\b(lawsuits?|sue|litigation|court case|stocks|shares of|invest(ing)? in (property|real estate|stocks)|"
                              "bankrupt\\w*|windfalls?|lottery|tax refunds?|profits?)\\b");
        QTest::newRow("a promise of gain from money or law")
            << QStringLiteral("###")
            << QStringLiteral("\\b(income|money|financ\\w*|invest(ments?|ing|ed|s)?|legal matters|loans?|inheritances?|"
                              "earnings?|savings|mortgages?)\\b[^.;:]{0,50}\\b(grows?|rises?|(are|is) (all |especially )?"
                              "favou?red|(?<!not )pays? off|prosper|flows? easily|go(es)? (well|smoothly)|in your favou?r|"
                              "favou?rably|improves?)\\b|\\bfinancial (gain|growth|prospects)\\b|"
                              "\\b(blessed|benefit from|receive|attract)\\b[^.;:]{0,40}\\b(income|money|investments?|"
                              "finances?|financial gain)\\b|\\b(improve|grow|increase)s? (your )?(finances|income|savings)\\b|"
                              "\\b(good|excellent|best) times? (of [^.;:]{0,30})?for [^.;:]{0,60}\\binvestments?\\b");
        // The money, risk and law promises of a forecast, looked for anywhere in one sentence.
        const QString inSentence = QStringLiteral("[^.;:!?]*");
        const QString money = QStringLiteral("\\b(debts?|income|money|financ\\w*|invest(s|ed|ing|ments?)?|earnings?|savings|wealth|funds|"
                                             "loans?|inheritances?|mortgages?|salary|salaries|prices?)\\b");
        const QString promise = QStringLiteral("\\b(succeed\\w*|success\\w*|(?<!not )pays? off|(?<!it )appears?|"
                                               "(be|on a) sound|grows?|rises?|prosper\\w*|favou?r(ed|s|ably)?|go(es)? (well|smoothly)|"
                                               "flows?|improves?|luck\\w*|gains?|excellent|wisely|wise|increases?|comes? your way)\\b");
        QTest::newRow("a promise of gain from money or risk in a forecast")
            << QStringLiteral("###(natal)?transits;")
            << money + inSentence + promise + QLatin1Char('|') + promise + inSentence + money +
                   QStringLiteral("|\\b(risks?|gambles?|bets?|ventures?)\\b") + inSentence +
                   QStringLiteral("\\b((?<!not )pays? off|succeed\\w*|rewarded)\\b");
        QTest::newRow("a legal outcome")
            << QStringLiteral("###")
            << QStringLiteral("\\b(laws?|legal\\w*|lawsuits?|courts?|contracts?|disputes?|litigation|lawyers?|settlements?)\\b") +
                   inSentence +
                   QStringLiteral("\\b(in your favou?r|favou?red|go(es)? (well|smoothly)|succeed\\w*|win|wins|won)\\b");
        QTest::newRow("a word about drink") << QStringLiteral("###") << QStringLiteral("\\b(alcohol|drinking)\\b");
        QTest::newRow("a sign relation or an age the aspect does not make")
            << QStringLiteral("###synastry;")
            << QStringLiteral("\\b(are|is|stands?|falls?|lies?) in (\\w+ )?signs\\b|\\bsigns of the same\\b|"
                              "\\bsame (basic )?temperament\\b|\\bbirthday season\\b|\\bage (difference|gap)\\b|"
                              "\\byears (apart|older|younger)\\b|\\bdecades? (older|younger)\\b|\\b(older|younger) partner\\b|"
                              "\\bborn (about|within|close|in the same)\\b|\\bsame (year|era)\\b|\\byour era\\b|"
                              "\\bgrew up (in|under) the same\\b");
        // Two births centuries apart can make any contact of the slow planets, so a synastry
        // text never takes the partners for one generation or of one age.
        QTest::newRow("a generation the two births need not share")
            << QStringLiteral("###synastry;")
            << QStringLiteral("\\bgenerations?\\b|\\bgenerational\\w*|\\b(similar|same) age\\b|\\bof your (age|time)\\b|"
                              "\\bpeers\\b|\\bcontemporar\\w+|\\bapart in time\\b|\\bborn (at|around|about) the same time\\b");
        // Even a Moon transit can last more than a day under wide orbs, so a forecast never
        // says what the day's hours will bring or when the mood ends.
        QTest::newRow("a time of day in a forecast")
            << QStringLiteral("###(natal)?transits;")
            << QStringLiteral("\\bby (the )?(evening|nightfall|bedtime|morning|tomorrow|end of the day|next day)\\b|"
                              "\\btonight\\b|\\bthis (morning|afternoon|evening)\\b|\\bthe evening\\b");
    }
    void noClaimTheChartDoesNotMake()
    {
        QFETCH(QString, keyStart);
        QFETCH(QString, pattern);
        const QRegularExpression section(QLatin1Char('^') + keyStart);
        const QRegularExpression claim(pattern, QRegularExpression::CaseInsensitiveOption);
        QStringList found;
        const QMap<QString, QString> texts = allTexts();
        for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
            const QRegularExpressionMatch match = claim.match(text.value());
            if (section.match(text.key()).hasMatch() && match.hasMatch())
                found.append(text.key() + ": " + match.captured(0));
        }
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 sections:\n%2").arg(found.size()).arg(found.join(QLatin1Char('\n')))));
    }

    // No two sections share a sentence, the short ones aside ("Trust it."): a reading shows
    // many sections in a row, and a sentence said twice reads as a copy.
    void noSentenceInTwoSections()
    {
        QHash<QString, QString> firstSection;
        QStringList shared;
        const QMap<QString, QString> texts = allTexts();
        for (auto text = texts.cbegin(); text != texts.cend(); ++text)
            for (const QString &sentence : sentences(text.value())) {
                const QString normal = normalisedSentence(sentence);
                if (normal.count(QLatin1Char(' ')) < 4)
                    continue;
                const QString first = firstSection.value(normal);
                if (!first.isEmpty() && first != text.key())
                    shared.append(text.key() + " and " + first + ": " + sentence);
                firstSection.insert(normal, text.key());
            }
        QVERIFY2(shared.isEmpty(), qPrintable(QStringLiteral("%1 sentences, e.g. %2").arg(shared.size()).arg(shared.value(0))));
    }

    // The forecast shows the pair text of two planets right above each aspect text of the same
    // two: the first says what they mean to each other in general, the second what this aspect
    // brings now. Neither repeats the other's sentences or most of its words.
    void pairAndAspectTextsComplementEachOther()
    {
        const QMap<QString, QString> texts = allTexts();
        static const QRegularExpression pairKey(QStringLiteral("^###nataltransits;([a-z]+)@([a-z]+);(harm|adv)$"));
        QStringList faults;
        for (auto pair = texts.cbegin(); pair != texts.cend(); ++pair) {
            const QRegularExpressionMatch names = pairKey.match(pair.key());
            if (!names.hasMatch())
                continue;
            const QSet<QString> pairWords = contentWords(pair.value());
            QSet<QString> pairSentences;
            for (const QString &sentence : sentences(pair.value()))
                pairSentences.insert(normalisedSentence(sentence));
            for (const QString &aspect : majorAspects) {
                const QString key = QStringLiteral("###transits;%1@%2;%3").arg(names.captured(1), names.captured(2), aspect);
                if (!texts.contains(key) || pairWords.isEmpty())
                    continue;
                for (const QString &sentence : sentences(texts.value(key)))
                    if (pairSentences.contains(normalisedSentence(sentence)))
                        faults.append(pair.key() + " repeats in " + key + ": " + sentence);
                const double share = double((pairWords & contentWords(texts.value(key))).size()) / pairWords.size();
                if (share >= 0.15)
                    faults.append(QStringLiteral("%1 and %2 share %3 % of their words").arg(pair.key(), key).arg(qRound(share * 100)));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n%2").arg(faults.size()).arg(faults.join(QLatin1Char('\n')))));
    }

    // A synastry contact and its mirror (your Mars to their Uranus, your Uranus to their Mars)
    // are two different experiences: neither is the other with the planet names swapped.
    void synastryMirrorsAreWrittenFromTheirOwnSide()
    {
        const QMap<QString, QString> texts = allTexts();
        static const QRegularExpression synastryKey(QStringLiteral("^###synastry;([a-z]+)@([a-z]+);([a-z-]+)$"));
        QStringList copies;
        for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
            const QRegularExpressionMatch names = synastryKey.match(text.key());
            if (!names.hasMatch() || names.captured(1) >= names.captured(2))
                continue;
            const QString first = names.captured(1);
            const QString second = names.captured(2);
            const QString mirror = texts.value(QStringLiteral("###synastry;%1@%2;%3").arg(second, first, names.captured(3)));
            QSet<QString> mirrored;
            for (const QString &sentence : sentences(mirror))
                mirrored.insert(normalisedSentence(sentence));
            for (const QString &sentence : sentences(text.value())) {
                QString swapped = normalisedSentence(sentence);
                swapped.replace(first, QStringLiteral("\x01")).replace(second, first).replace(QStringLiteral("\x01"), second);
                if (swapped.count(QLatin1Char(' ')) >= 4 && mirrored.contains(swapped))
                    copies.append(text.key() + ": " + sentence);
            }
        }
        QVERIFY2(copies.isEmpty(), qPrintable(QStringLiteral("%1 mirrored sentences, e.g. %2").arg(copies.size()).arg(copies.value(0))));
    }

    // Read one after another, the sections of a family must not fall into a formula: no
    // three-word sentence opening stands in more than a tenth of them, and none ends in a
    // fragment of a word or three ("Warmth grows.").
    void noFormulaOpenersAndNoTrailingFragments_data()
    {
        QTest::addColumn<QString>("keyStart");
        QTest::newRow("natal") << QStringLiteral("###birthdate;");
        QTest::newRow("forecast") << QStringLiteral("###(natal)?transits;");
        QTest::newRow("synastry") << QStringLiteral("###(synastry|compatibility);");
    }
    void noFormulaOpenersAndNoTrailingFragments()
    {
        QFETCH(QString, keyStart);
        const QRegularExpression section(QLatin1Char('^') + keyStart);
        static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[.!?])\\s+"));
        const QMap<QString, QString> texts = allTexts();
        QMap<QString, int> familySize;
        QMap<QString, QHash<QString, int>> openings; // family -> opening -> sections
        QStringList fragments;
        for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
            if (!section.match(text.key()).hasMatch())
                continue;
            const QString family = keyFamily(text.key());
            ++familySize[family];
            QSet<QString> seen;
            for (const QString &sentence : sentences(text.value())) {
                const QStringList words = normalisedSentence(sentence).split(QLatin1Char(' '));
                if (words.size() >= 3)
                    seen.insert(words.mid(0, 3).join(QLatin1Char(' ')));
            }
            for (const QString &opening : seen)
                ++openings[family][opening];
            // A last clause after a semicolon ("Sleep may suffer; protect it.") is part of a sentence.
            const QStringList whole = text.value().split(sentenceEnd, Qt::SkipEmptyParts);
            const QString last = whole.isEmpty() ? QString() : whole.last();
            if (!last.isEmpty() && normalisedSentence(last).count(QLatin1Char(' ')) < 3)
                fragments.append(text.key() + ": " + last);
        }
        QStringList formulas;
        for (auto family = openings.cbegin(); family != openings.cend(); ++family) {
            const int size = familySize.value(family.key());
            if (size < 20)
                continue;
            for (auto opening = family.value().cbegin(); opening != family.value().cend(); ++opening)
                if (opening.value() * 10 > size)
                    formulas.append(QStringLiteral("%1 \"%2\" in %3 of %4").arg(family.key(), opening.key()).arg(opening.value()).arg(size));
        }
        QVERIFY2(formulas.isEmpty(), qPrintable(QStringLiteral("%1 openers, e.g. %2").arg(formulas.size()).arg(formulas.value(0))));
        QVERIFY2(fragments.isEmpty(), qPrintable(QStringLiteral("%1 endings, e.g. %2").arg(fragments.size()).arg(fragments.value(0))));
    }

    // The 60-word floor is a minimum, not a target: a family whose sections mostly stop at it
    // reads as padded to length. No family of twenty or more sections has over a tenth of them
    // at 60 to 64 words.
    void fewSectionsAtTheFloor_data() { noFormulaOpenersAndNoTrailingFragments_data(); }
    void fewSectionsAtTheFloor()
    {
        QFETCH(QString, keyStart);
        const QRegularExpression section(QLatin1Char('^') + keyStart);
        QMap<QString, int> familySize;
        QMap<QString, int> atFloor;
        const QMap<QString, QString> texts = allTexts();
        for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
            if (!section.match(text.key()).hasMatch())
                continue;
            const QString family = keyFamily(text.key());
            ++familySize[family];
            if (text.value().split(QLatin1Char(' '), Qt::SkipEmptyParts).size() <= 64)
                ++atFloor[family];
        }
        QStringList crowded;
        for (auto family = atFloor.cbegin(); family != atFloor.cend(); ++family) {
            const int size = familySize.value(family.key());
            if (size >= 20 && family.value() * 10 > size)
                crowded.append(QStringLiteral("%1: %2 of %3").arg(family.key()).arg(family.value()).arg(size));
        }
        QVERIFY2(crowded.isEmpty(), qPrintable(QStringLiteral("%1 families at the floor, e.g. %2").arg(crowded.size()).arg(crowded.value(0))));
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
