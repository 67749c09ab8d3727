/*
 * Exercises the settings objects behind the global and the per-page switches, checking them
 * against a settings store that is emptied before each test row. A typical test seeds the store,
 * builds an object, edits it through changedData() or a list setter, and then reads the store back
 * through a separate handle. The global object keeps flag edits in memory until save(), while a
 * page object with a group writes them at once. Signal spies count the announcements, so an extra
 * signal fails a test just as a missing one does. The last test drives both kinds of object from
 * QML.
 */
#include "AppSettings.h"
#include "AstroSettingsObjectCommon.h"
#include "AstroSettingsObjectCustom.h"
#include "FormatDateTime.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "Planets.h"
#include "TestEnvironment.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Group in which the global flags are stored; pages without a group of their own read their flags
// from here as well.
const QString natalChart = QStringLiteral("natalChart");

// Reads through a fresh handle instead of asking the object under test, so it shows what was
// really written. The handle ends with the function, which keeps the use count checked in
// cleanup() balanced.
AstroSettings storedFlags(const QString &group)
{
    auto store = constructAppSettings();
    return AppSettings::astroSettings(*store, group);
}

// Tells an absent group from one that holds default values; storedFlags() cannot, because it
// returns flags in both cases.
bool storeHasGroup(const QString &group)
{
    auto store = constructAppSettings();
    return store->childGroups().contains(group);
}

// Keeps the row order, so comparisons check order as well as content. A row without "idAstro"
// would come out as 0, which is also a real id.
QList<int> idsOf(const QVariantList &items)
{
    QList<int> ids;
    for (const QVariant &item : items)
        ids << item.toMap().value("idAstro").toInt();
    return ids;
}

// Looks through the five lists and returns the first row with this id, or an empty map. An empty
// map reads as an empty label and as not checked, so a check for false alone does not prove that
// the row exists.
QVariantMap itemOf(const AstroSettingsObject &object, int id)
{
    const QVariantList lists[] = {object.common(), object.moonSun(), object.innerPlanets(),
                                  object.outerPlanets(), object.otherPlanets()};
    for (const QVariantList &list : lists) {
        for (const QVariant &item : list) {
            if (item.toMap().value("idAstro").toInt() == id)
                return item.toMap();
        }
    }
    return {};
}

// Edits a copy taken by value; the object sees nothing until the caller hands the result to one of
// its setters.
QVariantList withChecked(QVariantList list, int id, bool checked)
{
    for (QVariant &item : list) {
        QVariantMap map = item.toMap();
        if (map.value("idAstro").toInt() == id)
            map["checked"] = checked;
        // toMap() returned a copy, so the changed map has to be put back into the list.
        item = map;
    }
    return list;
}

// The dialog hands rows back without their labels.
QVariantList withoutLabels(QVariantList list)
{
    for (QVariant &item : list) {
        QVariantMap map = item.toMap();
        map.remove("label");
        item = map;
    }
    return list;
}

// What an empty store reads for any group.
AstroSettings storeDefaults()
{
    AstroSettings flags;
    // The one flag set by hand here; the others keep what a newly constructed AstroSettings holds.
    flags.majorAspects = true;
    return flags;
}

// Global flags that differ from the store's defaults in every group of rows.
AstroSettings nonDefaultFlags()
{
    // Tests rely on these values when they flip a flag: 0 (retrograde) is on, while 4 (moon) and 7
    // (mars) are off, so an edit in the other direction is a real change.
    AstroSettings flags;
    flags.retrograde = true;
    flags.majorAspects = true;
    flags.moon = false;
    flags.venus = false;
    flags.mars = false;
    flags.lilith = true;
    return flags;
}

// Writes past the settings objects, so call it before building the object that is to read these
// flags.
void storeGlobalFlags(const AstroSettings &flags)
{
    auto store = constructAppSettings();
    AppSettings::setAstroSettings(*store, natalChart, flags);
}

} // namespace

// QtTest calls init() and cleanup() around each data row, not just around each test function, so a
// row can't rely on what the row before it stored. A slot ending in _data fills the table for the
// slot of the same name.
class TestAstroSettingsObjects : public QObject
{
    Q_OBJECT
private slots:
    // Runs once and ahead of the first init(), which matters because init() clears the settings.
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }
    void init() { TestEnvironment::clearSettings(); }
    // Every object gives back its use of the settings store.
    void cleanup() { QCOMPARE(AppSettings::useCount(), 0); }

    void itemSets_data()
    {
        QTest::addColumn<int>("kind"); // -1: the program-wide object
        QTest::addColumn<QList<int>>("common");
        QTest::addColumn<QList<int>>("moonSun");
        QTest::addColumn<QList<int>>("inner");
        QTest::addColumn<QList<int>>("outer");
        QTest::addColumn<QList<int>>("other");
        // These three lists are the same for all four kinds. Only the first and last lists vary:
        // the aspect page drops row 0, and the map page drops 0 to 2 as well as 13 and 14.
        const QList<int> moonSun{3, 4}, inner{5, 6}, outer{7, 8, 9, 10, 11, 12};
        QTest::newRow("global") << -1 << QList<int>{0, 1, 2} << moonSun << inner << outer << QList<int>{13, 14, 15, 16, 17};
        QTest::newRow("wheel") << int(GlobalEnums::Wheel) << QList<int>{0, 1, 2} << moonSun << inner << outer << QList<int>{13, 14, 15, 16, 17};
        QTest::newRow("aspect") << int(GlobalEnums::Aspect) << QList<int>{1, 2} << moonSun << inner << outer << QList<int>{13, 14, 15, 16, 17};
        QTest::newRow("map") << int(GlobalEnums::Map) << QList<int>{} << moonSun << inner << outer << QList<int>{15, 16, 17};
    }

    // The flags are stored first because the objects pick them up while being set up: the global
    // one in its constructor, a page in init().
    void itemSets()
    {
        QFETCH(int, kind);
        storeGlobalFlags(nonDefaultFlags());
        std::unique_ptr<AstroSettingsObject> object;
        if (kind < 0) {
            object = std::make_unique<AstroSettingsObjectCommon>();
        } else {
            // init() is called through the derived type, before the pointer moves into the base
            // class pointer that the shared checks below use.
            auto custom = std::make_unique<AstroSettingsObjectCustom>();
            custom->init(GlobalEnums::TypeGroubCustom(kind));
            object = std::move(custom);
        }
        QTEST(idsOf(object->common()), "common");
        QTEST(idsOf(object->moonSun()), "moonSun");
        QTEST(idsOf(object->innerPlanets()), "inner");
        QTEST(idsOf(object->outerPlanets()), "outer");
        QTEST(idsOf(object->otherPlanets()), "other");

        const AstroSettings flags = nonDefaultFlags();
        const QVariantList lists[] = {object->common(), object->moonSun(), object->innerPlanets(),
                                      object->outerPlanets(), object->otherPlanets()};
        for (const QVariantList &list : lists) {
            for (const QVariant &entry : list) {
                const QVariantMap item = entry.toMap();
                const int id = item.value("idAstro").toInt();
                // The row id doubles as the flag number, so one loop can check the rows of every
                // list against the flags.
                QCOMPARE(item.value("checked").toBool(), flags.flag(id));
                QVERIFY(!item.value("name").toString().isEmpty());
            }
        }
        // Glyphs are looked up by point id, which differs from the flag number: flag 13 takes
        // glyph 25 and flag 14 takes 26. The map page has neither row, so there would be no label
        // to compare.
        if (kind != GlobalEnums::Map) {
            QCOMPARE(itemOf(*object, 13).value("label").toString(), Planets::glyph(25));
            QCOMPARE(itemOf(*object, 14).value("label").toString(), Planets::glyph(26));
        }
        QCOMPARE(itemOf(*object, 16).value("label").toString(), Planets::glyph(24));
        QCOMPARE(itemOf(*object, 17).value("label").toString(), Planets::glyph(12));
        // On the map page row 1 is absent, so itemOf() returns an empty map and the label reads as
        // an empty string.
        QCOMPARE(itemOf(*object, 1).value("label").toString(), kind == GlobalEnums::Map ? QString() : QString("Major"));
    }

    // An accepted change reaches the store and survives a restart; the Mediator hears of it once.
    void globalFlagsRoundTrip()
    {
        // Declared outside the block so that it outlives the first object; the second object can
        // then be compared with what the first one saved.
        AstroSettings accepted;
        {
            AstroSettingsObjectCommon object;
            // The signal has two overloads. The one carrying the flags reports a save, while the
            // one without arguments reports an edit still in memory.
            QSignalSpy flagsSaved(&object, qOverload<AstroSettings>(&AstroSettingsObject::dataChanged));
            QSignalSpy flagChanged(&object, qOverload<>(&AstroSettingsObject::dataChanged));
            object.changedData(13, true);
            object.setOuterPlanets(withoutLabels(withChecked(object.outerPlanets(), 7, false)));
            // The two edits above raise this signal once between them, not once each.
            QCOMPARE(flagChanged.count(), 1);
            QVERIFY(object.settingsData().ascendant);
            QVERIFY(!object.settingsData().mars);
            QCOMPARE(object.astroSettings().value("ascendant").toBool(), true);
            QCOMPARE(flagsSaved.count(), 0);
            // The edits show in the object but not yet in the store, which still reads as empty.
            QCOMPARE(storedFlags(natalChart), storeDefaults());

            object.save();
            accepted = object.settingsData();
            QCOMPARE(flagsSaved.count(), 1);
            QCOMPARE(flagsSaved.first().first().value<AstroSettings>(), accepted);
            QCOMPARE(storedFlags(natalChart), accepted);

            // Nothing has changed since the last save, so a second save() must stay silent.
            object.save();
            QCOMPARE(flagsSaved.count(), 1);
        }
        // The first object is gone by now, so these values can only have come through the store.
        AstroSettingsObjectCommon restarted;
        QCOMPARE(restarted.settingsData(), accepted);
        QCOMPARE(itemOf(restarted, 13).value("checked").toBool(), true);
        QCOMPARE(itemOf(restarted, 7).value("checked").toBool(), false);
    }

    void listWrites_data()
    {
        // The text selects the edit in listWrites(); a new row with an unknown text would write
        // the list back unchanged.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<AstroSettings>("expected");
        const AstroSettings defaults = storeDefaults();
        // Writing back an equal list is no change and raises no signal.
        QTest::newRow("equal rows") << "equal" << false << defaults;
        AstroSettings ascendant = defaults;
        ascendant.ascendant = true;
        QTest::newRow("one switch") << "ascendant" << true << ascendant;
        AstroSettings lilith = defaults;
        lilith.lilith = true;
        QTest::newRow("rows without labels") << "lilith without labels" << true << lilith;
        // The list differs, so it is announced, but no flag may move. A missing id converts to 0,
        // the number of the retrograde flag, so a setter that skipped the check for a missing id
        // would switch retrograde on.
        QTest::newRow("row without flag number") << "row without flag number" << true << defaults;
    }

    // List writes change the flags in memory only, whatever the rows look like.
    void listWrites()
    {
        QFETCH(QString, edit);
        QFETCH(bool, announced);
        AstroSettingsObjectCommon object;
        QSignalSpy listChanged(&object, &AstroSettingsObject::otherPlanetsChanged);
        QSignalSpy flagsSaved(&object, qOverload<AstroSettings>(&AstroSettingsObject::dataChanged));
        QVariantList list = object.otherPlanets();
        if (edit == "ascendant")
            list = withChecked(list, 13, true);
        else if (edit == "lilith without labels")
            list = withoutLabels(withChecked(list, 17, true));
        else if (edit == "row without flag number")
            list.append(QVariantMap{{"name", "Retrograde:"}, {"checked", true}});
        object.setOtherPlanets(list);

        QCOMPARE(listChanged.count(), announced ? 1 : 0);
        QTEST(object.settingsData(), "expected");
        // The object keeps the rows just as they were handed over, with missing labels and the
        // extra row included.
        QCOMPARE(object.otherPlanets(), list);
        QCOMPARE(flagsSaved.count(), 0);
        QCOMPARE(storedFlags(natalChart), storeDefaults());
    }

    void saveAnnouncesFlagsOrDateOrder_data()
    {
        // In the two number columns 0 means no change, since an empty store reads 0 for both the
        // date order and the scale.
        QTest::addColumn<bool>("changeFlags");
        QTest::addColumn<int>("dateOrder");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("announcements");
        QTest::newRow("nothing") << false << 0 << 0 << 0;
        // A new scale is stored by save() without being announced.
        QTest::newRow("scale only") << false << 0 << 4 << 0;
        QTest::newRow("date order only") << false << 2 << 0 << 1;
        QTest::newRow("flags only") << true << 0 << 0 << 1;
        // Two reasons to announce still give a single signal.
        QTest::newRow("flags and date order") << true << 3 << 5 << 1;
    }

    void saveAnnouncesFlagsOrDateOrder()
    {
        QFETCH(bool, changeFlags);
        QFETCH(int, dateOrder);
        QFETCH(int, scale);
        AstroSettingsObjectCommon object;
        QSignalSpy flagsSaved(&object, qOverload<AstroSettings>(&AstroSettingsObject::dataChanged));
        // Row 2 is the switch for the minor aspects, which is why the stored minorAspects flag is
        // compared with changeFlags further down.
        if (changeFlags)
            object.setCommon(withChecked(object.common(), 2, true));
        object.setIndexFormatDate(dateOrder);
        object.setIndexScale(scale);
        QCOMPARE(flagsSaved.count(), 0);

        object.save();
        QTEST(flagsSaved.count(), "announcements");
        auto store = constructAppSettings();
        QCOMPARE(AppSettings::indexFormatDate(*store), dateOrder);
        QCOMPARE(AppSettings::indexScale(*store), scale);
        QCOMPARE(AppSettings::astroSettings(*store, natalChart).minorAspects, changeFlags);
        // first() needs a non-empty list, so the payload is read only in rows that expect an
        // announcement.
        if (flagsSaved.count())
            QCOMPARE(flagsSaved.first().first().value<AstroSettings>(), object.settingsData());
    }

    // What the dialog's Cancel needs: edits since the last save are dropped and never stored later.
    void revertDropsUnsavedEdits()
    {
        storeGlobalFlags(nonDefaultFlags());
        {
            // The block releases this handle before the object is built; the object then starts
            // from date order 1 and scale 2, the values revert() must bring back.
            auto store = constructAppSettings();
            AppSettings::setIndexFormatDate(*store, 1);
            AppSettings::setIndexScale(*store, 2);
        }
        AstroSettingsObjectCommon object;
        // Both flag edits go against the stored values: flag 0 is on and gets switched off, flag 4
        // is off and gets ticked.
        object.changedData(0, false);
        object.setMoonSun(withChecked(object.moonSun(), 4, true));
        object.setIndexFormatDate(3);
        object.setIndexScale(6);

        // The spies are created after the edits, so they count only what revert() itself raises.
        QSignalSpy listsRefilled(&object, &AstroSettingsObject::moonSunChanged);
        QSignalSpy otherRefilled(&object, &AstroSettingsObject::otherPlanetsChanged);
        QSignalSpy dateOrderChanged(&object, &AstroSettingsObjectCommon::indexFormatDateChanged);
        QSignalSpy exampleChanged(&object, &AstroSettingsObjectCommon::exampleDateChanged);
        QSignalSpy scaleChanged(&object, &AstroSettingsObjectCommon::indexScaleChanged);
        QSignalSpy flagsSaved(&object, qOverload<AstroSettings>(&AstroSettingsObject::dataChanged));
        object.revert();

        QCOMPARE(object.settingsData(), nonDefaultFlags());
        QCOMPARE(itemOf(object, 4).value("checked").toBool(), false);
        QCOMPARE(itemOf(object, 0).value("checked").toBool(), true);
        QCOMPARE(object.indexFormatDate(), 1);
        QCOMPARE(object.indexScale(), 2);
        // Switch rows edited in the dialog are refilled even where the object's list did not change.
        QCOMPARE(listsRefilled.count(), 1);
        // This list was never edited, yet it is announced too, so that the views reload their
        // rows.
        QCOMPARE(otherRefilled.count(), 1);
        QCOMPARE(dateOrderChanged.count(), 1);
        QCOMPARE(exampleChanged.count(), 1);
        QCOMPARE(scaleChanged.count(), 1);

        // After revert() the object equals the store again, so save() has nothing to announce and
        // writes no leftover edit.
        object.save();
        QCOMPARE(flagsSaved.count(), 0);
        auto store = constructAppSettings();
        QCOMPARE(AppSettings::indexFormatDate(*store), 1);
        QCOMPARE(AppSettings::indexScale(*store), 2);
        QCOMPARE(AppSettings::astroSettings(*store, natalChart), nonDefaultFlags());
    }

    void dateOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("numericFormat");
        // The first pattern fits a text such as "07 March 2021", the second one such as "March 07,
        // 2021".
        const QString dayFirst = "^\\d\\d \\S+ \\d{4}$";
        const QString monthFirst = "^\\S+ \\d\\d, \\d{4}$";
        QTest::newRow("D.M.Y") << 0 << dayFirst << "dd.MM.yyyy";
        QTest::newRow("D-M-Y") << 1 << dayFirst << "dd-MM-yyyy";
        QTest::newRow("M.D.Y") << 2 << monthFirst << "MM.dd.yyyy";
        QTest::newRow("M-D-Y") << 3 << monthFirst << "MM-dd-yyyy";
    }

    // The example follows the choice at once; the program's date texts only after save().
    void dateOrder()
    {
        QFETCH(int, index);
        QFETCH(QString, example);
        AstroSettingsObjectCommon object;
        QCOMPARE(object.listFormatDate(), dateOrderList());
        // Starts from another index so that choosing the tested one is a real change. The spies
        // come afterwards and don't count this step.
        object.setIndexFormatDate(index == 0 ? 1 : 0);
        QSignalSpy dateOrderChanged(&object, &AstroSettingsObjectCommon::indexFormatDateChanged);
        QSignalSpy exampleChanged(&object, &AstroSettingsObjectCommon::exampleDateChanged);

        object.setIndexFormatDate(index);
        // Only the first of these four calls may count: this one repeats the current index, and 4
        // and -1 lie outside the four choices 0 to 3.
        object.setIndexFormatDate(index);
        object.setIndexFormatDate(4);
        object.setIndexFormatDate(-1);
        QCOMPARE(object.indexFormatDate(), index);
        QCOMPARE(dateOrderChanged.count(), 1);
        QCOMPARE(exampleChanged.count(), 1);
        QVERIFY2(QRegularExpression(example).match(object.exampleDate()).hasMatch(), qPrintable(object.exampleDate()));
        // dateFormat() is shared by the whole program, and an earlier row may have saved another
        // order. With the store cleared and a new object built, it must read as the default again.
        QCOMPARE(dateFormat(), QString("dd.MM.yyyy"));

        object.save();
        QTEST(dateFormat(), "numericFormat");
    }

    void startWheelAndScaleChoices()
    {
        {
            AstroSettingsObjectCommon object;
            QCOMPARE(object.listScale(), GlobalOptions::scaleList());
            QSignalSpy startChanged(&object, &AstroSettingsObjectCommon::startWheelPosChanged);
            // The start position is stored at once, without save(). The value 2 is refused,
            // leaving 1 in place with a single signal, and revert() has nothing to undo.
            object.setStartWheelPos(1);
            object.setStartWheelPos(2);
            QCOMPARE(startChanged.count(), 1);
            QCOMPARE(AppSettings::startWheelPos(*constructAppSettings()), 1);
            object.revert();
            QCOMPARE(object.startWheelPos(), 1);

            // Both 7 and -1 are refused, so the index stays at 0. The later 3 is accepted in
            // memory but goes away with the object, because save() is never called.
            object.setIndexScale(7);
            object.setIndexScale(-1);
            QCOMPARE(object.indexScale(), 0);
            object.setIndexScale(3);
            QCOMPARE(AppSettings::indexScale(*constructAppSettings()), 0);
        }
        AstroSettingsObjectCommon restarted;
        QCOMPARE(restarted.startWheelPos(), 1);
        QCOMPARE(restarted.indexScale(), 0);
    }

    // Each page keeps its own group; a page without one follows the global flags.
    void customGroupsPerPage()
    {
        // The pages are given global flags that differ from the defaults, so a page falling back
        // to defaults would be noticed.
        storeGlobalFlags(nonDefaultFlags());
        {
            AstroSettingsObjectCustom wheel, aspect, map;
            wheel.init(GlobalEnums::Wheel);
            aspect.init(GlobalEnums::Aspect);
            map.init(GlobalEnums::Map);
            for (AstroSettingsObjectCustom *page : {&wheel, &aspect, &map}) {
                QCOMPARE(page->settingsData(), nonDefaultFlags());
                QVERIFY(!page->custom());
            }
            // Opening a page must not create its group, or the page would stop following the
            // global flags.
            QVERIFY(!storeHasGroup("wheel"));

            QSignalSpy wheelUpdated(&wheel, &AstroSettingsObjectCustom::dataUpdate);
            QSignalSpy aspectUpdated(&aspect, &AstroSettingsObjectCustom::dataUpdate);
            // A page edit is written at once to its own group and announced by that page alone.
            wheel.changedData(3, false);
            QCOMPARE(wheelUpdated.count(), 1);
            QCOMPARE(aspectUpdated.count(), 0);
            QVERIFY(!storedFlags("wheel").sun);
            QCOMPARE(wheel.astroSettings().value("sun").toBool(), false);
            // changedData() moves the flag but leaves the list row as it was, so the two can
            // differ until the lists are filled again.
            QCOMPARE(itemOf(wheel, 3).value("checked").toBool(), true);
            QVERIFY(!storeHasGroup("aspect"));
            QVERIFY(!storeHasGroup("map"));

            // The custom mark is stored per group. The wheel now has a group as well, but having
            // one does not mark it as custom.
            map.setCustom(true);
            map.changedData(17, false);
            auto store = constructAppSettings();
            QVERIFY(AppSettings::isCustom(*store, "map"));
            QVERIFY(!AppSettings::isCustom(*store, "wheel"));
            QVERIFY(!AppSettings::isCustom(*store, "aspect"));
        }
        // A later global change tells copied flags from followed ones. Wheel and map stored their
        // whole set with the first edit, so minorAspects stays off there; the aspect page has no
        // group and picks it up.
        AstroSettings newGlobal = nonDefaultFlags();
        newGlobal.minorAspects = true;
        storeGlobalFlags(newGlobal);

        AstroSettingsObjectCustom wheel, aspect, map;
        wheel.init(GlobalEnums::Wheel);
        aspect.init(GlobalEnums::Aspect);
        map.init(GlobalEnums::Map);
        AstroSettings wheelFlags = nonDefaultFlags();
        wheelFlags.sun = false;
        AstroSettings mapFlags = nonDefaultFlags();
        mapFlags.lilith = false;
        QCOMPARE(wheel.settingsData(), wheelFlags);
        QCOMPARE(map.settingsData(), mapFlags);
        QCOMPARE(aspect.settingsData(), newGlobal);
        QVERIFY(map.custom());
        QVERIFY(!wheel.custom());
    }

    // Before init, or for a kind without a group, nothing may land at the store's top level.
    void customWithoutGroupStoresNothing()
    {
        // Without init() the object has no group name, and a key written without one would land at
        // the top level of the store.
        AstroSettingsObjectCustom early;
        early.setCustom(true);
        early.changedData(3, false);

        AstroSettingsObjectCustom unknown;
        QSignalSpy updated(&unknown, &AstroSettingsObjectCustom::dataUpdate);
        // The value 3 belongs to no page. init() still announces once and falls back to the global
        // flags, but the lists stay empty and later edits are neither announced nor stored.
        unknown.init(GlobalEnums::TypeGroubCustom(3));
        QCOMPARE(updated.count(), 1);
        QVERIFY(unknown.common().isEmpty() && unknown.otherPlanets().isEmpty());
        QCOMPARE(unknown.settingsData(), storedFlags(natalChart));
        unknown.setCustom(true);
        unknown.changedData(4, false);
        QCOMPARE(updated.count(), 1);

        auto store = constructAppSettings();
        QCOMPARE(store->allKeys(), QStringList());
    }

    void customInitTwiceSavesOnce()
    {
        AstroSettingsObjectCustom page;
        page.init(GlobalEnums::Aspect);
        // The second init() must neither take another use of the store nor hook up the saving
        // again, or one edit would be announced twice.
        page.init(GlobalEnums::Aspect);
        QCOMPARE(AppSettings::useCount(), 1);
        QSignalSpy updated(&page, &AstroSettingsObjectCustom::dataUpdate);
        page.changedData(1, false);
        QCOMPARE(updated.count(), 1);
        QVERIFY(!storedFlags("aspect").majorAspects);
    }

    // The interface as the pages use it from QML.
    void qmlUse()
    {
        qmlRegisterType<AstroSettingsObjectCustom>("AstroCustom", 1, 0, "AstroCustom");
        qmlRegisterUncreatableType<GlobalEnums>("GlobalEnums", 1, 0, "GlobalEnums", "GlobalEnums");
        // Lives outside the engine's block because the context property refers to it without
        // owning it; it has to outlive the engine.
        AstroSettingsObjectCommon global;
        QSignalSpy flagsSaved(&global, qOverload<AstroSettings>(&AstroSettingsObject::dataChanged));
        {
            QQmlEngine engine;
            engine.rootContext()->setContextProperty("cAstroSettings", &global);
            QQmlComponent component(&engine);
            // The page calls init() once it is completed, so updates already stands at 1 after
            // loading. acceptAscendant() rebuilds the rows without labels and ticks row 13 alone,
            // which also switches off the other flags in that list.
            component.setData(R"(
                import QtQml 2.15
                import AstroCustom 1.0
                import GlobalEnums 1.0
                QtObject {
                    property int updates: 0
                    property QtObject page: AstroCustom {
                        onDataUpdate: updates++
                        Component.onCompleted: init(GlobalEnums.Map)
                    }
                    function switchOnNode() { page.changedData(15, true) }
                    function acceptAscendant() {
                        cAstroSettings.otherPlanets = cAstroSettings.otherPlanets.map(function (row) {
                            return { idAstro: row.idAstro, name: row.name, checked: row.idAstro === 13 }
                        })
                        cAstroSettings.save()
                    }
                }
            )", QUrl());
            // create() hands ownership to the caller. Declared after the engine and the component,
            // the root object is destroyed before both.
            std::unique_ptr<QObject> root(component.create());
            QVERIFY2(root, qPrintable(component.errorString()));
            auto *page = root->property("page").value<QObject *>();
            QCOMPARE(root->property("updates").toInt(), 1);
            QCOMPARE(page->property("common").toList().size(), 0);
            QCOMPARE(page->property("otherPlanets").toList().size(), 3);

            // Functions declared in QML can be called by name through the meta object.
            QMetaObject::invokeMethod(root.get(), "switchOnNode");
            QCOMPARE(root->property("updates").toInt(), 2);
            QVERIFY(storedFlags("map").ascendingNode);
            QCOMPARE(page->property("astroSettings").toMap().value("ascendingNode").toBool(), true);

            QMetaObject::invokeMethod(root.get(), "acceptAscendant");
        }
        QCOMPARE(flagsSaved.count(), 1);
        QVERIFY(storedFlags(natalChart).ascendant);
        QVERIFY(!storedFlags(natalChart).lilith);
    }
};

// Supplies main(). The test class is declared in a .cpp file, so the moc output has to be included
// below it.
QTEST_MAIN(TestAstroSettingsObjects)
#include "tst_astrosettingsobjects.moc"
