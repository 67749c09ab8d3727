/*
 * Checks AspectDescriptionCommon against the settings it works from: the built-in aspect
 * definitions, the orbs chosen by preset index, and the custom colours and orbs that a page can
 * edit. A typical test seeds the store, builds an object, and compares what it reports with
 * literal values. The write tests go the other way: they hand edited data to setAspData or switch
 * the preset, then inspect both the raw keys and a freshly built second object. Seeding has to
 * come before construction, because the tests expect a new object to reflect the store as it stood
 * then.
 */
#include "AppSettings.h"
#include "AspectDescriptionCommon.h"
#include "Planets.h"
#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

#include <thread>

namespace {

// Looks the settings up on each call instead of keeping a reference, so seeding and inspection go
// through whatever threadAppSettings() gives the calling thread.
QSettings &store()
{
    return threadAppSettings();
}

// Builds one errList entry with the same two keys, "planet" and "error", that aspDataShape reads
// back from aspData().
QVariantMap orbItem(int planet, double error)
{
    return QVariantMap{{"planet", planet}, {"error", error}};
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without the suffix.
class TestAspectDescription : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, ahead of every test and therefore ahead of the first write to the settings.
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }
    // Qt Test calls this before each test function and again before each data row, so a preset or
    // colour stored by one row cannot leak into the next.
    void init() { TestEnvironment::clearSettings(); }

    // The id column doubles as the expected position in aspects(). Colour follows colorClass: 0
    // goes with #b1ae09, 1 with #09b160 and 2 with #d7050a, so a changed class needs its colour
    // changed too.
    void definitionsInIdOrder_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("colorClass");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QString>("color");
        QTest::newRow("conjunct") << 0 << "Conjunct" << "conjunct" << 0.0 << 0 << 0 << 0xF517 << "#b1ae09";
        QTest::newRow("opposite") << 1 << "Opposition" << "opposite" << 180.0 << 0 << 2 << 0xF518 << "#d7050a";
        QTest::newRow("trine") << 2 << "Trine" << "trine" << 120.0 << 0 << 1 << 0xF51A << "#09b160";
        // Glyph codes do not rise with the id: square (3) has 0xF519 while trine (2) has 0xF51A,
        // so a glyph cannot be computed from the id.
        QTest::newRow("square") << 3 << "Square" << "square" << 90.0 << 0 << 2 << 0xF519 << "#d7050a";
        QTest::newRow("sextile") << 4 << "Sextile" << "sextile" << 60.0 << 0 << 1 << 0xF51B << "#09b160";
        QTest::newRow("semi-square") << 5 << "Semisquare" << "semi-square" << 45.0 << 1 << 2 << 0xF51C << "#d7050a";
        QTest::newRow("sesqui-quadrate") << 6 << "Sesquisquare" << "sesqui-quadrate" << 135.0 << 1 << 2 << 0xF51D << "#d7050a";
        QTest::newRow("semi-sextile") << 7 << "Semisextile" << "semi-sextile" << 30.0 << 1 << 1 << 0xF51F << "#09b160";
        QTest::newRow("quincunx") << 8 << "Quincunx" << "quincunx" << 150.0 << 1 << 1 << 0xF51E << "#09b160";
        QTest::newRow("quintile") << 9 << "Quintine" << "quintile" << 72.0 << 1 << 1 << 0xF520 << "#09b160";
        // 360 / 7 rounded to two decimals; aspDataShape expects the same rounded figure, so a more
        // exact value would fail in both places.
        QTest::newRow("septile") << 10 << "Septile" << "septile" << 51.43 << 1 << 1 << 0xF533 << "#09b160";
        QTest::newRow("biquintile") << 11 << "Biquintile" << "biquintile" << 144.0 << 1 << 1 << 0xF521 << "#09b160";
    }
    void definitionsInIdOrder()
    {
        QFETCH(int, id);
        AspectDescriptionCommon common;
        const QList<AspectDescription> list = common.aspects();
        // QCOMPARE leaves the function on failure, so a short list stops here instead of letting
        // at(id) index past its end.
        QCOMPARE(list.size(), 12);
        const AspectDescription d = list.at(id);
        QCOMPARE(d.id, id);
        QTEST(d.name, "name");
        QTEST(d.key, "key");
        QTEST(d.angle, "angle");
        QTEST(d.kind, "kind");
        QTEST(d.colorClass, "colorClass");
        QFETCH(int, glyph);
        QCOMPARE(d.glyph, QString(QChar(glyph)));
        QTEST(d.color.name(), "color");

        // Lookup by id has to agree with the list entry at that position, since other tests use
        // the two interchangeably.
        const AspectDescription looked = common.aspect(id);
        QCOMPARE(looked.key, d.key);
        QCOMPARE(looked.glyph, d.glyph);
    }

    void unknownIdGivesEmptyDefinition_data()
    {
        QTest::addColumn<int>("id");
        // Valid ids are 0 to 11, so -1 and 12 are the nearest misses on either side.
        QTest::newRow("-1") << -1;
        QTest::newRow("12") << 12;
        QTest::newRow("99") << 99;
    }
    void unknownIdGivesEmptyDefinition()
    {
        QFETCH(int, id);
        const AspectDescription d = AspectDescriptionCommon().aspect(id);
        // The empty definition carries id -1, so looking up -1 returns a matching id; the empty
        // name and key are what show that no aspect was found.
        QCOMPARE(d.id, -1);
        QVERIFY(d.name.isEmpty());
        QVERIFY(d.key.isEmpty());
        QVERIFY(d.glyph.isEmpty());
        QVERIFY(!d.color.isValid());
    }

    void freshStoreIsCustomWithNatalOrbs()
    {
        AspectDescriptionCommon common;
        QCOMPARE(common.indexType(), 0);
        QCOMPARE(common.listType(), QStringList({"Custom", "Natal", "Harmonic", "Transit"}));
        const AspectOrbTable orbs = common.orbs();
        // Every aspect has its own row of orbs, and every row covers the same 15 points. Point ids
        // have gaps: 11 is absent and 12 is followed by 24.
        QCOMPARE(orbs.keys(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        for (auto it = orbs.cbegin(); it != orbs.cend(); ++it)
            QCOMPARE(it.value().keys(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24, 25, 26}));
        QCOMPARE(orbs[AspectConjunct][9], 0.1f);
        QCOMPARE(orbs[AspectOpposite][9], 5.0f);
        QCOMPARE(orbs[AspectSquare][10], 1.0f);
        QCOMPARE(orbs[AspectSextile][0], 6.5f);
    }

    // Orb of a pair, by the preset index found in the store.
    void orbOfPairPerPreset_data()
    {
        // The expected orb of a pair is the mean of the two points' orbs for that aspect. For
        // opposition, point 0 has 12 and point 9 has 5, which gives (12 + 5) / 2 = 8.5.
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("aspect");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<double>("orb");
        // Orbs are held as float, so the expected value widens 0.1f to double as well. Plain 0.1
        // would differ by about 1e-9, more than QCOMPARE tolerates for doubles.
        QTest::newRow("custom: natal sun conjunct pluto") << 0 << int(AspectConjunct) << 0 << 9 << (12 + double(0.1f)) / 2;
        QTest::newRow("natal: sun conjunct pluto") << 1 << int(AspectConjunct) << 0 << 9 << (12 + double(0.1f)) / 2;
        QTest::newRow("natal: sun opposite pluto") << 1 << int(AspectOpposite) << 0 << 9 << 8.5;
        QTest::newRow("natal: moon square midheaven") << 1 << int(AspectSquare) << 1 << 26 << 4.5;
        QTest::newRow("harmonic: jupiter sextile neptune") << 2 << int(AspectSextile) << 5 << 8 << 2.25;
        QTest::newRow("harmonic: sun quincunx ascendant") << 2 << int(AspectQuincunx) << 0 << 25 << 0.75;
        QTest::newRow("harmonic: sun conjunct moon") << 2 << int(AspectConjunct) << 0 << 1 << 7.0;
        // QCOMPARE's tolerance is relative, so a row expecting 0.0 passes on an exact zero and not
        // on a tiny remainder.
        QTest::newRow("transit: sun biquintile moon") << 3 << int(AspectBiquintile) << 0 << 1 << 0.0;
        QTest::newRow("transit: sun biquintile mars") << 3 << int(AspectBiquintile) << 0 << 4 << 0.25;
        QTest::newRow("transit: sun quintile moon") << 3 << int(AspectQuintile) << 0 << 1 << 0.0;
        QTest::newRow("transit: sun septile moon") << 3 << int(AspectSeptile) << 0 << 1 << 0.0;
        QTest::newRow("transit: mercury quincunx saturn") << 3 << int(AspectQuincunx) << 2 << 6 << 0.5;
        // An index outside 0 to 3 selects the transit orbs; this row and the next cover both sides
        // of the range.
        QTest::newRow("index 5 is transit") << 5 << int(AspectConjunct) << 0 << 1 << 1.0;
        QTest::newRow("index -1 is transit") << -1 << int(AspectSemiSquare) << 0 << 2 << 0.75;
        // Point 11 has no entry and adds 0 to the mean without being left out of it: (12 + 0) / 2
        // = 6, not 12.
        QTest::newRow("point without orb counts 0") << 1 << int(AspectConjunct) << 0 << 11 << 6.0;
        QTest::newRow("aspect without orbs") << 1 << 12 << 0 << 1 << 0.0;
    }
    void orbOfPairPerPreset()
    {
        QFETCH(int, preset);
        QFETCH(int, aspect);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(double, orb);
        AppSettings::setAspectPresetIndex(store(), preset);
        AspectDescriptionCommon common;
        // The index is reported exactly as stored, even for 5 and -1, where the orbs come from
        // transit.
        QCOMPARE(common.indexType(), preset);
        QCOMPARE(common.orb(aspect, a, b), orb);
        // Swapping the points must not change the orb.
        QCOMPARE(common.orb(aspect, b, a), orb);
    }

    // A stored orb list replaces the whole built-in row and is not merged into it: under custom,
    // trine keeps just points 0 and 1. Under any other index tested, the stored values stay unused
    // and all 15 built-in points appear.
    void customValuesAreReadOnlyUnderCustom_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("trineColor");
        QTest::addColumn<QList<int>>("trinePoints");
        QTest::newRow("custom") << 0 << "#123456" << QList<int>({0, 1});
        QTest::newRow("natal") << 1 << "#09b160" << QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24, 25, 26});
        QTest::newRow("index 5") << 5 << "#09b160" << QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24, 25, 26});
    }
    void customValuesAreReadOnlyUnderCustom()
    {
        QFETCH(int, preset);
        // The last argument 0 files the colours under the custom preset, whichever preset is
        // selected afterwards.
        AppSettings::setAspectColors(store(), {{AspectTrine, QColor("#123456")}}, 0);
        AppSettings::setAspectOrbs(store(), {{0, 3.0f}, {1, 4.0f}}, 0, AspectTrine);
        AppSettings::setAspectPresetIndex(store(), preset);

        AspectDescriptionCommon common;
        QTEST(common.aspect(AspectTrine).color.name(), "trineColor");
        QTEST(common.orbs().value(AspectTrine).keys(), "trinePoints");
        // Aspects without stored values keep the built-in ones.
        QCOMPARE(common.aspect(AspectSquare).color.name(), QString("#d7050a"));
        QCOMPARE(common.orbs().value(AspectSquare).size(), 15);
        if (preset == 0) {
            // Both points are stored: (3 + 4) / 2 = 3.5.
            QCOMPARE(common.orb(AspectTrine, 0, 1), 3.5);
            // Point 4 is missing from the stored list and counts as 0 with no fallback to its
            // built-in orb: (3 + 0) / 2 = 1.5.
            QCOMPARE(common.orb(AspectTrine, 0, 4), 1.5);
        }
    }

    void aspDataShape()
    {
        AspectDescriptionCommon common;
        const QVariantList data = common.aspData();
        QCOMPARE(data.size(), 12);
        const QVariantMap conjunct = data.first().toMap();
        QCOMPARE(conjunct.value("id").toInt(), 0);
        // The name in this list is the glyph, a space and the plain name, unlike the bare name in
        // AspectDescription.
        QCOMPARE(conjunct.value("name").toString(), QString(QChar(0xF517)) + " Conjunct");
        QCOMPARE(conjunct.value("color").toString(), QString("#b1ae09"));
        QCOMPARE(data.at(10).toMap().value("angle").toDouble(), 51.43);

        const QStringList titles = common.listPlanet();
        QCOMPARE(titles.size(), 15);
        QCOMPARE(titles.first(), Planets::glyph(0));
        QCOMPARE(titles.mid(13), QStringList({"Asc", "Mc"}));
        // The titles label the columns and errList fills them by position, so both must list the
        // points in the same order for every aspect.
        for (const QVariant &entry : data) {
            const QVariantList errList = entry.toMap().value("errList").toList();
            QCOMPARE(errList.size(), 15);
            QStringList order;
            for (const QVariant &item : errList)
                order << Planets::glyph(item.toMap().value("planet").toInt());
            QCOMPARE(order, titles);
        }
        // at(9) is a position in errList, not a planet id; from position 11 on the two differ,
        // because id 11 does not exist.
        QCOMPARE(data.first().toMap().value("errList").toList().at(9).toMap().value("error").toDouble(), double(0.1f));
    }

    // Array sizes beyond one entry per aspect (colours) or per point (orbs) were never written by
    // the program: those arrays read as absent, at once, instead of entry by entry two billion
    // times in every chart worker.
    void oversizedArraysReadAsAbsent()
    {
        // Built while the store is still empty, so the colour and orb taken from it are the
        // built-in ones to compare against.
        const AspectDescriptionCommon defaults;
        const QColor trineColor = defaults.aspect(AspectTrine).color;
        const float trineOrb = defaults.orbs().value(AspectTrine).value(0);
        // Written in the layout of a QSettings array: entries are numbered from 1 and "size" holds
        // the count. The entries themselves are well formed, so the size alone decides whether
        // they are read.
        store().setValue("aspDescColor/0/1/key", int(AspectTrine));
        store().setValue("aspDescColor/0/1/color", "#abcdef");
        store().setValue("aspDescColor/0/size", 2147483647);
        store().setValue("aspDescError/0/" + QString::number(AspectTrine) + "/1/key", 0);
        store().setValue("aspDescError/0/" + QString::number(AspectTrine) + "/1/error", "1.5");
        store().setValue("aspDescError/0/" + QString::number(AspectTrine) + "/size", 2147483647);
        {
            const AspectDescriptionCommon page;
            QCOMPARE(page.aspect(AspectTrine).color, trineColor);
            QCOMPARE(page.orbs().value(AspectTrine).value(0), trineOrb);
        }
        // With the same entries and a size of 1, the values are read, which shows that the earlier
        // rejection came from the size.
        store().setValue("aspDescColor/0/size", 1);
        store().setValue("aspDescError/0/" + QString::number(AspectTrine) + "/size", 1);
        const AspectDescriptionCommon page;
        QCOMPARE(page.aspect(AspectTrine).color, QColor("#abcdef"));
        QCOMPARE(page.orbs().value(AspectTrine).value(0), 1.5f);
        store().remove("aspDescColor");
        store().remove("aspDescError");
    }

    void aspDataUnderCustomIsStoredAndReadBack()
    {
        AspectDescriptionCommon page;
        QVariantList data = page.aspData();
        // toMap() returns a copy, so the edited map has to be put back into the list before
        // setAspData sees it.
        QVariantMap trine = data[AspectTrine].toMap();
        trine["color"] = "#ABCDEF";
        trine["errList"] = QVariantList{orbItem(0, 2.5), orbItem(1, 0.1)};
        data[AspectTrine] = trine;
        page.setAspData(data);

        // All 12 colours are written, including the 11 that were not edited.
        QCOMPARE(store().value("aspDescColor/0/size").toInt(), 12);
        // Array entries count from 1, so trine with id 2 is entry 3.
        QCOMPARE(store().value("aspDescColor/0/3/key").toInt(), AspectTrine);
        QCOMPARE(store().value("aspDescColor/0/3/color").toString(), QString("#abcdef"));
        // The path reads preset 0, aspect 2. The shortened list is stored as given, with 2 points
        // instead of 15.
        QCOMPARE(store().value("aspDescError/0/2/size").toInt(), 2);
        // Entry 2 is point 1. The orb is stored as the short text 0.1, not as the widened float
        // 0.10000000149.
        QCOMPARE(store().value("aspDescError/0/2/2/error").toString(), QString("0.1"));
        QCOMPARE(store().value("aspDescError/0/0/10/error").toString(), QString("0.1"));
        QCOMPARE(store().value("aspDescError/0/4/1/error").toString(), QString("6.5"));

        // A second object has to get everything from the store, so it proves the round trip rather
        // than the first object's memory.
        AspectDescriptionCommon next;
        QCOMPARE(next.aspect(AspectTrine).color.name(), QString("#abcdef"));
        QCOMPARE(next.orbs().value(AspectTrine), (QMap<int, float>{{0, 2.5f}, {1, 0.1f}}));
        QCOMPARE(next.orbs().value(AspectConjunct).value(9), 0.1f);
        QCOMPARE(next.aspData(), page.aspData());
    }

    // Edits are stored under the custom preset alone. With index 1 the object takes the new
    // colour, but no colour or orb array is written and the next object shows the built-in colour
    // again.
    void aspDataUnderOtherPresetChangesOnlyTheObject()
    {
        AppSettings::setAspectPresetIndex(store(), 1);
        AspectDescriptionCommon page;
        QVariantList data = page.aspData();
        QVariantMap square = data[AspectSquare].toMap();
        square["color"] = "#000080";
        data[AspectSquare] = square;
        page.setAspData(data);

        QCOMPARE(page.aspect(AspectSquare).color.name(), QString("#000080"));
        QVERIFY(!store().childGroups().contains("aspDescColor"));
        QVERIFY(!store().contains("aspDescError/0/3/size"));
        QCOMPARE(AspectDescriptionCommon().aspect(AspectSquare).color.name(), QString("#d7050a"));
    }

    // The page hands back one entry per definition; anything more must not reach the tables
    // or the store, and an orb list under an id that is no aspect is dropped.
    void aspDataBeyondTheDefinitionsIsIgnored()
    {
        AspectDescriptionCommon page;
        QVariantList data = page.aspData();
        // Colour and orbs are matched differently. The colour goes by position, so entry 0
        // recolours conjunction despite its id 42, while the orb list goes by id and is dropped,
        // leaving conjunction's orbs as they were.
        QVariantMap wrongId = data[0].toMap();
        wrongId["id"] = 42;
        wrongId["color"] = "#111111";
        data[0] = wrongId;
        // Id 0 is a real aspect, but this entry is the 13th, so its colour and its orb of 30 must
        // both be ignored.
        data << QVariantMap{{"id", 0}, {"color", "#222222"}, {"errList", QVariantList{orbItem(0, 30)}}}
             << QVariantMap{{"id", 77}, {"color", "#333333"}, {"errList", QVariantList{orbItem(1, 40)}}};
        page.setAspData(data);

        QCOMPARE(page.aspects().size(), 12);
        QCOMPARE(page.aspect(AspectConjunct).color.name(), QString("#111111"));
        QCOMPARE(page.orbs().keys(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(page.orbs().value(AspectConjunct).value(0), 12.0f);
        QCOMPARE(store().value("aspDescColor/0/size").toInt(), 12);
        store().beginGroup("aspDescError/0");
        const QStringList stored = store().childGroups();
        // The group is closed before the next check because a failing QCOMPARE returns at once and
        // would leave the store with the prefix still open.
        store().endGroup();
        QCOMPARE(stored.size(), 12);
        QVERIFY(!stored.contains("42"));
        QVERIFY(!stored.contains("77"));
        // Both arguments are point 0, so the mean is (12 + 12) / 2 = 12; had the orb of 30 been
        // stored, it would show here.
        QCOMPARE(AspectDescriptionCommon().orb(AspectConjunct, 0, 0), 12.0);
    }

    void presetChange()
    {
        AppSettings::setAspectColors(store(), {{AspectConjunct, QColor("#010203")}}, 0);
        AspectDescriptionCommon page;
        QStringList order;
        connect(&page, &AspectDescriptionCommon::dataChanged, this, [&] { order << "data"; });
        connect(&page, &AspectDescriptionCommon::indexTypeChanged, this, [&] { order << "index"; });

        page.setIndexType(2);
        // dataChanged comes first, so the order of the two signals is part of what callers can
        // rely on.
        QCOMPARE(order, QStringList({"data", "index"}));
        QCOMPARE(AppSettings::aspectPresetIndex(store()), 2);
        QCOMPARE(page.orb(AspectConjunct, 0, 1), 7.0);
        QCOMPARE(page.aspect(AspectConjunct).color.name(), QString("#b1ae09"));
        QCOMPARE(AspectDescriptionCommon().indexType(), 2);

        order.clear();
        // Removing the key makes a write visible: setting the index the object already has must
        // neither signal nor store it again.
        store().remove("aspDescError/index");
        page.setIndexType(2);
        QVERIFY(order.isEmpty());
        QVERIFY(!store().contains("aspDescError/index"));

        // Returning to custom brings back the stored colour in the same object, while the orbs,
        // never stored here, are the built-in ones.
        page.setIndexType(0);
        QCOMPARE(order, QStringList({"data", "index"}));
        QCOMPARE(page.aspect(AspectConjunct).color.name(), QString("#010203"));
        QCOMPARE(page.orb(AspectConjunct, 0, 9), (12 + double(0.1f)) / 2);
    }

    // Workers build their definitions on their own thread; they must see what the GUI thread stored.
    void workerThreadSeesStoredPreset()
    {
        AspectDescriptionCommon page;
        page.setIndexType(3);
        // Neither -1 is an expected result, so a worker that assigned nothing would fail the
        // checks.
        double orb = -1;
        int preset = -1;
        std::thread worker([&] {
            AspectDescriptionCommon common;
            preset = common.indexType();
            orb = common.orb(AspectBiquintile, 0, 4);
        });
        // The results are compared after the join, on the test's own thread: the worker has
        // finished writing by then, and a failed QCOMPARE inside the lambda would merely leave the
        // lambda.
        worker.join();
        QCOMPARE(preset, 3);
        QCOMPARE(orb, 0.25);
    }
};

// Runs the tests under QCoreApplication, without a GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestAspectDescription)
#include "tst_aspectdescription.moc"
