#include <cmath>
#include "AspectGrid.h"
#include "AspectGridItem.h"
#include "AspectReadings.h"
#include "CalculateAspectGrid.h"
#include "Calculation.h"
#include "ChartInputs.h"
#include "CountedPaints.h"
#include "EventWait.h"
#include "FormatDateTime.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "ImageProbes.h"
#include "InfoControl.h"
#include "InfoControlReadings.h"
#include "Mediator.h"
#include "PainterLetter.h"
#include "Planets.h"
#include "ProcessResources.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QVector3D>
#include <QTest>

#include <ctime>
#include <memory>

using ImageProbes::colourDistance;
using ImageProbes::pixelsNear;

namespace {

const QColor background(QStringLiteral("#202020"));
const QList<QColor> aspectColours{QColor("#B1AE09"), QColor("#09B160"), QColor("#D7050A")};

const PersonalData person = ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData transits = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 0.0f, 51.5, -0.13);
const PersonalData partner = ChartInputs::record(QString(), {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.01);

// The first count bodies from the Sun on, with every aspect.
AstroSettings withBodies(int count)
{
    AstroSettings settings = ChartInputs::noPoint();
    settings.majorAspects = settings.minorAspects = true;
    for (int body = 0; body < count; ++body)
        settings.setFlag(3 + body, true);
    return settings;
}

struct WorkerResult
{
    QList<Planet> points;
    QList<Aspect> aspects;
};

// The aspect grid worker's answer, asked for directly and not through the view.
WorkerResult workerResult(int type, const AstroSettings &settings, const PersonalData &local)
{
    auto *worker = new CalculateAspectGrid;
    WorkerResult answer;
    bool received = false;
    QObject receiver;
    QObject::connect(worker, &CalculateAspectGrid::result, &receiver, [&](QList<Planet> points, QList<Aspect> aspects, quint64) {
        answer = {points, aspects};
        received = true;
    });
    auto *runner = new ThreadCreate(worker);
    worker->setTypeNatal(type);
    worker->setPersonalData(person);
    worker->setLocalData(local);
    worker->setPartnerData(partner);
    worker->setAstroSettings(settings);
    runner->start();
    EventWait::until([&received] { return received; });
    return answer;
}

// The grid as the scene shows it: its own picture with its glyph and cell items over it.
// The grid alone as a printed report draws it, on a white square of the given side.
QImage printedOnWhite(AspectGrid &grid, int side)
{
    QImage page(side, side, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    grid.paint(&painter);
    return page;
}

QImage painted(AspectGrid &grid, int width, int height, const QColor &ground = background)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter painter(&image);
    grid.paint(&painter);
    for (auto *item : grid.findChildren<PainterLetterCommon *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!item->isVisible())
            continue;
        painter.save();
        painter.translate(item->position());
        item->paint(&painter);
        painter.restore();
    }
    return image;
}

// A line pixel: grey, lighter than the background, within a pixel of the point.
bool lineAt(const QImage &image, const QPointF &at)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(int(at.x()) + dx, int(at.y()) + dy);
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            if (qAbs(c.red() - c.green()) < 8 && qAbs(c.green() - c.blue()) < 8 && c.red() > background.red() + 15)
                return true;
        }
    }
    return false;
}

// Cells of a grid of n points at x0, y0 whose four sides are drawn, as (column, row).
QList<QPoint> outlinedCells(const QImage &image, int n, double c, double x0, double y0)
{
    QList<QPoint> cells;
    for (int row = 0; row <= n; ++row) {
        for (int column = 0; column <= n; ++column) {
            const double x = x0 + column * c;
            const double y = y0 + row * c;
            bool closed = true;
            for (double t : {0.25, 0.5, 0.75}) {
                closed = closed && lineAt(image, {x + t * c, y}) && lineAt(image, {x + t * c, y + c})
                    && lineAt(image, {x, y + t * c}) && lineAt(image, {x + c, y + t * c});
            }
            if (closed)
                cells << QPoint(column, row);
        }
    }
    return cells;
}

// The colours of the aspect glyphs near the middle of a cell. Thin glyphs are mostly edge pixels
// blended with the background, so a pixel counts for the colour it lies towards from the background.
QList<QColor> glyphColoursIn(const QImage &image, double x, double y, double c)
{
    const auto towards = [](const QColor &from, const QColor &to) {
        return QVector3D(to.red() - from.red(), to.green() - from.green(), to.blue() - from.blue());
    };
    QList<int> counts{0, 0, 0};
    const int radius = int(c * 0.3);
    for (int py = int(y + c / 2) - radius; py <= int(y + c / 2) + radius; ++py) {
        for (int px = int(x + c / 2) - radius; px <= int(x + c / 2) + radius; ++px) {
            const QVector3D step = towards(background, image.pixelColor(px, py));
            if (step.length() < 30)
                continue;
            for (int i = 0; i < aspectColours.size(); ++i)
                if (QVector3D::dotProduct(step.normalized(), towards(background, aspectColours[i]).normalized()) > 0.98f)
                    ++counts[i];
        }
    }
    QList<QColor> found;
    for (int i = 0; i < aspectColours.size(); ++i)
        if (counts[i] >= 4)
            found << aspectColours[i];
    return found;
}

// Readings that count their holders and the texts asked of them.
struct CountingReadings : AspectReadings
{
    static int alive;
    static int made;
    static QStringList asked;
    CountingReadings() { ++alive, ++made; }
    ~CountingReadings() override { --alive; }
    QString transitAspectText(const Aspect &aspect, bool personal) override
    {
        asked << QString("transit %1-%2 %3").arg(aspect.id1).arg(aspect.id2).arg(personal);
        return "<b><i>Title</i></b> body";
    }
    QString synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry) override
    {
        asked << QString("synastry %1 %2-%3 %4").arg(point.id).arg(aspect.id1).arg(aspect.id2).arg(synastry);
        return "<b><i>Title</i></b> body";
    }
};
int CountingReadings::alive = 0;
int CountingReadings::made = 0;
QStringList CountingReadings::asked;

} // namespace

class TestAspectGrid : public QObject
{
    Q_OBJECT

private:
    Mediator *mediator = nullptr;

    // The grid's result for the records as the Mediator broadcasts them.
    void compute(AspectGrid &grid, int type, const AstroSettings &settings, const PersonalData &local = transits)
    {
        grid.setTypePlanetPosition(type);
        grid.setIsCustom(true);
        grid.setAstroSettings(QVariant::fromValue(settings));
        QSignalSpy finished(&grid, &AspectGrid::calcFinish);
        emit mediator->dataUpdate(person, local, partner, UpdateAll);
        QVERIFY(finished.wait(20000));
    }

    QList<AspectGridItem *> cellItems(const AspectGrid &grid)
    {
        return grid.findChildren<AspectGridItem *>(QString(), Qt::FindDirectChildrenOnly);
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        // The windows of the frame-counting cases render as on a machine without a graphics device.
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
        mediator = Mediator::instance();
    }

    void init()
    {
        CountingReadings::asked.clear();
        AspectReadings::install([] { return std::make_unique<CountingReadings>(); });
    }

    void cleanupTestCase()
    {
        AspectReadings::install(nullptr);
        Mediator::release();
    }

    // Geometry and content against the worker's own answer: the side in cells by the number of
    // points, the outlined cells of the triangle (rows 2 to n, the last point without a column,
    // the first without a row) or of the square, and in each cell the colour of the aspect the
    // worker found for that pair (unordered in one chart; in two charts the column's point first).
    void cellsShowTheWorkersAspects_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bodies");
        QTest::addColumn<bool>("print");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("cellCount");
        for (const bool print : {false, true}) {
            const char *form = print ? "report" : "screen";
            QTest::addRow("%s triangle of 3", form) << int(GlobalEnums::Personal) << 3 << print << 7 << 3;
            QTest::addRow("%s triangle of 4", form) << int(GlobalEnums::Current) << 4 << print << 8 << 6;
            QTest::addRow("%s triangle of 10", form) << int(GlobalEnums::Partner) << 10 << print << 14 << 45;
            QTest::addRow("%s square of 10", form) << int(GlobalEnums::PersonalTransit) << 10 << print << 14 << 100;
            QTest::addRow("%s square of 4", form) << int(GlobalEnums::PersonalPartner) << 4 << print << 8 << 16;
        }
    }
    void cellsShowTheWorkersAspects()
    {
        QFETCH(int, type);
        QFETCH(int, bodies);
        QFETCH(bool, print);
        QFETCH(int, units);
        QFETCH(int, cellCount);
        const int side = 700;
        const AstroSettings settings = withBodies(bodies);
        const WorkerResult expected = workerResult(type, settings, transits);
        QCOMPARE(expected.points.size(), bodies);
        QVERIFY(!expected.aspects.isEmpty());

        std::unique_ptr<AspectGrid> grid;
        if (print) {
            grid = std::make_unique<AspectGrid>(true, nullptr);
            grid->setPrintWidth(side);
            QSignalSpy finished(grid.get(), &AspectGrid::calcFinish);
            grid->setReportData(person, transits, partner, settings, transits.dateTime(), type);
            QVERIFY(finished.wait(20000));
        } else {
            grid = std::make_unique<AspectGrid>();
            grid->setSize({side, side});
            compute(*grid, type, settings);
        }
        const QImage image = painted(*grid, side, side);
        const double c = double(side) / units;
        QCOMPARE(grid->cellSize(), float(c));
        const int n = bodies;
        const double x0 = (side - (n + 1) * c) / 2;
        const double y0 = x0;

        const bool square = type >= GlobalEnums::PersonalTransit;
        const QList<QPoint> outlined = outlinedCells(image, n, c, x0, y0);
        QCOMPARE(outlined.size(), cellCount);
        int shown = 0;
        for (const QPoint &cell : outlined) {
            int found;
            if (square) {
                QVERIFY(cell.x() >= 1 && cell.y() >= 1);
                found = Calculation::indexOfAspect(expected.aspects, expected.points.at(cell.x() - 1).id,
                                                   expected.points.at(cell.y() - 1).id, true);
            } else {
                QVERIFY2(cell.x() >= 1 && cell.x() < cell.y() && cell.y() >= 2, qPrintable(QString::number(cell.y())));
                found = Calculation::indexOfAspect(expected.aspects, expected.points.at(cell.x() - 1).id,
                                                   expected.points.at(cell.y() - 1).id, false);
            }
            const QList<QColor> colours = glyphColoursIn(image, x0 + cell.x() * c, y0 + cell.y() * c, c);
            const QString where = QString("cell %1,%2").arg(cell.x()).arg(cell.y());
            if (found < 0) {
                QVERIFY2(colours.isEmpty(), qPrintable(where));
                continue;
            }
            ++shown;
            QCOMPARE(colours.size(), 1);
            QVERIFY2(colourDistance(colours.first(), expected.aspects.at(found).color) == 0, qPrintable(where));
        }
        // Two charts show every aspect the worker found; one chart each pair once.
        QCOMPARE(shown, expected.aspects.size());
        if (!print) {
            QCOMPARE(cellItems(*grid).size(), shown);
            QCOMPARE(grid->findChildren<PainterLetter *>().size(), square ? 2 * n : n - 1 + n - 1);
        }
    }

    // Between two charts each cell looks its pair up in order, and each caption names the chart
    // on its axis: natal Sun with transit Moon is an aspect, natal Moon with transit Sun is not.
    void squareCaptionsNameTheChartOfTheirAxis()
    {
        const PersonalData local = ChartInputs::record(QString(), {2024, 3, 8}, {9, 0}, 0.0f, 51.5, -0.13);
        const AstroSettings settings = ChartInputs::sunAndMoonOnly();
        const WorkerResult expected = workerResult(GlobalEnums::PersonalTransit, settings, local);
        QVERIFY(Calculation::indexOfAspect(expected.aspects, 0, 1, true) >= 0);
        QVERIFY(Calculation::indexOfAspect(expected.aspects, 1, 0, true) < 0);

        const int side = 700;
        AspectGrid grid(true, nullptr);
        grid.setPrintWidth(side);
        QSignalSpy finished(&grid, &AspectGrid::calcFinish);
        grid.setReportData(person, local, partner, settings, local.dateTime(), GlobalEnums::PersonalTransit);
        QVERIFY(finished.wait(20000));
        const QImage image = painted(grid, side, side);
        // Two points: 7 cells of 100 pixels, the figure of 3 cells from 200, 200.
        const double c = 100;
        const double x0 = 200;
        const double y0 = 200;
        const int sunColumn = 1;
        const int moonRow = 2;
        QCOMPARE(glyphColoursIn(image, x0 + sunColumn * c, y0 + moonRow * c, c).size(), 1);
        QVERIFY(glyphColoursIn(image, x0 + 2 * c, y0 + 1 * c, c).isEmpty());

        // The captions as written: over the columns, and turned up beside the rows.
        const auto captions = [&](const QString &columns, const QString &rows) {
            QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            QFont font(GlobalOptions::fontName());
            font.setPixelSize(int(c / 2.1));
            font.setStyleStrategy(QFont::PreferAntialias);
            painter.setFont(font);
            // Printed: in the dark ink of the paper.
            painter.setPen(QColor(25, 25, 60));
            const QRectF box(x0 + c, y0 - 1.5 * c, 5 * c, c);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom, columns);
            painter.translate(x0 - y0, x0 + y0 + 7 * c);
            painter.rotate(-90);
            painter.drawText(box, Qt::AlignRight | Qt::AlignBottom, rows);
            return drawn;
        };
        // The captions are printed in dark ink: they are read on paper.
        const QImage paper = painted(grid, side, side, Qt::white);
        const auto sameIn = [&](const QImage &other, const QRect &wanted) {
            const QRect area = wanted & paper.rect();
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (colourDistance(paper.pixelColor(x, y), other.pixelColor(x, y)) > 40)
                        return false;
            return true;
        };
        const QRect overColumns(int(x0 + c), int(y0 - 1.5 * c), int(5 * c), int(c));
        const QRect besideRows(int(x0 - 1.5 * c), int(y0 + c), int(c), int(5 * c));
        const QImage right = captions("Birth", "Current");
        const QImage swapped = captions("Current", "Birth");
        QVERIFY(sameIn(right, overColumns));
        QVERIFY(sameIn(right, besideRows));
        QVERIFY(!sameIn(swapped, overColumns));
        QVERIFY(!sameIn(swapped, besideRows));
    }

    // A short click on a cell gives its reading once, no tooltip; a press held 500 ms gives the
    // aspect's tooltip and no reading. The reading asked for follows the chart type. The
    // readings are taken once per grid, at the first click, and given back with the grid.
    void clickGivesReadingHoldGivesTooltip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("reading");
        QTest::newRow("one chart: general transit text") << int(GlobalEnums::Personal) << "transit %1-%2 0";
        QTest::newRow("natal and transits") << int(GlobalEnums::PersonalTransit) << "transit %1-%2 1";
        QTest::newRow("partner and transits") << int(GlobalEnums::PartnerTransit) << "transit %1-%2 1";
        QTest::newRow("synastry: the column's point") << int(GlobalEnums::PersonalPartner) << "synastry %1 %1-%2 1";
    }
    void clickGivesReadingHoldGivesTooltip()
    {
        QFETCH(int, type);
        QFETCH(QString, reading);
        const int madeBefore = CountingReadings::made;
        {
            QQuickWindow window;
            window.resize(600, 600);
            AspectGrid grid(window.contentItem());
            grid.setSize({600, 600});
            compute(grid, type, withBodies(10));
            painted(grid, 600, 600);
            QSignalSpy info(&grid, &AspectGrid::infoAspect);
            QSignalSpy tooltip(&grid, &AspectGrid::openToolTip);
            QVERIFY(!cellItems(grid).isEmpty());
            AspectGridItem *cell = cellItems(grid).first();
            const Aspect aspect = cell->aspect();
            const QPoint at = cell->centre().toPoint();

            QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at);
            QCOMPARE(info.count(), 1);
            QCOMPARE(info.first().first().toString(),
                     QString("<b><i><font size=\"5\" color=\"#fff\">Title</font></i></b><br> body"));
            QCOMPARE(CountingReadings::asked, QStringList{reading.arg(aspect.id1).arg(aspect.id2)});
            QTest::qWait(600);
            QCOMPARE(tooltip.count(), 0);

            QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, at);
            QTRY_COMPARE_WITH_TIMEOUT(tooltip.count(), 1, 2000);
            QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, at);
            QCOMPARE(info.count(), 1);
            QCOMPARE(tooltip.first().at(0).toPointF(), cell->position());
            QCOMPARE(tooltip.first().at(1).toString(), aspect.glyph + " " + aspect.name);

            // The next click is a click again.
            QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at);
            QCOMPARE(info.count(), 2);
            QCOMPARE(CountingReadings::made, madeBefore + 1);
            QCOMPARE(CountingReadings::alive, 1);
        }
        QCOMPARE(CountingReadings::alive, 0);
    }

    // A new result that takes away the cell held down leaves no hold behind: the next click on a
    // cell gives its reading again.
    void cellGoneWhileHeld()
    {
        QQuickWindow window;
        window.resize(600, 600);
        AspectGrid grid(window.contentItem());
        grid.setSize({600, 600});
        compute(grid, GlobalEnums::Personal, withBodies(10));
        painted(grid, 600, 600);
        QSignalSpy info(&grid, &AspectGrid::infoAspect);
        QSignalSpy tooltip(&grid, &AspectGrid::openToolTip);
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, cellItems(grid).first()->centre().toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(tooltip.count(), 1, 2000);

        // Other settings: every cell goes, the held one among them, before its release.
        compute(grid, GlobalEnums::Personal, withBodies(9));
        painted(grid, 600, 600);
        QVERIFY(!cellItems(grid).isEmpty());
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, cellItems(grid).first()->centre().toPoint());
        QCOMPARE(info.count(), 1);
    }

    // A grid given a moment of its own keeps it through the Mediator's broadcasts, which bring
    // the place and the people; one that shows the broadcast moment follows it.
    void givenMomentThroughBroadcasts()
    {
        AspectGrid grid;
        grid.setCurrentDate(QDateTime(QDate(2000, 1, 1), QTime(12, 0)).toString(dateTimeFormat(DateTimeSec)));
        PersonalData elsewhere = transits;
        elsewhere.latitudeData = QStringLiteral("10");
        emit mediator->dataUpdate(person, elsewhere, partner, UpdateAspect);
        QCOMPARE(grid.currentDate(), QDateTime(QDate(2000, 1, 1), QTime(12, 0)).toString(dateTimeFormat(DateTimeSec)));
        grid.setIsCurrentDate(true);
        emit mediator->dataUpdate(person, elsewhere, partner, UpdateAll);
        QCOMPARE(grid.currentDate(), elsewhere.dateTime().toString(dateTimeFormat(DateTimeSec)));
    }

    // A point glyph names its point; a press outside the figure is reported and goes on.
    void pointGlyphsAndPressesOutside()
    {
        QQuickWindow window;
        window.resize(600, 600);
        AspectGrid grid(window.contentItem());
        grid.setSize({600, 600});
        compute(grid, GlobalEnums::Personal, withBodies(10));
        painted(grid, 600, 600);
        QSignalSpy tooltip(&grid, &AspectGrid::openToolTip);
        QSignalSpy outside(&grid, &AspectGrid::clickedOutsideFigure);
        PainterLetter *moon = nullptr;
        for (PainterLetter *head : grid.findChildren<PainterLetter *>())
            if (head->id() == 1)
                moon = head;
        QVERIFY(moon);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, moon->centre().toPoint());
        QCOMPARE(tooltip.count(), 1);
        QCOMPARE(tooltip.first().at(1).toString(), Planets::glyph(1) + " Moon");

        // Ten points in 14 cells of 600/14: the figure's 11 cells from 64.3, 64.3; the triangle
        // is its lower-left half.
        const auto press = [&grid](const QPoint &at) {
            QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&grid, &event);
            return event.isAccepted();
        };
        QVERIFY(!press({500, 100}));
        QVERIFY(!press({30, 300}));
        QCOMPARE(outside.count(), 2);
        QCOMPARE(outside.first(), (QList<QVariant>{500, 100}));
        press({100, 500});
        press({300, 310});
        QCOMPARE(outside.count(), 2);
    }

    // The moment the aspects page writes: the user's date format with seconds; a text of that
    // length that the format rejects is read piece by piece, anything else is ignored.
    void currentDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment");
        const QDateTime unchanged({2024, 3, 10}, {9, 0}, Qt::OffsetFromUTC, 0);
        QTest::newRow("full format") << "17.05.1980 14:30:15" << QDateTime({1980, 5, 17}, {14, 30, 15}, Qt::OffsetFromUTC, 0);
        QTest::newRow("19 characters, seconds beyond 59")
            << "17.05.1980 14:30:75" << QDateTime({1980, 5, 17}, {14, 30, 59}, Qt::OffsetFromUTC, 0);
        QTest::newRow("18 characters") << "17.05.1980 4:30:15" << unchanged;
        QTest::newRow("no date") << "yesterday" << unchanged;
        QTest::newRow("empty") << "" << unchanged;
    }
    void currentDateText()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        AspectGrid grid;
        grid.setCurrentDate("10.03.2024 09:00:00");
        grid.setCurrentDate(text);
        QCOMPARE(grid.currentDate(), moment.toString("dd.MM.yyyy hh:mm:ss"));
    }

    // A moment in the hour a change to summer time skips is the same time past the gap, read in
    // the chart's zone whatever the computer's; an hour only the computer's zone skips is kept.
    void currentDateInSkippedHour_data()
    {
        QTest::addColumn<QByteArray>("computerZone");
        QTest::addColumn<QString>("chartZone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        for (const char *computer : {"Europe/Berlin", "Asia/Tokyo", "America/New_York"})
            QTest::addRow("skipped in the chart's zone, computer in %s", computer)
                << QByteArray(computer) << "Europe/Berlin" << "29.03.2026 02:30:00" << "29.03.2026 03:30:00";
        QTest::newRow("skipped in the computer's zone only")
            << QByteArray("Europe/Berlin") << "Asia/Tokyo" << "29.03.2026 02:30:00" << "29.03.2026 02:30:00";
        QTest::newRow("skipped in New York, computer there, chart in Berlin")
            << QByteArray("America/New_York") << "Europe/Berlin" << "08.03.2026 02:30:00" << "08.03.2026 02:30:00";
    }
    void currentDateInSkippedHour()
    {
        QFETCH(QByteArray, computerZone);
        QFETCH(QString, chartZone);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const QByteArray ownZone = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        TestEnvironment::setComputerZone(computerZone);
        AspectGrid grid;
        QSignalSpy finished(&grid, &AspectGrid::calcFinish);
        grid.updateData(PersonalData(), ChartInputs::inZone(QDateTime({2026, 3, 1}, {12, 0}), chartZone, 0, 52.5, 13.4),
                        PersonalData(), UpdateAll);
        grid.setCurrentDate(text);
        const QString taken = grid.currentDate();
        QVERIFY(finished.wait(20000));
        if (hadZone) {
            TestEnvironment::setComputerZone(ownZone);
        } else {
            qunsetenv("TZ");
            tzset();
        }
        QCOMPARE(taken, shown);
    }

    // A cell draws its glyph in its colour; pressed, larger on a grey square until the release.
    // Its data may change, its key stays.
    void cellLook()
    {
        QQuickWindow window;
        window.resize(100, 100);
        Aspect trine;
        trine.glyph = Planets::glyph(0);
        trine.color = aspectColours[1];
        AspectGridItem cell("0:1:Trine", Planet(), trine, trine.glyph, trine.color, window.contentItem());
        cell.setItemGeometry(0, 0, 60, 60);
        const auto look = [&cell] {
            QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
            image.fill(background);
            QPainter painter(&image);
            cell.paint(&painter);
            return image;
        };
        // Height of the rows holding pixels of the colour.
        const auto glyphHeight = [](const QImage &image, const QColor &colour) {
            int top = image.height();
            int bottom = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (colourDistance(image.pixelColor(x, y), colour) < 40) {
                        top = qMin(top, y);
                        bottom = qMax(bottom, y);
                    }
            return bottom - top + 1;
        };
        const QImage normal = look();
        QCOMPARE(normal.pixelColor(2, 2), background);
        const int normalHeight = glyphHeight(normal, trine.color);

        QSignalSpy entered(&cell, &AspectGridItem::enteredArea);
        QSignalSpy released(&cell, &AspectGridItem::itemData);
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, {30, 30});
        QCOMPARE(entered.count(), 1);
        const QImage pressed = look();
        QCOMPARE(pressed.pixelColor(2, 2), QColor("#7D7D7D"));
        QVERIFY(glyphHeight(pressed, trine.color) > normalHeight * 1.4);

        Aspect square = trine;
        square.color = aspectColours[2];
        cell.setData(Planet(), square, square.glyph, square.color);
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, {30, 30});
        QCOMPARE(released.count(), 1);
        QCOMPARE(released.first().at(1).value<Aspect>().color, square.color);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(glyphHeight(look(), square.color), normalHeight);
        QCOMPARE(cell.key(), QString("0:1:Trine"));
    }

    // The live clock's ticks: a result that puts the same glyphs in the same cells costs no
    // paint, yet every cell holds the newest aspect; one that changes a cell is painted. All
    // of them are computed by one worker on one thread.
    void tickThatChangesNoCellPaintsNothing()
    {
        QQuickWindow window;
        window.resize(500, 500);
        CountedPaints<AspectGrid> grid;
        grid.setParentItem(window.contentItem());
        grid.setSize({500, 500});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        grid.setIsCurrentDate(true);
        const auto tick = [&](const QDate &date, const QTime &time) {
            compute(grid, GlobalEnums::Current, withBodies(10),
                    ChartInputs::record(QString(), date, time, 0.0f, 51.5, -0.13));
            CountedPaintsFrame::render(window);
        };
        tick({2024, 3, 10}, {9, 0, 0});
        const int painted = grid.paints;
        QVERIFY(painted > 0);
        const QList<AspectGridItem *> shownCells = cellItems(grid);
        QVERIFY(!shownCells.isEmpty());
        for (const int second : {1, 2, 3}) {
            tick({2024, 3, 10}, {9, 0, second});
            QCOMPARE(grid.paints, painted);
            QCOMPARE(cellItems(grid), shownCells);
            const WorkerResult expected = workerResult(GlobalEnums::Current, withBodies(10),
                                                       ChartInputs::record(QString(), {2024, 3, 10}, {9, 0, second},
                                                                           0.0f, 51.5, -0.13));
            for (const Aspect &aspect : expected.aspects) {
                const auto cell = std::find_if(shownCells.begin(), shownCells.end(), [&](AspectGridItem *item) {
                    return item->key() == AspectGrid::aspectKey(aspect);
                });
                QVERIFY(cell != shownCells.end());
                QCOMPARE((*cell)->aspect().lon1, aspect.lon1);
                QCOMPARE((*cell)->aspect().lon2, aspect.lon2);
                const Planet column = (*cell)->planet();
                QVERIFY(column.id == aspect.id1 || column.id == aspect.id2);
                const auto point = std::find_if(expected.points.begin(), expected.points.end(),
                                                [&](const Planet &p) { return p.id == column.id; });
                QCOMPARE(column.longitude, point->longitude);
            }
        }
        // Two days on, the Moon has left its aspects.
        tick({2024, 3, 12}, {9, 0, 0});
        QCOMPARE(grid.paints, painted + 1);
        QCOMPARE(grid.findChildren<ThreadCreate *>().size(), 1);
    }

    // Results may come back in any order: one older than the shown one is dropped.
    void olderResultIsDropped()
    {
        AspectGrid grid;
        Planet sun;
        Planet moon;
        moon.id = 1;
        QSignalSpy finished(&grid, &AspectGrid::calcFinish);
        QMetaObject::invokeMethod(&grid, "result", Q_ARG(QList<Planet>, (QList<Planet>{sun, moon})),
                                  Q_ARG(QList<Aspect>, {}), Q_ARG(quint64, 7));
        QMetaObject::invokeMethod(&grid, "result", Q_ARG(QList<Planet>, (QList<Planet>{sun})),
                                  Q_ARG(QList<Aspect>, {}), Q_ARG(quint64, 5));
        QCOMPARE(grid.points().size(), 2);
        QCOMPARE(finished.count(), 1);
    }

    // The reading's title is enlarged and set on its own line; a title that is not closed
    // is left as it is.
    void readingTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no title") << "plain <b>text</b>" << "plain <b>text</b>";
        QTest::newRow("title") << "<p><b><i>Sun trine Moon</i></b> easy</p>"
                               << "<p><b><i><font size=\"5\" color=\"#fff\">Sun trine Moon</font></i></b><br> easy</p>";
        QTest::newRow("title never closed") << "<b><i>Sun trine Moon easy" << "<b><i>Sun trine Moon easy";
        QTest::newRow("closed before it opens") << "a</i></b> b <b><i>c" << "a</i></b> b <b><i>c";
    }
    void readingTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(AspectGrid::formatReading(text), shown);
    }

    // A report's grid: the designer's preview shows every point's heads and no aspect; asked for
    // data it is empty until the result comes, never the preview's heads.
    void reportShowsItsDataOrNothing()
    {
        const int side = 600;
        QImage blank(side, side, QImage::Format_ARGB32_Premultiplied);
        blank.fill(background);

        AspectGrid preview(false, nullptr);
        preview.setPrintWidth(side);
        preview.setTypePlanetPosition(GlobalEnums::PersonalTransit);
        QCOMPARE(preview.points().size(), 15);
        const QImage heads = painted(preview, side, side);
        QVERIFY(heads != blank);
        // 15 points: cells of 600/19, 225 outlined and all empty.
        const double c = 600.0 / 19;
        const double x0 = (side - 16 * c) / 2;
        QCOMPARE(outlinedCells(heads, 15, c, x0, x0).size(), 225);
        QCOMPARE(pixelsNear(heads, {300, 300}, 300, aspectColours[0], 30)
                     + pixelsNear(heads, {300, 300}, 300, aspectColours[1], 30)
                     + pixelsNear(heads, {300, 300}, 300, aspectColours[2], 30),
                 0);

        AspectGrid report(false, nullptr);
        report.setPrintWidth(side);
        report.setTypePlanetPosition(GlobalEnums::PersonalTransit);
        QSignalSpy finished(&report, &AspectGrid::calcFinish);
        report.setReportData(person, transits, partner, withBodies(10), transits.dateTime(),
                             GlobalEnums::PersonalTransit);
        // Painted before the result, as after the report's wait ran out: nothing.
        QCOMPARE(painted(report, side, side), blank);
        QVERIFY(finished.wait(20000));
        QCOMPARE(report.points().size(), 10);
        const QImage page = painted(report, side, side);
        QCOMPARE(outlinedCells(page, 10, side / 14.0, (side - 11 * side / 14.0) / 2, (side - 11 * side / 14.0) / 2)
                     .size(),
                 100);
    }

    // On white paper the printed heads are dark, and glyphs are large enough to read at the
    // size of the shipped natal layout's grid (a glyph stands about 0.7 of its font's size).
    void printedGridIsLegibleOnPaper()
    {
        const int side = 240;
        const int n = 10;
        AspectGrid grid(true, nullptr);
        grid.setPrintWidth(side);
        QSignalSpy finished(&grid, &AspectGrid::calcFinish);
        grid.setReportData(person, transits, partner, withBodies(n), transits.dateTime(), GlobalEnums::Personal);
        QVERIFY(finished.wait(20000));
        const QImage page = printedOnWhite(grid, side);
        const double c = grid.cellSize();
        const double x0 = (side - (n + 1) * c) / 2;
        const double y0 = x0;
        // Each row head: its glyph left of the marker, dark and at least 0.42 of a cell high.
        for (int row = 2; row <= n; ++row) {
            const QRect glyph = QRectF(x0 - c / 3.0, y0 + row * c, 0.85 * c, c).toAlignedRect();
            int darkest = 255;
            int top = glyph.bottom();
            int bottom = glyph.top();
            for (int y = glyph.top(); y <= glyph.bottom(); ++y)
                for (int x = glyph.left(); x <= glyph.right(); ++x) {
                    const int grey = qGray(page.pixel(x, y));
                    darkest = qMin(darkest, grey);
                    if (grey < 160) {
                        top = qMin(top, y);
                        bottom = qMax(bottom, y);
                    }
                }
            QVERIFY2(darkest < 120, qPrintable(QString("row %1: darkest %2").arg(row).arg(darkest)));
            QVERIFY2(bottom - top + 1 >= 0.42 * c, qPrintable(QString("row %1: %2 px of %3").arg(row).arg(bottom - top + 1).arg(c)));
        }
    }

    // Every printed head stays in its cell, the heads of letters (Asc, Mc) too: nothing left of
    // a row head's box, nothing right of a column head's cell.
    void printedHeadsStayInTheirCells()
    {
        // Large, so that a head a little too wide shows by whole pixels.
        const int side = 1200;
        AspectGrid grid(true, nullptr);
        grid.setPrintWidth(side);
        QSignalSpy finished(&grid, &AspectGrid::calcFinish);
        const AstroSettings settings = ChartInputs::everyPoint();
        grid.setReportData(person, transits, partner, settings, transits.dateTime(), GlobalEnums::Personal);
        QVERIFY(finished.wait(20000));
        const QImage page = printedOnWhite(grid, side);
        const double c = grid.cellSize();
        // A side of n + 4 cells for n points.
        const int n = qRound(side / c) - 4;
        QVERIFY(n >= 15);
        const double x0 = (side - (n + 1) * c) / 2;
        const double y0 = x0;
        // The whole pixels from left to right (exclusive) and top to bottom, any faint ink counted.
        const auto inkIn = [&](double left, double right, double top, double bottom) {
            for (int y = int(std::ceil(top)); y < int(bottom); ++y)
                for (int x = int(std::ceil(left)); x < int(right); ++x)
                    if (page.rect().contains(x, y) && qGray(page.pixel(x, y)) < 235)
                        return QStringLiteral("%1,%2").arg(x).arg(y);
            return QString();
        };
        for (int j = 2; j <= n; ++j) {
            const double boxLeft = x0 - c / 3.0;
            const QString left = inkIn(boxLeft - 0.5 * c, boxLeft, y0 + (j + 0.15) * c, y0 + (j + 0.85) * c);
            QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("row %1: ink at %2").arg(j).arg(left)));
            // The marker's point is at 0.6 of the cell.
            const QString right = inkIn(x0 + 0.5 * c, x0 + 0.58 * c, y0 + (j + 0.15) * c, y0 + (j + 0.85) * c);
            QVERIFY2(right.isEmpty(), qPrintable(QStringLiteral("row %1: ink at %2").arg(j).arg(right)));
        }
        for (int d = 1; d < n; ++d) {
            const double cellRight = x0 + (d + 1) * c;
            const QString column = inkIn(cellRight + 0.5, cellRight + 0.5 * c, y0 + (d - 0.33) * c, y0 + (d + 0.5) * c);
            QVERIFY2(column.isEmpty(), qPrintable(QStringLiteral("column %1: ink at %2").arg(d).arg(column)));
        }
    }

    // The report gives up waiting and deletes the grid while the calculation runs.
    void reportDeletedWhileCalculating()
    {
        auto grid = std::make_unique<AspectGrid>(true, nullptr);
        grid->setReportData(person, transits, partner, withBodies(10), transits.dateTime(), GlobalEnums::Personal);
        grid.reset();
        QCoreApplication::processEvents();
    }

    // The shared readings controller is taken once per grid, at its first click, and given
    // back when the grid goes.
    void readingsControllerTakenOncePerGrid()
    {
        InfoControlReadings::install();
        const int threadsBefore = ProcessResources::threadCount();
        const int usesBefore = InfoControl::useCount();
        {
            QQuickWindow window;
            window.resize(600, 600);
            AspectGrid grid(window.contentItem());
            grid.setSize({600, 600});
            compute(grid, GlobalEnums::PersonalTransit, withBodies(10));
            painted(grid, 600, 600);
            QSignalSpy info(&grid, &AspectGrid::infoAspect);
            QCOMPARE(InfoControl::useCount(), usesBefore);
            const QPoint at = cellItems(grid).first()->centre().toPoint();
            for (int click = 0; click < 3; ++click)
                QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at);
            QCOMPARE(info.count(), 3);
            QVERIFY(!info.first().first().toString().isEmpty());
            QCOMPARE(InfoControl::useCount(), usesBefore + 1);
        }
        QCOMPARE(InfoControl::useCount(), usesBefore);
        // The controller's database decoders end on their own; none is left for the exit.
        QVERIFY(EventWait::until([threadsBefore] { return ProcessResources::threadCount() <= threadsBefore; }));
    }
};

QTEST_MAIN(TestAspectGrid)
#include "tst_aspectgrid.moc"
