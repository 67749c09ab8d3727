#include "AppSettings.h"
#include "Calculation.h"
#include "ChartInputs.h"
#include "FormatDateTime.h"
#include "GlobalOptions.h"
#include "ImageProbes.h"
#include "KmlWriter.h"
#include "MapBackground.h"
#include "MapGeometry.h"
#include "Mediator.h"
#include "PainterLetter.h"
#include "Planets.h"
#include "ProjectionOnMap.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QTimer>
#include <QTest>

#include <cmath>
#include <memory>

#include <unistd.h>

namespace {

const PersonalData person = ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData here = ChartInputs::record(QString(), {2024, 6, 21}, {12, 0}, 0.0f, 51.5, -0.13);

// The map of a w x h item: its rectangle and the picture painted into it.
struct Painted
{
    QImage image;
    QRectF map;
};

Painted paintView(ProjectionOnMap &view, int w = 1780, int h = 1000)
{
    view.setSize(QSizeF(w, h));
    Painted painted{QImage(w, h, QImage::Format_ARGB32), QRectF()};
    painted.image.fill(Qt::black);
    QPainter painter(&painted.image);
    view.paint(&painter);
    painter.end();
    painted.map = view.mapRect();
    return painted;
}

QPoint pixelOf(const QRectF &map, double longitude, double latitude)
{
    return MapGeometry::toPixels(map, QPointF(longitude + 180.0, latitude)).toPoint();
}

// An on-screen view's paint once its background, made off the painting thread, is in (Africa no
// longer shows the plain fill).
Painted paintSettled(ProjectionOnMap &view)
{
    Painted painted;
    QTest::qWaitFor([&] {
        painted = paintView(view);
        return painted.image.pixelColor(pixelOf(painted.map, 20, 7)) != QColor("#aad3ff");
    }, 10000);
    return painted;
}

int brightness(const QColor &colour)
{
    return colour.red() + colour.green() + colour.blue();
}

using MapPoints = QMap<int, QPointF>;

// Hands the view a result as its worker would.
void deliver(ProjectionOnMap &view, const QMap<int, QPointF> &points, quint64 request)
{
    QVERIFY(QMetaObject::invokeMethod(&view, "result", Qt::DirectConnection, QArgument<MapPoints>("QMap<int,QPointF>", points),
                                      Q_ARG(quint64, request)));
}

QMap<int, QPointF> mapPointsAt(const QDateTime &ut)
{
    Calculation calculation;
    calculation.setAstroSettings(ChartInputs::everyPoint());
    calculation.setPersonalData(ChartInputs::record(QString(), ut.date(), ut.time(), 0.0f, 10.0, 10.0));
    return calculation.mapPoints(false);
}

} // namespace

class TestProjectionOnMap : public QObject
{
    Q_OBJECT
    Mediator *mediator = nullptr;

public slots:
    // The saved map is not handed to another program.
    void ignoreOpened(const QUrl &) {}

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::setComputerZone("Asia/Kolkata");
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
        QVERIFY2(!QStandardPaths::findExecutable("swetest").isEmpty(), "swetest is needed for the horizon check");
        mediator = Mediator::instance();
    }

    void init() { TestEnvironment::clearSettings(); }

    void cleanupTestCase() { Mediator::release(); }

    void fittedRectangle_data()
    {
        QTest::addColumn<QSizeF>("space");
        QTest::addColumn<QRectF>("map");
        QTest::newRow("wide") << QSizeF(1000, 500) << QRectF(55, 0, 890, 500);
        QTest::newRow("tall") << QSizeF(800, 600) << QRectF(0, (600 - 800 / 1.78) / 2, 800, 800 / 1.78);
        QTest::newRow("empty") << QSizeF(0, 600) << QRectF();
    }
    void fittedRectangle()
    {
        QFETCH(QSizeF, space);
        QFETCH(QRectF, map);
        QCOMPARE(MapGeometry::fitted(space.width(), space.height()), map);
    }

    // The horizon line keeps the declination's sign: a northern point is below the horizon of the
    // far south at its own meridian, a southern point of the far north, and the line wraps at the
    // map's edges without a jump.
    void horizonCurveShape_data()
    {
        QTest::addColumn<QPointF>("zenith");
        QTest::addColumn<double>("latitudeAtZenith");
        QTest::addColumn<double>("latitudeOpposite");
        QTest::newRow("north") << QPointF(100, 20) << -70.0 << 70.0;
        QTest::newRow("south") << QPointF(100, -20) << 70.0 << -70.0;
        QTest::newRow("near the right edge") << QPointF(350, 10) << -80.0 << 80.0;
        QTest::newRow("pole: the equator") << QPointF(200, 90) << 0.0 << 0.0;
    }
    void horizonCurveShape()
    {
        QFETCH(QPointF, zenith);
        QFETCH(double, latitudeAtZenith);
        QFETCH(double, latitudeOpposite);
        const QMap<float, float> curve = MapGeometry::horizonCurve(zenith);
        QVERIFY(curve.size() >= 358 && curve.size() <= 362);
        QVERIFY(curve.firstKey() >= 0.0f && curve.lastKey() <= 360.0f);
        const float atZenith = static_cast<float>(zenith.x());
        const float opposite = MapGeometry::wrapped(atZenith + 180.0f);
        QVERIFY(curve.contains(atZenith));
        QVERIFY(qAbs(curve.value(atZenith) - latitudeAtZenith) < 1e-3);
        QVERIFY(qAbs(curve.lowerBound(opposite - 1e-3f).value() - latitudeOpposite) < 1e-3);
        // Neighbouring samples lie one degree apart; no step between them is larger than the
        // line's own steepness allows.
        float previousKey = curve.firstKey();
        for (auto it = std::next(curve.cbegin()); it != curve.cend(); ++it) {
            QVERIFY2(it.key() - previousKey <= 1.0001f, qPrintable(QString::number(it.key())));
            previousKey = it.key();
        }
    }

    // On the equator a point rises and sets along two meridians, 90 degrees from its zenith.
    void equatorialPointDrawsMeridians()
    {
        const QMap<float, float> curve = MapGeometry::horizonCurve(QPointF(180, 0));
        for (auto it = curve.cbegin(); it != curve.cend(); ++it) {
            const bool onMeridian = qAbs(qAbs(it.key() - 180.0f) - 90.0f) < 0.01f;
            QVERIFY2(std::isfinite(it.value()) && (onMeridian || qAbs(qAbs(it.value()) - 90.0f) < 0.1f),
                     qPrintable(QStringLiteral("%1: %2").arg(it.key()).arg(it.value())));
        }
        QVERIFY(curve.value(10.0f) > 89.0f);  // far from the zenith: night side north to south
        QVERIFY(curve.value(200.0f) < -89.0f);
    }

    // The horizon line is where swetest sees the point at altitude 0, for three moments and five
    // points. The lines are geocentric like the map's points: the Moon, whose parallax lowers it
    // by about a degree for an observer on the surface, is left out of this comparison.
    void horizonAgreesWithReference_data()
    {
        QTest::addColumn<QDateTime>("ut");
        QTest::newRow("June solstice") << QDateTime(QDate(2024, 6, 21), QTime(12, 0), Qt::UTC);
        QTest::newRow("December") << QDateTime(QDate(2023, 12, 22), QTime(3, 27), Qt::UTC);
        QTest::newRow("1950 autumn") << QDateTime(QDate(1950, 10, 9), QTime(18, 45), Qt::UTC);
    }
    void horizonAgreesWithReference()
    {
        QFETCH(QDateTime, ut);
        const QMap<int, QPointF> points = mapPointsAt(ut);
        for (int id : {0, 2, 4, 6, 9}) {
            const QMap<float, float> curve = MapGeometry::horizonCurve(points.value(id));
            for (float offset : {-60.0f, 20.0f, 110.0f}) {
                auto sample = curve.lowerBound(MapGeometry::wrapped(static_cast<float>(points.value(id).x()) + offset));
                if (sample == curve.cend())
                    sample = curve.cbegin();
                const double altitude = SwetestReference::altitude(ut, id, sample.value(), sample.key() - 180.0);
                QVERIFY2(qAbs(altitude) < 0.05, qPrintable(QStringLiteral("point %1 at %2,%3: altitude %4")
                                                               .arg(id).arg(sample.key() - 180.0f).arg(sample.value()).arg(altitude)));
            }
        }
    }

    // Night is the side of the Sun's line away from its declination: in June the south pole
    // and the midnight meridian are dark, the Arctic is not; in December the other way round.
    void nightFollowsTheSeasons_data()
    {
        QTest::addColumn<double>("sunDeclination");
        QTest::newRow("June") << 23.4;
        QTest::newRow("December") << -23.4;
    }
    void nightFollowsTheSeasons()
    {
        QFETCH(double, sunDeclination);
        ProjectionOnMap view(true);
        view.setIndexStyle(2);
        const Painted day = paintView(view);
        deliver(view, {{0, QPointF(180.0, sunDeclination)}}, 1);
        const Painted shaded = paintView(view);
        const double north = sunDeclination > 0 ? 1.0 : -1.0;
        auto darker = [&](double longitude, double latitude) {
            const QPoint p = pixelOf(day.map, longitude, latitude);
            return brightness(shaded.image.pixelColor(p)) < brightness(day.image.pixelColor(p)) * 0.85;
        };
        QVERIFY(!darker(-10, 20));               // noon
        QVERIFY(darker(160, 20));                // midnight
        QVERIFY(darker(-10, -80 * north));       // polar night under the noon Sun
        QVERIFY(!darker(160, 80 * north));       // midnight Sun
        QVERIFY(!darker(100, 40 * north));       // summer evening, still light
    }

    // Every background is read and lines up with the grid: land where land is, sea where sea is,
    // in the wrapped strip at the left edge as well.
    void backgroundsLineUp_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("file");
        QTest::newRow("Default") << 0 << "world_map3.svg";
        QTest::newRow("Relief") << 1 << "world_map4.jpg";
        QTest::newRow("Light") << 2 << "world_map1.svg";
        QTest::newRow("Countries") << 3 << "world_map2.svg";
    }
    void backgroundsLineUp()
    {
        QFETCH(int, style);
        QFETCH(QString, file);
        ProjectionOnMap view(true);
        view.setIndexStyle(style);
        // A calculation started: the relief's large picture.
        view.setReportData(person, here, ChartInputs::noPoint(), here.dateTime());
        const Painted painted = paintView(view);
        QVERIFY2(view.backgroundFile().endsWith("/maps/" + file), qPrintable(view.backgroundFile()));
        MapBackground background;
        background.setFile(view.backgroundFile());
        QVERIFY(background.hasPicture());

        const QColor sea = painted.image.pixelColor(pixelOf(painted.map, -35, 5));
        // All away from the grid's lines and labels.
        const QList<QPointF> seas{{-145, 5}, {70, -20}, {-175, 45}, {-40, 40}, {160, 25}};
        const QList<QPointF> lands{{20, 7}, {135, -25}, {-100, 40}, {-55, -10}, {95, 55}, {-174.5, 66.3}, {28, 14}};
        // The flat colours of the drawn maps are compared with the open Atlantic; the photograph's
        // sea is told by its blue.
        auto isSea = [&](const QColor &c) {
            if (style == 1)
                return c.blue() > c.red() + 8 && c.blue() >= c.green();
            return ImageProbes::colourDistance(c, sea) < 12;
        };
        auto isLand = [&](const QColor &c) {
            return style == 1 ? !isSea(c) : ImageProbes::colourDistance(c, sea) > 18;
        };
        for (const QPointF &p : seas) {
            const QColor c = painted.image.pixelColor(pixelOf(painted.map, p.x(), p.y()));
            QVERIFY2(isSea(c), qPrintable(QStringLiteral("sea at %1,%2: %3").arg(p.x()).arg(p.y()).arg(c.name())));
        }
        for (const QPointF &p : lands) {
            const QColor c = painted.image.pixelColor(pixelOf(painted.map, p.x(), p.y()));
            QVERIFY2(isLand(c), qPrintable(QStringLiteral("land at %1,%2: %3").arg(p.x()).arg(p.y()).arg(c.name())));
        }
    }

    // On screen the background is read and sized off the painting thread: the first paint
    // shows the plain fill at once, a later one the picture.
    void screenBackgroundComesOffThePaintingThread()
    {
        ProjectionOnMap view;
        view.setIndexStyle(0);
        const auto landAndSea = [&] {
            const Painted painted = paintView(view, 890, 500);
            return qMakePair(painted.image.pixelColor(pixelOf(painted.map, 20, 7)),
                             painted.image.pixelColor(pixelOf(painted.map, -35, 5)));
        };
        const auto first = landAndSea();
        QCOMPARE(first.first, first.second);
        QTRY_VERIFY(ImageProbes::colourDistance(landAndSea().first, landAndSea().second) > 18);
    }

    void reliefStartsSmall()
    {
        AppSettings::setMapIndexStyle(*constructAppSettings(), 1);
        ProjectionOnMap view(true);
        QVERIFY(view.backgroundFile().endsWith("/maps/world_map4_mini.jpg"));
        view.setReportData(person, here, ChartInputs::everyPoint(), QDateTime(QDate(2024, 6, 21), QTime(12, 0)));
        paintView(view, 400, 300);
        QVERIFY(view.backgroundFile().endsWith("/maps/world_map4.jpg"));
    }

    // The map page stores a new style; a report's map shows its own without storing it.
    void styleIsStoredWhenItChanges()
    {
        ProjectionOnMap view;
        view.setIndexStyle(0);
        QVERIFY(!constructAppSettings()->contains("ProjectionOnMap/indexStyle"));
        view.setIndexStyle(3);
        QCOMPARE(AppSettings::mapIndexStyle(*constructAppSettings()), 3);
        QVERIFY(view.backgroundFile().endsWith("/maps/world_map2.svg"));
        const QString before = view.backgroundFile();
        view.setIndexStyle(7); // stored, the picture stays
        QCOMPARE(view.backgroundFile(), before);

        ProjectionOnMap report(true);
        report.setIndexStyle(2);
        QVERIFY(report.backgroundFile().endsWith("/maps/world_map1.svg"));
        QCOMPARE(AppSettings::mapIndexStyle(*constructAppSettings()), 7);
    }

    // The map recalculates on a data change and when its page becomes current, nothing else; a
    // report's map never listens.
    void updatesItTakes()
    {
        ProjectionOnMap view;
        ProjectionOnMap report(true);
        QSignalSpy finished(&view, &ProjectionOnMap::calcFinish);
        QSignalSpy reportFinished(&report, &ProjectionOnMap::calcFinish);
        for (TypeUpdate type : {UpdateRenewal, UpdateAspect, UpdateInfo, UpdatePrint})
            emit mediator->dataUpdate(person, here, person, type);
        emit mediator->dataUpdate(person, here, person, UpdateMap);
        QVERIFY(finished.wait(5000));
        emit mediator->dataUpdate(person, here, person, UpdateAll);
        QVERIFY(finished.wait(5000));
        QTest::qWait(200);
        QCOMPARE(finished.count(), 2);
        QCOMPARE(reportFinished.count(), 0);
        QCOMPARE(view.dateTimeText(), QStringLiteral("21.06.2024 12:00"));
        QCOMPARE(view.mapPoints().keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    void olderResultNeverReplacesNewer()
    {
        ProjectionOnMap view(true);
        deliver(view, {{0, QPointF(10, 10)}}, 20);
        deliver(view, {{1, QPointF(50, 50)}}, 19);
        QCOMPARE(view.mapPoints(), (QMap<int, QPointF>{{0, QPointF(10, 10)}}));
    }

    // The moment the map names (on the page and in an export) is that of the points it shows:
    // while a later request still runs, the earlier moment stays with the earlier points.
    void namedMomentGoesWithThePointsShown()
    {
        ProjectionOnMap view;
        QSignalSpy finished(&view, &ProjectionOnMap::calcFinish);
        emit mediator->dataUpdate(person, here, person, UpdateMap);
        QVERIFY(finished.wait(5000));
        const QString first = view.dateTimeText();
        const QMap<int, QPointF> firstPoints = view.mapPoints();
        QCOMPARE(first, QStringLiteral("21.06.2024 12:00"));

        PersonalData later = here;
        later.setDateTime(here.dateTime().addSecs(6 * 3600));
        emit mediator->dataUpdate(person, later, person, UpdateMap);
        QCOMPARE(view.mapPoints(), firstPoints);
        QCOMPARE(view.dateTimeText(), first);
        QVERIFY(finished.wait(5000));
        QCOMPARE(view.dateTimeText(), QStringLiteral("21.06.2024 18:00"));
        QVERIFY(view.mapPoints() != firstPoints);
    }

    // Two glyphs at one spot: a click on them lists both, the lower id first, and highlights the
    // first; a point that goes away loses its glyph.
    void clickedGlyphs()
    {
        ProjectionOnMap view;
        deliver(view, {{0, QPointF(180, 20)}, {1, QPointF(180, 20)}, {4, QPointF(300, -10)}}, 1);
        const Painted plain = paintSettled(view);
        QCOMPARE(view.glyphItems().keys(), (QList<int>{0, 1, 4}));
        PainterLetter *sun = view.glyphItems().value(0);
        QVERIFY(QLineF(sun->centre(), MapGeometry::toPixels(plain.map, QPointF(180, 20))).length() < 1e-3);

        QSignalSpy opened(&view, &ProjectionOnMap::openToolTip);
        view.searchNearesPlanet(sun->centre() + QPointF(2, 1));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).toPointF(), sun->position());
        QCOMPARE(opened.first().at(1).toInt(), 2);
        QCOMPARE(opened.first().at(2).toString(),
                 Planets::glyph(0) + " Sun\n" + Planets::glyph(1) + " Moon");

        // The selected point's side of its line (above its horizon: the north pole here) is tinted.
        const Painted selected = paintView(view);
        const QPoint pole = pixelOf(plain.map, 10, 80);
        QVERIFY(selected.image.pixelColor(pole) != plain.image.pixelColor(pole));
        QSignalSpy closed(&view, &ProjectionOnMap::closeToolTip);
        view.hideAreaPlanet();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(paintView(view).image.pixelColor(pole), plain.image.pixelColor(pole));

        deliver(view, {{0, QPointF(180, 20)}}, 2);
        QCOMPARE(view.glyphItems().keys(), (QList<int>{0}));
    }

    void printedGlyphsAreText()
    {
        ProjectionOnMap report(true);
        deliver(report, {{4, QPointF(90, 45)}}, 1);
        const Painted painted = paintView(report);
        QVERIFY(report.glyphItems().isEmpty());
        const QColor mars = Planets().color(4);
        int marsPixels = 0;
        const QPoint at = pixelOf(painted.map, -90, 45);
        for (int dx = -15; dx <= 15; ++dx)
            for (int dy = -15; dy <= 15; ++dy)
                marsPixels += ImageProbes::colourDistance(painted.image.pixelColor(at + QPoint(dx, dy)), mars) < 40;
        QVERIFY2(marsPixels > 20, qPrintable(QString::number(marsPixels)));
    }

    void suffixOfTheChosenFilter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("result");
        QTest::newRow("none, PNG") << "/d/map" << "PNG files (*.png)" << "/d/map.png";
        QTest::newRow("none, KML") << "/d/map" << "KML files (*.kml)" << "/d/map.kml";
        QTest::newRow("own kept") << "/d/map.KML" << "PNG files (*.png)" << "/d/map.KML";
        QTest::newRow("other suffix") << "/d/map.v2" << "KML files (*.kml)" << "/d/map.v2.kml";
    }
    void suffixOfTheChosenFilter()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, result);
        QCOMPARE(ProjectionOnMap::withFilterSuffix(name, filter), result);
    }

    void pngOfTheMap()
    {
        QTemporaryDir folder;
        ProjectionOnMap view(true);
        deliver(view, mapPointsAt(QDateTime(QDate(2024, 6, 21), QTime(12, 0), Qt::UTC)), 1);
        QString error;
        QVERIFY(view.saveTo(folder.filePath("map.PNG"), &error));
        const QImage image(folder.filePath("map.PNG"), "PNG");
        const int width = static_cast<int>(static_cast<float>(GlobalOptions::ppp()) * 2000.0f);
        QCOMPARE(image.size(), QSize(width, static_cast<int>(width / 1.78f)));
        if (qFuzzyCompare(GlobalOptions::ppp(), 1.0))
            QCOMPARE(image.size(), QSize(2000, 1123));
    }

    void failedWritesSayWhyAndKeepTheOldFile()
    {
        QTemporaryDir folder;
        ProjectionOnMap view(true);
        deliver(view, {{0, QPointF(10, 10)}}, 1);
        QString error;
        QVERIFY(!view.saveTo(folder.filePath("missing/map.kml"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(folder.filePath("missing/map.kml")));
        error.clear();
        QVERIFY(!view.saveTo(folder.filePath("map.txt"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(folder.filePath("map.txt")));

        // A folder that cannot be written: the file there stays as it was.
        QFile old(folder.filePath("old.png"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool written = view.saveTo(folder.filePath("old.png"), &error);
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (::geteuid() != 0) {
            QVERIFY(!written);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
        }
    }

    // A map export killed midway leaves its temporary file in the user's folder, under the
    // program's marked name; the next export to that folder removes it, and nothing else there.
    void anExportRemovesWhatAKilledExportLeft()
    {
        QTemporaryDir folder;
        const QStringList users = {"map.kml.backup", "map.kml.XyZabc", "map.kml~", "notes.txt"};
        const QStringList killed = {"map.kml.kelmarith-save-AbC123", "old.png.kelmarith-save-x9Y8z7"};
        for (const QString &name : users + killed) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("x") == 1 && file.flush());
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        ProjectionOnMap view(true);
        deliver(view, {{0, QPointF(10, 10)}}, 1);
        QString error;
        QVERIFY2(view.saveTo(folder.filePath("map.kml"), &error), qPrintable(error));
        QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QStringList expected = users + QStringList{"map.kml"};
        expected.sort();
        QCOMPARE(left, expected);
    }

    // The save of a chosen name is painted and written away from the GUI thread: what it writes
    // is the map as it was when the name was given, even when a new result comes in meanwhile,
    // and a view that goes while its save still runs waits for the file.
    void backgroundSaveWritesTheMapAsAsked()
    {
        QTemporaryDir folder;
        QDesktopServices::setUrlHandler("file", this, "ignoreOpened");
        const QMap<int, QPointF> asked{{0, QPointF(10, 10)}, {1, QPointF(-120, 20)}};
        const QString file = folder.filePath("asked.png");
        {
            ProjectionOnMap view(true);
            deliver(view, asked, 1);
            const QImage expected = view.mapImage();
            QSignalSpy done(&view, &ProjectionOnMap::saveDone);
            view.saveInBackground(file);
            deliver(view, {{0, QPointF(100, -30)}, {1, QPointF(60, 5)}}, 2);
            QVERIFY(done.wait(30000));
            QCOMPARE(done.first().at(0).toString(), file);
            QVERIFY(done.first().at(1).toBool());
            QCOMPARE(QImage(file, "PNG").convertToFormat(QImage::Format_ARGB32), expected);
        }
        const QString second = folder.filePath("second.kml");
        {
            ProjectionOnMap view(true);
            deliver(view, asked, 1);
            view.saveInBackground(second);
        }
        QFile kml(second);
        QVERIFY(kml.open(QIODevice::ReadOnly));
        QVERIFY(kml.readAll().trimmed().endsWith("</kml>"));
        QDesktopServices::unsetUrlHandler("file");
    }

    // A name typed without its suffix, with the PNG filter, whose PNG exists: the question
    // about replacing it is asked for that PNG, and answering No leaves it as it was.
    void savingAsksBeforeReplacingTheFileWritten()
    {
        QTemporaryDir folder;
        const QString existing = folder.filePath("map.png");
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QDesktopServices::setUrlHandler("file", this, "ignoreOpened");

        ProjectionOnMap view(true);
        deliver(view, {{0, QPointF(10, 10)}}, 1);
        // The dialogs are modal: each turn of the loop answers the one on top.
        bool typed = false;
        QString question;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            QWidget *top = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(top)) {
                question = box->text();
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
            } else if (auto *dialog = qobject_cast<QFileDialog *>(top)) {
                if (typed) {
                    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                    return;
                }
                typed = true;
                dialog->findChild<QLineEdit *>("fileNameEdit")->setText(folder.filePath("map"));
                // Queued: a timer does not fire again while its own slot waits in a dialog.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        });
        answer.start(50);
        view.save();
        answer.stop();
        QVERIFY(typed);
        QVERIFY2(question.contains("map.png"), qPrintable(question));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QDesktopServices::unsetUrlHandler("file");
    }

    // The KML is well-formed (xmllint), in UTF-8, and every placemark reads back with the
    // point's name, its zenith and its closed horizon line.
    void kmlOfTheMap()
    {
        QTemporaryDir folder;
        ProjectionOnMap view(true);
        view.setReportData(person, here, ChartInputs::everyPoint(), QDateTime(QDate(2024, 6, 21), QTime(12, 0)));
        QSignalSpy finished(&view, &ProjectionOnMap::calcFinish);
        QVERIFY(finished.wait(5000));
        QString error;
        const QString file = folder.filePath("Carte ünd Linien.kml");
        QVERIFY2(view.saveTo(file, &error), qPrintable(error));

        QProcess lint;
        lint.start("xmllint", {"--noout", file});
        QVERIFY(lint.waitForFinished(10000));
        QCOMPARE(lint.exitCode(), 0);

        QFile kml(file);
        QVERIFY(kml.open(QIODevice::ReadOnly));
        const QByteArray bytes = kml.readAll();
        QVERIFY(bytes.contains(QStringLiteral("<name>Carte ünd Linien.kml</name>").toUtf8()));
        QVERIFY(bytes.contains("<StyleMap id=\"m_ascending node\">"));
        QVERIFY(bytes.contains("<color>" + KmlWriter::kmlColour(Planets().color(0)).toLatin1() + "</color>"));
        QCOMPARE(KmlWriter::kmlColour(QColor(255, 0, 0)), QStringLiteral("ff0000ff"));
        QCOMPARE(KmlWriter::kmlColour(QColor(0x12, 0x34, 0x56, 0x78)), QStringLiteral("78563412"));

        const QMap<int, QPointF> points = view.mapPoints();
        QXmlStreamReader reader(bytes);
        QStringList names;
        int lines = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement() || reader.name() != QLatin1String("Placemark"))
                continue;
            // One placemark: its own name, its coordinates, and whether they are a line.
            QString name, coordinates;
            bool line = false;
            while (!(reader.isEndElement() && reader.name() == QLatin1String("Placemark")) && !reader.atEnd()) {
                reader.readNext();
                if (!reader.isStartElement())
                    continue;
                if (reader.name() == QLatin1String("name") && name.isEmpty())
                    name = reader.readElementText();
                else if (reader.name() == QLatin1String("coordinates"))
                    coordinates = reader.readElementText();
                else if (reader.name() == QLatin1String("LineString"))
                    line = true;
            }
            const int id = points.keys().value(names.size() / 2);
            QCOMPARE(name, capitalize(Planets::keyName(id)));
            if (line) {
                const QStringList samples = coordinates.split(' ', Qt::SkipEmptyParts);
                QCOMPARE(samples.size(), view.horizonLines().value(id).size() + 1);
                QCOMPARE(samples.first(), samples.last());
                ++lines;
            } else {
                const QStringList lonLat = coordinates.split(',');
                QCOMPARE(lonLat.size(), 2);
                QVERIFY(qAbs(lonLat.at(0).toDouble() - (points.value(id).x() - 180.0)) < 1e-3);
                QVERIFY(qAbs(lonLat.at(1).toDouble() - points.value(id).y()) < 1e-3);
            }
            names << name;
        }
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QCOMPARE(names.size(), 2 * points.size());
        QCOMPARE(lines, points.size());
    }

    void kmlOfEdgeLongitudes()
    {
        const KmlWriter kml("t", {{0, QPointF(0, 5)}, {1, QPointF(360, -5)}}, {}, QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
        QVERIFY(kml.toString().contains("<coordinates>-180,5</coordinates>"));
        QVERIFY(kml.toString().contains("<coordinates>180,-5</coordinates>"));
        QVERIFY(kml.toString().contains("<coordinates></coordinates>"));
    }
};

QTEST_MAIN(TestProjectionOnMap)
#include "tst_projectiononmap.moc"
