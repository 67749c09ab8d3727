/*
 * Checks how the point colour sets are shown, edited, stored and read back. Edits go in through a
 * PlanetsObject, and the results are read from the settings store and from Planets objects built
 * after the write, so a value passes only if it went through the store. The selected set's index
 * and the colours of set 1 are stored separately, which lets a test change one and watch the
 * other. Each test relies on starting from an emptied store.
 */
#include "AppSettings.h"
#include "Planets.h"
#include "PlanetsObject.h"
#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// An id that is not found gives an empty map, whose "color" reads as an empty string, so the
// caller's comparison fails instead of crashing. A row without an "id" would count as id 0, since
// a missing value converts to 0.
QVariantMap rowOf(const QVariantList &rows, int id)
{
    for (const QVariant &row : rows) {
        if (row.toMap().value("id").toInt() == id)
            return row.toMap();
    }
    return {};
}

// Works on its own copy of the rows and takes the colour as unchecked text, so a test can also
// pass a string that is no colour.
QVariantList withColor(QVariantList rows, int id, const QString &color)
{
    for (QVariant &row : rows) {
        QVariantMap map = row.toMap();
        if (map.value("id").toInt() == id)
            map["color"] = color;
        // The map taken from the variant is a copy; without this assignment the new colour would
        // be lost.
        row = map;
    }
    return rows;
}

bool storeHas(const QString &key)
{
    return constructAppSettings()->contains(key);
}

} // namespace

class TestPointColorSets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }
    // Qt Test runs this before each test function and each data row, but after initTestCase, so
    // nothing is cleared until the home check has run.
    void init() { TestEnvironment::clearSettings(); }

    void freshStoreShowsTheBuiltInSet()
    {
        PlanetsObject planets;
        QCOMPARE(planets.indexType(), 0);
        QCOMPARE(planets.listType(), QStringList({"Default", "Custom"}));
        const QVariantList rows = planets.modelData();
        QCOMPARE(rows.size(), 13);
        QList<int> ids;
        for (const QVariant &row : rows)
            ids << row.toMap().value("id").toInt();
        // Page order puts 24 before 12; the stored order checked in customSetRoundTrip is
        // ascending.
        QCOMPARE(ids, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 12}));
        QCOMPARE(rows.first().toMap().value("color").toString(), QString("#d8920d"));
        QCOMPARE(rows.first().toMap().value("name").toString(), Planets::glyph(0) + " Sun");
        QCOMPARE(rowOf(rows, 10).value("name").toString(), Planets::glyph(10) + " Ascending node");
    }

    // The colours page's life: choose "Custom", edit, accept; back to "Default"; "Custom" again.
    void customSetRoundTrip()
    {
        PlanetsObject planets;
        QSignalSpy changed(&planets, &PlanetsObject::indexTypeChanged);
        planets.setIndexType(1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(AppSettings::planetColorSetIndex(*constructAppSettings()), 1);
        // Set 1 has no stored colours yet, so it starts from the built-in ones.
        QCOMPARE(rowOf(planets.modelData(), 0).value("color").toString(), QString("#d8920d"));

        planets.setModelData(withColor(planets.modelData(), 0, "#123456"));
        auto store = constructAppSettings();
        QCOMPARE(store->value("colorsPlanets/1/size").toInt(), 13);
        QList<int> storedIds;
        store->beginReadArray("colorsPlanets/1");
        for (int i = 0; i < 13; ++i) {
            store->setArrayIndex(i);
            storedIds << store->value("key").toInt();
        }
        store->endArray();
        QCOMPARE(storedIds, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24}));
        QCOMPARE(Planets().color(0), QColor("#123456"));
        // A new object takes its index from the store, not from the one edited above.
        QCOMPARE(PlanetsObject().indexType(), 1);

        planets.setIndexType(0);
        QCOMPARE(changed.count(), 2);
        // Only the selection changed: the edited colours stay stored under set 1, and come back
        // below without another setModelData.
        QCOMPARE(rowOf(planets.modelData(), 0).value("color").toString(), QString("#d8920d"));
        QCOMPARE(Planets().color(0), QColor("#D8920D"));

        planets.setIndexType(1);
        QCOMPARE(rowOf(planets.modelData(), 0).value("color").toString(), QString("#123456"));
        QCOMPARE(Planets().color(0), QColor("#123456"));
    }

    // Cancel on the page writes nothing back: edits that never reach modelData are not stored.
    void editsOfAnotherObjectAreNotSeen()
    {
        PlanetsObject page;
        page.setIndexType(1);
        page.setColor(0, QColor("#654321"));
        // Index 1 is already stored here, so a stored edit would show up in this colour.
        QCOMPARE(Planets().color(0), QColor("#D8920D"));
        QVERIFY(!storeHas("colorsPlanets/1/size"));
    }

    void indexTypeWritesOnlyRealChanges_data()
    {
        QTest::addColumn<int>("value");
        // Valid indexes are 0 and 1: 0 is no change, while -1 and 2 lie just outside either end.
        QTest::newRow("current") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("beyond the sets") << 2;
    }
    void indexTypeWritesOnlyRealChanges()
    {
        QFETCH(int, value);
        PlanetsObject planets;
        QSignalSpy changed(&planets, &PlanetsObject::indexTypeChanged);
        planets.setIndexType(value);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(planets.indexType(), 0);
        QVERIFY(!storeHas("planets/indexConfigure"));
    }

    void rowWithoutAColourKeepsThePointsColour()
    {
        PlanetsObject planets;
        planets.setIndexType(1);
        // One write carries both edits, showing that the unreadable colour of point 1 does not
        // stop point 2 from being stored.
        planets.setModelData(withColor(withColor(planets.modelData(), 1, "no colour"), 2, "#abcdef"));
        const Planets fresh;
        QCOMPARE(fresh.color(1), QColor("#1775F5"));
        QCOMPARE(fresh.color(2), QColor("#abcdef"));

        // A stored set that lacks points, as an older or hand-edited file may hold: the page and
        // the views show the missing points in their own colours.
        AppSettings::setPlanetColors(*constructAppSettings(), {{0, QColor("#123456")}}, 1);
        // Index 1 is still selected from above, so this object reads the set that was just
        // written.
        const Planets partial;
        QCOMPARE(partial.color(0), QColor("#123456"));
        QCOMPARE(partial.color(1), QColor("#1775F5"));
        QCOMPARE(partial.color(12), Planets::defaultColor().value(12));
        const QVariantList rows = PlanetsObject().modelData();
        QCOMPARE(rowOf(rows, 0).value("color").toString(), QString("#123456"));
        // Rows hold colours as lower-case text and are compared as strings, so case matters here,
        // unlike in the QColor comparisons.
        QCOMPARE(rowOf(rows, 1).value("color").toString(), QString("#1775f5"));
        QCOMPARE(rows.size(), 13);
    }
};

// The moc include has to come after the class, because a Q_OBJECT class defined in a source file
// needs its generated code compiled in the same unit.
QTEST_GUILESS_MAIN(TestPointColorSets)
#include "tst_pointcolorsets.moc"
