/*
 * Loads the city, country and state tables once, then checks the rows one by one, looks up a few
 * known places, and compares the drawn world map with the marker formula. The tables come from the
 * resource folder and the map from the source tree. Country and state codes in the city rows are
 * resolved through the two lookup maps, so those must be filled before the tests run. The map test
 * paints the SVG into an image and tells land from sea by colour.
 */
#include "Paths.h"
#include "TestEnvironment.h"
#include "TzdataZone.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QTest>

// The city tables and the world map are generated data; these checks hold them to what the city
// chooser reads: rows of six fields and, for the places that have them, a seventh of other names,
// zone ids the time-zone code accepts, names for every country code, and a map on which the
// chooser's marker lands where the place is.
namespace {

// A file that cannot be opened gives an empty list and no message; the size checks in the tests
// are what turn that into a failure.
QList<QStringList> readRows(const QString &name, bool removeQuotes)
{
    QFile file(resourceDir() + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    // Without this QTextStream decodes by the system's locale, and names such as São Paulo could
    // come out wrong.
    in.setCodec("UTF-8");
    QList<QStringList> rows;
    while (!in.atEnd()) {
        QString line = in.readLine();
        if (removeQuotes)
            line.remove(QLatin1Char('"'));
        // Quotes do not protect a comma here: "Korea, South" would become two fields. The tables
        // therefore have to keep commas out of their names.
        rows.append(line.split(QLatin1Char(',')));
    }
    return rows;
}

// A later row with the same key replaces the earlier one, and a row that is too short adds an
// empty key or value instead of failing.
QMap<QString, QString> table(const QList<QStringList> &rows, int keyField, int valueField)
{
    QMap<QString, QString> result;
    for (const QStringList &row : rows)
        result.insert(row.value(keyField), row.value(valueField));
    return result;
}

// The marker position the chooser computes on a map w x h, centred on 10 degrees east.
QPoint markerPoint(const QSize &size, double latitude, double longitude)
{
    const double w = size.width();
    const double h = size.height();
    // Taking off w / 36, ten degrees, puts longitude 10 in the middle: with w = 360 it gives 180 +
    // 10 - 10 = 180. Nothing wraps round, so west of -170 x turns negative; the points used here
    // stay inside the image.
    return QPoint(qRound(w / 2 + w / 360 * longitude - w / 36), qRound(h / 2 - h / 180 * latitude));
}

int colourDistance(QRgb a, QRgb b)
{
    // Sums the differences of the three channels, so it runs from 0 to 765; alpha is left out.
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

QString mapFile()
{
    return TestEnvironment::sourceDir() + QStringLiteral("/images/map-world.svg");
}

}

class TestShippedData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        // Quotes are kept for the cities so that the row check can report a stray one.
        m_cities = readRows(QStringLiteral("geonames.csv"), false);
        m_countries = table(readRows(QStringLiteral("countries.csv"), true), 0, 1);
        // The fields are the other way round in this file: the name comes first and the code
        // second, and the code is the key.
        m_states = table(readRows(QStringLiteral("us_states.txt"), true), 1, 0);
    }

    void citiesAreRowsTheChooserFinds()
    {
        // Checked before the loop, which would pass without testing anything if the file were
        // missing and the list empty.
        QVERIFY2(m_cities.size() >= 45000 && m_cities.size() <= 55000, qPrintable(QString::number(m_cities.size())));
        QSet<QString> zones;
        for (int i = 0; i < m_cities.size(); ++i) {
            const QStringList &row = m_cities.at(i);
            const QString where = QStringLiteral("row %1: %2").arg(i + 1).arg(row.join(QLatin1Char(',')));
            // Comes before any at() on the later fields, because at() on a missing index is an
            // error in QList.
            QVERIFY2(row.size() == 6 || row.size() == 7, qPrintable(where));
            if (row.size() == 7) {
                // Other names: none empty, none twice, none the city's own.
                const QStringList others = row.at(6).split(QLatin1Char('|'));
                QVERIFY2(!others.contains(QString()) && !others.contains(row.at(0))
                             && QSet<QString>(others.cbegin(), others.cend()).size() == others.size(),
                         qPrintable(where));
            }
            QVERIFY2(!row.at(0).isEmpty() && !row.join(QString()).contains(QLatin1Char('"')), qPrintable(where));
            bool latitudeOk = false;
            bool longitudeOk = false;
            const double latitude = row.at(1).toDouble(&latitudeOk);
            const double longitude = row.at(2).toDouble(&longitudeOk);
            QVERIFY2(latitudeOk && qAbs(latitude) <= 90, qPrintable(where));
            QVERIFY2(longitudeOk && qAbs(longitude) <= 180, qPrintable(where));
            QVERIFY2(m_countries.contains(row.at(3)), qPrintable(where));
            if (row.at(3) == QLatin1String("US"))
                QVERIFY2(m_states.contains(row.at(4)), qPrintable(where));
            // Collected in a set so that each distinct zone is looked up once, not once per city.
            zones.insert(row.at(5));
        }
        for (const QString &zone : qAsConst(zones))
            QVERIFY2(TzdataZone::isKnown(zone), qPrintable(zone));
    }

    void knownCities_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("zone");
        QTest::newRow("Berlin") << "Berlin" << 52.52 << 13.41 << "Germany" << "" << "Europe/Berlin";
        // Covers negative coordinates and a name beyond ASCII in one row.
        QTest::newRow("south and west") << "São Paulo" << -23.55 << -46.64 << "Brazil" << "" << "America/Sao_Paulo";
        QTest::newRow("US state") << "Honolulu" << 21.31 << -157.86 << "United States" << "Hawaii" << "Pacific/Honolulu";
        QTest::newRow("Kosovo") << "Pristina" << 42.67 << 21.17 << "Kosovo" << "" << "Europe/Belgrade";
    }
    void knownCities()
    {
        QFETCH(QString, name);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, country);
        QFETCH(QString, region);
        QFETCH(QString, zone);
        // The most populous place of a name comes first, as the chooser lists them in file order.
        auto row = std::find_if(m_cities.cbegin(), m_cities.cend(),
                                [&](const QStringList &r) { return r.value(0) == name; });
        // Must pass before row is dereferenced; a failed QVERIFY leaves the function.
        QVERIFY(row != m_cities.cend());
        QVERIFY(qAbs(row->at(1).toDouble() - latitude) < 0.1);
        QVERIFY(qAbs(row->at(2).toDouble() - longitude) < 0.1);
        QCOMPARE(m_countries.value(row->at(3)), country);
        // The region is resolved for US rows only. Elsewhere the code is not looked up, so one
        // that happens to equal a state's code is not taken for that state.
        QCOMPARE(row->at(3) == QLatin1String("US") ? m_states.value(row->at(4)) : QString(), region);
        QCOMPARE(row->at(5), zone);
    }

    void namesKeepWholeWhenSplitAtCommas()
    {
        QVERIFY(m_countries.size() >= 249);
        QCOMPARE(m_countries.value(QStringLiteral("XK")), QStringLiteral("Kosovo"));
        QCOMPARE(m_countries.value(QStringLiteral("KR")), QStringLiteral("South Korea"));
        QCOMPARE(m_countries.value(QStringLiteral("KP")), QStringLiteral("North Korea"));
        for (const QString &file : {QStringLiteral("countries.csv"), QStringLiteral("us_states.txt")}) {
            // Read again because the lookup maps keep two fields of a row and would hide a name
            // that a comma had cut in two.
            const QList<QStringList> rows = readRows(file, true);
            QVERIFY(!rows.isEmpty());
            for (const QStringList &row : rows)
                QVERIFY2(row.size() == 2 && !row.at(0).isEmpty() && !row.at(1).isEmpty(), qPrintable(row.join(',')));
        }
        QVERIFY(m_states.size() >= 51);
        QCOMPARE(m_states.value(QStringLiteral("NY")), QStringLiteral("New York"));
    }

    void mapPathsStayWithinWhatSvgDraws()
    {
        QFile file(mapFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        int paths = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("path")) {
                ++paths;
                const QStringRef d = xml.attributes().value(QLatin1String("d"));
                // Counts just the absolute commands M, L and Z; curves or lower-case relative
                // commands would not add to the number.
                const int nodes = d.count(QLatin1Char('M')) + d.count(QLatin1Char('L')) + d.count(QLatin1Char('Z'));
                QVERIFY2(nodes < 20000, qPrintable(QString::number(nodes)));
            }
        }
        // atEnd() is also true after a parse error, so a broken file ends the loop early and is
        // caught here.
        QVERIFY(!xml.hasError());
        // Keeps the loop from passing on a map where few or no paths were found.
        QVERIFY2(paths > 150, qPrintable(QString::number(paths)));
    }

    void mapMatchesTheMarkerFormula_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("land");
        // Land points lie on both sides of the equator and of Greenwich, so a swapped sign shows:
        // central Australia at 25 north instead of 25 south would be open sea.
        QTest::newRow("Sahara") << 23.0 << 15.0 << true;
        QTest::newRow("Berlin") << 52.5 << 13.4 << true;
        QTest::newRow("central Australia") << -25.0 << 134.0 << true;
        QTest::newRow("Brazil") << -10.0 << -55.0 << true;
        QTest::newRow("Greenland") << 75.0 << -40.0 << true;
        QTest::newRow("Alaska") << 65.0 << -152.0 << true;
        QTest::newRow("Antarctica") << -85.0 << 60.0 << true;
        QTest::newRow("Pacific at the date line") << 0.0 << 179.0 << false;
        QTest::newRow("mid Atlantic") << 30.0 << -40.0 << false;
        QTest::newRow("Indian Ocean") << -20.0 << 80.0 << false;
        QTest::newRow("Gulf of Guinea") << 0.0 << 0.0 << false;
    }
    void mapMatchesTheMarkerFormula()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, land);
        QSvgRenderer renderer(mapFile());
        QVERIFY(renderer.isValid());
        const QSize size = renderer.defaultSize();
        // The formula spreads 360 degrees over the width and 180 over the height separately, so
        // the map need not be 2:1. This holds its ratio between 1.775 and 1.785.
        QVERIFY(qAbs(double(size.width()) / size.height() - 1.78) < 0.005);
        QImage image(size, QImage::Format_ARGB32);
        // Unpainted pixels stay transparent, so the alpha check below shows that the map itself
        // painted the sea.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        // A point in the South Pacific supplies the sea colour, so recolouring the map needs no
        // change here.
        const QRgb ocean = image.pixel(markerPoint(image.size(), -50.0, -120.0));
        QCOMPARE(qAlpha(ocean), 255);
        const QRgb here = image.pixel(markerPoint(image.size(), latitude, longitude));
        // Up to 30 in total still counts as sea, which leaves room for slight differences in
        // shade; land has to differ by more.
        QCOMPARE(colourDistance(here, ocean) > 30, land);
    }

private:
    // Kept in file order, which knownCities relies on when it takes the first row of a name.
    QList<QStringList> m_cities;
    QMap<QString, QString> m_countries;
    QMap<QString, QString> m_states;
};

// Painting the map calls for a GUI application object, so this is not the guiless main; without a
// display it needs a platform plugin such as offscreen.
QTEST_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
