#include "AppSettings.h"
#include "CalculateNatalChart.h"
#include "Calculation.h"
#include "ChartInputs.h"
#include "CountedPaints.h"
#include "EventWait.h"
#include "GlobalEnums.h"
#include "ImageProbes.h"
#include "Mediator.h"
#include "NatalChart.h"
#include "NatalChartClasical.h"
#include "NatalChartFirst.h"
#include "PainterLetter.h"
#include "Planets.h"
#include "SignSegment.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"
#include "WheelDrawnState.h"
#include "ZodiacSign.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtMath>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>

using ImageProbes::angleDifference;
using ImageProbes::colourDistance;
using ImageProbes::gradientAt;
using ImageProbes::hasColourNear;
using ImageProbes::pixelsNear;

namespace {

// Wheel of 800 pixels: diameter 700, glyph size 20, aspect circle 175, bands 43.
const int side = 800;
const double centre = side / 2.0;
const QColor background(QStringLiteral("#404040"));
const QColor red(Qt::red);
const QColor mcGreen(QStringLiteral("#04FF00"));

enum Alignment { AlignZodiac = 0, AlignAsc = 1 };
enum Style { Default = 0, Simple = 1 };

QPointF onImage(double radius, double arcAngle, double scale = 1.0, double imageSide = side)
{
    const double a = qDegreesToRadians(arcAngle);
    const double c = imageSide / 2;
    return QPointF(c + radius * scale * qCos(a), c - radius * scale * qSin(a));
}

double arcAngleOf(const QPointF &point)
{
    const double a = qRadiansToDegrees(qAtan2(centre - point.y(), point.x() - centre));
    return a < 0 ? a + 360 : a;
}

const PersonalData person = ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData transits = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 0.0f, 51.5, -0.13);
const PersonalData partner = ChartInputs::record(QString(), {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.01);

AstroSettings chartSettings(bool retrograde)
{
    AstroSettings settings;
    settings.majorAspects = true;
    settings.retrograde = retrograde;
    return settings;
}

// The chart of a record computed straight from the calculation facade, not through the view.
NatalData expectedChart(const PersonalData &data, const AstroSettings &settings)
{
    Calculation calculation;
    calculation.setAstroSettings(settings);
    calculation.setPersonalData(data);
    NatalData chart;
    chart.ascendant = calculation.ascendant(false);
    chart.mc = calculation.midheaven(false);
    chart.planets = calculation.chartPoints(chart.ascendant, chart.mc, false, false);
    return chart;
}

QList<PersonalData> ringRecords(int type, const PersonalData &natal = person, const PersonalData &local = transits,
                                const PersonalData &other = partner)
{
    switch (type) {
    case GlobalEnums::Current: return {local};
    case GlobalEnums::Personal: return {natal};
    case GlobalEnums::Partner: return {other};
    case GlobalEnums::PersonalTransit: return {natal, local};
    case GlobalEnums::PartnerTransit: return {other, local};
    default: return {natal, other};
    }
}

NatalCnartConstructor *painterOf(const NatalChart &view)
{
    const auto painters = view.findChildren<NatalCnartConstructor *>(QString(), Qt::FindDirectChildrenOnly);
    return painters.size() == 1 ? painters.first() : nullptr;
}

QList<PainterLetter *> visibleItems(const NatalChart &view, const std::function<bool(PainterLetter *)> &test)
{
    QList<PainterLetter *> found;
    for (PainterLetter *item : painterOf(view)->findChildren<PainterLetter *>(QString(), Qt::FindDirectChildrenOnly))
        if (item->isVisible() && test(item))
            found << item;
    return found;
}

// Items of one glyph, innermost ring first.
QList<PainterLetter *> itemsByRing(const NatalChart &view, int id, const QString &glyph)
{
    auto items = visibleItems(view, [&](PainterLetter *item) { return item->id() == id && item->text() == glyph; });
    std::sort(items.begin(), items.end(), [](PainterLetter *a, PainterLetter *b) {
        return QLineF(a->centre(), {centre, centre}).length() < QLineF(b->centre(), {centre, centre}).length();
    });
    return items;
}

QImage paintView(NatalChart &view, int imageSide = side)
{
    QImage image(imageSide, imageSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    view.paint(&painter);
    return image;
}

// The requests a wheel has handed its worker. The wheel makes its one worker, with the runner
// that owns it, at its first request and hands it every later one: the count is the runner's
// starts, the first included. Read it first right after the first request (or before any).
class WheelRequests
{
public:
    explicit WheelRequests(const NatalChart &view)
        : view(view)
    {
    }

    int count()
    {
        const QList<ThreadCreate *> runners = view.findChildren<ThreadCreate *>();
        if (runners.isEmpty())
            return 0;
        if (runners.size() > 1)
            return -runners.size();
        if (!starts) {
            starts = std::make_unique<QSignalSpy>(runners.first(), &ThreadCreate::startThread);
            const auto *worker = qobject_cast<CalculateNatalChart *>(runners.first()->worker());
            answers = std::make_unique<QSignalSpy>(worker, &CalculateNatalChart::result);
        }
        return 1 + starts->count();
    }

    // True once the worker has answered every request made so far.
    bool answered()
    {
        return EventWait::until([this] { return answers && answers->count() == count(); }, 20000);
    }

private:
    const NatalChart &view;
    std::unique_ptr<QSignalSpy> starts;
    std::unique_ptr<QSignalSpy> answers;
};

// Zodiac band of a ring as drawn at 800 pixels: radii before scaling, rotation, ring scale.
struct Band
{
    double inner;
    double width;
    double rotation;
    double scale;
};

QList<Band> zodiacBands(int align, const QList<NatalData> &charts)
{
    if (charts.size() == 1)
        return {align == AlignAsc ? Band{307, 43, charts[0].ascendant, 1} : Band{306.25, 43.75, charts[0].ascendant, 1}};
    if (align == AlignAsc) {
        const double scale = 1 / 1.509375;
        return {{307, 43, charts[0].ascendant, scale}, {482, 43, charts[1].ascendant, scale}};
    }
    return {{437.5, 43.75, charts[0].ascendant, 1 / 1.33328}};
}

} // namespace

class TestNatalChart : public QObject
{
    Q_OBJECT

private:
    Mediator *mediator = nullptr;

    // Hands the view the three records as the Mediator does and waits for the chart type's result.
    void computeView(NatalChart &view, int type)
    {
        QSignalSpy changed(&view, &NatalChart::dataChanged);
        emit mediator->dataUpdate(person, transits, partner, UpdateAll);
        QVERIFY(changed.wait(20000));
        if (type != view.typeNatal()) {
            changed.clear();
            view.setTypeNatal(GlobalEnums::TypeNatal(type));
            QVERIFY(changed.wait(20000));
        }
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
        TestEnvironment::clearSettings();
        mediator->setAstroSettings(chartSettings(false));
    }

    void cleanupTestCase() { Mediator::release(); }

    // The stored style and alignment come back at start; defaults are not written back.
    void storedStyleAndAlignment_data()
    {
        QTest::addColumn<QVariant>("storedStyle");
        QTest::addColumn<QVariant>("storedAlign");
        QTest::addColumn<bool>("classical");
        QTest::newRow("nothing stored") << QVariant() << QVariant() << false;
        QTest::newRow("Simple, Align Asc") << QVariant(1) << QVariant(1) << true;
        QTest::newRow("Default stored") << QVariant(0) << QVariant(1) << false;
        QTest::newRow("unknown style keeps Default") << QVariant(7) << QVariant(0) << false;
    }

    void storedStyleAndAlignment()
    {
        QFETCH(QVariant, storedStyle);
        QFETCH(QVariant, storedAlign);
        QFETCH(bool, classical);
        {
            auto store = constructAppSettings();
            if (storedStyle.isValid())
                AppSettings::setNatalIndexStyle(*store, storedStyle.toInt());
            if (storedAlign.isValid())
                AppSettings::setNatalIndexAlignNatal(*store, storedAlign.toInt());
        }
        NatalChart view;
        QCOMPARE(view.listStyle(), (QStringList{"Default", "Simple"}));
        QCOMPARE(view.listAlignNatal(), (QStringList{"Align Zodiac", "Align Asc"}));
        QCOMPARE(view.indexStyle(), storedStyle.toInt());
        QCOMPARE(view.indexAlignNatal(), storedAlign.toInt());
        QCOMPARE(view.typeNatal(), GlobalEnums::Current);
        QCOMPARE(qobject_cast<NatalChartClasical *>(painterOf(view)) != nullptr, classical);
        QCOMPARE(qobject_cast<NatalChartFirst *>(painterOf(view)) != nullptr, !classical);
        QCOMPARE(WheelRequests(view).count(), 0);
        auto store = constructAppSettings();
        QCOMPARE(store->contains("NatalChart/indexStyle"), storedStyle.isValid());
        QCOMPARE(store->contains("NatalChart/indexAlignNatal"), storedAlign.isValid());
    }

    // Which writes start a calculation, and which broadcasts the wheel listens to.
    void calculationStarts()
    {
        NatalChart view;
        NatalChart report(true, nullptr);
        WheelRequests requests(view);
        int started = 0;
        const auto expectStarts = [&](int more) {
            QCOMPARE(requests.count(), started + more);
            started += more;
        };
        view.setTypeNatal(GlobalEnums::Personal);
        expectStarts(1);
        view.setTypeNatal(GlobalEnums::Personal);
        expectStarts(0);
        view.setAstroSettings(QVariant::fromValue(chartSettings(true)));
        view.setIsCustom(true);
        view.setCalculateDate(QDateTime({2001, 1, 1}, {0, 0}, Qt::UTC));
        expectStarts(0);
        for (const TypeUpdate type : {UpdateAspect, UpdateInfo, UpdateMap, UpdatePrint}) {
            emit mediator->dataUpdate(person, transits, partner, type);
            expectStarts(0);
        }
        for (const TypeUpdate type : {UpdateAll, UpdateRenewal}) {
            emit mediator->dataUpdate(person, transits, partner, type);
            expectStarts(1);
        }
        view.startCalculate();
        expectStarts(1);
        // A report's wheel computes only the report's data.
        QCOMPARE(WheelRequests(report).count(), 0);
        QVERIFY(requests.answered());
    }

    // The clock's ticks: however many requests come, and however fast, they all go to the one
    // worker on its one thread, and each is answered.
    void oneWorkerAnswersEveryRequest()
    {
        NatalChart view;
        WheelRequests requests(view);
        QSignalSpy changed(&view, &NatalChart::dataChanged);
        emit mediator->dataUpdate(person, transits, partner, UpdateAll);
        QCOMPARE(requests.count(), 1);
        for (int tick = 0; tick < 20; ++tick)
            emit mediator->dataUpdate(person, transits, partner, UpdateRenewal);
        QCOMPARE(view.findChildren<ThreadCreate *>().size(), 1);
        QCOMPARE(requests.count(), 21);
        QVERIFY(requests.answered());
        QTRY_COMPARE(changed.count(), 21);
    }

    // A broadcast that changes one record alone, by as little as its hand-entered offset,
    // reaches the worker: the next result is the chart of the records as they are now.
    void changedRecordReachesTheChart_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<PersonalData>("natalAfter");
        QTest::addColumn<PersonalData>("localAfter");
        QTest::addColumn<PersonalData>("partnerAfter");
        PersonalData natalOffset = person;
        natalOffset.utc = 5.0f;
        PersonalData hourLater = transits;
        hourLater.time = hourLater.time.addSecs(3600);
        PersonalData partnerOffset = partner;
        partnerOffset.utc = -8.0f;
        PersonalData partnerPlace = partner;
        partnerPlace.latitudeData = QStringLiteral("35.68");
        QTest::newRow("natal offset") << int(GlobalEnums::Personal) << natalOffset << transits << partner;
        QTest::newRow("transit moment") << int(GlobalEnums::PersonalTransit) << person << hourLater << partner;
        QTest::newRow("partner offset") << int(GlobalEnums::PersonalPartner) << person << transits << partnerOffset;
        QTest::newRow("partner place") << int(GlobalEnums::Partner) << person << transits << partnerPlace;
    }

    void changedRecordReachesTheChart()
    {
        QFETCH(int, type);
        QFETCH(PersonalData, natalAfter);
        QFETCH(PersonalData, localAfter);
        QFETCH(PersonalData, partnerAfter);
        NatalChart view;
        view.setSize({side, side});
        computeView(view, type);
        QSignalSpy changed(&view, &NatalChart::dataChanged);
        emit mediator->dataUpdate(natalAfter, localAfter, partnerAfter, UpdateRenewal);
        QVERIFY(changed.wait(20000));

        const QList<PersonalData> records = ringRecords(type, natalAfter, localAfter, partnerAfter);
        const QList<NatalData> shown = view.shownCharts();
        QCOMPARE(shown.size(), records.size());
        for (int ring = 0; ring < records.size(); ++ring) {
            const NatalData expected = expectedChart(records.at(ring), chartSettings(false));
            QCOMPARE(shown.at(ring).ascendant, expected.ascendant);
            QCOMPARE(shown.at(ring).planets.size(), expected.planets.size());
            for (int k = 0; k < expected.planets.size(); ++k)
                QCOMPARE(shown.at(ring).planets.at(k).longitude, expected.planets.at(k).longitude);
        }
    }

    // Whether a new result draws the wheel shown alike: turns under half a pixel at the rim of the
    // circle the wheel's square holds do (whatever the angle's side of 0 degrees), larger ones and
    // anything drawn, stacked or coloured otherwise do not.
    void drawnStateComparison_data()
    {
        QTest::addColumn<QList<NatalData>>("shown");
        QTest::addColumn<QList<NatalData>>("charts");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("retrograde");
        QTest::addColumn<double>("side");
        QTest::addColumn<bool>("alike");
        const NatalData natal = expectedChart(person, chartSettings(true));
        const NatalData now = expectedChart(transits, chartSettings(true));
        const auto changed = [&](const std::function<void(NatalData &)> &change) {
            NatalData chart = now;
            change(chart);
            return QList<NatalData>{chart};
        };
        // Half a pixel at the rim of an 800-pixel wheel's circle is 0.0716 degrees, of a 1600-pixel one 0.0358.
        const auto turned = [&](double degrees) {
            return changed([&](NatalData &chart) {
                chart.ascendant += degrees;
                chart.mc += degrees;
                for (Planet &point : chart.planets)
                    point.longitude += degrees;
                for (double &cusp : chart.cusps)
                    cusp += degrees;
            });
        };
        const QList<NatalData> shown{now};
        QTest::newRow("the same") << shown << shown << 0 << false << 800.0 << true;
        QTest::newRow("the Moon a second on")
            << shown << changed([](NatalData &c) { c.planets[1].longitude += 0.5 / 3600; }) << 0 << false << 800.0
            << true;
        QTest::newRow("the Moon a tenth of a degree on")
            << shown << changed([](NatalData &c) { c.planets[1].longitude += 0.1; }) << 0 << false << 800.0 << false;
        QTest::newRow("wheel turned 0.04 degrees") << shown << turned(0.04) << 0 << false << 800.0 << true;
        QTest::newRow("wheel turned 0.04 degrees, large") << shown << turned(0.04) << 0 << false << 1600.0 << false;
        QTest::newRow("wheel turned 0.06 degrees") << shown << turned(0.06) << 0 << false << 800.0 << true;
        QTest::newRow("wheel turned 0.08 degrees") << shown << turned(0.08) << 0 << false << 800.0 << false;
        QTest::newRow("Ascendant alone moved, Align Asc")
            << shown << changed([](NatalData &c) { c.ascendant += 0.2; }) << 1 << false << 800.0 << false;
        // Twelve cusps, the first at the given longitude (the expected charts carry none of their own).
        const auto cuspsFrom = [](double first) {
            QList<double> cusps{first};
            for (int house = 1; house < 12; ++house)
                cusps << house * 30.0;
            return cusps;
        };
        QTest::newRow("cusp across 0 degrees") << changed([&](NatalData &c) { c.cusps = cuspsFrom(0.01); })
                                               << changed([&](NatalData &c) { c.cusps = cuspsFrom(359.99); }) << 0
                                               << false << 800.0 << true;
        QTest::newRow("glyph stacked one step out")
            << shown << changed([](NatalData &c) { c.planets[2].level += 1; }) << 0 << false << 800.0 << false;
        QTest::newRow("retrograde marks on") << shown << shown << 0 << true << 800.0 << false;
        QTest::newRow("Align Asc") << shown << shown << 1 << false << 800.0 << false;
        QTest::newRow("second ring") << shown << QList<NatalData>{now, natal} << 0 << false << 800.0 << false;
        QTest::newRow("no chart") << shown << QList<NatalData>{} << 0 << false << 800.0 << false;
    }

    void drawnStateComparison()
    {
        QFETCH(QList<NatalData>, shown);
        QFETCH(QList<NatalData>, charts);
        QFETCH(int, align);
        QFETCH(bool, retrograde);
        QFETCH(double, side);
        QFETCH(bool, alike);
        QCOMPARE(WheelDrawnState(shown, {}, 0, false).drawsAlike(WheelDrawnState(charts, {}, align, retrograde), side),
                 alike);
    }

    // An aspect that comes or goes, or turns into another, is drawn; its ends moving unseen are not.
    void drawnStateComparesAspects()
    {
        const NatalData now = expectedChart(transits, chartSettings(true));
        Aspect trine;
        trine.id = AspectTrine;
        trine.id1 = 0;
        trine.id2 = 4;
        trine.lon1 = 10;
        trine.lon2 = 130.5;
        Aspect nudged = trine;
        nudged.lon2 += 0.001;
        Aspect square = trine;
        square.id = AspectSquare;
        const WheelDrawnState shown({now}, {trine}, 0, false);
        QVERIFY(shown.drawsAlike(WheelDrawnState({now}, {nudged}, 0, false), 800));
        QVERIFY(!shown.drawsAlike(WheelDrawnState({now}, {}, 0, false), 800));
        QVERIFY(!shown.drawsAlike(WheelDrawnState({now}, {square}, 0, false), 800));
        QVERIFY(!shown.drawsAlike(WheelDrawnState({now}, {trine, square}, 0, false), 800));
    }

    // The live clock's ticks: a result that moves nothing by a visible amount costs no drawing
    // and no frame, though its moment is handed on; one that turns the wheel visibly is drawn
    // and shown in a frame. (On screen the drawn wheel reaches the scene as an image: the frames
    // tell what was drawn.)
    void tickThatMovesNothingDrawsNothing()
    {
        QQuickWindow window;
        window.resize(side, side);
        NatalChart view;
        view.setParentItem(window.contentItem());
        view.setSize({side, side});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changed(&view, &NatalChart::dataChanged);
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        const auto tick = [&](const QTime &time) {
            const PersonalData now = ChartInputs::record(QString(), {2024, 3, 10}, time, 0.0f, 51.5, -0.13);
            changed.clear();
            emit mediator->dataUpdate(person, now, partner, UpdateRenewal);
            QVERIFY(changed.wait(20000));
        };
        tick({9, 0, 0});
        QTRY_VERIFY(frames.count() > 0);
        QTest::qWait(300);
        for (const int second : {1, 2, 3}) {
            frames.clear();
            tick({9, 0, second});
            QTest::qWait(300);
            QCOMPARE(frames.count(), 0);
        }
        // What the scene shows of the window.
        const auto shown = [&] {
            const QSharedPointer<QQuickItemGrabResult> grab = window.contentItem()->grabToImage();
            if (!grab || !QTest::qWaitFor([&] { return !grab->image().isNull(); }, 5000))
                return QImage();
            return grab->image();
        };
        const QImage first = shown();
        QVERIFY(!first.isNull());
        // A minute turns the wheel by a quarter of a degree.
        frames.clear();
        tick({9, 1, 3});
        QTRY_VERIFY(frames.count() > 0);
        const QImage turned = shown();
        QCOMPARE(turned.size(), first.size());
        QVERIFY(turned != first);
        // Back at the first moment the scene shows the first wheel to the pixel, though the new
        // one is drawn over the pixels the scene showed.
        frames.clear();
        tick({9, 0, 0});
        QTRY_VERIFY(frames.count() > 0);
        QCOMPARE(shown(), first);
    }

    // At start the first result comes before the page is laid out, while the wheel has no size.
    // When the size comes, the wheel of that result is drawn and its glyph items are placed
    // before the scene of the next frame is built: that frame shows what a wheel that had its
    // size all along shows, and the items stand where that wheel's stand.
    void resultBeforeSizeIsDrawnBeforeTheFrame()
    {
        // Shown, with its first frame out: the wheel draws nothing before that.
        const auto exposedWindow = [](QQuickWindow &window, NatalChart &view) {
            window.resize(side, side);
            view.setParentItem(window.contentItem());
            QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
            window.show();
            return QTest::qWaitForWindowExposed(&window) && (frames.count() > 0 || frames.wait(5000));
        };
        const auto glyphBoxes = [](const NatalChart &view) {
            QList<QRectF> boxes;
            for (const QQuickItem *item : view.findChildren<PainterLetter *>())
                if (item->isVisible())
                    boxes << QRectF(item->position(), item->size());
            std::sort(boxes.begin(), boxes.end(), [](const QRectF &a, const QRectF &b) {
                return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x());
            });
            return boxes;
        };
        QQuickWindow sizedWindow;
        NatalChart sized;
        sized.setSize({side, side});
        QVERIFY(exposedWindow(sizedWindow, sized));
        QQuickWindow lateWindow;
        NatalChart late;
        QVERIFY(exposedWindow(lateWindow, late));
        QSignalSpy sizedChanged(&sized, &NatalChart::dataChanged);
        QSignalSpy lateChanged(&late, &NatalChart::dataChanged);
        emit mediator->dataUpdate(person, transits, partner, UpdateAll);
        QTRY_VERIFY_WITH_TIMEOUT(sizedChanged.count() > 0 && lateChanged.count() > 0, 20000);
        QCOMPARE(late.shownCharts().size(), 1);
        QTRY_VERIFY(!glyphBoxes(sized).isEmpty());
        QVERIFY(glyphBoxes(late).isEmpty());

        // The glyph items as they stand when the next frame's scene is built.
        QList<QRectF> atFirstSync;
        bool synced = false;
        connect(
            &lateWindow, &QQuickWindow::beforeSynchronizing, &late,
            [&] {
                if (!synced)
                    atFirstSync = glyphBoxes(late);
                synced = true;
            },
            Qt::DirectConnection);
        late.setSize({side, side});
        QTRY_VERIFY(synced);
        QCOMPARE(atFirstSync, glyphBoxes(sized));

        const auto shown = [](QQuickWindow &window) {
            const QSharedPointer<QQuickItemGrabResult> grab = window.contentItem()->grabToImage();
            if (!grab || !QTest::qWaitFor([&] { return !grab->image().isNull(); }, 5000))
                return QImage();
            return grab->image();
        };
        const QImage expected = shown(sizedWindow);
        QVERIFY(!expected.isNull());
        QCOMPARE(shown(lateWindow), expected);
    }

    // The window's first frame (the program's start) goes out without waiting for the wheel to be
    // drawn, though its result and size were in before: no glyph item is placed and nothing of the
    // wheel is shown then. The wheel follows by itself in a later frame, with its items.
    void firstFrameGoesOutWithoutTheWheel()
    {
        QQuickWindow window;
        window.resize(side, side);
        window.setColor(background);
        NatalChart view(window.contentItem());
        view.setSize({side, side});
        computeView(view, GlobalEnums::Personal);
        std::atomic_int itemsAtFirstFrame{-1};
        connect(
            &window, &QQuickWindow::frameSwapped, &view,
            [&] {
                int unset = -1;
                itemsAtFirstFrame.compare_exchange_strong(
                    unset, visibleItems(view, [](PainterLetter *) { return true; }).size());
            },
            Qt::DirectConnection);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(itemsAtFirstFrame.load() >= 0);
        QCOMPARE(itemsAtFirstFrame.load(), 0);

        QTRY_VERIFY(visibleItems(view, [](PainterLetter *) { return true; }).size() > 12);
        const QSharedPointer<QQuickItemGrabResult> grab = window.contentItem()->grabToImage();
        QVERIFY(grab && QTest::qWaitFor([&] { return !grab->image().isNull(); }, 5000));
        // The Ascendant axis, at nine o'clock.
        QVERIFY(hasColourNear(grab->image(), onImage(250, 180), red));
    }

    // Nothing of the wheel, painted or placed as a glyph item, lies outside the circle its square
    // holds: a turn moves no drawn thing farther than it moves that circle's rim.
    void nothingDrawnOutsideTheInscribedCircle_data() { paintsComputedWheel_data(); }

    void nothingDrawnOutsideTheInscribedCircle()
    {
        QFETCH(int, type);
        QFETCH(int, style);
        QFETCH(int, align);
        mediator->setAstroSettings(chartSettings(true));
        NatalChart view;
        view.setSize({side, side});
        view.setIndexStyle(style);
        view.setIndexAlignNatal(align);
        computeView(view, type);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            view.paint(&painter);
        }
        int outside = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (QLineF(QPointF(x + 0.5, y + 0.5), {centre, centre}).length() > centre && qAlpha(image.pixel(x, y)))
                    ++outside;
            }
        }
        QCOMPARE(outside, 0);
        const auto items = visibleItems(view, [](PainterLetter *) { return true; });
        QVERIFY(!items.isEmpty());
        for (PainterLetter *item : items) {
            const QRectF box = view.mapRectFromItem(item, QRectF(0, 0, item->width(), item->height()));
            for (const QPointF &corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
                QVERIFY2(QLineF(corner, {centre, centre}).length() <= centre, qPrintable(item->text()));
        }
    }

    // The local moment written by the page and the page's own flags (a flag map from QML)
    // are what the next calculation uses.
    void dateAndCustomSettingsReachTheChart()
    {
        NatalChart view;
        view.setSize({side, side});
        computeView(view, GlobalEnums::Current);

        const QDateTime date({2010, 7, 1}, {12, 0}, Qt::OffsetFromUTC, 3600);
        AstroSettings onlyLights;
        for (int flag = 3; flag < AstroSettings::flagCount; ++flag)
            onlyLights.setFlag(flag, false);
        onlyLights.sun = onlyLights.moon = true;
        view.setCalculateDate(date);
        view.setAstroSettings(onlyLights.toVariantMap());
        view.setIsCustom(true);
        QSignalSpy changed(&view, &NatalChart::dataChanged);
        view.startCalculate();
        QVERIFY(changed.wait(20000));
        paintView(view);

        PersonalData local = transits;
        local.setDateTime(date);
        const NatalData expected = expectedChart(local, onlyLights);
        const auto bodies = visibleItems(view, [](PainterLetter *item) {
            return item->text() == Planets::glyph(item->id()) && item->idStr().isEmpty();
        });
        QCOMPARE(bodies.size(), 2);
        for (const Planet &p : expected.planets) {
            const auto item = itemsByRing(view, p.id, Planets::glyph(p.id));
            QCOMPARE(item.size(), 1);
            QVERIFY(angleDifference(arcAngleOf(item.first()->centre()), p.longitude + 180 - expected.ascendant) < 0.05);
        }
    }

    // The computed wheel for one and two rings, both styles and both alignments: the
    // Ascendant axis at nine o'clock, Aries where the rotation puts it, the sign colours of
    // "Default", every point glyph at its longitude in its own ring.
    void paintsComputedWheel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("align");
        for (const int type : {int(GlobalEnums::Personal), int(GlobalEnums::PersonalTransit),
                               int(GlobalEnums::PersonalPartner)}) {
            for (const int style : {int(Default), int(Simple)}) {
                for (const int align : {int(AlignZodiac), int(AlignAsc)}) {
                    QTest::addRow("type %d, %s, %s", type, style == Default ? "Default" : "Simple",
                                  align == AlignAsc ? "Align Asc" : "Align Zodiac")
                        << type << style << align;
                }
            }
        }
    }

    void paintsComputedWheel()
    {
        QFETCH(int, type);
        QFETCH(int, style);
        QFETCH(int, align);
        mediator->setAstroSettings(chartSettings(true));
        NatalChart view;
        view.setSize({side, side});
        view.setIndexStyle(style);
        view.setIndexAlignNatal(align);
        computeView(view, type);
        const QImage image = paintView(view);

        QList<NatalData> charts;
        for (const PersonalData &data : ringRecords(type))
            charts << expectedChart(data, chartSettings(true));
        const QList<Band> bands = zodiacBands(align, charts);
        const double scale = bands.first().scale;

        // The first chart's Ascendant-Descendant axis lies horizontal, the Ascendant on the left.
        QVERIFY(hasColourNear(image, onImage(250, 180, scale), red));
        QVERIFY(hasColourNear(image, onImage(250, 0, scale), red));
        QVERIFY(hasColourNear(image, onImage(250, 180 - charts[0].ascendant + charts[0].mc, scale), mcGreen));

        const QList<SignSegment> signs = defaultSignSegments();
        for (int ring = 0; ring < bands.size(); ++ring) {
            const Band &band = bands.at(ring);
            const double aries = 180 - band.rotation;
            const auto ariesItems = itemsByRing(view, 0, zodiacSignAt(0).glyph);
            QCOMPARE(ariesItems.size(), bands.size());
            QVERIFY2(angleDifference(arcAngleOf(ariesItems.at(ring)->centre()), aries + 15) < 1.5,
                     qPrintable(QString::number(arcAngleOf(ariesItems.at(ring)->centre()))));
            const QPointF inAries = onImage(band.inner + 0.3 * band.width, aries + 8, band.scale);
            const QPointF inPisces = onImage(band.inner + 0.3 * band.width, aries - 8, band.scale);
            if (style == Default) {
                const double middle = band.inner + band.width / 2;
                const auto expectedColour = [&](const QPointF &at, int sign, double start) {
                    return gradientAt(at, onImage(middle, start + 30, band.scale), onImage(middle, start, band.scale),
                                      signs[sign].colorA, signs[sign].colorB);
                };
                QVERIFY(colourDistance(image.pixelColor(inAries.toPoint()), expectedColour(inAries, 0, aries)) < 12);
                QVERIFY(colourDistance(image.pixelColor(inPisces.toPoint()), expectedColour(inPisces, 11, aries - 30))
                        < 12);
            } else {
                QCOMPARE(image.pixelColor(inAries.toPoint()), background);
                QCOMPARE(image.pixelColor(inPisces.toPoint()), background);
            }
        }

        // Every glyph is painted with the wheel, as its item would paint itself where it stands;
        // the item has no contents (no node of the scene) and only takes presses.
        const auto glyphItems = visibleItems(view, [](PainterLetter *) { return true; });
        QVERIFY(glyphItems.size() > 12);
        for (PainterLetter *item : glyphItems) {
            QVERIFY(!(item->flags() & QQuickItem::ItemHasContents));
            QImage ink(image.size(), QImage::Format_ARGB32_Premultiplied);
            ink.fill(Qt::transparent);
            {
                QPainter itemPainter(&ink);
                itemPainter.translate(item->position());
                item->paint(&itemPainter);
            }
            const QRect box = QRectF(item->position(), item->size()).toAlignedRect() & image.rect();
            int inked = 0;
            int shown = 0;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    if (qAlpha(ink.pixel(x, y)) < 200)
                        continue;
                    ++inked;
                    shown += colourDistance(image.pixelColor(x, y), ink.pixelColor(x, y)) < 40 ? 1 : 0;
                }
            }
            QVERIFY2(inked > 0 && shown * 10 >= inked * 7,
                     qPrintable(QString("%1: %2 of %3 inked pixels shown").arg(item->text()).arg(shown).arg(inked)));
        }

        // Each point glyph item stands for its point's degree (a glyph of a crowd stands aside of
        // it, its mark on the degree). Two rings shrink the items' places but not the items:
        // allow for their offset.
        const double tolerance = charts.size() == 1 ? 0.05 : 1.5;
        for (int ring = 0; ring < charts.size(); ++ring) {
            const double rotation = align == AlignAsc ? charts[ring].ascendant : charts[0].ascendant;
            for (const Planet &p : charts[ring].planets) {
                const auto items = itemsByRing(view, p.id, Planets::glyph(p.id));
                QCOMPARE(items.size(), p.isBody ? charts.size() : 0);
                if (!p.isBody)
                    continue;
                const double angle = arcAngleOf(items.at(ring)->mark());
                QVERIFY2(angleDifference(angle, p.longitude + 180 - rotation) < tolerance,
                         qPrintable(QString("ring %1, %2 at %3").arg(ring).arg(Planets::keyName(p.id)).arg(angle)));
            }
        }
    }

    // A new style changes the sign and house rings only: alignment, charts, aspects and
    // retrograde marks are handed to the new painter.
    void styleSwitchKeepsTheWheel()
    {
        mediator->setAstroSettings(chartSettings(true));
        NatalChart view;
        view.setSize({side, side});
        view.setIndexAlignNatal(AlignAsc);
        computeView(view, GlobalEnums::PersonalTransit);
        const QImage before = paintView(view);
        QList<QPointF> pointsBefore;
        for (PainterLetter *item : visibleItems(view, [](PainterLetter *item) { return item->idStr().isEmpty(); }))
            pointsBefore << item->centre();

        QSignalSpy styleChanged(&view, &NatalChart::indexStyleChanged);
        view.setIndexStyle(Simple);
        QCOMPARE(styleChanged.count(), 1);
        QVERIFY(qobject_cast<NatalChartClasical *>(painterOf(view)));
        QCOMPARE(AppSettings::natalIndexStyle(*constructAppSettings()), int(Simple));
        const QImage after = paintView(view);
        QList<QPointF> pointsAfter;
        for (PainterLetter *item : visibleItems(view, [](PainterLetter *item) { return item->idStr().isEmpty(); }))
            pointsAfter << item->centre();
        QCOMPARE(pointsAfter, pointsBefore);

        // Two rings, "Align Asc", scale 1/1.509375: ring 0 houses [175, 218], zodiac [307, 350];
        // ring 1 houses [350, 393], zodiac [482, 525]. Everything else must be identical.
        const double scale = 1 / 1.509375;
        const QList<QPair<double, double>> sameAreas{{0, 172}, {221, 304}, {396, 479}, {528, 600}};
        int compared = 0;
        int differentInRings = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const double r = QLineF(QPointF(x + 0.5, y + 0.5), QPointF(centre, centre)).length() / scale;
                const bool same = before.pixel(x, y) == after.pixel(x, y);
                bool inSameArea = false;
                for (const auto &area : sameAreas)
                    inSameArea = inSameArea || (r > area.first && r < area.second);
                if (inSameArea) {
                    ++compared;
                    QVERIFY2(same, qPrintable(QString("pixel %1,%2 at radius %3").arg(x).arg(y).arg(r)));
                } else if (!same) {
                    ++differentInRings;
                }
            }
        }
        QVERIFY(compared > 200000);
        QVERIFY(differentInRings > 10000);
    }

    // The "R" marks follow the settings the wheel uses: the global ones, or the "wheel" group
    // while the page uses its own; a new style keeps them until the next result.
    void retrogradeMarksFollowSettings_data()
    {
        QTest::addColumn<bool>("global");
        QTest::addColumn<bool>("wheelGroup");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("global on") << true << false << false << true;
        QTest::newRow("global off") << false << true << false << false;
        QTest::newRow("wheel group on") << false << true << true << true;
        QTest::newRow("wheel group off") << true << false << true << false;
    }

    void retrogradeMarksFollowSettings()
    {
        QFETCH(bool, global);
        QFETCH(bool, wheelGroup);
        QFETCH(bool, custom);
        QFETCH(bool, drawn);
        mediator->setAstroSettings(chartSettings(global));
        AppSettings::setAstroSettings(*constructAppSettings(), "wheel", chartSettings(wheelGroup));
        NatalChart view;
        view.setSize({side, side});
        view.setIsCustom(custom);
        view.setAstroSettings(QVariant::fromValue(chartSettings(wheelGroup)));
        computeView(view, GlobalEnums::Personal);

        const NatalData natal = expectedChart(person, chartSettings(true));
        QList<Planet> retrograde;
        for (const Planet &p : natal.planets)
            if (p.retrograde == 1)
                retrograde << p;
        QVERIFY(!retrograde.isEmpty());
        const Planets planets;
        for (const int style : {int(Default), int(Simple)}) {
            view.setIndexStyle(style);
            const QImage image = paintView(view);
            for (const Planet &p : retrograde) {
                // The mark's box: corner at the glyph's radius (ring depth 131), side 36.
                const QPointF corner = onImage((4 - p.level) * 131 / 5.0 + 175, p.longitude + 180 - natal.ascendant);
                QCOMPARE(pixelsNear(image, corner + QPointF(18, 18), 8, planets.color(p.id)) > 3, drawn);
            }
        }
    }

    // Clicks: a glyph opens its tooltip (a point's lines headed by its glyph and name, a sign's
    // one line); presses on or outside the circle (7/16 of the side from the centre) report the
    // outside, and go on to what lies below.
    void clicks()
    {
        QQuickWindow window;
        window.resize(side, side);
        NatalChart view(window.contentItem());
        view.setSize({side, side});
        view.setIndexAlignNatal(AlignAsc);
        computeView(view, GlobalEnums::Personal);
        paintView(view);
        QSignalSpy tooltip(&view, &NatalChart::openToolTip);

        const NatalData natal = expectedChart(person, chartSettings(false));
        PainterLetter *sun = itemsByRing(view, 0, Planets::glyph(0)).first();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, sun->centre().toPoint());
        QCOMPARE(tooltip.count(), 1);
        const QStringList lines = tooltip.first().at(2).toString().split('\n');
        QCOMPARE(lines.first(), Planets::glyph(0) + " Sun");
        QCOMPARE(tooltip.first().at(1).toInt(), lines.size());
        QCOMPARE(tooltip.first().at(0).toPointF(), sun->position());

        tooltip.clear();
        const int signOfSun = int(natal.planets.first().longitude / 30);
        PainterLetter *sign = itemsByRing(view, signOfSun, zodiacSignAt(signOfSun).glyph).first();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, sign->centre().toPoint());
        QCOMPARE(tooltip.count(), 1);
        QCOMPARE(tooltip.first().at(1).toInt(), 1);
        const QString name = zodiacSignAt(signOfSun).name;
        QCOMPARE(tooltip.first().at(2).toString(), zodiacSignAt(signOfSun).glyph + " " + name.left(1).toUpper()
                     + name.mid(1));

        QSignalSpy outside(&view, &NatalChart::clickedOutsideCircle);
        const auto press = [&view](const QPoint &at) {
            QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &event);
            return event.isAccepted();
        };
        QVERIFY(!press({50, 400}));
        QCOMPARE(outside.count(), 1);
        QCOMPARE(outside.first(), (QList<QVariant>{50, 400}));
        press({51, 400});
        press({400, 400});
        press({400, 749});
        QCOMPARE(outside.count(), 1);
        press({5, 5});
        QCOMPARE(outside.count(), 2);
    }

    // Calculations that overlap: the newest request's result stands, whichever ends last.
    void olderResultsAreDropped()
    {
        NatalChart view;
        view.setSize({side, side});
        QSignalSpy changed(&view, &NatalChart::dataChanged);
        WheelRequests requests(view);
        emit mediator->dataUpdate(person, transits, partner, UpdateAll); // the real request, older
        QCOMPARE(requests.count(), 1);

        NatalData newer;
        Planet sun;
        sun.longitude = 123;
        newer.planets << sun;
        newer.ascendant = 0;
        QVERIFY(QMetaObject::invokeMethod(&view, "result", Q_ARG(QList<NatalData>, {newer}),
                                          Q_ARG(QList<Aspect>, {}), Q_ARG(quint64, quint64(1) << 60)));
        QCOMPARE(changed.count(), 1);
        QVERIFY(requests.answered());
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        paintView(view);
        const auto sunItems = itemsByRing(view, 0, Planets::glyph(0));
        QCOMPARE(sunItems.size(), 1);
        QVERIFY(angleDifference(arcAngleOf(sunItems.first()->centre()), 123 + 180) < 0.05);
    }

    // A report's preview shows the sample with the chart type's number of rings; style and
    // alignment hold for the report only.
    void reportPreview_data()
    {
        QTest::addColumn<int>("chartType");
        QTest::addColumn<bool>("twoRings");
        QTest::newRow("Current") << int(GlobalEnums::Current) << false;
        QTest::newRow("Partner") << int(GlobalEnums::Partner) << false;
        QTest::newRow("PartnerTransit") << int(GlobalEnums::PartnerTransit) << true;
        QTest::newRow("PersonalPartner") << int(GlobalEnums::PersonalPartner) << true;
    }

    void reportPreview()
    {
        QFETCH(int, chartType);
        QFETCH(bool, twoRings);
        NatalChart view(true, nullptr);
        view.setPrintWidth(500);
        view.setReportOptions(Default, AlignAsc, chartType);
        const QImage page = paintView(view, 500);
        // At 500 pixels two "Align Asc" rings put ring 0's zodiac band at radii 126-145, where
        // the sample's Aries shows its colour 1 near its far edge; one ring draws nothing there.
        const QPointF probe = onImage(140, 202, 1, 500);
        const QColor aries = defaultSignSegments().first().colorA;
        QCOMPARE(colourDistance(page.pixelColor(probe.toPoint()), aries) < 40, twoRings);
        QCOMPARE(page.pixelColor(probe.toPoint()) == background, !twoRings);
        QVERIFY(painterOf(view)->findChildren<PainterLetter *>().isEmpty());
    }

    void reportOptionsAreNotStored()
    {
        {
            auto store = constructAppSettings();
            AppSettings::setNatalIndexStyle(*store, Default);
            AppSettings::setNatalIndexAlignNatal(*store, AlignZodiac);
        }
        NatalChart view(true, nullptr);
        view.setPrintWidth(500);
        view.setReportOptions(Simple, AlignAsc, GlobalEnums::Personal);
        QVERIFY(qobject_cast<NatalChartClasical *>(painterOf(view)));
        QCOMPARE(view.indexAlignNatal(), int(AlignAsc));
        QCOMPARE(view.typeNatal(), GlobalEnums::Personal);
        QCOMPARE(WheelRequests(view).count(), 0);
        auto store = constructAppSettings();
        QCOMPARE(AppSettings::natalIndexStyle(*store), int(Default));
        QCOMPARE(AppSettings::natalIndexAlignNatal(*store), int(AlignZodiac));
        // "Align Asc": the Ascendant axis runs out to the zodiac band's edge (218.75 at 500).
        const QImage page = paintView(view, 500);
        QVERIFY(hasColourNear(page, onImage(205, 180, 1, 500), red));
    }

    // A report shows the result of its data or nothing: never the sample in their place.
    // Its "R" marks follow the report's own chart settings.
    void reportShowsItsDataOrNothing()
    {
        mediator->setAstroSettings(chartSettings(false));
        AppSettings::setAstroSettings(*constructAppSettings(), "wheel", chartSettings(false));
        const QDateTime date({2001, 6, 21}, {20, 0}, Qt::OffsetFromUTC, 2 * 3600);
        QImage pages[2];
        for (const bool retrograde : {false, true}) {
            NatalChart view(true, nullptr);
            view.setPrintWidth(500);
            view.setReportOptions(Default, AlignZodiac, GlobalEnums::Current);
            QSignalSpy changed(&view, &NatalChart::dataChanged);
            view.setReportData(partner, person, transits, chartSettings(retrograde), date);
            // The calculation has not come back yet: the page stays blank.
            const QImage early = paintView(view, 500);
            QImage blank(500, 500, QImage::Format_ARGB32_Premultiplied);
            blank.fill(background);
            QCOMPARE(early, blank);
            QVERIFY(changed.wait(20000));
            pages[retrograde] = paintView(view, 500);
        }
        // The chart of the report's local data at the report's moment: its Midheaven axis.
        PersonalData place = person;
        place.setDateTime(date);
        const NatalData chart = expectedChart(place, chartSettings(true));
        QVERIFY(hasColourNear(pages[0], onImage(150, 180 - chart.ascendant + chart.mc, 1, 500), mcGreen));
        // Only the marks beside retrograde points differ.
        QList<QPointF> marks;
        for (const Planet &p : chart.planets)
            if (p.retrograde == 1)
                marks << onImage((4 - p.level) * 82 / 5.0 + 109, p.longitude + 180 - chart.ascendant, 1, 500)
                             + QPointF(11, 11);
        QVERIFY(!marks.isEmpty());
        int differing = 0;
        for (int y = 0; y < 500; ++y) {
            for (int x = 0; x < 500; ++x) {
                if (pages[0].pixel(x, y) == pages[1].pixel(x, y))
                    continue;
                ++differing;
                bool nearMark = false;
                for (const QPointF &mark : marks)
                    nearMark = nearMark || QLineF(mark, QPointF(x, y)).length() < 14;
                QVERIFY2(nearMark, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(differing > 10);
    }

    // The report gives up waiting and deletes the wheel while the calculation runs.
    void reportDeletedWhileCalculating()
    {
        auto view = std::make_unique<NatalChart>(true, nullptr);
        view->setReportOptions(Default, AlignZodiac, GlobalEnums::PersonalTransit);
        view->setReportData(person, transits, partner, chartSettings(true), transits.dateTime());
        QCOMPARE(WheelRequests(*view).count(), 1);
        view.reset();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestNatalChart)
#include "tst_natalchart.moc"
