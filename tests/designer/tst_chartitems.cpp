/*
 * Paints report pages that hold chart items and checks the outcome as pixels in an image, as
 * captured texts and by the thread that drew each text. Tests start from the shared
 * ReportChartData, which init() refills before each data row, put items on a page with addChart()
 * and paint it with render() or capture(). Expected angles come from SwetestReference, computed
 * for the same moment and place. Two tests discard the workers' results, to see a wait run out and
 * to show that an item with no work does not wait.
 */
#include "CREPageItem.h"
#include "AppSettings.h"
#include "ChartInputs.h"
#include "ChartItemWait.h"
#include "DegreeText.h"
#include "EventWait.h"
#include "ImageProbes.h"
#include "Planets.h"
#include "PrintedAngles.h"
#include "ProcessResources.h"
#include "ReportChartData.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportPaintOptions.h"
#include "ReportSamples.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"
#include "TextCapture.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <memory>

namespace {
// render() fills the image with this colour and inkInside() counts whatever differs from it, so
// the two must use the same value.
const QColor paper(255, 255, 255);
const QString noData = QStringLiteral("No data");

// The application's person and the report's own, far apart in time and place.
const PersonalData appPerson = ChartInputs::record("Ada Example", {1985, 3, 7}, {10, 30}, 1.0f, 45.76, 4.84);
const PersonalData ownPerson = ChartInputs::record("Bo Own", {1962, 8, 20}, {21, 15}, -3.0f, -34.6037, -58.3816);
const PersonalData appLocal = ChartInputs::record("Here", {2024, 3, 1}, {12, 0}, 5.5f, 28.6139, 77.209);
const PersonalData appPartner = ChartInputs::enabled(
    ChartInputs::record("Cy Partner", {1990, 11, 2}, {6, 45}, 0.0f, 51.5072, -0.1276));

struct Kind
{
    // Used twice: as the item's own key and as the name of its data row.
    const char *key;
    int type;
};
// Tests pick entries by position: 0 is the wheel, 1 the monthly table, 3 the planet table, 4 the
// Moon table, 6 the map and 7 the aspect period table. Changing the order means changing those
// indexes too.
const Kind kinds[] = {{"Chart", ItemChart},
                      {"Table", ItemTable},
                      {"Graph", ItemGraph},
                      {"Table Planet Info", ItemPlanetTable},
                      {"Table Moon Info", ItemMoonTable},
                      {"Table Aspects", ItemAspectTable},
                      {"Map", ItemMap},
                      {"Aspect Period Table", ItemPeriodTable},
                      {"Grid", ItemGrid}};
// Only the lengths are compared: a type added to chartItemTypes stops the build until a row is
// added above.
static_assert(std::size(kinds) == std::size(chartItemTypes), "every chart item type is drawn here");

// A chart item as the designer makes it, with the properties it needs.
CREPageItem *addChart(ReportPage &page, const Kind &kind, const QRectF &where)
{
    CREPageItem *item = ReportSamples::addFrame(&page, kind.type, where.x(), where.y(), where.width(), where.height());
    item->key = QLatin1String(kind.key);
    item->dateProperties[PropertyMonth] = QDate(2024, 2, 1);
    item->dateProperties[PropertyDateStart] = QDate(2024, 2, 1);
    item->dateProperties[PropertyDateEnd] = QDate(2024, 2, 4);
    // The offset is in seconds: 19800 / 3600 = 5.5 hours, matching utcOffset below. Midnight here
    // is therefore 18:30 UTC on 31 January.
    item->dateTimeProperties[PropertyStartDate] = QDateTime(QDate(2024, 2, 1), QTime(0, 0), Qt::OffsetFromUTC, 19800);
    item->dateTimeProperties[PropertyMapDate] = QDateTime(QDate(2024, 2, 1), QTime(12, 0), Qt::UTC);
    item->pointsProperties[PropertyPoints] = 10;
    item->intProperties[PropertyNatalType] = 1; // the person's own chart
    item->utcOffset = 5.5f;
    return item;
}

ReportPaintOptions printing()
{
    ReportPaintOptions options;
    options.printing = true;
    options.showBoundaries = true;
    return options;
}

QImage render(ReportPage &page, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be filled before painting for the ink count
    // to mean anything.
    image.fill(paper);
    QPainter painter(&image);
    const ReportPaintOptions options = printing();
    page.paint(&painter, &options, nullptr, false);
    return image;
}

// Paints with the same options as render(), so texts taken here and pixels taken there describe
// the same page.
void capture(ReportPage &page, TextCapture &device)
{
    QPainter painter(&device);
    const ReportPaintOptions options = printing();
    page.paint(&painter, &options, nullptr, false);
}

int inkInside(const QImage &image, const QRect &area)
{
    int count = 0;
    // The inset keeps an outline drawn along the edge from counting as ink. QRect::bottom() is top
    // + height - 1, so an area with top 30 and height 300 is scanned from row 32 to row 326.
    for (int y = area.top() + 2; y < area.bottom() - 2; ++y)
        for (int x = area.left() + 2; x < area.right() - 2; ++x)
            count += image.pixelColor(x, y) != paper;
    return count;
}

// A paint device that notes, of every text drawn on it, whether it was drawn on the GUI thread.
class TextThreads : public QPaintDevice
{
public:
    TextThreads() : engine(std::make_unique<Engine>()) {}
    QPaintEngine *paintEngine() const override { return engine.get(); }
    int onGuiThread() const { return engine->onGui; }
    int elsewhere() const { return engine->elsewhere; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // The size equals the 500 by 400 page painted on this device by
        // eachKindDrawsOffTheGuiThread().
        switch (metric) {
        case PdmWidth: return 500;
        case PdmHeight: return 400;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this metric by the same scale, so returning the scale gives a ratio of 1; the
        // 0 of the default branch would give a ratio of 0.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claiming every feature makes QPainter hand its primitives over instead of emulating
        // them, so text arrives in drawTextItem() as text.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState &) override {}
        void drawTextItem(const QPointF &, const QTextItem &) override
        {
            // Both branches are lvalues of the same type, so the increment acts on whichever
            // counter the condition picks.
            ++(QThread::currentThread() == qApp->thread() ? onGui : elsewhere);
        }
        // Left empty like the other primitives, since only text is counted. Text rendered into a
        // pixmap or image beforehand would arrive as a picture and add to neither counter.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawEllipse(const QRect &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawPoints(const QPoint *, int) override {}
        // Atomic because drawTextItem() may run on another thread, while the totals are read on
        // the GUI thread.
        std::atomic<int> onGui{0};
        std::atomic<int> elsewhere{0};
    };
    std::unique_ptr<Engine> engine;
};

// Drops every result a report view's worker sends back: to the chart items, their views never
// answer. The workers themselves run and end as usual.
class ResultSwallower : public QObject
{
public:
    // A filter on the application object sees the events of every object living in the GUI thread
    // before their receivers do. The destructor takes it off, so the discarding lasts exactly as
    // long as this object's scope.
    ResultSwallower() { qApp->installEventFilter(this); }
    ~ResultSwallower() override { qApp->removeEventFilter(this); }

protected:
    // Queued signals and calls are delivered as MetaCall events. Returning true ends the delivery;
    // events of another type or for another receiver pass through unchanged.
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // A worker's results reach the GUI thread at its runner's child of that name.
        return event->type() == QEvent::MetaCall && receiver->objectName() == QLatin1String("workerResults");
    }
};
} // namespace

class TestChartItems : public QObject
{
    Q_OBJECT

    ReportChartData data;

    void fillApplicationData(ReportChartData &record)
    {
        record.setAppPersonalData(appPerson);
        record.setAppLocalData(appLocal);
        record.setAppPartners({appPartner}, 0);
        record.setAppAstroSettings(ChartInputs::everyPoint());
        record.setAppDateTime(appLocal.dateTime());
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // Newfoundland's standard time is UTC-3:30, an offset none of the four records above uses,
        // so a calculation that fell back on the computer's zone would work with a different
        // moment.
        TestEnvironment::setComputerZone("America/St_Johns");
        // addApplicationFont() returns -1 on failure. A failed check in initTestCase() keeps all
        // the tests from running, so none of them paints without this font.
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
    }

    void init()
    {
        // Pages are given the address of this member, so it is assigned new contents instead of
        // being recreated elsewhere. What one data row changed or cached does not carry over into
        // the next.
        data = ReportChartData();
        fillApplicationData(data);
    }

    // Each kind painted on a page outside the designer shows the calculated result, not the
    // designer's sample, and stays inside its frame.
    void eachKindShowsItsResult_data()
    {
        QTest::addColumn<int>("kind");
        // Rows carry the index instead of the Kind itself, because a QtTest column needs a type
        // known to Qt's meta-type system.
        for (int k = 0; k < int(std::size(kinds)); ++k)
            QTest::newRow(kinds[k].key) << k;
    }
    void eachKindShowsItsResult()
    {
        QFETCH(int, kind);
        const QRectF where(40, 30, 420, 300);
        ReportPage page(&data, nullptr, false);
        page.setPageSize(QSizeF(500, 400));
        addChart(page, kinds[kind], where);
        // The last constructor argument is the only difference between the two pages: true makes
        // this one the designer's, which paints samples.
        ReportPage sample(&data, nullptr, true);
        sample.setPageSize(QSizeF(500, 400));
        addChart(sample, kinds[kind], where);

        const QImage image = render(page, QSize(500, 400));
        QVERIFY(inkInside(image, where.toRect()) > 200);
        // The frame covers y from 30 to 330. With the inset of inkInside(), rows 2 to 24 above it
        // and 334 to 396 below it must be blank; the sides are not looked at.
        QCOMPARE(inkInside(image, QRect(0, 0, 500, 28)) + inkInside(image, QRect(0, 332, 500, 68)), 0);
        TextCapture printed(QSize(500, 400));
        capture(page, printed);
        TextCapture designed(QSize(500, 400));
        capture(sample, designed);
        QVERIFY(!printed.allTexts().contains(noData));
        // Differing texts are enough. If the texts are the same, the second half runs and the
        // pixels must differ, which serves kinds whose result shows in the drawing and not in
        // words.
        QVERIFY2(printed.allTexts() != designed.allTexts() || image != render(sample, QSize(500, 400)),
                 "the sample was printed");
    }

    // Each kind's view, with its result, is drawn off the GUI thread, which meanwhile goes on
    // answering: none of its texts is drawn on the GUI thread.
    void eachKindDrawsOffTheGuiThread_data() { eachKindShowsItsResult_data(); }
    void eachKindDrawsOffTheGuiThread()
    {
        QFETCH(int, kind);
        ReportPage page(&data, nullptr, false);
        page.setPageSize(QSizeF(500, 400));
        addChart(page, kinds[kind], QRectF(40, 30, 420, 300));
        TextThreads device;
        {
            // The block ends the painter, and with it the painting, before the counters are read.
            QPainter painter(&device);
            const ReportPaintOptions options = printing();
            page.paint(&painter, &options, nullptr, false);
        }
        // Without this check, a view that drew no text at all would pass the comparison with zero
        // below.
        QVERIFY(device.elsewhere() > 0);
        QCOMPARE(device.onGuiThread(), 0);
    }

    // The planet table's numbers are the report person's positions, as swetest has them.
    void planetTableAgreesWithSwetest()
    {
        ReportPage page(&data, nullptr, false);
        page.setPageSize(QSizeF(1400, 800));
        addChart(page, kinds[3], QRectF(0, 0, 1400, 700));
        TextCapture printed(QSize(1400, 800));
        capture(page, printed);
        const QStringList texts = printed.allTexts();
        const SwetestReference::Moment reference =
            SwetestReference::at(appPerson.utcDateTime(), appPerson.latitude(), appPerson.longitude());
        for (int id = 0; id <= 9; ++id) {
            const double longitude = reference.point(id).x();
            bool found = false;
            // full() may offer more than one way to print the angle; finding any of them in the
            // table is enough.
            for (const QString &text : PrintedAngles::full(longitude))
                found = found || texts.contains(text);
            QVERIFY2(found, qPrintable(Planets::keyName(id) + ": " + PrintedAngles::full(longitude).join(" or ")));
        }
    }

    // The Moon table shows the Moon of the local moment.
    void moonTableAgreesWithSwetest()
    {
        ReportPage page(&data, nullptr, false);
        page.setPageSize(QSizeF(500, 300));
        addChart(page, kinds[4], QRectF(0, 0, 500, 250));
        TextCapture printed(QSize(500, 300));
        capture(page, printed);
        // The reference is taken at the local record's UTC moment and place, not at the person's
        // birth, which tells the two sources apart.
        const double moon = SwetestReference::at(appLocal.utcDateTime(), appLocal.latitude(), appLocal.longitude())
                                .point(1)
                                .x();
        QStringList expected;
        for (const QString &angle : PrintedAngles::full(moon))
            expected << "A.Position: " + angle;
        const QStringList texts = printed.allTexts();
        QVERIFY2(std::any_of(expected.cbegin(), expected.cend(), [&](const QString &t) { return texts.contains(t); }),
                 qPrintable(texts.join(" | ")));
    }

    // Two monthly tables of one kind on one page, for different months and offsets, each show
    // their own rows computed at their own offset (5.5 hours, not 5); painted again they come from
    // the cache unchanged.
    void twoMonthlyTablesShowTheirOwnRows()
    {
        ReportPage page(&data, nullptr, false);
        page.setPageSize(QSizeF(1000, 700));
        CREPageItem *january = addChart(page, kinds[1], QRectF(0, 0, 1000, 340));
        // A day in the middle of the month: the table must still cover the whole of January. This
        // item keeps the offset of 5.5 hours from addChart(), while the other keeps February and
        // gets its own offset.
        january->dateProperties[PropertyMonth] = QDate(2024, 1, 17);
        CREPageItem *february = addChart(page, kinds[1], QRectF(0, 350, 1000, 340));
        february->utcOffset = -3.5f;

        for (int pass = 0; pass < 2; ++pass) {
            TextCapture printed(QSize(1000, 700));
            capture(page, printed);
            const QStringList top = printed.textsIn(QRectF(0, 0, 1000, 340));
            const QStringList bottom = printed.textsIn(QRectF(0, 350, 1000, 340));
            // In 2024, 31 January is a Wednesday and 1 February a Thursday, while 1 January is a
            // Monday. "1 Thu" in the upper table would therefore be a row of February.
            QVERIFY(top.contains("31 Wed") && !top.contains("1 Thu"));
            // February 2024 has 29 days, the last a Thursday; "30 Fri" would be a row that ran on
            // past the end of the month.
            QVERIFY(bottom.contains("1 Thu") && bottom.contains("29 Thu") && !bottom.contains("30 Fri"));
            const QDateTime januaryFirst(QDate(2024, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 19800);
            const QDateTime februaryFirst(QDate(2024, 2, 1), QTime(0, 0), Qt::OffsetFromUTC, -12600);
            // The Moon moves about half a degree an hour, so losing the half hour of an offset
            // would shift it by about a quarter of a degree.
            const double moonInJanuary = SwetestReference::series(januaryFirst, 1, 60).first().point(1).x();
            const double moonInFebruary = SwetestReference::series(februaryFirst, 1, 60).first().point(1).x();
            QVERIFY2(top.contains(PrintedAngles::monthCell(moonInJanuary)), qPrintable(PrintedAngles::monthCell(moonInJanuary)));
            QVERIFY2(bottom.contains(PrintedAngles::monthCell(moonInFebruary)), qPrintable(PrintedAngles::monthCell(moonInFebruary)));
            // One entry for each table after the first pass, and still two after the second:
            // repainting must find both entries again instead of adding more.
            QCOMPARE(data.ephemerisCache.size(), 2);
        }
    }

    // A report that uses its own person shows that person, not the application's, on the wheel
    // and in the planet table.
    void reportsOwnPersonIsShown()
    {
        // The application's records from init() stay in place beside the report's own, so both
        // persons are available and the flag and index must select the right one.
        data.custom = true;
        data.setPersonalIndex(1);
        data.setCustomPersonalData(ownPerson);
        data.setCustomLocalData(appLocal);
        data.setCustomAstroSettings(ChartInputs::everyPoint());
        data.setCustomDateTime(appLocal.dateTime());

        ReportPage page(&data, nullptr, false);
        page.setPageSize(QSizeF(1400, 1400));
        CREPageItem *wheel = addChart(page, kinds[0], QRectF(0, 0, 600, 600));
        // The angle formula further down holds for this alignment.
        wheel->intProperties[PropertyAlign] = 0;
        addChart(page, kinds[3], QRectF(0, 650, 1400, 700));
        TextCapture printed(QSize(1400, 1400));
        capture(page, printed);

        const SwetestReference::Moment own =
            SwetestReference::at(ownPerson.utcDateTime(), ownPerson.latitude(), ownPerson.longitude());
        const SwetestReference::Moment app =
            SwetestReference::at(appPerson.utcDateTime(), appPerson.latitude(), appPerson.longitude());
        const QStringList table = printed.textsIn(QRectF(0, 650, 1400, 700));
        for (int id : {0, 1, 4}) {
            const QStringList ownTexts = PrintedAngles::full(own.point(id).x());
            QVERIFY2(std::any_of(ownTexts.cbegin(), ownTexts.cend(), [&](const QString &t) { return table.contains(t); }),
                     qPrintable(Planets::keyName(id)));
            // The other person's angle must also be missing, so a table that listed both persons
            // would not pass.
            QVERIFY(!table.contains(DegreeText::angle(app.point(id).x())));
        }

        // Wheel aligned to the zodiac: a longitude L stands at the arc angle L + 180 - Ascendant.
        const auto expectedAngle = [](const SwetestReference::Moment &m, int id) {
            // std::fmod keeps the sign of its first argument, so 720 is added to keep the sum
            // positive. With L = 10 and the Ascendant at 300, 10 + 180 - 300 + 720 = 610 gives
            // 250. A body on the Ascendant itself comes out at 180, the left side of the wheel.
            return std::fmod(m.point(id).x() + 180.0 - m.houses.value("Ascendant") + 720.0, 360.0);
        };
        const QPointF centre(300, 300);
        for (int id : {0, 1, 4}) {
            // Checks the test's own data: the two persons' places must lie more than 20 degrees
            // apart, so the 6 degrees allowed below cannot accept the wrong person.
            QVERIFY(ImageProbes::angleDifference(expectedAngle(own, id), expectedAngle(app, id)) > 20);
            bool placed = false;
            for (const TextCapture::Text &text : printed.texts()) {
                // The table starts at y = 650 and may print the same glyphs; only texts in the
                // wheel's part of the page count.
                if (text.text != Planets::glyph(id) || text.at.y() > 600)
                    continue;
                const QPointF d = text.centre - centre;
                // y grows downwards on the page, hence the minus sign. The result runs from -180
                // to 180 and the expected angle from 0 to 360: a glyph straight below the centre
                // gives -90, which angleDifference() has to treat as 270.
                const double angle = std::atan2(-d.y(), d.x()) * 180.0 / M_PI;
                placed = placed || ImageProbes::angleDifference(angle, expectedAngle(own, id)) < 6;
            }
            QVERIFY2(placed, qPrintable(Planets::keyName(id)));
        }
    }

    // A view that never answers: every item ends its wait with a frame and a note, shows no
    // sample, fills no cache, and the page is painted to the end.
    void viewsThatNeverAnswer()
    {
        const int threadsBefore = ProcessResources::threadCount();
        ChartItemWait::setTimeScale(0.02);
        ReportPage page(&data, nullptr, false);
        page.setPageSize(QSizeF(1000, 800));
        // Three columns by row: k = 4 lands in column 1, row 1, at (340, 270). The ninth frame
        // ends at (990, 780), just inside the page.
        for (int k = 0; k < int(std::size(kinds)); ++k)
            addChart(page, kinds[k], QRectF(10 + (k % 3) * 330, 10 + (k / 3) * 260, 320, 250));
        TextCapture printed(QSize(1000, 800));
        QImage image;
        {
            // Lives for both paintings only, so events flow normally again when the end of the
            // workers is awaited below.
            ResultSwallower neverAnswer;
            QElapsedTimer clock;
            clock.start();
            capture(page, printed);
            image = render(page, QSize(1000, 800));
            // Nothing gets cached, so the nine items are painted and waited for twice, 18 waits in
            // all within this limit.
            QVERIFY(clock.elapsed() < 10000);
        }
        // The scale is a static setting shared by the whole process; left at 0.02, it would cut
        // the waits of later tests to a fiftieth.
        ChartItemWait::setTimeScale(1.0);
        QCOMPARE(printed.allTexts().count(noData), int(std::size(kinds)));
        // With as many texts as notes, the note is the only text each item prints: no header and
        // no sample value.
        QCOMPARE(printed.allTexts().size(), int(std::size(kinds)));
        QVERIFY(data.ephemerisCache.isEmpty() && data.moonCache.isEmpty());
        // Each frame carries its grey outline along its top edge.
        for (int k = 0; k < int(std::size(kinds)); ++k) {
            // A point on the frame's top edge, 100 pixels in from its left corner; for k = 4 it is
            // (440, 270).
            const QPoint top(10 + (k % 3) * 330 + 100, 10 + (k / 3) * 260);
            QVERIFY(ImageProbes::pixelsNear(image, top, 1, QColor(120, 120, 120), 40) > 0);
        }
        // The workers freed afterwards finish and leave nothing behind.
        QVERIFY(EventWait::until([&] { return ProcessResources::threadCount() <= threadsBefore; }));
    }

    // In the designer nothing is calculated (no worker thread is started) or cached: every kind
    // paints its sample at once.
    void designerShowsSamplesAndCachesNothing()
    {
        const int threadsBefore = ProcessResources::threadCount();
        ReportPage page(&data, nullptr, true);
        page.setPageSize(QSizeF(1000, 800));
        for (int k = 0; k < int(std::size(kinds)); ++k)
            addChart(page, kinds[k], QRectF(10 + (k % 3) * 330, 10 + (k / 3) * 260, 320, 250));
        QElapsedTimer clock;
        clock.start();
        const QImage image = render(page, QSize(1000, 800));
        QVERIFY(clock.elapsed() < 2000);
        // Read straight after painting, without waiting for the count to settle, so a worker
        // started by it has had little time to end unnoticed.
        QCOMPARE(ProcessResources::threadCount(), threadsBefore);
        for (int k = 0; k < int(std::size(kinds)); ++k)
            QVERIFY2(inkInside(image, QRect(10 + (k % 3) * 330, 10 + (k / 3) * 260, 320, 250)) > 100, kinds[k].key);
        QVERIFY(data.ephemerisCache.isEmpty() && data.moonCache.isEmpty() && data.periodCache.isEmpty());
    }

    // An aspect period table with nothing to search ends its wait at once: its headers, no note.
    void periodTableWithNothingToSearchPaintsAtOnce()
    {
        AstroSettings noAspects = ChartInputs::everyPoint();
        noAspects.majorAspects = false;
        noAspects.minorAspects = false;
        data.setAppAstroSettings(noAspects);
        ReportPage page(&data, nullptr, false);
        page.setPageSize(QSizeF(500, 300));
        addChart(page, kinds[7], QRectF(0, 0, 500, 250));
        // With the answers discarded, a table that did start a worker could end its wait only by
        // running out of time. Finishing within a second and without the note shows that it did
        // not wait.
        ResultSwallower neverAnswer;
        QElapsedTimer clock;
        clock.start();
        TextCapture printed(QSize(500, 300));
        capture(page, printed);
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(!printed.allTexts().isEmpty());
        QVERIFY(!printed.allTexts().contains(noData));
        QVERIFY(data.periodCache.isEmpty());
    }

    // A report's map shows its own background without changing the map page's stored choice.
    void mapLeavesTheStoredStyle()
    {
        // The stored 0 differs from the item's 2 below, so a map that wrote its own choice to the
        // settings would change the number read back.
        AppSettings::setMapIndexStyle(*constructAppSettings(), 0);
        ReportPage page(&data, nullptr, false);
        page.setPageSize(QSizeF(500, 300));
        addChart(page, kinds[6], QRectF(0, 0, 500, 250))->intProperties[PropertyBackground] = 2;
        render(page, QSize(500, 300));
        QCOMPARE(AppSettings::mapIndexStyle(*constructAppSettings()), 0);
    }

    // The wheel's planetary-return choice: an entry the list holds moves the wheel to that
    // moment, a number past the list's end keeps the report's date.
    void returnChoicePastTheListKeepsTheReportDate_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("atReturn");
        // Entries count from 1, with 0 for no choice. The list gets a single date, so 1 picks it
        // and 3 lies past the end.
        QTest::newRow("none") << 0 << false;
        QTest::newRow("first entry") << 1 << true;
        QTest::newRow("past the end") << 3 << false;
    }
    void returnChoicePastTheListKeepsTheReportDate()
    {
        QFETCH(int, entry);
        QFETCH(bool, atReturn);
        const QDateTime returnMoment(QDate(2031, 7, 1), QTime(0, 0), Qt::UTC);
        data.returnDates = {{returnMoment, 1}};
        ReportPage page(&data, nullptr, false);
        page.setPageSize(QSizeF(600, 600));
        CREPageItem *wheel = addChart(page, kinds[0], QRectF(0, 0, 600, 600));
        wheel->intProperties[PropertyNatalType] = 0; // the local moment's chart
        wheel->intProperties[PropertyPlanetaryReturn] = entry;
        TextCapture printed(QSize(600, 600));
        capture(page, printed);
        const QDateTime shown = atReturn ? returnMoment : appLocal.utcDateTime();
        // Only the moment depends on the choice; the place stays that of the local record, for the
        // houses as well.
        const SwetestReference::Moment m = SwetestReference::at(shown, appLocal.latitude(), appLocal.longitude());
        const double expected = std::fmod(m.point(1).x() + 180.0 - m.houses.value("Ascendant") + 720.0, 360.0);
        bool placed = false;
        for (const TextCapture::Text &text : printed.texts()) {
            if (text.text != Planets::glyph(1))
                continue;
            const QPointF d = text.centre - QPointF(300, 300);
            placed = placed || ImageProbes::angleDifference(std::atan2(-d.y(), d.x()) * 180.0 / M_PI, expected) < 6;
        }
        QVERIFY(placed);
    }
};

QTEST_MAIN(TestChartItems)
#include "tst_chartitems.moc"
