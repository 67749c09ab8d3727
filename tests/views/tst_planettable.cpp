#include "CountedPaints.h"
#include "DegreeText.h"
#include "EventWait.h"
#include "FormatDateTime.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "Mediator.h"
#include "Planets.h"
#include "TablePlanetInfoFull.h"
#include "TablePlanetInfoSimple.h"
#include "TestEnvironment.h"
#include "ZodiacSign.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

const QString degreeMark = QString(QChar(ushort(0xF526)));
// Half a hundredth of an arc-second: a reference this close to a boundary of the printed
// second may fall either side of it in the program's own computation.
const double boundary = 0.005 / 3600.0;

struct ReferencePoint
{
    double longitude = 0;
    double declination = 0;
    double speed = 0;
};

struct ReferenceChart
{
    QHash<int, ReferencePoint> points;
    QList<double> cusps; // house 1 first
    QHash<int, ReferencePoint> angles; // the Ascendant and the Midheaven, by point id
};

// Longitude, declination and speed of the chart points and the Placidus cusps, from swetest on
// the plain data files.
ReferenceChart swetestChart(const QDateTime &ut, double latitude, double longitude)
{
    const QDateTime moment = ut.toUTC();
    const QStringList arguments{QStringLiteral("-b%1").arg(moment.date().toString("d.M.yyyy")),
                                QStringLiteral("-ut%1").arg(moment.time().toString("hh:mm:ss")),
                                "-p0123456789mA", "-fPlds", "-g,", "-head", "-eswe",
                                "-edir/usr/share/libswe/ephe",
                                QStringLiteral("-house%1,%2,P").arg(longitude, 0, 'f', 6).arg(latitude, 0, 'f', 6)};
    QProcess process;
    process.start("swetest", arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("swetest did not finish");

    static const QHash<QString, int> ids = {
        {"Sun", 0},    {"Moon", 1},   {"Mercury", 2}, {"Venus", 3},      {"Mars", 4},         {"Jupiter", 5},
        {"Saturn", 6}, {"Uranus", 7}, {"Neptune", 8}, {"Pluto", 9}, {"mean Node", 10}, {"mean Apogee", 12}};
    ReferenceChart chart;
    const QStringList lines = QString::fromLatin1(process.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        const QStringList fields = line.split(',');
        if (fields.size() < 3)
            continue;
        const QString name = fields.at(0).simplified();
        if (name.startsWith("house ")) {
            chart.cusps.append(fields.at(1).toDouble());
        } else if (name == "Ascendant" || name == "MC") {
            chart.angles.insert(name == "MC" ? 26 : 25, {fields.at(1).toDouble(), fields.at(2).toDouble(), 0.0});
        } else if (ids.contains(name) && fields.size() >= 4) {
            chart.points.insert(ids.value(name),
                                {fields.at(1).toDouble(), fields.at(2).toDouble(), fields.at(3).toDouble()});
        }
    }
    // The descending node lies opposite the mean node, on the other side of the equator.
    const ReferencePoint node = chart.points.value(10);
    chart.points.insert(24, {std::fmod(node.longitude + 180.0, 360.0), -node.declination, node.speed});
    if (chart.points.size() != 13 || chart.cusps.size() != 12)
        qFatal("unexpected swetest output");
    return chart;
}

// Degrees, mark, minutes and seconds, the seconds cut off.
QString angleText(double value)
{
    const double magnitude = std::fabs(value);
    const qint64 seconds = static_cast<qint64>(std::floor(magnitude * 3600.0));
    return QStringLiteral("%1%2%3%4'%5\"")
        .arg(value < 0 ? "-" : "")
        .arg(seconds / 3600)
        .arg(degreeMark)
        .arg(seconds / 60 % 60)
        .arg(seconds % 60);
}

QString positionText(double longitude)
{
    const int sign = static_cast<int>(std::floor(longitude / 30.0));
    return zodiacSignAt(sign).glyph + " " + angleText(longitude - 30.0 * sign);
}

int houseOf(double longitude, const QList<double> &cusps)
{
    for (int i = 0; i < 12; ++i) {
        const double span = std::fmod(cusps.at((i + 1) % 12) - cusps.at(i) + 360.0, 360.0);
        if (std::fmod(longitude - cusps.at(i) + 360.0, 360.0) < span)
            return i + 1;
    }
    return 0;
}

// The texts a reference value may print as: its own, or a neighbour's when it lies on a boundary.
QStringList candidates(double value, const std::function<QString(double)> &text)
{
    QStringList texts{text(value - boundary), text(value), text(value + boundary)};
    texts.removeDuplicates();
    return texts;
}

PersonalData record(const QDate &date, const QTime &time, float utc, double latitude, double longitude)
{
    PersonalData data;
    data.name = QStringLiteral("Chart");
    data.date = date;
    data.time = time;
    data.utc = utc;
    data.useUtc = true;
    data.latitudeData = QString::number(std::fabs(latitude), 'f', 4);
    data.longitudeData = QString::number(std::fabs(longitude), 'f', 4);
    data.setLatitudeSide(latitude < 0);
    data.setLongitudeSide(longitude > 0);
    return data;
}

// Berlin, 24 September 2015 14:00 at UTC+2: the Sun and the ascending node just south of the
// equator, Mercury, Uranus, Neptune and Pluto retrograde.
PersonalData berlin2015()
{
    return record(QDate(2015, 9, 24), QTime(14, 0), 2.0f, 52.52, 13.405);
}

AstroSettings everyBody()
{
    AstroSettings settings;
    settings.ascendingNode = true;
    settings.descendingNode = true;
    settings.lilith = true;
    return settings;
}

AstroSettings noPoints()
{
    AstroSettings settings;
    settings.sun = settings.moon = settings.mercury = settings.venus = settings.mars = false;
    settings.jupiter = settings.saturn = settings.uranus = settings.neptune = settings.pluto = false;
    return settings;
}

// Row index of a point, found by its name column.
int rowOf(const TablePlanetInfo &table, int id)
{
    for (int row = 0; row < table.pointCount(); ++row) {
        if (table.cellText(row, TablePlanetInfo::KeyName) == capitalize(Planets::keyName(id)))
            return row;
    }
    return -1;
}

bool isDark(const QColor &colour)
{
    return qGray(colour.rgb()) < 160;
}

// Dark pixels in a rectangle of the image.
int inkIn(const QImage &image, const QRect &rect)
{
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isDark(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// A one-pixel line passes within a pixel of (x, y).
bool lineAt(const QImage &image, double x, double y)
{
    return inkIn(image, QRect(int(x) - 1, int(y) - 1, 3, 3)) > 0;
}

QImage paintTable(TablePlanetInfo &table, const QSize &size, const QColor &fill = Qt::white)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    QPainter painter(&image);
    table.paint(&painter);
    return image;
}

bool fillReport(TablePlanetInfo &table, const PersonalData &person, const AstroSettings &settings)
{
    QSignalSpy finished(&table, &TablePlanetInfo::calcFinish);
    table.setReportData(person, person, settings);
    return EventWait::until([&] { return finished.count() > 0; });
}

} // namespace

class TestPlanetTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
        mediator = Mediator::instance();
    }

    void cleanupTestCase()
    {
        Mediator::release();
    }

    void degreeTexts_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("text");
        QTest::newRow("just south of the equator") << -0.3281870 << "-0" + degreeMark + "19'41\"";
        QTest::newRow("south") << -23.4483097 << "-23" + degreeMark + "26'53\"";
        QTest::newRow("north") << 0.4483097 << "0" + degreeMark + "26'53\"";
        QTest::newRow("seconds cut off") << 29.9999 << "29" + degreeMark + "59'59\"";
        QTest::newRow("zero") << 0.0 << "0" + degreeMark + "0'0\"";
    }

    // A declination between 0 and -1 degrees keeps its minus sign.
    void degreeTexts()
    {
        QFETCH(double, angle);
        QFETCH(QString, text);
        QCOMPARE(DegreeText::angle(angle), text);
    }

    void cellsAgreeWithSwetest_data()
    {
        QTest::addColumn<PersonalData>("person");
        QTest::addColumn<QString>("sunPosition");
        QTest::addColumn<QString>("sunDeclination");
        QTest::addColumn<QStringList>("sunSign"); // element, quality, ruler glyph
        QTest::addColumn<QList<int>>("retrograde");

        QTest::newRow("Berlin 2015, Sun just past 0 Libra")
            << berlin2015() << QString(QChar(0xF506)) + " 1" + degreeMark + "7'40\""
            << "-0" + degreeMark + "26'53\"" << QStringList{"Air", "Cardinal", Planets::glyph(3)}
            << QList<int>{2, 7, 8, 9};
        QTest::newRow("Buenos Aires 1962, Sun just before 0 Aries")
            << record(QDate(1962, 3, 20), QTime(9, 0), -3.0f, -34.6037, -58.3816)
            << QString(QChar(0xF50B)) + " 29" + degreeMark + "24'1\"" << "-0" + degreeMark + "14'18\""
            << QStringList{"Water", "Mutable", Planets::glyph(8)} << QList<int>{7, 8, 9};
    }

    // Every point cell of the report table, and the house cusps, against swetest.
    void cellsAgreeWithSwetest()
    {
        QFETCH(PersonalData, person);
        QFETCH(QString, sunPosition);
        QFETCH(QString, sunDeclination);
        QFETCH(QStringList, sunSign);
        QFETCH(QList<int>, retrograde);

        TablePlanetInfoFull table(true, true, nullptr);
        table.setPrintSize(1400, 700);
        QVERIFY(fillReport(table, person, everyBody()));
        const ReferenceChart reference = swetestChart(person.utcDateTime(), person.latitude(), person.longitude());
        QCOMPARE(table.pointCount(), 13);

        for (auto it = reference.points.cbegin(); it != reference.points.cend(); ++it) {
            const int id = it.key();
            const ReferencePoint &point = it.value();
            const int row = rowOf(table, id);
            QVERIFY2(row >= 0, qPrintable(Planets::keyName(id)));
            const QByteArray where = Planets::keyName(id).toUtf8();
            QCOMPARE(table.cellText(row, TablePlanetInfo::KeyGlyph), Planets::glyph(id));
            QVERIFY2(candidates(point.longitude, positionText)
                         .contains(table.cellText(row, TablePlanetInfo::KeyPosition)),
                     where);
            QVERIFY2(candidates(point.longitude, angleText).contains(table.cellText(row, TablePlanetInfo::KeyLongitude)),
                     where);
            QVERIFY2(candidates(point.declination, angleText)
                         .contains(table.cellText(row, TablePlanetInfo::KeyDeclination)),
                     where);
            const auto house = [&](double x) { return QString::number(houseOf(x, reference.cusps)); };
            QVERIFY2(candidates(point.longitude, house).contains(table.cellText(row, TablePlanetInfo::KeyHouse)), where);
            // The bodies from Mercury out are marked by their motion; the lights and the lunar
            // points carry no mark.
            const bool backwards = id >= 2 && id <= 9 && point.speed < 0;
            QCOMPARE(backwards, retrograde.contains(id));
            QCOMPARE(table.cellText(row, TablePlanetInfo::KeyRetrograde), backwards ? QString("Retr") : QString("No"));
        }

        const int sun = rowOf(table, 0);
        QCOMPARE(table.cellText(sun, TablePlanetInfo::KeyPosition), sunPosition);
        QCOMPARE(table.cellText(sun, TablePlanetInfo::KeyDeclination), sunDeclination);
        QCOMPARE(table.cellText(sun, TablePlanetInfo::KeyElement), sunSign.at(0));
        QCOMPARE(table.cellText(sun, TablePlanetInfo::KeyQuality), sunSign.at(1));
        QCOMPARE(table.cellText(sun, TablePlanetInfo::KeyRuler), sunSign.at(2));

        for (int i = 0; i < 12; ++i) {
            const auto cusp = [i](double x) { return QString::number(i + 1) + " " + positionText(x); };
            QVERIFY2(candidates(reference.cusps.at(i), cusp).contains(table.cellText(i, TablePlanetInfo::KeyHouseCusp)),
                     qPrintable(table.cellText(i, TablePlanetInfo::KeyHouseCusp)));
        }
        QCOMPARE(table.cellText(12, TablePlanetInfo::KeyHouseCusp), QString());
        QCOMPARE(table.cellText(0, TablePlanetInfo::KeySigns), QString(QChar(0xF500)) + " aries");
        QCOMPARE(table.cellText(11, TablePlanetInfo::KeySigns), QString(QChar(0xF50B)) + " pisces");
        QCOMPARE(table.cellText(13, TablePlanetInfo::KeyName), QString());
    }

    // The Ascendant and the Midheaven are points of the ecliptic: their declination is the one
    // the obliquity gives their longitude, never the 0 of a point without a body.
    void anglesHaveTheirDeclination_data()
    {
        QTest::addColumn<PersonalData>("person");
        QTest::newRow("Berlin 2015") << berlin2015();
        QTest::newRow("Buenos Aires 1962") << record(QDate(1962, 3, 20), QTime(9, 0), -3.0f, -34.6037, -58.3816);
        QTest::newRow("Ascendant at Cancer 23 degrees 53") << record(QDate(1990, 5, 10), QTime(8, 34, 20), 0.0f, 51.5, -0.12);
    }
    void anglesHaveTheirDeclination()
    {
        QFETCH(PersonalData, person);
        AstroSettings settings;
        settings.ascendant = true;
        settings.meridian = true;
        TablePlanetInfoFull table(true, true, nullptr);
        table.setPrintSize(1400, 700);
        QVERIFY(fillReport(table, person, settings));
        const ReferenceChart reference = swetestChart(person.utcDateTime(), person.latitude(), person.longitude());
        QCOMPARE(reference.angles.size(), 2);
        for (int id : {25, 26}) {
            const int row = rowOf(table, id);
            QVERIFY2(row >= 0, qPrintable(Planets::keyName(id)));
            const ReferencePoint angle = reference.angles.value(id);
            QVERIFY2(candidates(angle.declination, angleText).contains(table.cellText(row, TablePlanetInfo::KeyDeclination)),
                     qPrintable(Planets::keyName(id) + ": " + table.cellText(row, TablePlanetInfo::KeyDeclination)
                                + " for " + angleText(angle.declination)));
        }
    }

    // The sample rows are the designer's preview only: once data are asked for, the table holds
    // nothing but the answer, and an answer without points leaves it empty.
    void sampleRowsNeverPrintedAsData()
    {
        TablePlanetInfoFull table(false, true, nullptr);
        QCOMPARE(table.pointCount(), Planets::listPlanets().size());
        QCOMPARE(table.cellText(0, TablePlanetInfo::KeyPosition), QString(QChar(0xF500)) + " 0" + degreeMark + "0'0\"");
        QCOMPARE(table.cellText(11, TablePlanetInfo::KeyHouseCusp),
                 "12 " + QString(QChar(0xF500)) + " 0" + degreeMark + "0'0\"");

        QSignalSpy finished(&table, &TablePlanetInfo::calcFinish);
        table.setReportData(berlin2015(), berlin2015(), noPoints());
        // Before the answer (or when it never comes) there is nothing to print.
        QVERIFY(table.isEmpty());
        QCOMPARE(table.cellText(0, TablePlanetInfo::KeyHouseCusp), QString());
        QVERIFY(EventWait::until([&] { return finished.count() > 0; }));
        QVERIFY(table.isEmpty());
        QCOMPARE(table.cellText(0, TablePlanetInfo::KeyName), QString());
        QVERIFY(!table.cellText(0, TablePlanetInfo::KeyHouseCusp).isEmpty());
    }

    // Only the newest request fills the table, whatever order the answers come in.
    void olderResultsDropped()
    {
        TablePlanetInfoFull table(true, true, nullptr);
        QList<QString> shown;
        connect(&table, &TablePlanetInfo::calcFinish, this,
                [&] { shown.append(table.cellText(rowOf(table, 0), TablePlanetInfo::KeyPosition)); });
        AstroSettings sunOnly = noPoints();
        sunOnly.sun = true;
        const PersonalData older = record(QDate(1962, 3, 20), QTime(9, 0), -3.0f, -34.6037, -58.3816);
        table.setReportData(older, older, sunOnly);
        table.setReportData(berlin2015(), berlin2015(), sunOnly);
        QVERIFY(EventWait::until([&] { return !shown.isEmpty(); }));
        const QString newest = QString(QChar(0xF506)) + " 1" + degreeMark + "7'40\"";
        QCOMPARE(shown, QList<QString>{newest});

        // An answer to an earlier request arriving now changes nothing.
        PlanetInfo stale;
        stale.sign = 11;
        stale.degree = 29.4;
        QVERIFY(QMetaObject::invokeMethod(&table, "result", Q_ARG(QList<PlanetInfo>, {stale}),
                                          Q_ARG(QList<HouseInfo>, {}), Q_ARG(quint64, 1)));
        QVERIFY(QMetaObject::invokeMethod(&table, "resultPartnerData", Q_ARG(QList<PlanetInfo>, {stale}),
                                          Q_ARG(QList<HouseInfo>, {}), Q_ARG(QList<PlanetInfo>, {stale}),
                                          Q_ARG(QList<HouseInfo>, {}), Q_ARG(quint64, 1)));
        QCOMPARE(table.cellText(0, TablePlanetInfo::KeyPosition), newest);
        QCOMPARE(shown.size(), 1);
    }

    // The on-screen table recalculates on data changes and clock ticks only.
    void followsMediator()
    {
        TablePlanetInfoSimple table;
        const PersonalData person = berlin2015();
        emit mediator->dataUpdate(person, person, person, UpdateAll);
        QVERIFY(EventWait::until([&] { return !table.isEmpty(); }));
        for (TypeUpdate other : {UpdateAspect, UpdateInfo, UpdateMap, UpdatePrint}) {
            emit mediator->dataUpdate(person, person, person, other);
            QVERIFY(!table.isEmpty());
        }
        emit mediator->dataUpdate(person, person, person, UpdateRenewal);
        QVERIFY(table.isEmpty());
        QVERIFY(EventWait::until([&] { return !table.isEmpty(); }));
    }

    // Hidden through its page (the wheel page keeps it hidden until it is turned on), the table
    // is not painted, even when its data change; shown, it paints again.
    void hiddenTableIsNotPainted()
    {
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        QQuickWindow window;
        window.resize(400, 300);
        QQuickItem page(window.contentItem());
        CountedPaints<TablePlanetInfoSimple> table;
        table.setParentItem(&page);
        table.setSize({300, 200});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CountedPaintsFrame::render(window);
        const int shown = table.paints;
        QVERIFY(shown > 0);

        page.setVisible(false);
        const PersonalData person = berlin2015();
        emit mediator->dataUpdate(person, person, person, UpdateAll);
        table.update();
        CountedPaintsFrame::render(window);
        QCOMPARE(table.paints, shown);
        page.setVisible(true);
        CountedPaintsFrame::render(window);
        QCOMPARE(table.paints, shown + 1);
    }

    // The report table is centred on its page with a frame, a two-unit header, one line per
    // point row and its texts; below the last point row its point block is blank.
    void fullTablePainted()
    {
        TablePlanetInfoFull table(true, true, nullptr);
        table.setPrintSize(1400, 700);
        QVERIFY(fillReport(table, berlin2015(), AstroSettings()));
        const QImage image = paintTable(table, QSize(1400, 700));
        const QRectF rect = table.tableRect();
        QVERIFY(qAbs(rect.center().x() - 700) < 0.5 && qAbs(rect.center().y() - 350) < 0.5);
        QVERIFY(qAbs(rect.width() - 1398) < 0.01); // limited by the width

        const double gap = 5 * GlobalOptions::ppp();
        const double unit = (rect.height() - 2 * gap) / 14;
        const double x0 = rect.left() + gap;
        const double y0 = rect.top() + gap;
        const int points = table.pointCount();
        QCOMPARE(points, 10);
        QVERIFY(lineAt(image, rect.left(), rect.center().y()));
        QVERIFY(lineAt(image, rect.right(), rect.center().y()));
        QVERIFY(lineAt(image, rect.center().x(), rect.top()));
        QVERIFY(lineAt(image, rect.center().x(), rect.bottom()));
        // Header bottom and the last point row's bottom, across the Planet column.
        const double planetColumn = x0 + 4.5 * unit;
        QVERIFY(lineAt(image, planetColumn, y0 + 2 * unit));
        QVERIFY(lineAt(image, planetColumn, y0 + (points + 2) * unit));
        // Text in the Sun's name cell; nothing under the last point row.
        QVERIFY(inkIn(image, QRect(int(x0 + 2 * unit + 2), int(y0 + 2 * unit + 2), int(5 * unit - 4), int(unit - 4))) > 10);
        QCOMPARE(inkIn(image, QRect(int(x0 + 2), int(y0 + (points + 2) * unit + 2), int(30 * unit), int(unit))), 0);
    }

    // Without rows the chart page's table paints nothing at all, background included.
    void simpleTableEmptyPaintsNothing()
    {
        TablePlanetInfoSimple table;
        table.setSize(QSizeF(300, 600));
        table.setBackgroundColor("#202020");
        const QImage image = paintTable(table, QSize(300, 600));
        QImage blank(image.size(), image.format());
        blank.fill(Qt::white);
        QCOMPARE(image, blank);
    }

    // The chart page's table sits at the item's right edge and reports its height; with two
    // charts each block has its caption band, crossed only by the block's outer edges.
    void simpleTableLayout_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("captionRows");
        QTest::newRow("one chart") << int(GlobalEnums::Personal) << 0;
        QTest::newRow("personal transit") << int(GlobalEnums::PersonalTransit) << 2;
    }

    void simpleTableLayout()
    {
        QFETCH(int, type);
        QFETCH(int, captionRows);
        // Wide enough for the height to set the unit.
        const int width = captionRows ? 1200 : 600;
        TablePlanetInfoSimple table;
        table.setSize(QSizeF(width, 600));
        table.setBackgroundColor("#e0e0e0");
        table.setTypePlanetPosition(GlobalEnums::TypeNatal(type));
        const PersonalData person = berlin2015();
        emit mediator->dataUpdate(person, person, person, UpdateAll);
        QVERIFY(EventWait::until([&] { return !table.isEmpty(); }));
        QSignalSpy height(&table, &TablePlanetInfo::contentHeightChanged);
        const QImage image = paintTable(table, QSize(width, 600), Qt::white);
        QCOMPARE(height.count(), 1);

        const int points = table.pointCount();
        const int weight = captionRows ? 20 : 11;
        const double unit = qMin(598.0 / (points + 2 + captionRows), (width - 2.0) / weight);
        const QRectF rect = table.tableRect();
        QVERIFY(qAbs(rect.height() - unit * (points + 2 + captionRows)) < 0.01);
        QCOMPARE(table.contentHeight(), int(rect.height()));
        QVERIFY(qAbs(rect.right() - (width - GlobalOptions::ppp())) < 0.01);
        QCOMPARE(image.pixelColor(int(rect.left()) - 2, 5), QColor(Qt::white));
        QCOMPARE(image.pixelColor(int(rect.left()) + 3, int(rect.bottom()) - 3), QColor("#e0e0e0"));

        const double headerTop = captionRows * unit;
        const double glyphEdge = rect.left() + 2 * unit; // between the glyph and position columns
        QVERIFY(lineAt(image, glyphEdge, headerTop + 3 * unit));
        QVERIFY(lineAt(image, rect.left() + 1, (points + 1 + captionRows) * unit));
        if (captionRows) {
            QVERIFY(!lineAt(image, glyphEdge, unit));
            QVERIFY(lineAt(image, rect.left() + 1, unit));
            // Both captions written, centred over their blocks.
            QVERIFY(inkIn(image, QRect(int(rect.left() + 4 * unit), 2, int(3 * unit), int(2 * unit - 4))) > 10);
            QVERIFY(inkIn(image, QRect(int(rect.left() + 14 * unit), 2, int(3 * unit), int(2 * unit - 4))) > 10);
        }
    }

    // The chart page creates the table from QML and hands it its colours, chart type and settings.
    void createdFromQml()
    {
        qmlRegisterUncreatableType<GlobalEnums>("GlobalEnums", 1, 0, "GlobalEnums", QStringLiteral("GlobalEnums"));
        TablePlanetInfoSimple::registerQmlType();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import TablePlanetInfo 1.0\nimport GlobalEnums 1.0\n"
                          "TablePlanetInfo { width: 400; height: 300; color: \"#ff0000\"; backgroundColor: \"#202020\";"
                          " typePlanetPosition: GlobalEnums.PersonalTransit; isCustom: true;"
                          " astroSettings: ({\"sun\": true, \"moon\": true}) }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *table = qobject_cast<TablePlanetInfoSimple *>(object.get());
        QVERIFY(table);
        QCOMPARE(table->typePlanetPosition(), GlobalEnums::PersonalTransit);
        QCOMPARE(table->colorName(), QString("#ffff0000"));
        QCOMPARE(table->backgroundColorName(), QString("#ff202020"));

        QVERIFY(QMetaObject::invokeMethod(table, "startCalculate"));
        QVERIFY(EventWait::until([&] { return !table->isEmpty(); }));
        QCOMPARE(table->pointCount(), 2);
        QVERIFY(!table->cellText(1, TablePlanetInfo::KeyPosition2).isEmpty());
        QCOMPARE(table->cellText(2, TablePlanetInfo::KeyPosition2), QString());
    }

private:
    Mediator *mediator = nullptr;
};

QTEST_MAIN(TestPlanetTable)
#include "tst_planettable.moc"
