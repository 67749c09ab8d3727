/*
 * Checks a printed ephemeris graph by painting it into an image and probing pixels, and by reading
 * the geometry and dates behind it. Most tests hand ready-made longitudes and moments to the
 * chart, so that the expected heights can be worked out by hand. The others request a real
 * calculation, which ends with a signal, and one of them compares the dates and the curve with
 * swetest's values. A probe subclass opens the engine's inner fields, and small builders supply
 * series, dates, a place and settings. The computer's zone is shared by the whole process, so it
 * is put back to UTC after each test.
 */
#include "ChartInputs.h"
#include "EphemerisChartReport.h"
#include "EventWait.h"
#include "ImageProbes.h"
#include "Planets.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// The report graph with its engine's geometry in reach of the probes.
class ProbeChart : public EphemerisChartReport
{
public:
    using EphemerisChart::angleEnd;
    using EphemerisChart::angleStart;
    using EphemerisChart::dates;
    using EphemerisChart::labelStep;
    using EphemerisChart::sampleCount;
    using EphemerisChart::sampleX;
    using EphemerisChart::scaleEnd;
    using EphemerisChart::scaleStart;
    using EphemerisChart::series;
    using EphemerisChart::spacing;
};

// One curve with one sample for each longitude, in the given order. The list passed as dates
// beside it needs the same length, as sample i belongs to date i. Only the longitude of an item is
// set here.
EphemerisList constantSeries(int id, const QList<double> &longitudes)
{
    EphemerisList line;
    line.id = id;
    for (double longitude : longitudes) {
        EphemerisItem item;
        item.longitude = longitude;
        line.items.append(item);
    }
    return line;
}

// Consecutive midnights at UTC+1 from 1 January 2024. The day number is 1 + i with no carry into
// February, so a count above 31 would give invalid dates.
QList<QDateTime> days(int count)
{
    QList<QDateTime> moments;
    for (int i = 0; i < count; ++i)
        moments.append(QDateTime(QDate(2024, 1, 1 + i), QTime(0, 0), Qt::OffsetFromUTC, 3600));
    return moments;
}

QImage paintChart(ProbeChart &chart)
{
    // The image reaches past the graph area, by one margin unit on the right and 1.25 below, so
    // that what is drawn in those margins is in the picture too. The added 1 makes up for int()
    // cutting off the fraction.
    QImage image(int(chart.graphArea().right() + chart.marginUnit() + 1),
                 int(chart.graphArea().bottom() + 1.25 * chart.marginUnit() + 1), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill the colour probes could match
    // leftovers.
    image.fill(Qt::white);
    QPainter painter(&image);
    chart.paint(&painter);
    return image;
}

PersonalData berlin()
{
    return ChartInputs::record(QStringLiteral("Local"), QDate(2024, 3, 1), QTime(12, 0), 1.0f, 52.52, 13.405);
}

// Switches off the Moon and the planets up to Pluto; whatever is not named here, the Sun included,
// keeps its default.
AstroSettings sunOnly()
{
    AstroSettings settings;
    settings.moon = settings.mercury = settings.venus = settings.mars = false;
    settings.jupiter = settings.saturn = settings.uranus = settings.neptune = settings.pluto = false;
    return settings;
}

// Rows of a column band that hold a pixel of the colour.
int rowsWithColour(const QImage &image, int left, int right, int top, int bottom, const QColor &colour)
{
    int rows = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // A distance below 60 also accepts slightly blended shades of the colour. The break
            // makes a row count once however many of its pixels match, so the result is at most
            // bottom - top + 1.
            if (ImageProbes::colourDistance(image.pixelColor(x, y), colour) < 60) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

class TestEphemerisChart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // addApplicationFont returns -1 when it cannot load the font. Failing here keeps the tests
        // from running without the glyph font.
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
    }
    // Runs after each test and each data row, even a failed one, so a zone set by one test cannot
    // shift the dates of the next.
    void cleanup() { TestEnvironment::setComputerZone("UTC"); }

    // 0 degrees lies on the bottom edge of the graph area and 360 on its top; a curve stands at
    // the height its longitude gives.
    void scaleEdgesAndCurveHeight()
    {
        ProbeChart chart;
        chart.setPrintSize(900, 560);
        chart.setBackgroundColor("#ffffff");
        chart.setResultData({constantSeries(0, {90, 90, 90, 90}), constantSeries(4, {270, 270, 270, 270})}, days(4));
        const QRectF area = chart.graphArea();
        QVERIFY(qAbs(chart.yOf(0, 0) - area.bottom()) < 0.01);
        QVERIFY(qAbs(chart.yOf(360, 0) - area.top()) < 0.01);
        const QImage image = paintChart(chart);
        const Planets planets;
        const double middle = area.center().x();
        // 90 degrees is a quarter of the range, so its curve stands a quarter of the height above
        // the bottom; 270 stands a quarter below the top. The centre is 180 degrees, where neither
        // curve may show.
        QVERIFY(ImageProbes::hasColourNear(image, QPointF(middle, area.bottom() - area.height() / 4), planets.color(0)));
        QVERIFY(ImageProbes::hasColourNear(image, QPointF(middle, area.top() + area.height() / 4), planets.color(4)));
        QVERIFY(!ImageProbes::hasColourNear(image, QPointF(middle, area.center().y()), planets.color(0)));
    }

    // The grid keeps its own interval; the labels take the next one that divides the range.
    void degreeIntervals_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("labels");
        QTest::newRow("24 divides 360") << 24 << 24 << 24;
        // 360 / 7 is not whole, while 360 / 8 = 45 is, so the labels move to 8 and the grid stays
        // at 7.
        QTest::newRow("7 moves on to 8") << 7 << 7 << 8;
        QTest::newRow("one degree") << 1 << 1 << 1;
    }
    void degreeIntervals()
    {
        QFETCH(int, spacing);
        QFETCH(int, grid);
        QFETCH(int, labels);
        ProbeChart chart;
        chart.setPrintSize(800, 360 + 1.5 * chart.marginUnit());
        chart.spacing = spacing;
        QCOMPARE(chart.gridDegreeInterval(), grid);
        QCOMPARE(chart.labelDegreeInterval(), labels);
        // Only in the row with 7 do grid and labels differ, so only there can the picture tell
        // them apart.
        if (spacing != 7)
            return;
        // Ticks stand at multiples of 8 only, grid lines at multiples of 7.
        chart.setBackgroundColor("#ffffff");
        const QImage image = paintChart(chart);
        const double m = chart.marginUnit();
        // Looks for a dark pixel just inside one margin unit from the left edge. The row above is
        // tried as well, since rounding may put a thin line on either of the two.
        auto tickAt = [&](int degree) {
            const int y = qRound(chart.yOf(degree, 0));
            return qGray(image.pixel(int(0.95 * m), y)) < 128 || qGray(image.pixel(int(0.95 * m), y - 1)) < 128;
        };
        // 16 is a multiple of 8 but not of 7, and 14 the reverse, so each degree belongs to one of
        // the two intervals only.
        QVERIFY(tickAt(16));
        QVERIFY(!tickAt(14));
        // Grid lines may be very pale: a grey value below 250 on the white background of 255 is
        // enough.
        const QColor gridLine = image.pixelColor(int(chart.graphArea().center().x()), qRound(chart.yOf(14, 0)));
        QVERIFY2(qGray(gridLine.rgb()) < 250, "no grid line at 14 degrees");
    }

    // The Sun's curve passes at the height swetest's longitude gives, at the first, a middle and
    // the last moment; the rows are midnights at +2 while the computer keeps Berlin time.
    void knownPointAtThreeDates()
    {
        TestEnvironment::setComputerZone("Europe/Berlin");
        ProbeChart chart;
        chart.setPrintSize(1000, 600);
        chart.setBackgroundColor("#ffffff");
        QSignalSpy finished(&chart, &EphemerisChartReport::calcFinish);
        chart.setReportData(PersonalData(), berlin(), sunOnly(), QDateTime(QDate(2024, 10, 1), QTime(0, 0)), 1, 31, 2.0f);
        QVERIFY(EventWait::until([&] { return finished.count() == 1; }));
        QCOMPARE(chart.dates.size(), 31);
        // Midnight of 1 October at +2 is 22:00 UT on 30 September; 31 steps of 86400 seconds end
        // at 22:00 UT on 30 October.
        const QList<SwetestReference::Moment> reference =
            SwetestReference::series(QDateTime(QDate(2024, 9, 30), QTime(22, 0), Qt::UTC), 31, 86400);
        const QImage image = paintChart(chart);
        const QColor sun = Planets().color(0);
        for (int i : {0, 15, 30}) {
            // Berlin leaves summer time on 27 October 2024. Rows that followed the computer's zone
            // would be an hour late at i = 30, 23:00 UT instead of 22:00.
            QCOMPARE(chart.dates.at(i).toUTC(), reference.at(i).ut);
            // The first and last samples lie at the ends of the curve, so the probe moves 2 or 3
            // pixels inwards to where the line is surely drawn.
            const double x = chart.sampleX(i, 0) + (i == 0 ? 2 : i == 30 ? -3 : 0);
            const double y = chart.yOf(reference.at(i).point(0).x(), 0);
            QVERIFY2(ImageProbes::hasColourNear(image, QPointF(x, y), sun), qPrintable(QString::number(i)));
        }
    }

    void dateLabelFormats_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("text");
        QTest::newRow("hours") << 0 << "05.01 13";
        QTest::newRow("days") << 1 << "05.01.2024";
        QTest::newRow("weeks") << 2 << "05.01.2024";
        QTest::newRow("30 days") << 3 << "01.2024";
        QTest::newRow("180 days") << 4 << "01.2024";
        QTest::newRow("years") << 5 << "2024";
        QTest::newRow("no step") << 6 << "";
    }
    void dateLabelFormats()
    {
        QFETCH(int, step);
        QFETCH(QString, text);
        ProbeChart chart;
        // The label uses the moment's own clock: 13:40 at +5:30 is 08:10 UTC, yet the hourly form
        // expects 13, with the minutes dropped.
        chart.setResultData({}, {QDateTime(QDate(2024, 1, 5), QTime(13, 40), Qt::OffsetFromUTC, 19800)});
        chart.labelStep = step;
        // The engine's own forms, as the screen's graph labels its dates.
        QCOMPARE(chart.EphemerisChart::dateLabel(0), text);
    }

    // Printed, a day is labelled as the report's other dates print it: its month by name.
    void reportDateLabels()
    {
        ProbeChart chart;
        chart.setResultData({}, {QDateTime(QDate(2024, 1, 5), QTime(13, 40), Qt::OffsetFromUTC, 19800)});
        // The unqualified call takes the report's form; the engine's form for the same moment with
        // a step of days is 05.01.2024.
        QCOMPARE(chart.dateLabel(0), QStringLiteral("05 Jan 2024"));
    }

    void spreadLabels_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("size");
        QTest::addColumn<QList<double>>("expected");
        // The gap is 3 and 19 is needed, so 16 is missing and each label moves 8: 100 to 92 and
        // 103 to 111.
        QTest::newRow("two close: half the gap each") << QList<double>{100, 103} << 19.0 << QList<double>{92, 111};
        // Moving 5.5 each would give 344.5 and 363.5. The upper label is held at 360 and the lower
        // one takes up the rest, 360 - 19 = 341.
        QTest::newRow("held at the top") << QList<double>{350, 358} << 19.0 << QList<double>{341, 360};
        QTest::newRow("held at the bottom") << QList<double>{0, 2} << 19.0 << QList<double>{0, 19};
        // Three labels of 120 need 360, the whole range, and this counts as no room: the values
        // come back as they were.
        QTest::newRow("cannot fit: unchanged") << QList<double>{10, 11, 12} << 120.0 << QList<double>{10, 11, 12};
    }
    void spreadLabels()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, size);
        QFETCH(QList<double>, expected);
        const QList<double> spread = EphemerisChart::spreadLabels(values, size, 360);
        QCOMPARE(spread.size(), expected.size());
        for (int i = 0; i < spread.size(); ++i)
            QVERIFY2(std::fabs(spread.at(i) - expected.at(i)) < 0.02, qPrintable(QString::number(spread.at(i))));
    }

    // Thirteen glyphs bunched together, nearly filling the range: relaxation ends with every
    // neighbour apart, inside 0-360.
    void spreadManyLabelsEnds()
    {
        QList<double> values;
        // Thirteen times 27.6 is 358.8, just under 360, so there is barely room, and equal values
        // give no gap to start from.
        for (int i = 0; i < 13; ++i)
            values.append(180.0);
        const QList<double> spread = EphemerisChart::spreadLabels(values, 27.6, 360);
        QVERIFY(spread.first() >= 0 && spread.last() <= 360);
        // Relaxation only approaches the full 27.6, so a gap may fall short by up to 0.6.
        for (int i = 1; i < spread.size(); ++i)
            QVERIFY(spread.at(i) - spread.at(i - 1) > 27.0);
    }

    // A crossing of 0 degrees is interpolated across it in both directions.
    void edgeValuesAcrossZero_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::addColumn<double>("edge");
        // Unwrapped, the step runs from 350 to 370. A quarter step before its end is 365, which is
        // 5 degrees. Plain interpolation from 350 down to 10 would give 95.
        QTest::newRow("direct") << 350.0 << 10.0 << 5.0;
        // The mirror case runs from 10 to -10; a quarter step before the end is -5, which is 355.
        QTest::newRow("retrograde") << 10.0 << 350.0 << 355.0;
        QTest::newRow("no crossing") << 100.0 << 120.0 << 115.0;
    }
    void edgeValuesAcrossZero()
    {
        QFETCH(double, before);
        QFETCH(double, after);
        QFETCH(double, edge);
        ProbeChart chart;
        // Three margin units are added for what lies beside the graph, leaving 400 pixels for the
        // two steps between three samples.
        chart.setPrintSize(400 + 3 * chart.marginUnit(), 300);
        chart.setResultData({constantSeries(10, {before, after, after})}, days(3));
        // Two steps of 200 pixels; a quarter step before the middle sample.
        const QList<EphemerisChart::EdgeValue> values = chart.edgeValues(1, 50, true);
        QCOMPARE(values.size(), 1);
        QVERIFY2(std::fabs(values.first().second - edge) < 1e-3, qPrintable(QString::number(values.first().second)));
    }

    // Passing 0 degrees the curve leaves through one edge and comes back through the other, with
    // a dotted connector; no solid stroke runs across the graph's height.
    void crossingZero_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::newRow("direct, 355 to 5") << 0 << 355.0 << 5.0;
        QTest::newRow("retrograde node, 5 to 355") << 10 << 5.0 << 355.0;
    }
    void crossingZero()
    {
        QFETCH(int, id);
        QFETCH(double, before);
        QFETCH(double, after);
        ProbeChart chart;
        chart.setPrintSize(700, 500);
        chart.setBackgroundColor("#ffffff");
        chart.setResultData({constantSeries(id, {before, after})}, days(2));
        const QImage image = paintChart(chart);
        const QColor colour = Planets().color(id);
        const QRectF area = chart.graphArea();
        // The middle 40 percent of the height covers about 108 to 252 degrees. The short way
        // between 355 and 5 never enters it, so colour found there comes from the connector.
        const int band = int(area.height() * 0.4);
        const int rows = rowsWithColour(image, int(area.left()) + 1, int(area.right()) - 1,
                                        int(area.center().y() - band / 2), int(area.center().y() + band / 2), colour);
        // A solid stroke would colour nearly every row of the band; the gaps between the dots keep
        // the count below 80 percent.
        QVERIFY2(rows < band * 0.8, qPrintable(QString("%1 of %2 rows").arg(rows).arg(band)));
        QVERIFY(rows > 0); // the dotted connector
        QVERIFY(ImageProbes::hasColourNear(image, QPointF(area.left() + 3, chart.yOf(before, 0)), colour));
        QVERIFY(ImageProbes::hasColourNear(image, QPointF(area.right() - 3, chart.yOf(after, 0)), colour));
    }

    // Until data are asked for the sample line shows; asked, only data show, and a result of an
    // older request never replaces the newer one.
    void reportDataReplacesSample()
    {
        ProbeChart chart;
        QCOMPARE(chart.series.size(), 1);
        QCOMPARE(chart.dates.size(), 31);
        QSignalSpy finished(&chart, &EphemerisChartReport::calcFinish);
        chart.setReportData(PersonalData(), berlin(), sunOnly(), QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1, 400, 1.0f);
        // The sample goes as soon as data are requested, before any result has arrived.
        QVERIFY(chart.series.isEmpty());
        QVERIFY(chart.dates.isEmpty());
        // Asked while the request for 400 days may still be running. The two differ in length and
        // start, so the dates left at the end show whose result was kept.
        chart.setReportData(PersonalData(), berlin(), sunOnly(), QDateTime(QDate(2030, 6, 1), QTime(0, 0)), 1, 3, 1.0f);
        QVERIFY(EventWait::until([&] { return finished.count() == 1; }));
        // Gives a late result of the first request time to arrive; a second signal would then show
        // in the count.
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(chart.dates.size(), 3);
        QCOMPARE(chart.dates.first().date(), QDate(2030, 6, 1));
    }

    // The sample a new report item shows is dated from today's UTC date, whatever the computer's
    // zone: at +14 and -11 the two zones' own dates differ for most of the day.
    void sampleDaysFollowTheUtcDate()
    {
        QStringList labels;
        for (const char *zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "America/St_Johns"}) {
            TestEnvironment::setComputerZone(zone);
            // Built after the zone is set, since the constructor already makes the sample and its
            // dates.
            ProbeChart chart;
            labels << chart.dateLabel(0);
            // The first sample day is the day after the current UTC date, at 00:00 UTC.
            QCOMPARE(chart.dates.first(), QDateTime(QDateTime::currentDateTimeUtc().date().addDays(1), QTime(0, 0), Qt::UTC));
        }
        QCOMPARE(labels.count(labels.first()), labels.size());
    }

    void cachedResultsWithoutSignal()
    {
        ProbeChart chart;
        QSignalSpy finished(&chart, &EphemerisChartReport::calcFinish);
        // Results handed over directly are in place when the call returns. No calculation runs, so
        // calcFinish stays silent and the lists read back as given.
        chart.setResultData({constantSeries(0, {1, 2})}, days(2));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(chart.ephemerisList().first().items.size(), 2);
        QCOMPARE(chart.dateList(), days(2));
    }

    void moonAndLilithLeftOutFromMonthlySteps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("kept");
        QTest::newRow("week") << 2 << true;
        QTest::newRow("30 days") << 3 << false;
        QTest::newRow("year") << 5 << false;
    }
    void moonAndLilithLeftOutFromMonthlySteps()
    {
        QFETCH(int, step);
        QFETCH(bool, kept);
        ProbeChart chart;
        AstroSettings settings;
        // Switched on by hand so that the weekly row can show it being kept.
        settings.lilith = true;
        chart.setReportData(PersonalData(), berlin(), settings, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), step, 2, 1.0f);
        // The settings are read right after the request, without waiting for calcFinish: the
        // bodies are dropped when the request is made. The Sun stays in each row.
        QCOMPARE(chart.reportSettings().moon, kept);
        QCOMPARE(chart.reportSettings().lilith, kept);
        QCOMPARE(chart.reportSettings().sun, true);
        // The label step is 1 in all three rows, although the calculation steps are 2, 3 and 5.
        QCOMPARE(chart.labelStep, 1);
    }

    // Degenerate geometry and data draw what they can and never divide by zero.
    void degenerateCasesDrawSafely()
    {
        ProbeChart tiny;
        tiny.setPrintSize(10, 10);
        QImage small(20, 20, QImage::Format_ARGB32_Premultiplied);
        small.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&small);
            tiny.paint(&painter);
        }
        // With a size of 10 by 10 the margins leave no room for a graph, and the probed pixel must
        // stay white.
        QCOMPARE(small.pixelColor(5, 5), QColor(Qt::white));

        ProbeChart single;
        single.setPrintSize(600, 400);
        // One sample has no step to a next one, so the label interval cannot come from a distance
        // between samples; it must fall back to 1.
        single.setResultData({constantSeries(0, {45})}, days(1));
        QCOMPARE(single.sampleLabelEvery(), 1);
        paintChart(single);

        ProbeChart flat;
        flat.setPrintSize(600, 400);
        // Start and end are equal, so the range is 0 and the scale has nothing to divide by; it
        // must come back as 0.
        flat.scaleStart = flat.scaleEnd = 100;
        flat.angleStart = flat.angleEnd = 100;
        QCOMPARE(flat.verticalScale(), 0.0f);
        paintChart(flat);

        ProbeChart dense;
        dense.setPrintSize(300, 400);
        QList<double> longitudes;
        // Ends at 999 * 0.3 = 299.7, so the curve never crosses 0 degrees and only the density is
        // tested.
        for (int i = 0; i < 1000; ++i)
            longitudes.append(i * 0.3);
        QList<QDateTime> moments;
        for (int i = 0; i < 1000; ++i)
            moments.append(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(3600 * i));
        dense.setResultData({constantSeries(0, longitudes)}, moments);
        // A thousand samples on a page 300 wide lie less than a third of a unit apart, so only
        // some of them can carry a date label.
        QVERIFY(dense.sampleLabelEvery() > 1);
        paintChart(dense);
    }
};

// Loading fonts and drawing text need a GUI application object, which this macro creates before
// the tests run.
QTEST_MAIN(TestEphemerisChart)
#include "tst_ephemerischart.moc"
