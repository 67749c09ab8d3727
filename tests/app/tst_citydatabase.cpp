/*
 * Checks the city search from the file reader up to the QML page. Small tables written into a
 * temporary folder fix exact results, and the shipped tables are searched for well-known places.
 * Most searches run on a database built in the test itself; the chooser's own tests go through
 * startUsing, searchCity and results or cityData, because it reads its cities in the background
 * and answers once they are in. The remaining tests take the pieces around the search alone:
 * folding of names, copying and comparing of cities, the marker's position and the script that
 * turns a person's place into a city.
 */
#include "ChooseCity.h"
#include "CityData.h"
#include "CityDatabase.h"
#include "CityFile.h"
#include "CityNameMatch.h"
#include "FoundCity.h"
#include "Paths.h"
#include "TestEnvironment.h"
#include "WorldMapPosition.h"

#include <QFile>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

// The city search and the chooser's pieces: search by the start of any word of a name, without
// regard to case and accents, best matches first, over the shipped tables
// and over small fixtures, the names the codes resolve to, what the chooser hands QML, the marker
// on the world map, and files that are missing, damaged or hostile.
namespace {

// Opens the chooser as its page does and waits until its cities are in.
void startUsing(ChooseCity &chooser)
{
    // The tables are not in when startUsing returns, so a test that searches and looks at the
    // results at once has to pass through here first. QTRY_VERIFY keeps the event loop running
    // while it waits. On a timeout it marks the test failed but leaves this helper alone: the
    // caller goes on.
    chooser.startUsing();
    // Reading the shipped table takes seconds in a sanitized build on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(!chooser.isReading(), 30000);
}

// Every byte of a literal, zero bytes included, but not its terminating zero.
template<int size>
QByteArray bytesOf(const char (&literal)[size])
{
    // The array's size counts the terminating zero, hence size - 1. The length has to be given,
    // because QByteArray built from a bare pointer would stop at the first zero byte: "\0\xff,\n"
    // would become empty instead of four bytes.
    return QByteArray(literal, size - 1);
}

// The order of the rows matters, since hits of equal rank are expected in file order: "ber" gives
// rows 1, 2 and 7. Rows that must be refused carry names found nowhere else, so a search for the
// name shows whether the row got in: too few or too many fields, coordinates that are empty, no
// number or out of range, and a last line cut off in the middle. A new row whose name begins like
// an existing one changes the expected lists below.
const QByteArray fixtureCities =
    "Berlin,52.52437,13.41053,DE,16,Europe/Berlin\n"
    "BERN,46.94809,7.44744,CH,BE,Europe/Zurich\n"
    "\"Quoted\",1.5,2.5,DE,16,Europe/Berlin\n"
    "Springfield,39.80172,-89.64371,US,IL,America/Chicago\n"
    "Springfield,42.10148,-72.58981,us,MA,America/New_York\n"
    "Springe,52.2,9.55,DE,NI,Europe/Berlin\n"
    "Bergen,60.39299,5.32415,NO,46,Europe/Oslo\n"
    "Nowhere,10,20,ZZ,01,Etc/UTC\n"
    "Ústí nad Labem,50.6607,14.03227,CZ,78,Europe/Prague\n"
    "Munich,48.13743,11.57549,DE,02,Europe/Berlin,München||Monaco di Baviera|\n"
    "Seventh empty,1,2,DE,16,Europe/Berlin,\n"
    "Short,1,2,DE,16\n"
    "Long,1,2,DE,16,Europe/Berlin,Other,extra\n"
    "Badlatitude,abc,13,DE,16,Europe/Berlin\n"
    "Badlongitude,52,181,DE,16,Europe/Berlin\n"
    "Beyondpole,90.5,0,DE,16,Europe/Berlin\n"
    "Nanland,nan,0,DE,16,Europe/Berlin\n"
    "Emptylatitude,,0,DE,16,Europe/Berlin\n"
    "Windows,1,2,DE,16,Europe/Berlin\r\n"
    "Truncated,52.5";

// Each line is a code, then a name. DE stands twice and the tests expect "Germany", so the later
// line wins. The other lines cover quotes that are taken off, a third field that is ignored and a
// line without a comma. ZZ, used by the city Nowhere, is left out on purpose of the lookup and
// must resolve to an empty country.
const QByteArray fixtureCountries =
    "DE,Old name\n"
    "DE,Germany\n"
    "\"CH\",\"Switzerland\"\n"
    "NO,Norway,ignored\n"
    "CZ,Czechia\n"
    "US,United States\n"
    "lonely\n";

// Here the name comes before the code, the other way round from the countries. The last line has
// no comma and so gives no code.
const QByteArray fixtureStates =
    "Illinois,IL\n"
    "\"Massachusetts\",\"MA\"\n"
    "Lower Saxony-not-a-state\n";

// Replaces the file at path with exactly these bytes. Without QIODevice::Text no line ends are
// translated, so the CRLF and binary fixtures reach the reader unchanged. The folder must exist
// already. A failed check marks the running test failed but returns from this helper only.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    // QFile::write returns the number of bytes taken or -1, so a short write fails here and not
    // later as a puzzling search result. The file is closed when the helper returns, before a
    // database opens it.
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// "city|region|country" per result, in result order.
QStringList described(const QList<CityData> &cities)
{
    // An empty region still gets its separators, so Berlin reads "Berlin||Germany" and a city
    // whose codes resolve to nothing ends in "||".
    QStringList lines;
    for (const CityData &city : cities)
        lines.append(city.city() + QLatin1Char('|') + city.region() + QLatin1Char('|') + city.country());
    return lines;
}

// The same, with the other name a city was found by in brackets after its name.
QStringList described(const QList<FoundCity> &found)
{
    QStringList lines;
    for (const FoundCity &each : found) {
        const CityData &city = each.city;
        // An empty otherName means that the city's own name matched at least as well. For the key
        // "munchen" this gives "Munich (München)", for "mun" just "Munich".
        const QString name = each.otherName.isEmpty() ? city.city() : city.city() + " (" + each.otherName + ")";
        lines.append(name + QLatin1Char('|') + city.region() + QLatin1Char('|') + city.country());
    }
    return lines;
}

// The cities' names as a search gives them.
QStringList namesOf(const QList<FoundCity> &found)
{
    QStringList names;
    for (const FoundCity &each : found)
        names.append(each.city.city());
    return names;
}

// The names a search for key finds in a database of these city rows alone.
QStringList namesFound(const QByteArray &cityRows, const QString &key)
{
    // The folder is declared before the database, so the database is gone before the files are
    // deleted. Neither the countries nor the states are loaded: names are compared here, not
    // places.
    QTemporaryDir folder;
    // QVERIFY returns without a value and so cannot be used in a function that returns a list. The
    // text returned instead matches no expected list, so the calling test fails and shows the
    // reason.
    if (!folder.isValid())
        return {QStringLiteral("(no folder for the cities)")};
    writeFile(folder.path() + "/geonames.csv", cityRows);
    CityDatabase database(folder.path() + QLatin1Char('/'));
    return namesOf(database.search(key));
}

CityData makeCity(const QStringList &texts)
{
    // The texts come as city, country, region, latitude, longitude, time zone; country stands
    // before region, unlike in described. QStringList::value gives an empty string for a missing
    // index, so a short list leaves the last fields empty.
    CityData city;
    city.setCity(texts.value(0));
    city.setCountry(texts.value(1));
    city.setRegion(texts.value(2));
    city.setLatitude(texts.value(3));
    city.setLongitude(texts.value(4));
    city.setTimeZone(texts.value(5));
    return city;
}

// The city expected from the first fixture row once the countries are loaded. The region is empty
// although the row has the code 16, because a region is filled in for US rows alone. The
// coordinates are the file's own digits, as cities are compared as text.
const QStringList berlin = {"Berlin", "Germany", "", "52.52437", "13.41053", "Europe/Berlin"};

} // namespace

// Qt Test runs the private slots in order, and a slot with a partner ending in _data once per row
// of that partner's table. The fixture folder is shared by the tests and must stay as initTestCase
// wrote it: a test that needs other files, or removes some, makes a folder of its own.
class TestCityDatabase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The folder is handed to databases and choosers with its slash at the end, and the tests here
    // append file names to it directly.
    QString fixtureFolder() const { return m_dir.path() + QLatin1Char('/'); }

private slots:
    // Runs once before the other tests; if a check fails here, Qt Test runs none of them. The QML
    // type has to be registered before qmlReadsTheResults loads a component that imports
    // ChooseCity.
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QVERIFY(m_dir.isValid());
        writeFile(fixtureFolder() + "geonames.csv", fixtureCities);
        writeFile(fixtureFolder() + "countries.csv", fixtureCountries);
        writeFile(fixtureFolder() + "us_states.txt", fixtureStates);
        ChooseCity::registerQmlType();
    }

    void searchFindsPrefixesInFileOrder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // All three names begin with the key and none equals it, so they share a rank and stay in
        // row order. Sorting by name would put Bergen before Berlin.
        const QStringList ber = {"Berlin||Germany", "BERN||Switzerland", "Bergen||Norway"};
        QTest::newRow("any case, file order") << "ber" << ber;
        QTest::newRow("upper-case key") << "BER" << ber;
        QTest::newRow("whole name") << "Berlin" << QStringList{"Berlin||Germany"};
        // A name has to contain the key from a word's start to the key's end; "Berlin" is a
        // beginning of "Berlin1", which is not enough.
        QTest::newRow("key longer than the name") << "Berlin1" << QStringList();
        QTest::newRow("key not trimmed") << " ber" << QStringList();
        QTest::newRow("empty key") << "" << QStringList();
        // The state table is used for the code "us" in any case; the country table matches codes exactly.
        QTest::newRow("US rows take the state, others never")
            << "spring"
            << QStringList{"Springfield|Illinois|United States", "Springfield|Massachusetts|",
                           "Springe||Germany"};
        // A code missing from the table empties the country but does not drop the city.
        QTest::newRow("unknown country code") << "now" << QStringList{"Nowhere||"};
        // Quotes are part of a city's name here and have to be typed to find it, while the country
        // table loses its quotes: the code "CH" in quotes still resolves for BERN.
        QTest::newRow("quotes stay in city texts") << "\"q" << QStringList{"\"Quoted\"||Germany"};
        QTest::newRow("non-ASCII name, any case") << "ÚSTÍ" << QStringList{"Ústí nad Labem||Czechia"};
        QTest::newRow("CRLF line") << "windows" << QStringList{"Windows||Germany"};
        // The seventh field: other names the search finds the city by, shown where they matched
        // better than the city's own name; empty names between the separators are no names.
        QTest::newRow("other name, whole") << "munchen" << QStringList{"Munich (München)||Germany"};
        QTest::newRow("other name after an empty one") << "monaco" << QStringList{"Munich (Monaco di Baviera)||Germany"};
        QTest::newRow("later word of an other name") << "baviera"
                                                     << QStringList{"Munich (Monaco di Baviera)||Germany"};
        // "munich" and "munchen" both begin with "mun". At equal rank the own name wins, so no
        // other name appears in brackets.
        QTest::newRow("own name as good as the other") << "mun" << QStringList{"Munich||Germany"};
        QTest::newRow("empty seventh field") << "seventh" << QStringList{"Seventh empty||Germany"};
        QTest::newRow("empty other name matches nothing") << "|" << QStringList();
        // The keys double as row names. Most are the names in refused rows; "other" and "extra"
        // are the seventh and eighth field of the row Long, which would turn up if a row with too
        // many fields were cut short and kept.
        for (const char *key : {"short", "long", "other", "extra", "badlatitude", "badlongitude", "beyondpole",
                                "nanland", "emptylatitude", "truncated"})
            QTest::newRow(key) << key << QStringList();
    }
    void searchFindsPrefixesInFileOrder()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        // Each data row gets a fresh database, so no result depends on an earlier search. Both
        // tables have to be loaded before the search, or the regions and countries would come back
        // empty.
        CityDatabase database(fixtureFolder());
        database.loadStates();
        database.loadCountries();
        QCOMPARE(described(database.search(key)), expected);
    }

    void foundCityKeepsItsTexts()
    {
        CityDatabase database(fixtureFolder());
        database.loadCountries();
        const QList<FoundCity> windows = database.search("windows");
        QCOMPARE(windows.size(), 1);
        // The time zone is the last field of the CRLF row, so a carriage return left at the line's
        // end would show up here. The lists made by described do not contain this field.
        QCOMPARE(windows.at(0).city.timeZone(), QStringLiteral("Europe/Berlin"));
        const QList<FoundCity> found = database.search("Berlin");
        QCOMPARE(found.size(), 1);
        // Compares all six texts at once, among them the coordinates, which must come back with
        // the digits of the file and not reformatted from a number.
        QVERIFY(found.at(0).city == makeCity(berlin));
        // A city found by another name is still the city of its row: its own name, its place.
        const QList<FoundCity> munich = database.search("München");
        QCOMPARE(munich.size(), 1);
        QVERIFY(munich.at(0).city == makeCity({"Munich", "Germany", "", "48.13743", "11.57549", "Europe/Berlin"}));
    }

    // The same database is searched three times: without tables, with them and after clear. The
    // cities are found each time; what changes is whether their codes resolve to names. value(0)
    // gives an empty string for an empty list, so a search without hits fails the comparison
    // instead of reading past the end.
    void tablesLiveBetweenLoadAndClear()
    {
        CityDatabase database(fixtureFolder());
        QCOMPARE(described(database.search("spring")).value(0), QStringLiteral("Springfield||"));
        database.loadStates();
        database.loadCountries();
        QCOMPARE(described(database.search("spring")).value(0), QStringLiteral("Springfield|Illinois|United States"));
        database.clear();
        QCOMPARE(described(database.search("spring")).value(0), QStringLiteral("Springfield||"));
    }

    // The chooser reads the cities when it opens, so no keystroke waits for the file; closed, it
    // lets go of them.
    void citiesAreReadWhenTheChooserOpens()
    {
        // Works on copies, because the test deletes the city file and the shared folder has to
        // stay whole.
        QTemporaryDir dir;
        for (const char *name : {"geonames.csv", "countries.csv", "us_states.txt"})
            QVERIFY(QFile::copy(fixtureFolder() + name, dir.path() + "/" + name));
        ChooseCity chooser(dir.path() + QLatin1Char('/'));
        startUsing(chooser);
        // With the file gone, the search below can be answered only from what startUsing read.
        QVERIFY(QFile::remove(dir.path() + "/geonames.csv"));
        chooser.searchCity("berl");
        QCOMPARE(described(chooser.results()), QStringList({"Berlin||Germany"}));
        // After endUsing the chooser holds no cities, and as the file no longer exists they cannot
        // be read again, so the same key now finds nothing.
        chooser.endUsing();
        chooser.searchCity("berl");
        QVERIFY(chooser.results().isEmpty());
    }

    // Opening the chooser leaves the cities to a thread of their own: the searches typed
    // meanwhile are answered once they are in, with the last key only.
    void searchesWhileTheCitiesAreReadAnswerTheLastKey()
    {
        // The event loop does not run between startUsing and the first count, so no answer can
        // have been delivered by then. The key "b" alone would find Berlin, BERN and Bergen; a
        // single city in the results shows that "berl" was the key answered.
        ChooseCity chooser(fixtureFolder());
        QSignalSpy changed(&chooser, &ChooseCity::cityDataChanged);
        chooser.startUsing();
        chooser.searchCity("b");
        chooser.searchCity("berl");
        QCOMPARE(changed.count(), 0);
        QVERIFY(changed.wait(10000));
        QCOMPARE(described(chooser.results()), QStringList({"Berlin||Germany"}));
        // Leaves time for a second signal, which an answer to the dropped key "b" would cause.
        // Without the wait the count of 1 would prove nothing.
        QTest::qWait(50);
        QCOMPARE(changed.count(), 1);
        // A second chooser finds the cities the first holds, without reading them again.
        ChooseCity second(fixtureFolder());
        // The first chooser is still open and keeps its cities, so this one is ready as soon as
        // startUsing returns, with no wait and no event loop. This depends on both being given the
        // same folder.
        second.startUsing();
        QVERIFY(!second.isReading());
        second.searchCity("berl");
        QCOMPARE(described(second.results()), QStringList({"Berlin||Germany"}));
    }

    void atMostThirtyInFileOrder()
    {
        QTemporaryDir dir;
        QByteArray rows;
        // The rows must outnumber CityDatabase::resultLimit for the cut to show. All the names
        // begin with the key and so share a rank, which makes the expected result the first rows:
        // Alpha0, Alpha1 and so on.
        for (int i = 0; i < 45; ++i)
            rows += "Alpha" + QByteArray::number(i) + ",1,2,DE,16,Europe/Berlin\n";
        writeFile(dir.path() + "/geonames.csv", rows);
        CityDatabase database(dir.path() + QLatin1Char('/'));
        const QList<FoundCity> found = database.search("alpha");
        QCOMPARE(found.size(), CityDatabase::resultLimit);
        for (int i = 0; i < found.size(); ++i)
            QCOMPARE(found.at(i).city.city(), QStringLiteral("Alpha%1").arg(i));
    }

    // The shipped file is sorted by population: the biggest place of a name comes first.
    void shippedCities_data()
    {
        // The coordinates are rounded to two decimals and compared with a tolerance, so small
        // corrections in the shipped table do not break the test. The rows cover both signs of
        // latitude and longitude and a region from the state table.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("country");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("zone");
        QTest::newRow("Berlin") << "berl" << "Berlin" << "" << "Germany" << 52.52 << 13.41 << "Europe/Berlin";
        QTest::newRow("south and west") << "são p" << "São Paulo" << "" << "Brazil" << -23.55 << -46.64
                                        << "America/Sao_Paulo";
        QTest::newRow("US state") << "HONOLULU" << "Honolulu" << "Hawaii" << "United States" << 21.31 << -157.86
                                  << "Pacific/Honolulu";
        QTest::newRow("Kosovo") << "Pristina" << "Pristina" << "" << "Kosovo" << 42.67 << 21.17 << "Europe/Belgrade";
    }
    void shippedCities()
    {
        QFETCH(QString, key);
        QFETCH(QString, city);
        QFETCH(QString, region);
        QFETCH(QString, country);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, zone);
        // Without a folder argument the chooser uses the shipped tables.
        ChooseCity chooser;
        startUsing(chooser);
        chooser.searchCity(key);
        const QList<CityData> found = chooser.results();
        // Has to come before at(0), which must not be called on an empty list.
        QVERIFY(!found.isEmpty());
        const CityData &first = found.at(0);
        QCOMPARE(first.city(), city);
        QCOMPARE(first.region(), region);
        QCOMPARE(first.country(), country);
        QVERIFY2(qAbs(first.latitude().toDouble() - latitude) < 0.01, qPrintable(first.latitude()));
        QVERIFY2(qAbs(first.longitude().toDouble() - longitude) < 0.01, qPrintable(first.longitude()));
        QCOMPARE(first.timeZone(), zone);
    }

    // Works out the expected list from the file itself, so it survives an update of the table. It
    // relies on names that begin with "s" filling the whole result: a place named just "S" would
    // rank as a whole name and come first, and names with a later word in "s" come after the
    // starts.
    void shippedSearchKeepsFileOrder()
    {
        QFile file(resourceDir() + "geonames.csv");
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList inFileOrder;
        while (!file.atEnd() && inFileOrder.size() < CityDatabase::resultLimit) {
            // The city's own name and its other names (the seventh field).
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            // Joins the own name and the seventh field into one list. The fixture row of Munich
            // would give "Munich|München||Monaco di Baviera|" and, with empty parts skipped, three
            // names. A line without a seventh field leaves the own name alone, since section
            // returns an empty string there.
            const QStringList names = (line.section(QLatin1Char(','), 0, 0) + QLatin1Char('|')
                                       + line.section(QLatin1Char(','), 6, 6))
                                          .split(QLatin1Char('|'), Qt::SkipEmptyParts);
            // A line counts if one of its names begins with "s" once folded, so letters with
            // accents count too. What is listed is the own name, first in the list, even where
            // another name matched, because namesOf gives own names as well.
            if (std::any_of(names.cbegin(), names.cend(), [](const QString &name) {
                    return CityNameMatch::folded(name).startsWith(QLatin1Char('s'));
                }))
                inFileOrder.append(names.first());
        }
        CityDatabase database(resourceDir());
        QCOMPARE(namesOf(database.search("S")), inFileOrder);
    }

    // What users type for the cities they mean: no accents, lower case, the start of a later word.
    void shippedSearchFindsTheCityMeantFirst_data()
    {
        // The expected first hit follows from two rules together. Rank comes first: "york" is the
        // whole name of York but a later word of New York City. Within a rank the file order
        // decides, with larger places earlier: "cordoba" is the whole name of several cities, and
        // "roma" as a whole other name of Rome ranks level with the towns that bear it as their
        // own.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("country");
        QTest::newRow("sao paulo") << "sao paulo" << "São Paulo" << "Brazil";
        QTest::newRow("Sao") << "Sao" << "São Paulo" << "Brazil";
        QTest::newRow("zurich") << "zurich" << "Zürich" << "Switzerland";
        QTest::newRow("bogota: the capital before the town in New Jersey") << "bogota" << "Bogotá" << "Colombia";
        QTest::newRow("malmo") << "malmo" << "Malmö" << "Sweden";
        QTest::newRow("reykjavik") << "reykjavik" << "Reykjavík" << "Iceland";
        QTest::newRow("cordoba: the largest of its name") << "cordoba" << "Córdoba" << "Argentina";
        QTest::newRow("new york") << "new york" << "New York City" << "United States";
        QTest::newRow("a later word") << "york city" << "New York City" << "United States";
        QTest::newRow("york: the whole name before larger places holding it") << "york" << "York" << "United Kingdom";
        QTest::newRow("accents typed where the name has none") << "bérlin" << "Berlin" << "Germany";
        QTest::newRow("sharp s") << "giessen" << "Gießen" << "Germany";
        QTest::newRow("stroke letter") << "lodz" << "Łódź" << "Poland";
        // The names the cities have in their own languages, and in others.
        QTest::newRow("munchen") << "munchen" << "Munich" << "Germany";
        QTest::newRow("koln") << "koln" << "Köln" << "Germany";
        QTest::newRow("wien: before Wiener Neustadt") << "wien" << "Vienna" << "Austria";
        QTest::newRow("praha") << "praha" << "Prague" << "Czechia";
        QTest::newRow("roma: before the towns called Roma") << "roma" << "Rome" << "Italy";
        QTest::newRow("lisboa") << "lisboa" << "Lisbon" << "Portugal";
        QTest::newRow("warszawa") << "warszawa" << "Warsaw" << "Poland";
        QTest::newRow("moskva") << "moskva" << "Moscow" << "Russian Federation";
        QTest::newRow("sevilla") << "sevilla" << "Sevilla" << "Spain";
        QTest::newRow("cologne: the name in English") << "cologne" << "Köln" << "Germany";
        QTest::newRow("firenze") << "firenze" << "Florence" << "Italy";
        QTest::newRow("kobenhavn") << "kobenhavn" << "Copenhagen" << "Denmark";
    }
    void shippedSearchFindsTheCityMeantFirst()
    {
        QFETCH(QString, key);
        QFETCH(QString, city);
        QFETCH(QString, country);
        CityDatabase database(resourceDir());
        // The countries are needed for the comparison below. The two tables are loaded in the
        // opposite order from the fixture tests; neither depends on the other.
        database.loadCountries();
        database.loadStates();
        const QList<FoundCity> found = database.search(key);
        QVERIFY2(!found.isEmpty(), qPrintable(key));
        QCOMPARE(found.first().city.city(), city);
        QCOMPARE(found.first().city.country(), country);
    }

    // The order of the results: the whole name, then names that begin with the key, then names
    // with a later word that does; each in file order. A key inside a word finds nothing.
    void searchRanksWholeNamesThenStartsThenLaterWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // In the file La Paz Centro stands before La Paz, so plain file order would give the wrong
        // answer. The whole name moves up to first place, the longer name that begins with the key
        // follows, and the one with "La Paz" at its end comes last.
        QTest::newRow("whole name first") << "la paz" << QStringList{"La Paz", "La Paz Centro", "Nuestra Señora de La Paz"};
        // "Paziols" begins with the key and leads. In the other three "paz" is a later word, so
        // they share a rank and keep their row order, La Paz Centro before La Paz.
        QTest::newRow("later word after the starts") << "paz" << QStringList{"Paziols", "La Paz Centro", "La Paz", "Nuestra Señora de La Paz"};
        QTest::newRow("after a hyphen or an apostrophe") << "dor" << QStringList{"Saint-Dorothée", "L'Dora"};
        QTest::newRow("not inside a word") << "aziols" << QStringList();
        QTest::newRow("folded both ways") << "SENORA" << QStringList{"Nuestra Señora de La Paz"};
        // Unicode does not decompose Ł or ø into a letter and an accent, so stripping accents is
        // not enough; such letters need a replacement of their own. Ligatures are the same case,
        // with Æ becoming two letters.
        QTest::newRow("stroke letters") << "lodz" << QStringList{"Łódź"};
        QTest::newRow("ligature") << "aeroskobing" << QStringList{"Ærøskøbing"};
    }
    void searchRanksWholeNamesThenStartsThenLaterWords()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        // The row order is part of the test: within a rank the expected lists repeat it. No
        // countries are loaded, as names alone are compared.
        const QByteArray cities = "La Paz Centro,12.34,-86.67,NI,09,America/Managua\n"
                                  "Paziols,42.86,2.72,FR,76,Europe/Paris\n"
                                  "La Paz,-16.5,-68.15,BO,04,America/La_Paz\n"
                                  "Nuestra Señora de La Paz,10.0,-66.0,VE,01,America/Caracas\n"
                                  "Saint-Dorothée,45.5,-73.8,CA,10,America/Toronto\n"
                                  "L'Dora,1,2,FR,76,Europe/Paris\n"
                                  "Łódź,51.75,19.47,PL,74,Europe/Warsaw\n"
                                  "Ærøskøbing,54.89,10.41,DK,21,Europe/Copenhagen\n";
        QCOMPARE(namesFound(cities, key), expected);
    }

    // "St", "Mt" and "Ft" before another word, with or without their dot, find the names written
    // out and the other way round; a key still being typed ("st") is no abbreviation yet.
    void abbreviationsFindTheWordsWrittenOut_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // Both rows fold to "saint petersburg", so each spelling of the key matches both as a
        // whole name, in row order. Port St Peter is missing because its last word ends before the
        // key does.
        const QStringList petersburg{"Saint Petersburg", "St. Petersburg"};
        QTest::newRow("st") << "st petersburg" << petersburg;
        QTest::newRow("st with its dot") << "St. Petersburg" << petersburg;
        QTest::newRow("saint") << "saint petersburg" << petersburg;
        QTest::newRow("mt") << "mt vernon" << QStringList{"Mount Vernon", "Mt. Vernon"};
        QTest::newRow("mount") << "Mount Vern" << QStringList{"Mount Vernon", "Mt. Vernon"};
        QTest::newRow("ft") << "ft worth" << QStringList{"Fort Worth"};
        QTest::newRow("fort") << "fort myers" << QStringList{"Ft. Myers"};
        // The key folds to "saint peter". The first two names begin with it, while "port saint
        // peter" has it from the second word on and so comes last, as a later word.
        QTest::newRow("later word") << "st peter" << QStringList{"Saint Petersburg", "St. Petersburg", "Port St Peter"};
        // With nothing after it "st" stays as typed, while the names in the file are already
        // written out as "saint". That leaves Stockholm, the one name with a word that begins with
        // these two letters.
        QTest::newRow("key still typed") << "st" << QStringList{"Stockholm"};
        QTest::newRow("inside a word") << "east" << QStringList{"Eastport"};
    }
    void abbreviationsFindTheWordsWrittenOut()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        // Each abbreviation stands in the file in at least one form, and Saint and Mount in both,
        // so the replacement is tested in the key and in the names.
        const QByteArray cities = "Saint Petersburg,59.94,30.31,RU,66,Europe/Moscow\n"
                                  "St. Petersburg,27.77,-82.68,US,FL,America/New_York\n"
                                  "Mount Vernon,40.91,-73.84,US,NY,America/New_York\n"
                                  "Mt. Vernon,38.71,-77.09,US,VA,America/New_York\n"
                                  "Fort Worth,32.73,-97.32,US,TX,America/Chicago\n"
                                  "Ft. Myers,26.62,-81.84,US,FL,America/New_York\n"
                                  "Port St Peter,1,2,GB,01,Europe/London\n"
                                  "Stockholm,59.33,18.07,SE,26,Europe/Stockholm\n"
                                  "Eastport,44.91,-66.99,US,ME,America/New_York\n";
        QCOMPARE(namesFound(cities, key), expected);
    }

    // A city ranks by the best of its names, and shows the other name that ranked it better
    // than its own: a whole other name comes before a larger place whose name begins with the key.
    void otherNamesRankTheirCity_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // The rows stand in the file in exactly the opposite order. "Wien" is a whole other name
        // of Vienna, "Wiener Neustadt" begins with the key, and Gerasdorf has it as a last word,
        // so rank alone produces this list.
        QTest::newRow("whole other name first")
            << "wien" << QStringList{"Vienna (Wien)", "Wiener Neustadt", "Gerasdorf bei Wien"};
        QTest::newRow("own name: nothing else shown") << "vien" << QStringList{"Vienna"};
        // This row repeats its own name among its other names. Both match equally well, so nothing
        // is shown in brackets.
        QTest::newRow("own name as good as an other") << "wiener" << QStringList{"Wiener Neustadt"};
        // The key folds to "becs", which is a whole name for Vienna and the start of a longer one
        // for Wiener Neustadt. Neither own name matches, so both cities show the other name.
        QTest::newRow("other name folded") << "BECS" << QStringList{"Vienna (Bécs)", "Wiener Neustadt (Bécsújhely)"};
        QTest::newRow("later other name") << "vindo" << QStringList{"Vienna (Vindobona)"};
        QTest::newRow("not inside an other name") << "indobona" << QStringList();
    }
    void otherNamesRankTheirCity()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        writeFile(folder.path() + "/geonames.csv",
                  "Gerasdorf bei Wien,48.29,16.47,AT,03,Europe/Vienna\n"
                  "Wiener Neustadt,47.8,16.25,AT,03,Europe/Vienna,Bécsújhely|Wiener Neustadt\n"
                  "Vienna,48.21,16.37,AT,09,Europe/Vienna,Bécs|Wien|Vindobona\n");
        CityDatabase database(folder.path() + QLatin1Char('/'));
        // Built by hand because described would add the region and country, which are empty here
        // without their tables.
        QStringList shown;
        for (const FoundCity &found : database.search(key))
            shown.append(found.otherName.isEmpty() ? found.city.city()
                                                   : found.city.city() + " (" + found.otherName + ")");
        QCOMPARE(shown, expected);
    }

    // A row keeps its first CityFile::maximumOtherNames other names, so that no row of a hostile
    // file makes every keystroke slow.
    void otherNamesOfARowAreBounded()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The field starts with a separator, so its first name is empty; the checks below expect
        // that it takes none of the allowed places. The "x" closes each number, so that a key fits
        // one name: without it "Name1" would also find "Name10".
        QByteArray names;
        for (int i = 0; i < CityFile::maximumOtherNames + 10; ++i)
            names += "|Name" + QByteArray::number(i) + "x";
        writeFile(folder.path() + "/geonames.csv", "Many,1,2,DE,16,Europe/Berlin," + names + "\n");
        CityDatabase database(folder.path() + QLatin1Char('/'));
        const QString last = QStringLiteral("Name%1x").arg(CityFile::maximumOtherNames - 1);
        // The two searches stand on either side of the limit. Names are numbered from 0, so the
        // last one kept has the number maximumOtherNames - 1, and the next one must not be found.
        QCOMPARE(described(database.search(last)), QStringList{"Many (" + last + ")||"});
        QVERIFY(database.search(QStringLiteral("Name%1x").arg(CityFile::maximumOtherNames)).isEmpty());
    }

    // The list shows the name a city was found by beside its own; a picked city keeps its own.
    void chooserListsTheNameFoundBy()
    {
        ChooseCity chooser(fixtureFolder());
        startUsing(chooser);
        chooser.searchCity("munchen");
        QVariantMap first = chooser.cityData().value(0).toMap();
        QCOMPARE(first.value("listName").toString(), QStringLiteral("Munich (München)"));
        QCOMPARE(first.value("city").toString(), QStringLiteral("Munich"));
        // A city built from the list's entry reads the key "city" and not "listName", so picking a
        // city found as München stores Munich. Both keys have to stay in the map for this.
        QCOMPARE(CityData(first).city(), QStringLiteral("Munich"));
        chooser.searchCity("mun");
        first = chooser.cityData().value(0).toMap();
        QCOMPARE(first.value("listName").toString(), QStringLiteral("Munich"));
    }

    // What a name and a key are compared as: lower case, no accents, stroke letters plain; plain
    // ASCII only lowered, every character but the capitals as it is.
    void foldedAsCompared_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Collects the characters from space to tilde. The range holds no "st", "mt" or "ft" that
        // stands as a word of its own, so no abbreviation is written out and plain lowering is the
        // right expectation.
        QString ascii;
        for (char c = 0x20; c < 0x7f; ++c)
            ascii += QLatin1Char(c);
        QTest::newRow("every printable ASCII character") << ascii << ascii.toLower();
        QTest::newRow("controls kept") << QString("A\tB\x01") << QString("a\tb\x01");
        QTest::newRow("accents") << "São Paulo" << "sao paulo";
        QTest::newRow("capital with accent") << "ÚSTÍ" << "usti";
        QTest::newRow("sharp s") << "Gießen" << "giessen";
        QTest::newRow("stroke and ligature") << "Łódź Ærøskøbing" << "lodz aeroskobing";
        QTest::newRow("other scripts keep their letters") << "Москва" << "москва";
        // The dot goes together with the abbreviation: "St." before a space becomes "saint". A dot
        // also ends the abbreviation where a letter follows at once, so "Ft.x" becomes "fortx".
        QTest::newRow("abbreviations written out") << "St. Mt Ft.x" << "saint mount fortx";
        // Nothing follows the "St", so it could be the start of a longer word still being typed.
        QTest::newRow("abbreviation at the end kept") << "Rue St" << "rue st";
        // In "Aust." the letters end a longer word. In "Most-Ftx" the "Ft" does begin a word,
        // after the hyphen, but a letter follows without a dot. Both stay, and so does the dot.
        QTest::newRow("not an abbreviation") << "Aust. Most-Ftx" << "aust. most-ftx";
    }
    void foldedAsCompared()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CityNameMatch::folded(text), expected);
    }

    // The folding is tested on its own above; this follows it through the chooser, where
    // startUsing has also brought in the country names.
    void chooserSearchesWithoutAccents()
    {
        ChooseCity chooser(fixtureFolder());
        startUsing(chooser);
        chooser.searchCity("usti");
        QCOMPARE(described(chooser.results()).value(0), QStringLiteral("Ústí nad Labem||Czechia"));
    }

    void chooserHandsQmlMaps()
    {
        ChooseCity chooser(fixtureFolder());
        // Listens from before the opening, so the count of 1 also shows that reading the cities
        // raises no signal when no search is waiting.
        QSignalSpy changed(&chooser, &ChooseCity::cityDataChanged);
        startUsing(chooser);
        chooser.searchCity("Berlin");
        QCOMPARE(changed.count(), 1);
        const QVariantList list = chooser.cityData();
        QCOMPARE(list.size(), 1);
        QVERIFY(CityData(list.at(0)) == makeCity(berlin));
        // An empty key is a search too: it empties the list and tells QML so, which takes the old
        // hits off the page.
        chooser.searchCity(QString());
        QCOMPARE(changed.count(), 2);
        QVERIFY(chooser.cityData().isEmpty());
        chooser.endUsing();
        chooser.searchCity("Berlin");
        // Holds whether the list is empty or still has a Berlin without its country: value(0) of
        // an empty list is an invalid variant, and a city made from that has empty texts. The
        // point is that the country name went with endUsing.
        QCOMPARE(CityData(chooser.cityData().value(0)).country(), QString());
    }

    // What the chooser page does: create the type, search, read the keys, hand a city back.
    void qmlReadsTheResults()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The search is asked for while the cities are still being read, so its answer cannot be
        // taken from cityData at once. The Connections object stores the first city when the
        // signal arrives, as a page bound to the chooser would see it.
        component.setData("import QtQml 2.0\nimport ChooseCity 1.0\n"
                          "QtObject {\n"
                          "  property ChooseCity chooser: ChooseCity {}\n"
                          "  property var first\n"
                          "  Component.onCompleted: { chooser.startUsing(); chooser.searchCity('berl') }\n"
                          "  property Connections answer: Connections {\n"
                          "    target: chooser\n"
                          "    function onCityDataChanged() { first = chooser.cityData[0] }\n"
                          "  }\n"
                          "}",
                          QUrl());
        // Declared after the engine, so the object is destroyed before the engine it lives in. A
        // null root means that the QML did not load, and errorString tells why.
        QScopedPointer<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // The property stays undefined, which reads as an invalid variant, until the signal has
        // come. The macro runs the event loop that delivers it.
        QTRY_VERIFY(root->property("first").isValid());
        const QVariant first = root->property("first");
        const CityData city(first);
        QCOMPARE(city.city(), QStringLiteral("Berlin"));
        QCOMPARE(city.country(), QStringLiteral("Germany"));
        QCOMPARE(city.timeZone(), QStringLiteral("Europe/Berlin"));
    }

    void equalOnlyWhenAllSixTextsAre_data()
    {
        QTest::addColumn<int>("changedField");
        QTest::newRow("none") << -1;
        // The names have to stand in the order in which makeCity takes its texts, because the
        // index is used to change the text at that place.
        const char *names[] = {"city", "country", "region", "latitude", "longitude", "timeZone"};
        for (int i = 0; i < 6; ++i)
            QTest::newRow(names[i]) << i;
    }
    void equalOnlyWhenAllSixTextsAre()
    {
        QFETCH(int, changedField);
        QStringList texts = berlin;
        // Changes one text and leaves the other five equal, so a comparison that forgot a field
        // would fail in the row of that field. Row -1 changes nothing and guards against cities
        // that never compare equal.
        if (changedField >= 0)
            texts[changedField] += QLatin1Char('x');
        const CityData a = makeCity(berlin);
        const CityData b = makeCity(texts);
        QCOMPARE(a == b, changedField < 0);
        QCOMPARE(a != b, changedField >= 0);
    }

    void cityTravelsThroughVariants()
    {
        QObject owner;
        // The city lives on the stack and has a parent. It is declared after the owner and so
        // destroyed first, taking itself off the owner's children; in the other order the owner
        // would try to delete an object on the stack.
        CityData original(&owner);
        original = makeCity(berlin);
        {
            // A copy must not belong to the original's parent, or the parent deletes it a second time.
            const CityData copy(original);
            QVERIFY(copy.parent() == nullptr);
            QVERIFY(copy == original);
        }
        // The original is still the owner's one child: the assignment has kept its parent, and the
        // copy has neither joined the owner nor pushed the original out.
        QCOMPARE(owner.children().size(), 1);

        const QVariant value = QVariant::fromValue(original);
        // The type must be known to Qt's meta-type system by this name, as a variant carries the
        // city by that type.
        QCOMPARE(value.userType(), QMetaType::type("CityData"));
        QVERIFY(CityData(value) == original);
        QVERIFY(CityData(QVariant(original.toMap())) == original);

        // Keys that are absent give empty texts, and a number is accepted where a text is usual:
        // 46.95 becomes "46.95".
        QVariantMap partial;
        partial.insert("city", "Bern");
        partial.insert("latitude", 46.95);
        const CityData fromPartial{QVariant(partial)};
        QVERIFY(fromPartial == makeCity({"Bern", "", "", "46.95", "", ""}));

        // QML hands a plain object over as a script value.
        QJSEngine engine;
        // The keys stand in another order than makeCity takes them, so this also shows that the
        // fields are read by name and not by position.
        const QJSValue object = engine.evaluate("({city: 'Bern', region: 'BE', country: 'Switzerland',"
                                                " latitude: '46.9', longitude: '7.4', timeZone: 'Europe/Zurich'})");
        QVERIFY(CityData(QVariant::fromValue(object))
                == makeCity({"Bern", "Switzerland", "BE", "46.9", "7.4", "Europe/Zurich"}));
        QVERIFY(CityData(QVariant()) == CityData());
    }

    void markerOnTheWorldMap_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QPointF>("expected");
        // The same width and height are passed to markerPosition below and have to be changed
        // together.
        const double w = 1780;
        const double h = 1000;
        // The map's left edge lies at 170 W, so x is the width times (longitude + 170) / 360. For
        // 10 E that is 180 / 360, the middle. Latitude runs downwards from 90 N at the top, with
        // the equator at half the height.
        QTest::newRow("map centre 10 E") << 0.0 << 10.0 << QPointF(w / 2, h / 2);
        QTest::newRow("Greenwich") << 0.0 << 0.0 << QPointF(w * 170 / 360, h / 2);
        QTest::newRow("left edge 170 W") << 0.0 << -170.0 << QPointF(0, h / 2);
        QTest::newRow("180") << 0.0 << 180.0 << QPointF(w * 350 / 360, h / 2);
        QTest::newRow("180 W wraps to 180 E") << 0.0 << -180.0 << QPointF(w * 350 / 360, h / 2);
        // Longitudes west of the left edge come back in on the right: -175 + 360 = 185, and 185 +
        // 170 = 355 of the 360 degrees. Without the wrap x would be negative.
        QTest::newRow("175 W wraps to 185 E") << 0.0 << -175.0 << QPointF(w * 355 / 360, h / 2);
        // -157.86 lies east of the left edge and is not wrapped: 12.14 degrees from the edge give
        // x of about 60, and y is 500 - 118.4, about 381.6.
        QTest::newRow("Honolulu stays west") << 21.31 << -157.86 << QPointF(w * 12.14 / 360, h / 2 - h * 21.31 / 180);
        QTest::newRow("north pole") << 90.0 << 10.0 << QPointF(w / 2, 0);
        QTest::newRow("south pole") << -90.0 << 10.0 << QPointF(w / 2, h);
        QTest::newRow("beyond the pole held at it") << 120.0 << 10.0 << QPointF(w / 2, 0);
        // Covers both kinds of value that are not finite, NaN for the latitude and infinity for
        // the longitude. The expected point is that of 0, 0, the same as for Greenwich.
        QTest::newRow("not a number counts as 0")
            << std::numeric_limits<double>::quiet_NaN() << std::numeric_limits<double>::infinity()
            << QPointF(w * 170 / 360, h / 2);
    }
    void markerOnTheWorldMap()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QPointF, expected);
        // The chooser is never opened here: the position comes from the arguments alone and needs
        // no cities.
        const ChooseCity chooser(fixtureFolder());
        const QPointF point = chooser.markerPosition(latitude, longitude, 1780, 1000);
        QVERIFY2(qAbs(point.x() - expected.x()) < 1e-6 && qAbs(point.y() - expected.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1, %2").arg(point.x()).arg(point.y())));
    }

    void markerStaysOnTheMapForEveryPlace()
    {
        const QSizeF map(1780, 1000);
        // The steps 0.25 and 15 are exact in binary, so the loops hit 180 and 90 precisely and the
        // edges of the map are among the 1441 by 13 points tested. A step such as 0.1 would drift
        // and could miss them.
        for (double lon = -180; lon <= 180; lon += 0.25) {
            for (double lat = -90; lat <= 90; lat += 15) {
                const QPointF p = worldMapPosition(lat, lon, map);
                QVERIFY2(p.x() >= 0 && p.x() <= map.width() && p.y() >= 0 && p.y() <= map.height(),
                         qPrintable(QStringLiteral("%1 %2").arg(lat).arg(lon)));
            }
        }
    }

    void damagedFilesGiveEmptyResults_data()
    {
        QTest::addColumn<QByteArray>("cities");
        QTest::addColumn<QByteArray>("tables");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty files") << QByteArray() << QByteArray() << QStringList();
        // The line with five commas has the right number of fields, but its coordinates are empty,
        // so it is no city.
        QTest::newRow("only newlines and commas") << QByteArray("\n\n,,,,,\n,,,,,,,\n") << QByteArray(",\n,,\n\"\"")
                                                  << QStringList();
        // Needs bytesOf, since both texts begin with a zero byte. The other bytes are not valid
        // UTF-8.
        QTest::newRow("binary") << bytesOf("\0\xff\xfe,\x80,\n\xc3") << bytesOf("\0\xff,\n")
                                << QStringList();
        QTest::newRow("no line end, good row") << QByteArray("Aachen,50.77,6.08,DE,07,Europe/Berlin")
                                               << QByteArray("DE,Germany") << QStringList{"Aachen||Germany"};
        // Separators alone give no other names and leave the city intact. In the second row the
        // comma after "A|" makes an eighth field; if the row were kept, the search for "a" would
        // find it by its other name "A".
        QTest::newRow("seventh field of separators only")
            << QByteArray("Aachen,50.77,6.08,DE,07,Europe/Berlin,|||\nBad,1,2,DE,07,Europe/Berlin,A|,B\n")
            << QByteArray("DE,Germany") << QStringList{"Aachen||Germany"};
        // A byte order mark left in place would become part of the first name, and "a" would miss
        // Aachen; in the country table it would spoil the code DE. The literals are split because
        // the hex escape would otherwise take in the letters A or D that follow.
        QTest::newRow("BOM at the start") << QByteArray("\xef\xbb\xbf" "Aachen,50.77,6.08,DE,07,Europe/Berlin\n")
                                          << QByteArray("\xef\xbb\xbf" "DE,Germany\n")
                                          << QStringList{"Aachen||Germany"};
        // A name of a million letters is still a valid row, and the row after it must be read from
        // its proper start. The tables hold nothing but commas, so neither city gets a country.
        QTest::newRow("very long line") << QByteArray(1 << 20, 'A') + ",1,2,DE,07,Europe/Berlin\nAb,1,2,DE,07,Z\n"
                                        << QByteArray(1 << 20, ',') << QStringList{QByteArray(1 << 20, 'A') + "||",
                                                                                   "Ab||"};
    }
    void damagedFilesGiveEmptyResults()
    {
        QFETCH(QByteArray, cities);
        QFETCH(QByteArray, tables);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        writeFile(dir.path() + "/geonames.csv", cities);
        // The same bytes serve as both tables although their columns are in opposite order. The
        // state table does not affect these results, since none of the rows has the country code
        // US.
        writeFile(dir.path() + "/countries.csv", tables);
        writeFile(dir.path() + "/us_states.txt", tables);
        ChooseCity chooser(dir.path() + QLatin1Char('/'));
        startUsing(chooser);
        chooser.searchCity("a");
        QCOMPARE(described(chooser.results()), expected);
    }

    void missingOrUnreadableFilesGiveEmptyResults()
    {
        QTemporaryDir dir;
        // Reading a file that does not exist must still come to an end; otherwise the wait in
        // startUsing would run into its timeout.
        ChooseCity missing(dir.path() + QLatin1Char('/'));
        startUsing(missing);
        missing.searchCity("a");
        QVERIFY(missing.results().isEmpty());

        // Folders in the files' places.
        for (const char *name : {"/geonames.csv", "/countries.csv", "/us_states.txt"})
            QVERIFY(QDir().mkpath(dir.path() + name));
        ChooseCity folders(dir.path() + QLatin1Char('/'));
        startUsing(folders);
        folders.searchCity("a");
        QVERIFY(folders.results().isEmpty());
    }

    void endlessFileIsRefused()
    {
        if (!QFile::exists("/dev/zero"))
            QSKIP("no /dev/zero");
        QTemporaryDir dir;
        // /dev/zero never reports an end of file, so the reader has to give up by itself. If it
        // did not, isReading would stay true and the wait would fail.
        QVERIFY(QFile::link("/dev/zero", dir.path() + "/geonames.csv"));
        QVERIFY(QFile::link("/dev/zero", dir.path() + "/countries.csv"));
        ChooseCity chooser(dir.path() + QLatin1Char('/'));
        startUsing(chooser);
        // The device yields nothing but zero bytes, so a name made from them would begin with this
        // character. It is the one key that could reveal a partly read file.
        chooser.searchCity(QString(QChar(0)));
        QVERIFY(chooser.results().isEmpty());
    }

    void personPlaceBecomesSignedCity_data()
    {
        QTest::addColumn<QString>("person");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        // The side decides the sign: for the latitude 0 is north and 1 south, for the longitude 1
        // is east and 0 west. The same number thus means opposite things in the two fields, and
        // south or west makes the coordinate negative.
        QTest::newRow("north east") << "{latitudeData: '52.5', latitudeSide: 0, longitudeData: '13.4', longitudeSide: 1}"
                                    << 52.5 << 13.4;
        QTest::newRow("south west") << "{latitudeData: '33.9', latitudeSide: 1, longitudeData: '70.6', longitudeSide: 0}"
                                    << -33.9 << -70.6;
        QTest::newRow("not numbers") << "{latitudeData: 'x', latitudeSide: 1, longitudeData: '', longitudeSide: 0}"
                                     << 0.0 << 0.0;
    }
    void personPlaceBecomesSignedCity()
    {
        QFETCH(QString, person);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        // Runs the application's own script file in a bare engine, so the script has to load
        // without the objects that a QML page would provide.
        QFile script(TestEnvironment::sourceDir() + "/qml/js/structs.js");
        QVERIFY(script.open(QIODevice::ReadOnly));
        QJSEngine engine;
        const QJSValue loaded = engine.evaluate(QString::fromUtf8(script.readAll()));
        QVERIFY2(!loaded.isError(), qPrintable(loaded.toString()));
        // The person's text is put in as a script literal and becomes p. The second conversion
        // runs before the first result is read: if both calls filled one shared object, "first"
        // would show the second person's values. The last expression is what evaluate returns.
        const QJSValue result = engine.evaluate(
            "var p = " + person + "; p.city = 'C'; p.region = 'R'; p.country = 'K'; p.timeZone = 'Etc/UTC';"
            "var first = convertCityData(p); var second = convertCityData({latitudeData: '1', longitudeData: '1'});"
            "first");
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QCOMPARE(result.property("latitude").toNumber(), latitude);
        QCOMPARE(result.property("longitude").toNumber(), longitude);
        // The script gives the coordinates as numbers and CityData keeps texts, so the expected
        // texts are made with QString::number. It writes six significant digits, enough for the
        // values in the table.
        QVERIFY(CityData(result.toVariant())
                == makeCity({"C", "K", "R", QString::number(latitude), QString::number(longitude), "Etc/UTC"}));
    }
};

// Supplies main with an application object, which the event loops behind the timed waits need. The
// moc file has to be included at the end, since the class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_MAIN(TestCityDatabase)
#include "tst_citydatabase.moc"
