/*
 * Checks the fixed lookup tables for signs, table columns and chart points, and the way planet
 * colours stored in the settings reach a Planets object. The table tests are data-driven: a slot
 * with the _data suffix fills the rows, and its partner runs once per row. The colour tests share
 * the settings returned by threadAppSettings(), which init() clears before each run. They write a
 * colour set and the index of the active set first, then build a new Planets and compare its
 * colours with the stored or built-in ones.
 */
#include "AppSettings.h"
#include "PlanetTableColumn.h"
#include "Planets.h"
#include "StoredArrayBounds.h"
#include "TestEnvironment.h"
#include "ZodiacSign.h"

#include <QTest>

namespace {

// The ids that have a built-in colour, the same keys that listPlanetsIsTheDisplayOrder expects
// from defaultColor(). 25 and 26 are left out because they have no default.
const QList<int> bodies = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24};

// Writes raw values under set 1 without going through AppSettings::setPlanetColors, whose map
// holds QColor values, so text that names no colour can be stored too. QMap iterates by ascending
// key, so a map with keys 0, 6, 25 and -1 is stored in the order -1, 0, 6, 25.
void storeCustomSet(const QMap<int, QVariant> &colorTexts)
{
    QSettings &settings = threadAppSettings();
    settings.beginWriteArray("colorsPlanets/1");
    int i = 0;
    for (auto it = colorTexts.cbegin(); it != colorTexts.cend(); ++it, ++i) {
        settings.setArrayIndex(i);
        settings.setValue("key", it.key());
        settings.setValue("color", it.value());
    }
    // No size was passed to beginWriteArray, so QSettings writes the size entry here from the
    // highest index used.
    settings.endArray();
}

} // namespace

class TestTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }
    // QTest calls this before every test function and again before every data row, so colours
    // stored by one row cannot reach the next.
    void init() { TestEnvironment::clearSettings(); }

    void zodiacSigns_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("quality");
        // The ruler is a point id as in pointVocabulary_data: 4 for Aries is mars, 9 for Scorpio
        // is pluto.
        QTest::addColumn<int>("ruler");
        QTest::newRow("aries") << 0 << "aries" << "fire" << "cardinal" << 4;
        QTest::newRow("taurus") << 1 << "taurus" << "earth" << "fixed" << 3;
        QTest::newRow("gemini") << 2 << "gemini" << "air" << "mutable" << 2;
        QTest::newRow("cancer") << 3 << "cancer" << "water" << "cardinal" << 1;
        QTest::newRow("leo") << 4 << "leo" << "fire" << "fixed" << 0;
        QTest::newRow("virgo") << 5 << "virgo" << "earth" << "mutable" << 2;
        QTest::newRow("libra") << 6 << "libra" << "air" << "cardinal" << 3;
        QTest::newRow("scorpio") << 7 << "scorpio" << "water" << "fixed" << 9;
        QTest::newRow("sagittarius") << 8 << "sagittarius" << "fire" << "mutable" << 5;
        QTest::newRow("capricorn") << 9 << "capricorn" << "earth" << "cardinal" << 6;
        QTest::newRow("aquarius") << 10 << "aquarius" << "air" << "fixed" << 7;
        QTest::newRow("pisces") << 11 << "pisces" << "water" << "mutable" << 8;
    }
    void zodiacSigns()
    {
        QFETCH(int, index);
        const ZodiacSign sign = zodiacSignAt(index);
        QTEST(sign.name, "name");
        // Glyphs follow the sign index without gaps, so Leo at index 4 must be 0xF504.
        QCOMPARE(sign.glyph, QString(QChar(0xF500 + index)));
        QTEST(sign.element, "element");
        QTEST(sign.quality, "quality");
        QTEST(sign.ruler, "ruler");
    }

    void zodiacSignsHoldOnlyTwelveKeys()
    {
        // The leading :: is needed because the test slot of the same name hides the free function
        // inside this class.
        QCOMPARE(::zodiacSigns().keys(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        // One index on each side of the valid range 0 to 11; both must give a sign with empty
        // texts.
        for (int index : {-1, 12}) {
            const ZodiacSign sign = zodiacSignAt(index);
            QVERIFY(sign.name.isEmpty());
            QVERIFY(sign.glyph.isEmpty());
            QVERIFY(sign.element.isEmpty());
            QVERIFY(sign.quality.isEmpty());
        }
    }

    void planetTableColumns_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        // These twelve columns occur twice in the table, at keys 2 to 13 and again at 14 to 25.
        // "House" at position 5 here is therefore expected at both 7 and 19.
        const QList<QPair<QString, int>> chart = {
            {"Position", 5}, {"Declination", 4}, {"G.Position", 4}, {"Element", 4}, {"Trp", 4}, {"House", 4},
            {"Type", 3}, {"Dignity", 3}, {"Retr", 3}, {"Ru", 2}, {"Ld", 2}, {"House Cusps:", 7}};
        QTest::newRow("0") << 0 << "Pl" << 2;
        QTest::newRow("1") << 1 << "Planet" << 5;
        for (int i = 0; i < chart.size(); ++i) {
            QTest::addRow("%d", 2 + i) << 2 + i << chart[i].first << chart[i].second;
            QTest::addRow("%d", 14 + i) << 14 + i << chart[i].first << chart[i].second;
        }
        QTest::newRow("26") << 26 << "Zodiac Signs:" << 7;
        // Looking up a missing key with value() gives a default column, expected to have an empty
        // title and width 0.
        QTest::newRow("27 absent") << 27 << QString() << 0;
    }
    void planetTableColumns()
    {
        QFETCH(int, key);
        const PlanetTableColumn column = ::planetTableColumns().value(key);
        QTEST(column.title, "title");
        QTEST(column.width, "width");
        // Keys 0 and 1, two runs of twelve and key 26 add up to 27.
        QCOMPARE(::planetTableColumns().size(), 27);
    }

    void pointVocabulary_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("color");
        QTest::newRow("sun") << 0 << QString(QChar(0xF50C)) << "sun" << "#d8920d";
        QTest::newRow("moon") << 1 << QString(QChar(0xF530)) << "moon" << "#1775f5";
        QTest::newRow("mercury") << 2 << QString(QChar(0xF50E)) << "mercury" << "#0a9753";
        QTest::newRow("venus") << 3 << QString(QChar(0xF50F)) << "venus" << "#0a9753";
        QTest::newRow("mars") << 4 << QString(QChar(0xF510)) << "mars" << "#0a9753";
        QTest::newRow("jupiter") << 5 << QString(QChar(0xF511)) << "jupiter" << "#ddff18";
        QTest::newRow("saturn") << 6 << QString(QChar(0xF512)) << "saturn" << "#ddff18";
        QTest::newRow("uranus") << 7 << QString(QChar(0xF513)) << "uranus" << "#ddff18";
        QTest::newRow("neptune") << 8 << QString(QChar(0xF514)) << "neptune" << "#ddff18";
        QTest::newRow("pluto") << 9 << QString(QChar(0xF515)) << "pluto" << "#ddff18";
        QTest::newRow("ascending node") << 10 << QString(QChar(0xF524)) << "ascending node" << "#c800ff";
        QTest::newRow("descending node") << 24 << QString(QChar(0xF516)) << "descending node" << "#c800ff";
        QTest::newRow("lilith") << 12 << QString(QChar(0xF532)) << "lilith" << "#d8920d";
        // The two angles are shown as plain text and have no built-in colour; the empty colour
        // text stands for an invalid QColor.
        QTest::newRow("midheaven") << 26 << "Mc" << "midheaven" << QString();
        QTest::newRow("ascendant") << 25 << "Asc" << "ascendant" << QString();
        // Ids outside the vocabulary share one fallback glyph and have neither key name nor
        // colour. 11 and 13 are gaps between valid ids.
        for (int id : {-1, 11, 13, 27})
            QTest::addRow("unknown %d", id) << id << QString(QChar(0xF00D)) << QString() << QString();
    }
    void pointVocabulary()
    {
        QFETCH(int, id);
        QFETCH(QString, color);
        QTEST(Planets::glyph(id), "glyph");
        QTEST(Planets::keyName(id), "key");
        const QColor expected = color.isEmpty() ? QColor() : QColor(color);
        QCOMPARE(Planets::defaultColor().value(id), expected);
        // With the settings cleared, a new Planets must show the built-in colours.
        QCOMPARE(Planets().color(id), expected);
    }

    void listPlanetsIsTheDisplayOrder()
    {
        // Display order differs from id order: 24 comes before 12, and 26 before 25. The keys on
        // the next line are in ascending order.
        QCOMPARE(Planets::listPlanets(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 12, 26, 25}));
        QCOMPARE(Planets::defaultColor().keys(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24}));
    }

    // What a painter sees for each point with set 1 ("Custom") active and this array stored.
    void customColorSet_data()
    {
        QTest::addColumn<int>("setIndex");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QColor>("sun");
        QTest::addColumn<QColor>("moon");

        QTest::newRow("custom, nothing stored") << 1 << false << QColor("#D8920D") << QColor("#1775F5");
        QTest::newRow("custom") << 1 << true << QColor("#102030") << QColor("#1775F5");
        QTest::newRow("default ignores the stored set") << 0 << true << QColor("#D8920D") << QColor("#1775F5");
        QTest::newRow("set without an array") << 2 << true << QColor("#D8920D") << QColor("#1775F5");
    }
    void customColorSet()
    {
        QFETCH(int, setIndex);
        QFETCH(bool, stored);
        AppSettings::setPlanetColorSetIndex(threadAppSettings(), setIndex);
        if (stored) {
            // The Moon is missing, Saturn's text names no colour, 25 is no body.
            storeCustomSet({{0, "#102030"}, {6, "no colour"}, {25, "#abcdef"}, {-1, "#fff"}});
            // Set 0 gets a Sun colour as well, yet the row with setIndex 0 still expects #D8920D,
            // so a stored set 0 must have no effect.
            AppSettings::setPlanetColors(threadAppSettings(), {{0, QColor("#102030")}}, 0);
        }
        const Planets planets;
        QTEST(planets.color(0), "sun");
        QTEST(planets.color(1), "moon");
        // Saturn keeps its built-in colour in every row, including the one where its stored text
        // is unusable.
        QCOMPARE(planets.color(6), QColor("#DDFF18"));
        QVERIFY(!planets.color(25).isValid());
        QVERIFY(!planets.color(26).isValid());
        QVERIFY(!planets.color(-1).isValid());
        // Whatever was stored, no body may end up without a colour.
        for (int id : bodies)
            QVERIFY2(planets.color(id).isValid(), qPrintable(Planets::keyName(id)));
    }

    // A size beyond one entry per point was never written by the program: the set reads as
    // absent (the built-in colours), at once, instead of being read entry by entry two billion
    // times on every paint and worker.
    void oversizedColorSetReadsAsAbsent()
    {
        QSettings &settings = threadAppSettings();
        // Array entries count from 1, so this is the first entry of set 1. The keys are written by
        // hand to let the size disagree with the entries.
        settings.setValue("colorsPlanets/1/1/key", 3);
        settings.setValue("colorsPlanets/1/1/color", "#123456");
        // The smallest size that must be refused, one above the bound; the largest int follows
        // below.
        settings.setValue("colorsPlanets/1/size", StoredArrayBounds::pointColors() + 1);
        AppSettings::setPlanetColorSetIndex(settings, 1);
        QCOMPARE(Planets().color(3), Planets::defaultColor().value(3));
        settings.setValue("colorsPlanets/1/size", 2147483647);
        QCOMPARE(Planets().color(3), Planets::defaultColor().value(3));
        // The same entry with a matching size is read, which shows that the size alone caused the
        // fallback before.
        settings.setValue("colorsPlanets/1/size", 1);
        QCOMPARE(Planets().color(3), QColor("#123456"));
        settings.remove("colorsPlanets");
        AppSettings::setPlanetColorSetIndex(settings, 0);
    }

    void colorAccessorsRoundTrip()
    {
        // Given out of order on purpose: the map sorts the keys to 0, 3, 24, so entry 2 holds key
        // 3 and entry 3 holds key 24.
        const QMap<int, QColor> colors = {{24, QColor("#C800FF")}, {0, QColor("#123456")}, {3, QColor("#ABCDEF")}};
        AppSettings::setPlanetColors(threadAppSettings(), colors, 1);
        QSettings &settings = threadAppSettings();
        QCOMPARE(settings.value("colorsPlanets/1/size").toInt(), 3);
        QCOMPARE(settings.value("colorsPlanets/1/1/key").toInt(), 0);
        QCOMPARE(settings.value("colorsPlanets/1/2/color").toString(), QString("#abcdef"));
        QCOMPARE(settings.value("colorsPlanets/1/3/key").toInt(), 24);
        QCOMPARE(AppSettings::planetColors(settings, 1, StoredArrayBounds::pointColors()), colors);
        // A set that was never stored reads as an empty map, not as the built-in colours.
        QVERIFY(AppSettings::planetColors(settings, 2, StoredArrayBounds::pointColors()).isEmpty());

        AppSettings::setPlanetColorSetIndex(settings, 1);
        QCOMPARE(settings.value("planets/indexConfigure").toInt(), 1);
        QCOMPARE(Planets().color(3), QColor("#ABCDEF"));
    }

    void setColorChangesOnlyThatObject()
    {
        Planets planets;
        planets.setColor(0, Qt::red);
        // 25 has no built-in colour, but setColor must still accept it for this object.
        planets.setColor(25, Qt::blue);
        QCOMPARE(planets.color(0), QColor(Qt::red));
        QCOMPARE(planets.color(25), QColor(Qt::blue));
        QCOMPARE(Planets().color(0), QColor("#D8920D"));
        // setColor must not write to the settings, so no colour group may appear there.
        QVERIFY(!threadAppSettings().childGroups().contains("colorsPlanets"));
    }
};

// Runs the tests under a QCoreApplication, without a window system. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
