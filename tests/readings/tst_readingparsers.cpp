/*
 * Checks the natal, transit and synastry parsers, which turn calculated chart data and a database
 * of "###" sections into one HTML reading. The key tests ask the parsers which section a layout
 * field leads to, and the reading tests pass small hand-written databases and charts through
 * run(), which calls the parser on the test's own thread. Other tests take the shipped databases
 * and real worker results from infoOf() and transitPeriods(), and some of these compare them with
 * positions from swetest. The last group follows single aspect texts into the period table and the
 * grid.
 */
#include "AspectDescriptionCommon.h"
#include "AspectGrid.h"
#include "AspectPeriodTable.h"
#include "CalculateAspectPeriodTable.h"
#include "CalculateInfo.h"
#include "ChartInputs.h"
#include "DecryptThread.h"
#include "EventWait.h"
#include "FormatDateTime.h"
#include "LayoutCatalogue.h"
#include "ParserKelmarith.h"
#include "ParserSynastry.h"
#include "ParserTransits.h"
#include "Paths.h"
#include "Planets.h"
#include "ReadingSections.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"
#include "ZodiacSign.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using ChartInputs::enabled;
using ChartInputs::inCity;
using ChartInputs::record;

namespace {

// The protected operations of the parsers, for the key tables.
struct NatalProbe : ParserKelmarith {
    // The database can be empty, because a key is built from the field and the indices alone. A
    // using declaration in a derived struct makes the protected functions public for the tests.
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
};

LayoutField fieldWithId(int id)
{
    // Only the id is set, as the key functions are told row and column separately.
    LayoutField field;
    field.id = id;
    return field;
}

ReadingScale screen()
{
    ReadingScale scale;
    // The screen format multiplies point sizes by ppp, so 1.0 keeps a 12pt block at 12pt, which
    // natalReading looks for.
    scale.ppp = 1.0;
    return scale;
}

// One reading made on this thread, as a parser thread would make it.
QString run(ParserInfoData &parser, const InfoUsers &info, int layoutIndex = 0,
            const QList<LayoutSetting> &layouts = {})
{
    // Index 0 selects the built-in layout and 1 the first entry of the list. The data has to be
    // set before receiveData(), and the spies have to exist by then too, because the signals are
    // emitted during that call.
    parser.setData(layouts, info, layoutIndex, screen());
    QSignalSpy result(&parser, &ParserInfoData::resultData);
    QSignalSpy finished(&parser, &ParserInfoData::finished);
    parser.receiveData();
    if (result.count() != 1 || finished.count() != 1)
        qFatal("a parser run must emit its result and end once");
    // The HTML is the first argument of the single resultData signal.
    return result.at(0).at(0).toString();
}

// The sign counts from 0 and the house from 1: planet(0, 4, 5) is the Sun in Leo in the fifth
// house. The rows of entryKey count signs from 1 instead, so Leo is row 5 there.
InfoUsersPlanet planet(int id, int sign, int house)
{
    InfoUsersPlanet point;
    point.pointId = id;
    point.sign = sign;
    point.house = house;
    return point;
}

// The natal point goes to id1 and the transiting one to id2, while the section keys name the
// transiting point first: period(1, 4, AspectTrine, ...) leads to "mars@moon;trine". A house of 0
// gives the point no house, and a motion of 1 makes it retrograde.
AspectPeriod period(int natal, int transit, int aspectId, const QDateTime &begin, const QDateTime &end,
                    int house = 4, int motion = 0)
{
    AspectPeriod value;
    // Casting to a reference assigns only the base part of the period, so the aspect's description
    // is filled in and the period's own fields are set one by one below.
    static_cast<AspectDescription &>(value) = AspectDescriptionCommon().aspect(aspectId);
    value.id1 = natal;
    value.id2 = transit;
    value.begin = begin;
    value.end = end;
    value.transitHouse = house;
    value.transitRetrograde = motion;
    return value;
}

// What first and second mean depends on the parser: for the pair 0 and 4 the transit texts look up
// "mars@sun", the synastry texts "sun@mars".
Aspect aspect(int first, int second, int aspectId)
{
    Aspect value;
    static_cast<AspectDescription &>(value) = AspectDescriptionCommon().aspect(aspectId);
    value.id1 = first;
    value.id2 = second;
    return value;
}

QStringList shippedLines(const QString &file, const QString &second = QString())
{
    QStringList lines = DecryptThread::linesOf(DecryptThread::decodedFile(resourceDir() + file));
    if (!second.isEmpty())
        lines += DecryptThread::linesOf(DecryptThread::decodedFile(resourceDir() + second));
    // With no lines each phrase lookup would come back empty, so the run ends here with a message
    // that names the database.
    if (lines.isEmpty())
        qFatal("the shipped reading database %s is missing", qPrintable(file));
    return lines;
}

// A piece of the first paragraph of a section that is no heading, to find the section's text in a reading.
QString phraseOf(const QStringList &lines, const QString &key)
{
    // Both sides are normalised, so the spaced "### birthdate; sun @ leo" of a database matches
    // the compact "###birthdate;sun@leo" that a test builds.
    const QString wanted = ReadingSections::normalisedKey(key);
    for (int at = 0; at < lines.size(); ++at) {
        if (ReadingSections::normalisedKey(lines.at(at)) != wanted)
            continue;
        // The body of a section ends at the next line that starts with "###". If it holds nothing
        // but headings, the outer loop goes on to look for another section with the same key.
        for (int body = at + 1; body < lines.size() && !lines.at(body).startsWith("###"); ++body) {
            // Headings are passed over because a reading turns their #title tags into bold markup,
            // so the raw line would not be found in it.
            if (!lines.at(body).contains("#title"))
                return lines.at(body).left(60);
        }
    }
    // Callers have to check for this empty result, since contains() with an empty string is true
    // for any text.
    return QString();
}

// These records are built during static initialisation, before initTestCase changes the computer's
// zone.
const PersonalData personRecord =
    inCity(record("Ada", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.4), "Berlin", "Berlin", "Germany");
const PersonalData partnerRecord = enabled(record("Ben", {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.0));
const PersonalData localRecord = record("here", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);

AstroSettings readingSettings()
{
    AstroSettings settings;
    settings.majorAspects = true;
    return settings;
}

// Lets the real worker calculate the chart data for one or two people. A default PersonalData as
// partner asks for the person alone.
InfoUsers infoOf(const PersonalData &person, const PersonalData &partner)
{
    InfoUsers info;
    bool done = false;
    auto *worker = new CalculateInfo;
    QPointer<ThreadCreate> runner = new ThreadCreate(worker);
    // The application object is the context of the connection, so a result emitted on another
    // thread is queued to this one and the lambda runs inside the wait below. It writes to locals
    // of this function, which therefore must not return before the answer is in.
    QObject::connect(worker, &CalculateInfo::result, QCoreApplication::instance(), [&](InfoUsers value, quint64) {
        info = value;
        done = true;
    });
    // All inputs are set before start(), while nothing else is using the worker.
    worker->setAstroSettings(readingSettings());
    worker->setPersonalData(person);
    worker->setLocalData(localRecord);
    worker->setPartnerData(partner);
    runner->start();
    // The QPointer turns null once the runner is deleted, so the wait covers the end of the thread
    // as well as the result. When it fails, qFatal ends the program, and no late answer can reach
    // locals that are gone.
    if (!EventWait::until([&] { return done && runner.isNull(); }))
        qFatal("the info worker did not answer");
    return info;
}

// The periods the forecast asks the worker for: transits to the person's chart from begin to end.
QList<AspectPeriod> transitPeriods(const QDateTime &begin, const QDateTime &end)
{
    // Works like infoOf(), with a wait limit of its own. Begin and end may be the same moment, as
    // in the "now" row of forecastHousesAgainstSwetest.
    QList<AspectPeriod> found;
    bool done = false;
    auto *worker = new CalculateAspectPeriodTable;
    QPointer<ThreadCreate> runner = new ThreadCreate(worker);
    QObject::connect(worker, &CalculateAspectPeriodTable::result, QCoreApplication::instance(),
                     [&](QList<AspectPeriod> periods, QMap<int, int>, quint64) {
                         found = periods;
                         done = true;
                     });
    worker->setAstroSettings(readingSettings());
    worker->setPersonalData(personRecord);
    worker->setLocalData(localRecord);
    worker->setParameters(begin, end, 1, 1, 0);
    runner->start();
    if (!EventWait::until([&] { return done && runner.isNull(); }, 60000))
        qFatal("the aspect period worker did not answer");
    return found;
}

// Every part of a reading between its separators shows something: no part is only marks and
// line breaks.
QStringList emptyParts(const QString &html)
{
    QStringList empty;
    // The pattern matches the plain and the block separator. Two separators side by side leave an
    // empty string, which is skipped and not reported.
    for (const QString &part : html.split(QRegularExpression("<!--SEPORATOR(_BLOCK)?-->"), Qt::SkipEmptyParts)) {
        // The marks are taken out of a copy, so the list holds the part as it stood. A part of
        // "<!--PARAGRAPH--><br>" and a line feed shrinks to blanks and is reported; one with a
        // single word is not.
        QString rest = part;
        rest.remove("<!--PARAGRAPH-->").remove("<!--SUBTITLE-->").remove("<br>");
        if (rest.trimmed().isEmpty())
            empty << part;
    }
    return empty;
}

// Holds an element with an event attribute, a script pair and a u tag that is never closed, which
// would underline the text after it if it were obeyed.
const QString hostileName = QStringLiteral("Eve <img src=x onerror=alert(1)><script>alert(2)</script><u>Smith");

// Markup typed into a name reaches a reading as text.
void verifyEscaped(const QString &html)
{
    // A failing check returns from this helper only. QTest has recorded the failure by then, but
    // the calling test goes on with its next line.
    QVERIFY2(html.contains("Eve &lt;img src=x onerror=alert(1)&gt;&lt;script&gt;alert(2)&lt;/script&gt;&lt;u&gt;Smith"),
             qPrintable(html.left(600)));
    // The last entry ends in a raw ">", because "onerror=alert(1)" by itself is rightly part of
    // the escaped name.
    for (const char *markup : {"<img src=x", "<script", "<u>", "onerror=alert(1)>"})
        QVERIFY2(!html.contains(markup), markup);
}

// Finds the house whose cusps enclose a longitude. A body exactly on a cusp belongs to the house
// that starts there.
int houseOf(double longitude, const SwetestReference::Moment &moment)
{
    for (int house = 1; house <= 12; ++house) {
        // The cusp after house 12 is that of house 1, since 12 % 12 + 1 is 1.
        const double start = moment.houses.value(QStringLiteral("house %1").arg(house));
        const double end = moment.houses.value(QStringLiteral("house %1").arg(house % 12 + 1));
        // Adding 360 before fmod carries the arc over 0 degrees. With cusps at 350 and 20 the
        // width is 30, and a longitude of 5 lies 15 into the house, while 340 gives 350 and is
        // outside.
        const double width = std::fmod(end - start + 360.0, 360.0);
        if (std::fmod(longitude - start + 360.0, 360.0) < width)
            return house;
    }
    return 0;
}

} // namespace

// The parsers get their databases as lists of lines: a line that starts with "###" names a
// section, and the lines up to the next one are its texts. Where a test writes its own list, it
// holds just the sections that the test needs, so a text that is absent from the reading has been
// left out by the parser's choice or was never there.
class TestReadingParsers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // The date-times written in these tests carry offsets of one or two hours east of UTC.
        // With the computer in a zone west of it, a conversion to local time would show up as a
        // wrong hour in a reading.
        TestEnvironment::setComputerZone("America/Sao_Paulo");
    }

    void natalKeys()
    {
        NatalProbe natal;
        // The ids of sign fields are the point's id plus 1, those of house fields the id plus 16:
        // the Sun, point 0, has fields 1 and 16, and the ascending node, point 10, has 11 and 26.
        // Field 0 is the header and has no section.
        QCOMPARE(natal.itemKey(fieldWithId(1)), QStringLiteral("###birthdate;sun;sign"));
        QCOMPARE(natal.itemKey(fieldWithId(26)), QStringLiteral("###birthdate;ascending node;house"));
        QCOMPARE(natal.itemKey(fieldWithId(0)), QString());
        QCOMPARE(natal.entryKey(fieldWithId(1), 5, 0), QStringLiteral("###birthdate;sun@leo"));
        QCOMPARE(natal.entryKey(fieldWithId(1), 5, 1), QString());
        // Sign rows run from 1 to 12, so row 13 has no key. A house field does not stop there and
        // still answers with 13house.
        QCOMPARE(natal.entryKey(fieldWithId(1), 13, 0), QString());
        QCOMPARE(natal.entryKey(fieldWithId(16), 13, 0), QStringLiteral("###birthdate;sun;13house"));
    }

    // Items point by point, sign before house, with their titles and both texts; the default
    // layout leaves out the nodes and Lilith, a chosen one follows its fields.
    void natalReading()
    {
        const QStringList lines{"### birthdate; sun; sign", "The Sun intro.",
                                "### birthdate; sun @ leo", "<#title>Sun in Leo</#title>", "Leo words.",
                                "### birthdate; sun; 5house", "Fifth house words.",
                                "### birthdate; ascending node @ leo", "Node words.",
                                "### birthdate; moon @ cancer", "Cancer words."};
        InfoUsers info;
        info.name = QStringLiteral("Zoë");
        info.dateTime = QDateTime({1980, 5, 17}, {14, 30}, Qt::OffsetFromUTC, 7200);
        // The node stands between the Sun and the Moon and has a text in the database, so its
        // absence further down comes from the built-in layout.
        info.planets = {planet(0, 4, 5), planet(10, 4, 1), planet(1, 3, 2)};
        ParserKelmarith natal(lines);
        const QString html = run(natal, info);
        QVERIFY(html.startsWith("<!--SEPORATOR_BLOCK-->"));
        QVERIFY(html.contains("Kelmarith birthday chart"));
        // The name stands between the first-strong isolate and its closing mark, so the direction
        // of its script cannot move the date that follows. rightToLeftNamesKeepTheirPlace checks
        // the effect in a laid-out document.
        QVERIFY(html.contains(QChar(0x2068) + QString("Zoë") + QChar(0x2069) + ", " + formatDateTime(info.dateTime, DateTimeSec)));
        for (const char *words : {"The Sun intro.", "<b><i>Sun in Leo</i></b>", "Leo words.", "Fifth house words.", "Cancer words."})
            QVERIFY2(html.contains(words), words);
        QVERIFY(html.indexOf("Sun in zodiac") < html.indexOf("Leo words.")
                && html.indexOf("Leo words.") < html.indexOf("Sun in house")
                && html.indexOf("Sun in house") < html.indexOf("Fifth house words.")
                && html.indexOf("Fifth house words.") < html.indexOf("Moon in zodiac"));
        QVERIFY(!html.contains("Ascending node"));
        QVERIFY(!html.contains("Node words."));
        // Sizes in points were scaled for the screen, every paragraph has a family and size.
        QVERIFY(html.contains("font-size:12pt"));
        QVERIFY(!html.contains("<p>"));

        // A chosen layout: the node's key with a blank finds its section; the fields' order
        // rules, and an item without a field is gone.
        LayoutSetting layout;
        layout.name = QStringLiteral("Mine");
        LayoutCatalogue::newField(layout.natalFields, LayoutSetting::Natal, 0, QStringLiteral("Header"));
        // Field 11 is the ascending node's sign. It is placed before the Sun, and the order of the
        // texts in the reading has to follow.
        LayoutCatalogue::newField(layout.natalFields, LayoutSetting::Natal, 11, QStringLiteral("Node sign"));
        LayoutCatalogue::newField(layout.natalFields, LayoutSetting::Natal, 1, QStringLiteral("My Sun"));
        // The reference points into the list, so it holds only as long as no further field is
        // appended.
        LayoutField &sun = layout.natalFields.last();
        sun.useDefault = false;
        sun.headerColor = QColor(Qt::red);
        sun.contentColor = QColor(Qt::blue);
        // Row 5 is Leo and column 0 the only text of a sign. The entry pairs the key,
        // "row;column###section", with a whole HTML document, of which just the part after the md
        // marker belongs in the reading.
        sun.texts[5][0] = {QStringLiteral("5;0###birthdate;sun@leo"),
                           QStringLiteral("<html><body><!-- md --><i>My own Leo</i></body></html>")};
        // Clearing the flag lets this cell's own text replace the one in the database. Cells left
        // alone still take theirs from it, which is why "The Sun intro." is expected below.
        sun.defaultFlags[5][0] = false;
        ParserKelmarith chosen(lines);
        const QString custom = run(chosen, info, 1, {layout});
        QVERIFY(custom.contains("Node words."));
        QVERIFY(custom.indexOf("Node words.") < custom.indexOf("My own Leo"));
        QVERIFY(custom.contains("<i>My own Leo</i>"));
        QVERIFY(!custom.contains("Leo words."));
        QVERIFY(custom.contains("color:#ff0000;\">My Sun</div>"));
        QVERIFY(custom.contains("color:#0000ff;"));
        QVERIFY(custom.contains("The Sun intro."));
        QVERIFY(!custom.contains("Cancer words."));
        QVERIFY(!custom.contains("Sun in house"));
    }

    void natalDefaultTexts()
    {
        ParserKelmarith natal({"### birthdate; sun; house", "<#title>Houses</#title>", "### birthdate; sun; 5house", "Fifth."});
        const QMap<QString, QString> texts = natal.defaultTexts(16);
        // The field's own text and one for each of the twelve houses make 13. A house is listed
        // even when the database has no section for it, as the twelfth shows.
        QCOMPARE(texts.size(), 13);
        QCOMPARE(texts.value("0;0###birthdate;sun;house"), QStringLiteral("<p><b><i>Houses</i></b></p>"));
        QCOMPARE(texts.value("5;0###birthdate;sun;5house"), QStringLiteral("<p>Fifth.</p>"));
        QVERIFY(texts.contains("12;0###birthdate;sun;12house"));
        QVERIFY(ParserKelmarith({}).defaultTexts(0).isEmpty());
    }

    // The person's planets against swetest: each one's sign and house section is in the reading.
    void natalAgainstSwetest()
    {
        const QStringList lines = shippedLines("KelmarithReadings.aen");
        const InfoUsers info = infoOf(personRecord, PersonalData());
        const SwetestReference::Moment reference =
            SwetestReference::at(personRecord.utcDateTime(), personRecord.latitude(), personRecord.longitude());
        ParserKelmarith natal(lines);
        const QString html = run(natal, info);
        int bodies = 0;
        for (const InfoUsersPlanet &point : info.planets) {
            // The nodes and Lilith are not in the built-in reading.
            if (point.pointId > 9)
                continue;
            ++bodies;
            const double longitude = reference.point(point.pointId).x();
            // Each sign spans 30 degrees, so a longitude of 56.8 gives 1, which is Taurus counted
            // from 0.
            const int sign = static_cast<int>(std::floor(longitude / 30.0));
            const int house = houseOf(longitude, reference);
            QCOMPARE(point.sign, sign);
            QCOMPARE(point.house, house);
            const QString name = Planets::keyName(point.pointId);
            const QString signPhrase = phraseOf(lines, QStringLiteral("###birthdate;%1@%2").arg(name, zodiacSignAt(sign).name));
            const QString housePhrase = phraseOf(lines, QStringLiteral("###birthdate;%1;%2house").arg(name).arg(house));
            // The phrase has to be tested for being empty first, or a missing section would pass
            // as found.
            QVERIFY2(!signPhrase.isEmpty() && html.contains(signPhrase), qPrintable(name));
            QVERIFY2(!housePhrase.isEmpty() && html.contains(housePhrase), qPrintable(name));
        }
        QCOMPARE(bodies, 10);
    }

    void transitKeys()
    {
        TransitProbe transits;
        QCOMPARE(transits.itemKey(fieldWithId(35)), QStringLiteral("###transits;ascendant"));
        QCOMPARE(transits.itemKey(fieldWithId(34)), QStringLiteral("###transits;midheaven"));
        // A planet has two transit fields here, one for each motion: 5 is Mercury retrograde and 6
        // Mercury direct, as 11 and 10 are for Mars.
        QCOMPARE(transits.itemKey(fieldWithId(5)), QStringLiteral("###transits;mercury;retrograde"));
        QCOMPARE(transits.itemKey(fieldWithId(6)), QStringLiteral("###transits;mercury;direct"));
        QCOMPARE(transits.entryKey(fieldWithId(10), 2, 5), QStringLiteral("###transits;mars@moon;square"));
        // Rows 1 to 15 are natal points and the houses follow from row 16, so row 19 is the fourth
        // house.
        QCOMPARE(transits.entryKey(fieldWithId(10), 19, 0), QStringLiteral("###transits;mars;4house"));
        QCOMPARE(transits.entryKey(fieldWithId(10), 19, 1), QString());
        QCOMPARE(transits.entryKey(fieldWithId(10), 2, 0), QStringLiteral("###transits;mars@moon"));
        // Columns 0 to 2 are the pair's general, adverse and harmonious texts; those after them
        // are single aspects, with square at 5 and opposite at 7. Only the sections under
        // "nataltransits" are shared by both motions and carry no retrograde suffix.
        QCOMPARE(transits.entryKey(fieldWithId(10), 2, 1), QStringLiteral("###nataltransits;mars@moon;adv"));
        QCOMPARE(transits.entryKey(fieldWithId(10), 2, 2), QStringLiteral("###nataltransits;mars@moon;harm"));
        QCOMPARE(transits.entryKey(fieldWithId(11), 2, 7), QStringLiteral("###transits;mars@moon;opposite;retrograde"));
        QCOMPARE(transits.entryKey(fieldWithId(10), 2, 8), QString());
        QCOMPARE(transits.entryKey(fieldWithId(10), 0, 0), QString());
    }

    void transitReading()
    {
        const QStringList lines{"### transits; mars", "Mars moves.",
                                "### transits; mars; 4house", "Mars in the fourth.",
                                "### nataltransits; mars @ moon; harm", "Mars helps the Moon.",
                                "### transits; mars @ moon; trine", "<#title>Mars trine Moon</#title>", "Trine words.{period}",
                                "### transits; mercury; retrograde", "Mercury turns back."};
        const QDateTime day({2024, 3, 10}, {0, 0}, Qt::OffsetFromUTC, 3600);
        InfoUsers info;
        info.name = QStringLiteral("Ada");
        info.localDateTime = day;
        // Mars trine the natal Moon is given twice, three days apart, and has to end up as one
        // text with two dates. Mercury is retrograde in the seventh house, for which the database
        // has no text. Point 12 is Lilith, and the last period begins and ends at the same moment.
        info.periods = {period(1, 4, AspectTrine, day.addSecs(3600), day.addSecs(7200)),
                        period(0, 2, AspectSquare, day, day.addDays(1), 7, 1),
                        period(1, 4, AspectTrine, day.addDays(3), day.addDays(4)),
                        period(12, 0, AspectConjunct, day, day),
                        period(3, 0, AspectSextile, day.addDays(2), day.addDays(2))};
        ParserTransits transits(lines);
        // Gives retrograde Mercury an item of its own instead of one shared with direct Mercury.
        transits.splitByMotion = true;
        const QString html = run(transits, info);
        QVERIFY(html.startsWith("<!--SEPORATOR_BLOCK-->"));
        // The Sun first, then by key; a retrograde point has its own item.
        const int sun = html.indexOf(">Sun</div>");
        const int mars = html.indexOf(">Mars</div>");
        const int mercury = html.indexOf(">Mercury (Retrograde)</div>");
        QVERIFY(sun > 0 && sun < mars && mars < mercury);
        // The seventh house and the Sun's sextile have no section in the database, so their
        // headings are made by the parser. The trine brings in the harmonious pair text besides
        // its own.
        for (const char *words : {"Mars moves.", "Mars in the fourth.", "Mars helps the Moon.", "<b><i>Mars trine Moon</i></b>",
                                  "Mercury turns back.", "Mercury Transits the Seventh House", "Venus sextile Sun"})
            QVERIFY2(html.contains(words), words);
        // An aspect that holds twice shows both periods where its text asks for them.
        const QString first = formatDateTime(day.addSecs(3600), DateTimeMin) + " - " + formatDateTime(day.addSecs(7200), DateTimeMin);
        const QString second = formatDateTime(day.addDays(3), DateTimeMin) + " - " + formatDateTime(day.addDays(4), DateTimeMin);
        // The {period} mark is replaced by one line for each period, each starting with a line
        // break.
        QVERIFY(html.contains("Trine words.<br>" + first + "<br>" + second));
        // One moment is one date; Lilith is left out by the default layout.
        QVERIFY(html.contains(formatDateTime(day.addDays(2), DateTimeMin)));
        QVERIFY(!html.contains("Lilith"));
        QVERIFY(!html.contains("{period}"));

        // Without periods the reading is empty; not even the heading with the name is written.
        info.periods.clear();
        ParserTransits empty(lines);
        QCOMPARE(run(empty, info), QString());
    }

    void transitTexts()
    {
        const QStringList lines{"### transits; mercury", "Plain Mercury.",
                                "### transits; mercury @ venus; conjunct; retrograde", "Back conjunct.",
                                "### nataltransits; mars @ sun; adv", "Hard pair.",
                                "### transits; mars @ sun; square", "Square<br>{period} text{period}"};
        ParserTransits defaults(lines);
        const QMap<QString, QString> texts = defaults.defaultTexts(5);
        // One text for the field, eight for each of 15 natal points (general, adverse, harmonious
        // and five aspects) and twelve houses: 1 + 120 + 12 is 133. The number does not depend on
        // what the database holds.
        QCOMPARE(texts.size(), 133);
        // Field 5 is Mercury retrograde, yet the plain Mercury section fills it, as the database
        // has no retrograde one. This first entry is listed without a section name.
        QCOMPARE(texts.value("0;0"), QStringLiteral("<p>Plain Mercury.</p>"));
        QVERIFY(texts.contains("4;0;0###transits;mercury@venus;retrograde"));
        // Aspects are numbered from 1 after the row, so "4;1" is Venus conjunct. The pair texts
        // share number 0 and have a third index: "1;0;1" is adverse and "1;0;2" harmonious.
        QCOMPARE(texts.value("4;1###transits;mercury@venus;conjunct;retrograde"), QStringLiteral("<p>Back conjunct.</p>"));
        QVERIFY(texts.contains("1;1###transits;mercury@sun;conjunct"));
        QVERIFY(texts.contains("1;0;1###nataltransits;mercury@sun;adv"));
        QVERIFY(texts.contains("1;0;2###nataltransits;mercury@sun;harm"));
        QVERIFY(texts.contains("19;0###transits;mercury;4house;retrograde"));
        QCOMPARE(ParserTransits({}).defaultTexts(0).size(), 133);

        Aspect square = aspect(0, 4, AspectSquare);
        // A square is adverse, so the adverse pair text comes first and the aspect's own text
        // after it. An aspect by itself has no dates, so both {period} marks go, and the line
        // break before the first one goes with it.
        QCOMPARE(ParserTransits(lines).natalTransitAspectText(square), QStringLiteral("<p>Hard pair.</p><p>Square text</p>"));
        Aspect minor = aspect(0, 4, AspectSemiSquare);
        // This heading names the transiting point first, whereas genericAspectText below starts
        // with id1.
        QVERIFY(ParserTransits(lines).natalTransitAspectText(minor).endsWith("Mars semi-square Sun</font></i></b><br><br>No data."));
        QCOMPARE(ParserTransits(lines).genericAspectText(square),
                 QStringLiteral("<b><i><font size=\"5\" color=\"#fff\">Sun square Mars</font></i></b>"
                                "<br><br>Use \"Natal + Transit\" mode to get personal interpretations"));
        Planet retrograde;
        retrograde.retrograde = 1;
        // The motion of the planet passed in is written after the first point of the aspect.
        QVERIFY(ParserTransits(lines).motionAspectText(retrograde, square).contains("Sun(retrograde) square Mars"));
    }

    // A week of transits to the person's chart: every period the worker finds is in the reading
    // with its dates.
    void weeklyForecastAgainstWorker()
    {
        const QDateTime begin({2024, 3, 10}, {0, 0}, Qt::OffsetFromUTC, 3600);
        const QList<AspectPeriod> found = transitPeriods(begin, begin.addDays(7));
        // Guards the loop below, which would pass without checking anything if the worker found
        // too little.
        QVERIFY(found.size() > 5);

        InfoUsers info;
        info.periods = found;
        const QStringList lines = shippedLines("KelmarithTransits.aen", "AspectsHarmAdv.aen");
        ParserTransits transits(lines);
        transits.splitByMotion = true;
        const QString html = run(transits, info);
        for (const AspectPeriod &each : found) {
            const QString dates = formatDateTime(each.begin, DateTimeMin);
            QVERIFY2(html.contains(dates), qPrintable(dates));
            // The id2 of a period is the transiting point, and it comes first in the key.
            const QString key = QStringLiteral("###transits;%1@%2;%3").arg(Planets::keyName(each.id2), Planets::keyName(each.id1), each.key);
            const QString phrase = phraseOf(lines, key);
            // An aspect that has no section in the shipped databases is let through; its dates are
            // still checked above.
            QVERIFY2(phrase.isEmpty() || html.contains(phrase.left(40)), qPrintable(key));
        }
    }

    // The house a transiting body passes through is the natal chart's (its longitude among the
    // person's cusps), by swetest. At one moment each body has its house text and no other; over
    // a month a body crosses houses, so the reading names none and leaves no empty line for it.
    void forecastHousesAgainstSwetest_data()
    {
        QTest::addColumn<bool>("now");
        QTest::newRow("now") << true;
        QTest::newRow("monthly") << false;
    }
    void forecastHousesAgainstSwetest()
    {
        QFETCH(bool, now);
        const QDateTime moment = localRecord.dateTime();
        const QDateTime monthStart({2024, 3, 1}, {0, 0}, Qt::OffsetFromUTC, 3600);
        // The "now" row passes the same moment as begin and end, so each body stands in one house.
        // The other row covers the whole of March 2024.
        const QList<AspectPeriod> found = now ? transitPeriods(moment, moment) : transitPeriods(monthStart, monthStart.addMonths(1));
        QVERIFY(found.size() > 5);
        InfoUsers info;
        info.name = QStringLiteral("Ada");
        info.periods = found;
        const QStringList lines = shippedLines("KelmarithTransits.aen", "AspectsHarmAdv.aen");
        ParserTransits transits(lines);
        transits.splitByMotion = true;
        const QString html = run(transits, info);

        // Two charts are needed: the house cusps come from the person's birth, the longitudes of
        // the bodies from the sky at the moment of the forecast.
        const SwetestReference::Moment natal =
            SwetestReference::at(personRecord.utcDateTime(), personRecord.latitude(), personRecord.longitude());
        const SwetestReference::Moment sky = SwetestReference::at(moment.toUTC(), localRecord.latitude(), localRecord.longitude());
        QSet<int> bodies;
        for (const AspectPeriod &each : found) {
            // Keeps to the Sun and the planets, leaving out the nodes and other points. The set
            // counts a body once however many periods it has.
            if (each.id2 <= 9)
                bodies << each.id2;
        }
        QVERIFY(bodies.size() >= 5);
        for (int body : qAsConst(bodies)) {
            const QString name = Planets::keyName(body);
            const int natalHouse = houseOf(sky.point(body).x(), natal);
            // houseOf() answers 0 when no house fits, and that would make the comparison below
            // meaningless.
            QVERIFY(natalHouse >= 1);
            for (int house = 1; house <= 12; ++house) {
                const QString phrase = phraseOf(lines, QStringLiteral("###transits;%1;%2house").arg(name).arg(house));
                QVERIFY2(!phrase.isEmpty(), qPrintable(name));
                const bool shown = html.contains(phrase);
                // For "now" exactly one of the twelve texts may be present, the one for the natal
                // house; for the month none may be.
                QVERIFY2(shown == (now && house == natalHouse),
                         qPrintable(QStringLiteral("%1 house %2, natal house %3").arg(name).arg(house).arg(natalHouse)));
            }
        }
        // "Transits the" belongs to the heading that the parser makes for a house without a text,
        // as transitReading shows for Mercury. The shipped database covers these houses, so the
        // heading must not turn up.
        QVERIFY(!html.contains("Transits the"));
        QVERIFY2(emptyParts(html).isEmpty(), qPrintable(emptyParts(html).join(" | ").left(300)));
    }

    // A conjunction is neither harmonious nor adverse: it takes no pair text, in the forecast
    // and in the aspect views; the pairs of other aspects keep theirs.
    void conjunctionTakesNoPairText()
    {
        // The database offers both pair texts for the Moon and Saturn, so taking either one for
        // the conjunction would show.
        const QStringList lines{"### nataltransits; moon @ saturn; harm", "Calm and steady.",
                                "### nataltransits; moon @ saturn; adv", "Cold and heavy.",
                                "### transits; moon @ saturn; conjunct", "Your mood turns serious.",
                                "### nataltransits; mars @ sun; harm", "Mars helps.",
                                "### transits; mars @ sun; trine", "Trine words."};
        const QDateTime day({2024, 3, 10}, {0, 0}, Qt::OffsetFromUTC, 3600);
        InfoUsers info;
        // The natal Saturn is met by the transiting Moon. House 0 keeps house texts out of the
        // reading.
        info.periods = {period(6, 1, AspectConjunct, day, day.addDays(1), 0),
                        period(0, 4, AspectTrine, day, day.addDays(1), 0)};
        ParserTransits transits(lines);
        const QString html = run(transits, info);
        QVERIFY(html.contains("Your mood turns serious."));
        QVERIFY(!html.contains("Calm and steady."));
        QVERIFY(!html.contains("Cold and heavy."));
        QVERIFY(html.contains("Mars helps.") && html.contains("Trine words."));

        const QString popup = ParserTransits(lines).natalTransitAspectText(aspect(6, 1, AspectConjunct));
        // Comparing the whole text proves that nothing comes before the conjunction's own words.
        QCOMPARE(popup, QStringLiteral("<p>Your mood turns serious.</p>"));
        QCOMPARE(ParserTransits(lines).natalTransitAspectText(aspect(0, 4, AspectTrine)),
                 QStringLiteral("<p>Mars helps.</p><p>Trine words.</p>"));
    }

    // Names, places and a layout's caption are what their owner typed: markup in them is shown,
    // not obeyed, in every reading.
    void typedTextsAreEscaped()
    {
        const QDateTime day({2024, 3, 10}, {0, 0}, Qt::OffsetFromUTC, 3600);
        InfoUsers info;
        info.name = hostileName;
        info.place = hostileName;
        info.partnerName = hostileName;
        info.partnerPlace = hostileName;
        info.dateTime = day;
        info.localDateTime = day;
        info.partnerDateTime = day;
        info.sunSign = 3;
        info.partnerSunSign = 11;
        info.planets = {planet(0, 4, 5)};
        info.periods = {period(1, 4, AspectTrine, day, day.addDays(1))};
        info.synastryAspects = {aspect(3, 4, AspectTrine)};

        ParserKelmarith natal({"### birthdate; sun @ leo", "Leo words."});
        verifyEscaped(run(natal, info));
        ParserTransits transits({"### transits; mars", "Mars moves."});
        verifyEscaped(run(transits, info));
        ParserSynastry synastry({"### synastry; venus @ mars; trine", "Words."});
        const QString together = run(synastry, info);
        verifyEscaped(together);
        // The name and the place of both people make four.
        QCOMPARE(together.count("Eve &lt;img"), 4);

        LayoutSetting layout;
        layout.name = QStringLiteral("Mine");
        LayoutCatalogue::newField(layout.natalFields, LayoutSetting::Natal, 1, QStringLiteral("Sun"));
        layout.natalFields.last().useDefault = false;
        // The caption is replaced after the field is made, because it is the text that a layout's
        // owner types.
        layout.natalFields.last().caption = hostileName;
        ParserKelmarith chosen({"### birthdate; sun; sign", "The Sun intro.", "### birthdate; sun @ leo", "Leo words."});
        const QString captioned = run(chosen, info, 1, {layout});
        verifyEscaped(captioned);
        QCOMPARE(captioned.count("Eve &lt;img"), 2);
    }

    // A name in a right-to-left script keeps to its place in the heading's line: laid out, the
    // date that follows it stands right of it (in a left-to-right line), not drawn in front of
    // it ("05 ,NAME Nov 1984"), in each of the three readings.
    void rightToLeftNamesKeepTheirPlace()
    {
        const QString name = QString::fromUtf8("\u05e9\u05e8\u05d4 \u05db\u05d4\u05df");
        const QDateTime birth({1984, 11, 5}, {8, 30}, Qt::OffsetFromUTC, 7200);
        InfoUsers info;
        info.name = name;
        info.place = QString::fromUtf8("\u05ea\u05dc \u05d0\u05d1\u05d9\u05d1");
        info.partnerName = name;
        info.partnerPlace = info.place;
        info.dateTime = birth;
        info.localDateTime = birth;
        info.partnerDateTime = birth;
        info.sunSign = 7;
        info.partnerSunSign = 7;
        info.planets = {planet(0, 7, 5)};
        info.periods = {period(1, 4, AspectTrine, birth, birth.addDays(1))};
        info.synastryAspects = {aspect(3, 4, AspectTrine)};
        ParserKelmarith natal({"### birthdate; sun @ scorpio", "Scorpio words."});
        ParserTransits transits({"### transits; mars", "Mars moves."});
        ParserSynastry synastry({"### synastry; venus @ mars; trine", "Words."});
        const QList<QPair<const char *, QString>> readings{
            {"natal", run(natal, info)}, {"transits", run(transits, info)}, {"synastry", run(synastry, info)}};
        for (const auto &reading : readings) {
            QTextDocument document;
            document.setHtml(reading.second);
            // A wide page keeps the name and the date on one line. On a wrapped line the date
            // would start at the left edge and its position would say nothing about the order.
            document.setTextWidth(2000);
            QVERIFY(document.size().height() > 0); // lays the document out
            QTextCursor found = document.find(name);
            QVERIFY2(!found.isNull(), reading.first);
            const QTextBlock block = found.block();
            QTextLayout *layout = block.layout();
            // find() returns a cursor that selects the match, with its position at the end. Layout
            // functions count from the start of the block, so the block's own position is taken
            // off.
            const int nameEnd = found.position() - block.position();
            const int nameStart = nameEnd - name.size();
            // The text after the name on its line: ", " and the date's digits.
            const int dateStart = block.text().indexOf(QRegularExpression(QStringLiteral("\\d")), nameEnd);
            QVERIFY2(dateStart > nameEnd, qPrintable(block.text()));
            QVERIFY(layout->lineForTextPosition(nameStart).isValid() && layout->lineForTextPosition(dateStart).isValid());
            qreal nameRight = 0;
            // In right-to-left text the logical end is not the right edge, so the largest x over
            // the positions in the name is taken.
            for (int at = nameStart; at <= nameEnd; ++at)
                nameRight = std::max(nameRight, layout->lineForTextPosition(at).cursorToX(at));
            const qreal dateLeft = layout->lineForTextPosition(dateStart).cursorToX(dateStart);
            // The first digit has to start at or beyond the right edge of the name.
            QVERIFY2(dateLeft >= nameRight,
                     qPrintable(QStringLiteral("%1: date at %2, name reaches %3 in \"%4\"")
                                    .arg(reading.first).arg(dateLeft).arg(nameRight).arg(block.text())));
        }
    }

    void synastryKeys()
    {
        SynastryProbe synastry;
        QCOMPARE(synastry.entryKey(fieldWithId(1), 0, 0), QString());
        // Rows are the partner's points counted from 1 and columns the aspects counted from 1, so
        // column 4 is trine. Row 15 is the Ascendant, and there is no row after it.
        QCOMPARE(synastry.entryKey(fieldWithId(1), 1, 4), QStringLiteral("###synastry;sun@sun;trine"));
        QCOMPARE(synastry.entryKey(fieldWithId(1), 15, 1), QStringLiteral("###synastry;sun@ascendant;conjunct"));
        QCOMPARE(synastry.entryKey(fieldWithId(1), 16, 1), QString());
        // From field 16 on, the fields are the person's Sun signs and the rows the partner's:
        // field 16 is Aries, field 19 Cancer and row 12 Pisces.
        QCOMPARE(synastry.entryKey(fieldWithId(16), 12, 0), QStringLiteral("###compatibility;aries@pisces"));
        const QMap<QString, QString> texts = ParserSynastry({}).defaultTexts(1);
        // One text for the field and six for each of 15 points (a header and five aspects): 1 + 90
        // is 91.
        QCOMPARE(texts.size(), 91);
        QVERIFY(texts.contains("1;0###synastry;sun@sun;header"));
        QVERIFY(texts.contains("15;5###synastry;sun@ascendant;opposite"));
        const QMap<QString, QString> compatibility = ParserSynastry({}).defaultTexts(19);
        // The sign's own text and one for each of the partner's twelve signs make 13.
        QCOMPARE(compatibility.size(), 13);
        QVERIFY(compatibility.contains("0;0###compatibility;cancer"));
        QVERIFY(compatibility.contains("12;0###compatibility;cancer@pisces"));
        QCOMPARE(ParserSynastry({}).defaultTexts(0).keys(), QStringList{"0;0"});
    }

    // The databases' headings reach the aspect views in the markup they look for: the period
    // table enlarges the heading and puts the period's dates under it, the grid enlarges it. A
    // heading never closed is left as it is.
    void aspectReadingsInTheViews_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("spliced");
        QTest::newRow("closed") << "<#title>Mars trine Sun</#title>{period}" << true;
        // Without the closing tag nobody can tell where the heading ends, so neither view may
        // enlarge it or put dates into it.
        QTest::newRow("never closed") << "<#title>Mars trine Sun{period}" << false;
    }
    void aspectReadingsInTheViews()
    {
        QFETCH(QString, heading);
        QFETCH(bool, spliced);
        const QDateTime day({2024, 3, 10}, {6, 15}, Qt::OffsetFromUTC, 3600);
        const AspectPeriod trine = period(0, 4, AspectTrine, day, day.addDays(2));
        const QString dates = formatDateTime(trine.begin, DateTimeMin) + " - " + formatDateTime(trine.end, DateTimeMin);
        const QString enlarged = "<b><i><font size=\"5\" color=\"#fff\">Mars trine Sun</font></i></b><br>";

        // The text passes through two steps: the parser turns the heading into bold markup, and
        // readingWithDates() then looks for that markup to enlarge it and place the dates. A
        // change of markup in the parser alone breaks the second step.
        const QString transit = ParserTransits({"### transits; mars @ sun; trine", heading, "Trine words."})
                                    .natalTransitAspectText(aspect(0, 4, AspectTrine));
        const QString withDates = AspectPeriodTable::readingWithDates(transit, trine);
        QVERIFY2(withDates.contains(enlarged + dates) == spliced, qPrintable(withDates));
        // Both rows have to lose the #title tags and the {period} mark, also where no heading was
        // recognised.
        QVERIFY2(!withDates.contains("#title") && withDates.contains("Trine words.") && !withDates.contains("{period}"),
                 qPrintable(withDates));
        // A text without a recognised heading passes through the table unchanged.
        if (!spliced)
            QCOMPARE(withDates, transit);

        // The synastry key has the Sun first, the reverse of the transit key above for the same
        // two points. The {period} mark is taken out of a copy, as remove() changes the string it
        // is called on.
        const QString synastry = ParserSynastry({"### synastry; sun @ mars; trine", QString(heading).remove("{period}"), "Words."})
                                     .aspectText(aspect(0, 4, AspectTrine));
        const QString inGrid = AspectGrid::formatReading(synastry);
        QVERIFY2(inGrid.contains(enlarged) == spliced && !inGrid.contains("#title"), qPrintable(inGrid));
    }

    void synastryReading()
    {
        const QStringList lines{"### synastry; venus", "Venus intro.",
                                "### synastry; venus @ mars; trine", "Venus trine Mars words.",
                                "### synastry; venus @ venus; square", "Venus square Venus words.",
                                "### compatibility; cancer @ pisces", "<#title>Water and water</#title>", "Cancer Pisces words."};
        InfoUsers info;
        info.name = QStringLiteral("Ada");
        info.partnerName = QStringLiteral("Ben");
        info.sunSign = 3;
        info.partnerSunSign = 11;
        // The two Venus aspects go in with Mars first and Venus second, which is also the order of
        // their keys; by point id or by aspect angle they would stand the other way round.
        // Lilith's aspect must be dropped.
        info.synastryAspects = {aspect(3, 4, AspectTrine), aspect(3, 3, AspectSquare), aspect(12, 0, AspectConjunct)};
        ParserSynastry synastry(lines);
        const QString html = run(synastry, info);
        QVERIFY(html.startsWith("<!--SEPORATOR_BLOCK-->"));
        QVERIFY(html.contains("Compatibility, Synastry"));
        // A left-to-right mark stands before the isolated name, so that a line opening with a
        // right-to-left name still runs from left to right.
        QVERIFY(html.contains("<br>and<br>" + QString(QChar(0x200E)) + QChar(0x2068) + "Ben" + QChar(0x2069) + ", "));
        // Pair texts in the order of their keys, under their person's point.
        QVERIFY(html.indexOf("Venus intro.") < html.indexOf("Venus trine Mars words.")
                && html.indexOf("Venus trine Mars words.") < html.indexOf("Venus square Venus words."));
        QVERIFY(html.contains("The compatibility of the zodiac signs"));
        // Either spelling of the ampersand is accepted, since both display the same.
        QVERIFY(html.contains("<b><i>Cancer &amp; Pisces</i></b>") || html.contains("<b><i>Cancer & Pisces</i></b>"));
        QVERIFY(html.contains("Cancer Pisces words."));
        QVERIFY(!html.contains("Lilith"));

        QCOMPARE(ParserSynastry(lines).aspectText(aspect(0, 1, AspectTrine)),
                 QStringLiteral("<b><i><font size=\"5\" color=\"#fff\">Sun trine Moon</font></i></b><br><br>No data."));
        // A single aspect's text leaves out "Venus intro.", which belongs to the item in the full
        // reading.
        QCOMPARE(ParserSynastry(lines).aspectText(aspect(3, 4, AspectTrine)), QStringLiteral("<p>Venus trine Mars words.</p>"));

        InfoUsers alone;
        alone.sunSign = 3;
        ParserSynastry nobody(lines);
        // One person's Sun sign alone gives no reading at all, not a half-filled one.
        QCOMPARE(run(nobody, alone), QString());
    }

    // Two people's Sun signs by swetest: the reading holds their compatibility text.
    void synastryAgainstSwetest()
    {
        const QStringList lines = shippedLines("Synastry.aen");
        const InfoUsers info = infoOf(personRecord, partnerRecord);
        // The place is left at 0, 0, because only the Sun's longitude is used here and no houses.
        const int personSign = static_cast<int>(std::floor(
            SwetestReference::at(personRecord.utcDateTime(), 0, 0).point(0).x() / 30.0));
        const int partnerSign = static_cast<int>(std::floor(
            SwetestReference::at(partnerRecord.utcDateTime(), 0, 0).point(0).x() / 30.0));
        QCOMPARE(info.sunSign, personSign);
        QCOMPARE(info.partnerSunSign, partnerSign);
        ParserSynastry synastry(lines);
        const QString html = run(synastry, info);
        const QString phrase = phraseOf(lines, QStringLiteral("###compatibility;%1@%2")
                                                   .arg(zodiacSignAt(personSign).name, zodiacSignAt(partnerSign).name));
        // An empty phrase would be found in any reading, so the section has to exist before the
        // next check means anything.
        QVERIFY(!phrase.isEmpty());
        QVERIFY(html.contains(phrase));
        QVERIFY(html.contains(capitalize(zodiacSignAt(personSign).name) + " &amp; " + capitalize(zodiacSignAt(partnerSign).name))
                || html.contains(capitalize(zodiacSignAt(personSign).name) + " & " + capitalize(zodiacSignAt(partnerSign).name)));
    }
};

QTEST_MAIN(TestReadingParsers)
#include "tst_readingparsers.moc"
