#include "AspectPeriodGridView.h"
#include "AspectPeriodItem.h"
#include "AspectPeriodTable.h"
#include "AspectPeriodTableWithHeaders.h"
#include "AspectReadings.h"
#include "CalculateAspectPeriodTable.h"
#include "ChartInputs.h"
#include "EventWait.h"
#include "FormatDateTime.h"
#include "GlobalOptions.h"
#include "ImageProbes.h"
#include "Mediator.h"
#include "Planets.h"
#include "ProcessResources.h"
#include "TestEnvironment.h"
#include "TextCapture.h"
#include "ThreadCreate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHoverEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Born in Berlin; the present place keeps Berlin's summer offset, so the worker's frame (+2) is
// not the offset the computer's own zone has before the last Sunday of March.
const PersonalData person = ChartInputs::record(QStringLiteral("Person"), QDate(1980, 5, 17), QTime(14, 30), 2.0f,
                                                52.52, 13.40);
const PersonalData here = ChartInputs::record(QStringLiteral("Here"), QDate(2024, 6, 1), QTime(12, 0), 2.0f, 52.52,
                                              13.405);
constexpr int frameOffset = 2 * 3600;
constexpr int stepMinutes = 15;
// A month across the change to summer time on 31 March 2024.
const QDate firstDay(2024, 3, 15);
const QDate lastDay(2024, 4, 14);

AstroSettings majorAspectsOf(const QList<int> &bodies)
{
    AstroSettings settings = ChartInputs::noPoint();
    settings.majorAspects = true;
    constexpr int sunFlag = 3;
    for (int id : bodies)
        settings.setFlag(sunFlag + id, true);
    return settings;
}

const AstroSettings tenBodies = majorAspectsOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});

struct WorkerResult
{
    QList<AspectPeriod> periods;
    QMap<int, int> rows;
};

// The worker asked directly for the range the table asks for.
WorkerResult runWorker(const AstroSettings &settings, const QDate &first, const QDate &last, int typeTable)
{
    WorkerResult outcome;
    bool done = false;
    auto *worker = new CalculateAspectPeriodTable;
    QObject receiver;
    QObject::connect(worker, &CalculateAspectPeriodTable::result, &receiver,
                     [&](QList<AspectPeriod> periods, QMap<int, int> rows, quint64) {
                         outcome.periods = periods;
                         outcome.rows = rows;
                         done = true;
                     });
    auto *runner = new ThreadCreate(worker);
    worker->setPersonalData(person);
    worker->setLocalData(here);
    worker->setPartnerData(PersonalData());
    worker->setAstroSettings(settings);
    worker->setParameters(QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0)), stepMinutes,
                          typeTable, 0);
    runner->start();
    EventWait::until([&] { return done; });
    return outcome;
}

void prepare(AspectPeriodTable &table, const AstroSettings &settings, const QDate &first, const QDate &last,
             int typeTable = 1)
{
    emit Mediator::instance()->dataUpdate(person, here, PersonalData(), UpdateAspect);
    Mediator::release();
    table.setIsCustom(true);
    table.setAstroSettingsMap(settings.toVariantMap());
    table.setDateStartText(first.toString(dateFormat()));
    table.setDateEndText(last.toString(dateFormat()));
    table.setStep(stepMinutes);
    table.setTypeTable(typeTable);
    table.setTypeData(0);
}

bool calculateAndWait(AspectPeriodTable &table)
{
    QSignalSpy stopped(&table, &AspectPeriodTable::stopCalculate);
    if (!table.calculate())
        return false;
    return EventWait::until([&] { return stopped.count() == 1; });
}

// Days in the worker's frame from the first day's midnight.
double frameDays(const QDate &first, const QDateTime &moment)
{
    return QDateTime(first, QTime(0, 0), Qt::OffsetFromUTC, frameOffset).secsTo(moment) / 86400.0;
}

// Something other than the black background lies within radius of the point.
bool drawnNear(const QImage &image, const QPointF &point, int radius = 1)
{
    return ImageProbes::pixelsNear(image, point, radius, Qt::black, 1) < (2 * radius + 1) * (2 * radius + 1);
}

// A reading source that records what it was asked.
struct RecordingReadings : AspectReadings
{
    static inline int opened = 0;
    static inline QList<bool> personalFlags;
    static inline QString text;
    RecordingReadings() { ++opened; }
    QString transitAspectText(const Aspect &aspect, bool personal) override
    {
        personalFlags << personal;
        return aspect.begin.isNull() && aspect.end.isNull() ? text : QStringLiteral("dates were handed on");
    }
    QString synastryAspectText(const Planet &, const Aspect &, bool) override { return QString(); }
};

AspectPeriod squareOfMarsAndVenus()
{
    AspectPeriod period;
    period.id = AspectSquare;
    period.key = QStringLiteral("square");
    period.glyph = QStringLiteral("x");
    period.color = Qt::red;
    period.id1 = 4;
    period.id2 = 3;
    period.begin = QDateTime(QDate(2024, 3, 20), QTime(6, 15), Qt::OffsetFromUTC, frameOffset);
    period.end = QDateTime(QDate(2024, 3, 22), QTime(18, 45), Qt::OffsetFromUTC, frameOffset);
    return period;
}

} // namespace

class TestAspectPeriodTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
        TestEnvironment::setComputerZone("Europe/Berlin");
    }

    // A month of natal-to-transit aspects: every bar spans its period to the step, in the
    // worker's frame, on both sides of the change to summer time; it lies in its first point's
    // band on the row the worker gave it.
    void barsFollowTheWorkersPeriods()
    {
        const WorkerResult expected = runWorker(tenBodies, firstDay, lastDay, 1);
        QVERIFY(expected.periods.size() > 50);

        AspectPeriodTable table;
        table.setSize(QSizeF(400, 300));
        prepare(table, tenBodies, firstDay, lastDay);
        QVERIFY(calculateAndWait(table));
        table.arrange();
        QCOMPARE(table.numColumn(), 31);
        QCOMPARE(table.planets(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(table.maxLinePosition(), expected.rows);
        const QList<AspectPeriodItem *> bars = table.barItems();
        QCOMPARE(bars.size(), expected.periods.size());

        // Band tops in rows, from the rows the worker says each band needs.
        QMap<int, double> bandTop;
        double top = 0;
        for (int id : table.planets()) {
            bandTop[id] = top;
            top += expected.rows.value(id) + 1;
        }
        QCOMPARE(table.contentHeight(), float(2 + top * table.heightItem()));

        const double step = stepMinutes / 1440.0;
        bool crossesTheChange = false;
        for (int k = 0; k < bars.size(); ++k) {
            const AspectPeriod &period = expected.periods.at(k);
            const AspectPeriodItem *bar = bars.at(k);
            const double begin = qMax(0.0, frameDays(firstDay, period.begin));
            const double end = qMin(31.0, frameDays(firstDay, period.end));
            const double shownBegin = bar->x() / table.widthItem();
            const double shownEnd = (bar->x() + bar->width()) / table.widthItem();
            QVERIFY2(qAbs(shownBegin - begin) < step && qAbs(shownEnd - end) < step,
                     qPrintable(QStringLiteral("period %1: %2-%3 shown as %4-%5").arg(k).arg(begin).arg(end)
                                    .arg(shownBegin).arg(shownEnd)));
            crossesTheChange = crossesTheChange || (begin < 16.0 && end > 17.0);

            const double rows = bar->y() / table.heightItem() - 0.5;
            QCOMPARE(qRound(rows * 1000), qRound((bandTop.value(period.id1) + period.linePosition) * 1000));
            QVERIFY(period.linePosition < expected.rows.value(period.id1));
            QCOMPARE(bar->height(), double(table.heightItem()));
        }
        QVERIFY(crossesTheChange);
    }

    // On screen the grid is painted only where the page shows the table: the view takes the
    // shown part's place and size and draws the day and band lines that cross it, where the
    // whole table has them.
    void gridIsPaintedWhereTheTableShows()
    {
        AspectPeriodTable table;
        prepare(table, tenBodies, firstDay, lastDay);
        QVERIFY(calculateAndWait(table));
        table.arrange();
        table.setSize(QSizeF(table.contentWidth(), table.contentHeight()));
        table.arrange();
        const double w = table.widthItem();
        const QRectF shown(5.5 * w, 3.25 * table.heightItem(), 6 * w, 140);
        table.setVisibleArea(float(shown.x()), float(shown.y()), float(shown.width()), float(shown.height()));
        const auto views = table.findChildren<AspectPeriodGridView *>();
        QCOMPARE(views.size(), 1);
        AspectPeriodGridView *view = views.first();
        QCOMPARE(QRectF(view->position(), view->size()), shown);

        QImage image(shown.size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        view->paint(&painter);
        painter.end();
        // The band lines, in the view's coordinates.
        QList<double> bandLines;
        double y = 0;
        for (int id : table.planets()) {
            y += (table.maxLinePosition().value(id) + 1) * table.heightItem();
            bandLines << y - shown.y();
        }
        for (int row = 2; row < image.height() - 2; ++row) {
            const bool onBandLine = std::any_of(bandLines.cbegin(), bandLines.cend(),
                                                [row](double line) { return qAbs(line - row) < 2; });
            for (int day = 6; day <= 11; ++day) {
                QVERIFY2(drawnNear(image, QPointF(day * w - shown.x(), row)), qPrintable(QString::number(day)));
                if (!onBandLine)
                    QCOMPARE(image.pixelColor(int((day - 0.5) * w - shown.x()), row), QColor(Qt::black));
            }
        }
        QVERIFY(std::any_of(bandLines.cbegin(), bandLines.cend(), [&](double line) {
            return line > 2 && line < image.height() - 2 && drawnNear(image, QPointF(2 * w, line));
        }));
    }

    // Periods that begin before the first day or end after the last are cut at the range's
    // edges.
    void barsAreCutAtTheRange()
    {
        AspectPeriodTable table;
        table.setSize(QSizeF(700, 300));
        prepare(table, majorAspectsOf({0, 1}), QDate(2024, 3, 15), QDate(2024, 3, 16));
        QVERIFY(calculateAndWait(table));
        table.arrange();
        int cut = 0;
        for (AspectPeriodItem *bar : table.barItems()) {
            const AspectPeriod &period = bar->period();
            if (period.begin.date() < QDate(2024, 3, 15)) {
                QCOMPARE(bar->x(), 0.0);
                ++cut;
            }
            if (period.end.date() > QDate(2024, 3, 16)) {
                QVERIFY(qAbs(bar->x() + bar->width() - 2 * table.widthItem()) < 1e-3);
                ++cut;
            }
            QVERIFY(bar->x() >= 0 && bar->x() + bar->width() <= 2 * table.widthItem() + 1e-3);
        }
        QVERIFY(cut > 0);
    }

    // calculate() refuses what it cannot compute and leaves the table shown as it was.
    void refusedRequestsKeepTheTable_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<AstroSettings>("settings");
        const QString first = QDate(2024, 3, 15).toString("dd.MM.yyyy");
        const QString last = QDate(2024, 3, 17).toString("dd.MM.yyyy");
        QTest::newRow("start does not read") << "31.02.2024" << last << tenBodies;
        QTest::newRow("end does not read") << first << "soon" << tenBodies;
        QTest::newRow("end before start") << last << first << tenBodies;
        AstroSettings noAspects = tenBodies;
        noAspects.majorAspects = false;
        QTest::newRow("no aspect kind") << first << last << noAspects;
        AstroSettings noPoint = ChartInputs::noPoint();
        noPoint.majorAspects = true;
        QTest::newRow("no point") << first << last << noPoint;
    }
    void refusedRequestsKeepTheTable()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(AstroSettings, settings);
        AspectPeriodTable table;
        table.setSize(QSizeF(700, 300));
        prepare(table, majorAspectsOf({0, 1, 2}), QDate(2024, 3, 15), QDate(2024, 3, 17));
        QVERIFY(calculateAndWait(table));
        table.arrange();
        const int bars = table.barItems().size();
        QVERIFY(bars > 0);
        const QList<int> planets = table.planets();

        QSignalSpy started(&table, &AspectPeriodTable::startCalculate);
        table.setDateStartText(start);
        table.setDateEndText(end);
        table.setAstroSettingsMap(settings.toVariantMap());
        QVERIFY(!table.calculate());
        QCOMPARE(started.count(), 0);
        table.arrange();
        QCOMPARE(table.barItems().size(), bars);
        QCOMPARE(table.planets(), planets);
        QCOMPARE(table.numColumn(), 3);
    }

    // Before any calculation, and for a report without a point or with a range that ends before
    // it starts, only the headers and frame lines are drawn: no size is divided by zero.
    void emptyTablesDrawHeadersOnly()
    {
        AspectPeriodTable screen;
        screen.setSize(QSizeF(300, 200));
        screen.arrange();
        QVERIFY(std::isfinite(screen.widthItem()) && std::isfinite(screen.contentWidth()));
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        screen.paint(&painter);
        painter.end();
        QVERIFY(drawnNear(image, QPointF(1, 1)));

        // Without a point: the captions and no band line below them. With the end before the
        // start: the glyph column and no day line right of the grid's left edge.
        AstroSettings noPoint = ChartInputs::noPoint();
        noPoint.majorAspects = true;
        const struct { AstroSettings settings; QDate end; QPoint emptyFrom; QPoint emptyTo; } reports[] = {
            {noPoint, QDate(2024, 3, 20), {75, 55}, {75, 299}}, {tenBodies, QDate(2024, 3, 10), {55, 60}, {399, 60}}};
        for (const auto &report : reports) {
            AspectPeriodTableWithHeaders table;
            table.setPrintSize(400, 300);
            table.setReportPeriod(report.settings, QDate(2024, 3, 15), report.end);
            QVERIFY(!table.calculateAndWait());
            QImage page(400, 300, QImage::Format_ARGB32);
            page.fill(Qt::black);
            QPainter onPage(&page);
            table.paint(&onPage);
            onPage.end();
            QVERIFY(std::isfinite(table.widthItem()) && std::isfinite(table.heightItem()));
            QVERIFY(drawnNear(page, QPointF(25, 50)) || drawnNear(page, QPointF(60, 50)));
            const QRect empty(report.emptyFrom, report.emptyTo);
            for (int y = empty.top(); y <= empty.bottom(); ++y)
                for (int x = empty.left(); x <= empty.right(); ++x)
                    QCOMPARE(page.pixelColor(x, y), QColor(Qt::black));
        }
    }

    // Requests overtake each other: only the newest one's result is shown.
    void onlyTheNewestResultShows()
    {
        AspectPeriodTable table;
        prepare(table, majorAspectsOf({0, 1, 2, 3, 4}), QDate(2024, 1, 1), QDate(2024, 1, 31));
        QSignalSpy stopped(&table, &AspectPeriodTable::stopCalculate);
        QVERIFY(table.calculate());
        table.setDateStartText(QDate(2024, 5, 1).toString(dateFormat()));
        table.setDateEndText(QDate(2024, 5, 1).toString(dateFormat()));
        QVERIFY(table.calculate());
        QVERIFY(EventWait::until([&] { return stopped.count() == 1; }));
        QTest::qWait(1500);
        QCOMPARE(stopped.count(), 1);
        for (const AspectPeriod &period : table.aspectPeriods())
            QVERIFY(period.end.date() >= QDate(2024, 5, 1) && period.begin.date() <= QDate(2024, 5, 1));
        QCOMPARE(table.numColumn(), 1);
    }

    // A search overtaken by a newer request, or whose table goes, stops computing: its thread
    // ends long before a century's search could.
    void overtakenSearchesEnd_data()
    {
        QTest::addColumn<bool>("tableDeleted");
        QTest::newRow("a newer request") << false;
        QTest::newRow("the table deleted") << true;
    }

    void overtakenSearchesEnd()
    {
        QFETCH(bool, tableDeleted);
        const int threads = ProcessResources::threadCount();
        auto table = std::make_unique<AspectPeriodTable>();
        prepare(*table, tenBodies, QDate(2024, 1, 1), QDate(2123, 12, 31));
        QSignalSpy progress(table.get(), &AspectPeriodTable::currentProccesChanged);
        QVERIFY(table->calculate());
        QVERIFY(EventWait::until([&] { return progress.count() > 0; }));
        if (tableDeleted) {
            table.reset();
        } else {
            table->setDateEndText(QDate(2024, 1, 1).toString(dateFormat()));
            QVERIFY(calculateAndWait(*table));
            QCOMPARE(table->numColumn(), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(ProcessResources::threadCount(), threads, 20000);
    }

    // Hovering a bar names its points as the table type orders them; pressing it reads the
    // aspect's text without the period's dates and shows them under the enlarged title; a
    // second bar pressed gives the first its rest fill back.
    void toolTipAndReading_data()
    {
        QTest::addColumn<int>("typeTable");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("common position") << 0 << "Mars square Venus";
        QTest::newRow("natal to transit") << 1 << "Venus square Mars";
    }
    void toolTipAndReading()
    {
        QFETCH(int, typeTable);
        QFETCH(QString, firstLine);
        AspectPeriodTable table;
        table.setSize(QSizeF(700, 300));
        prepare(table, majorAspectsOf({3, 4}), QDate(2024, 3, 15), QDate(2024, 3, 25), typeTable);
        AspectPeriod later = squareOfMarsAndVenus();
        later.begin = later.begin.addDays(2);
        later.end = later.end.addDays(2);
        later.linePosition = 1;
        // The result as the worker would hand it to the table's first request.
        const QList<AspectPeriod> periods{squareOfMarsAndVenus(), later};
        const QMap<int, int> rows{{4, 2}};
        const quint64 request = 0;
        QVERIFY(QMetaObject::invokeMethod(&table, "resultPeriod", QGenericArgument("QList<AspectPeriod>", &periods),
                                          QGenericArgument("QMap<int,int>", &rows), Q_ARG(quint64, request)));
        table.arrange();
        QCOMPARE(table.barItems().size(), 2);

        QSignalSpy tooltip(&table, &AspectPeriodTable::openToolTip);
        QSignalSpy closed(&table, &AspectPeriodTable::closeToolTip);
        AspectPeriodItem *bar = table.barItems().first();
        QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 3), QPointF());
        QCoreApplication::sendEvent(bar, &enter);
        QCOMPARE(tooltip.count(), 1);
        QCOMPARE(tooltip.first().at(1).toString(),
                 firstLine + "\n20 Mar 2024 06:15 - 22 Mar 2024 18:45");
        QCOMPARE(tooltip.first().at(0).toPoint(), QPoint(int(bar->x() + 5), int(bar->y() + bar->barRect().height())));
        QHoverEvent leave(QEvent::HoverLeave, QPointF(), QPointF(5, 3));
        QCoreApplication::sendEvent(bar, &leave);
        QCOMPARE(closed.count(), 1);

        RecordingReadings::opened = 0;
        RecordingReadings::personalFlags.clear();
        RecordingReadings::text = QStringLiteral("<p><b><i>Mars square Venus</i></b></p><p>Body.</p>");
        AspectReadings::install([] { return std::unique_ptr<AspectReadings>(new RecordingReadings); });
        QSignalSpy info(&table, &AspectPeriodTable::infoAspect);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.first().at(0).toString(),
                 QStringLiteral("<p><b><i><font size=\"5\" color=\"#fff\">Mars square Venus</font></i></b><br>"
                                "20 Mar 2024 06:15 - 22 Mar 2024 18:45</p><p>Body.</p>"));
        QCOMPARE(RecordingReadings::personalFlags, QList<bool>{typeTable != 0});
        QCOMPARE(bar->alpha(), AspectPeriodItem::selectedAlpha);
        QCOMPARE(table.selectedBar(), 0);

        QCoreApplication::sendEvent(table.barItems().at(1), &press);
        QCOMPARE(bar->alpha(), AspectPeriodItem::restAlpha);
        QCOMPARE(table.barItems().at(1)->alpha(), AspectPeriodItem::selectedAlpha);
        QCOMPARE(RecordingReadings::opened, 1);
        AspectReadings::install(nullptr);
    }

    // The title is only enlarged when the reading holds a whole one.
    void readingsWithoutAWholeTitle_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::newRow("no title") << "<p>Plain text.</p>";
        QTest::newRow("title never closed") << "<p><b><i>Mars square Venus</p>";
        QTest::newRow("closing before opening") << "</i></b><p><b><i>Mars</p>";
        QTest::newRow("empty") << "";
    }
    void readingsWithoutAWholeTitle()
    {
        QFETCH(QString, reading);
        QCOMPARE(AspectPeriodTable::readingWithDates(reading, squareOfMarsAndVenus()), reading);
    }

    // A report table with a real month: the captions, the glyph column and print bars with the
    // printed fill where the worker's periods lie.
    void reportTablePaintsRealData()
    {
        const AstroSettings settings = majorAspectsOf({0, 1, 2, 3, 4});
        AspectPeriodTableWithHeaders table;
        table.setPrintSize(800, 500);
        table.setReportPeriod(settings, QDate(2024, 3, 1), QDate(2024, 3, 31));
        table.setReportData(person, here, PersonalData());
        QVERIFY(table.calculateAndWait());
        QVERIFY(!table.aspectPeriods().isEmpty());
        QImage page(800, 500, QImage::Format_ARGB32);
        page.fill(Qt::black);
        QPainter painter(&page);
        table.paint(&painter);
        painter.end();
        QCOMPARE(table.numColumn(), 31);
        QCOMPARE(table.widthItem(), float(750.0 / 31));

        // Every bar's middle holds its colour at the printed fill over black.
        for (int k = 0; k < table.aspectPeriods().size(); ++k) {
            const QRectF bar = table.barRectangle(k);
            if (bar.width() < 12)
                continue;
            QColor fill = table.aspectPeriods().at(k).color;
            const QColor printed = QColor::fromRgbF(fill.redF() * 75 / 255, fill.greenF() * 75 / 255, fill.blueF() * 75 / 255);
            QVERIFY2(ImageProbes::hasColourNear(page, QPointF(bar.left() + 4, bar.center().y()), printed, 1),
                     qPrintable(QStringLiteral("bar %1").arg(k)));
        }
        // The first caption cell's frame, and the Sun's glyph in its band's cell.
        QVERIFY(drawnNear(page, QPointF(60, 50)));
        QVERIFY(drawnNear(page, QPointF(25, 50 + table.heightItem() * (table.maxLinePosition().value(0) + 1) / 2), 6));
    }

    // A report painted before its search has ended shows the empty grid, never rows of its
    // own; deleted while the search runs, it is not reached by the late result.
    void reportPaintedBeforeItsResult()
    {
        auto table = std::make_unique<AspectPeriodTableWithHeaders>();
        table->setPrintSize(400, 300);
        table->setReportPeriod(majorAspectsOf({0, 1, 2, 3, 4}), QDate(2024, 3, 1), QDate(2024, 3, 31));
        table->setReportData(person, here, PersonalData());
        QSignalSpy stopped(table.get(), &AspectPeriodTable::stopCalculate);
        QVERIFY(table->calculate());
        QImage page(400, 300, QImage::Format_ARGB32);
        page.fill(Qt::black);
        QPainter painter(&page);
        table->paint(&painter);
        painter.end();
        QCOMPARE(stopped.count(), 0);
        // Five bands of one row each, the Sun's glyph in the middle of the first.
        QVERIFY(drawnNear(page, QPointF(25, 75), 6));
        // Grid lines are grey; a bar would bring its aspect's colour.
        for (int y = 51; y < 300; ++y)
            for (int x = 51; x < 400; ++x) {
                const QColor c = page.pixelColor(x, y);
                QVERIFY(c.red() == c.green() && c.green() == c.blue());
            }
        table.reset();
        QTest::qWait(1500);
    }

    // The day captions of a report table never run into each other: a month on a narrow table
    // captions every n-th day, starting with the first; on a wide one every day.
    void dayCaptionsDoNotOverlap_data()
    {
        QTest::addColumn<float>("width");
        QTest::addColumn<bool>("everyDay");
        QTest::newRow("wide") << 2000.0f << true;
        QTest::newRow("page width") << 760.0f << false;
        QTest::newRow("narrow") << 300.0f << false;
    }
    void dayCaptionsDoNotOverlap()
    {
        QFETCH(float, width);
        QFETCH(bool, everyDay);
        AspectPeriodTableWithHeaders table;
        table.setPrintSize(width, 300);
        table.setReportPeriod(majorAspectsOf({3, 4}), QDate(2024, 3, 1), QDate(2024, 3, 31));
        table.setResultData({squareOfMarsAndVenus()}, {{4, 1}});
        TextCapture printed(QSize(int(width), 300));
        QPainter painter(&printed);
        table.paint(&painter);
        painter.end();
        QList<TextCapture::Text> captions;
        for (const TextCapture::Text &text : printed.texts()) {
            if (text.at.y() < AspectPeriodTableWithHeaders::headerSize)
                captions << text;
        }
        QVERIFY(captions.size() >= 3);
        QCOMPARE(captions.first().text, QDate(2024, 3, 1).toString(dayMonthFormat()));
        QCOMPARE(captions.size() == 31, everyDay);
        double previousRight = AspectPeriodTableWithHeaders::headerSize;
        for (const TextCapture::Text &caption : qAsConst(captions)) {
            QVERIFY2(caption.at.x() > previousRight, qPrintable(caption.text));
            previousRight = 2 * caption.centre.x() - caption.at.x();
        }
        QVERIFY(previousRight <= width);
    }

    // A printed bar's label stays inside its bar, so that the labels of neighbouring bars never
    // run into each other, and is dark on the pale fill; a label that does not fit is left out.
    void printedLabelsStayInTheirBars_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("labelled");
        QTest::newRow("wide and tall") << QSizeF(160, 30) << true;
        QTest::newRow("wide and low") << QSizeF(160, 9) << true;
        QTest::newRow("narrow") << QSizeF(22, 30) << false;
        QTest::newRow("too low") << QSizeF(160, 4) << false;
    }
    void printedLabelsStayInTheirBars()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, labelled);
        AspectPeriod period = squareOfMarsAndVenus();
        period.glyph = QString(QChar(0xF519));
        period.color = QColor(0, 160, 80);
        const QRectF rect(QPointF(40, 40), size);
        QImage page(240, 120, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        AspectPeriodItem(rect, period).paint(&painter);
        painter.end();
        // Outside the bar and its outline: paper.
        const QRect outline = rect.adjusted(-2, -2, 2, 2).toAlignedRect();
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                QVERIFY2(outline.contains(x, y) || page.pixel(x, y) == qRgb(255, 255, 255),
                         qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
        // Inside the outline: the fill, and the label darker than the fill.
        const QRect inside = rect.adjusted(3, 3, -3, -3).toAlignedRect();
        const int fill = qGray(page.pixel(inside.topLeft()));
        int darkest = 255;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                darkest = qMin(darkest, qGray(page.pixel(x, y)));
        QCOMPARE(darkest < fill - 60, labelled);
    }

    // A cached result paints without any search; a preview without data paints the empty grid.
    void reportTableFromCache()
    {
        AspectPeriodTableWithHeaders table;
        table.setPrintSize(400, 300);
        table.setReportPeriod(majorAspectsOf({3, 4}), QDate(2024, 3, 15), QDate(2024, 3, 25));
        QSignalSpy started(&table, &AspectPeriodTable::startCalculate);
        table.setResultData({squareOfMarsAndVenus()}, {{4, 1}});
        QImage page(400, 300, QImage::Format_ARGB32);
        page.fill(Qt::black);
        QPainter painter(&page);
        table.paint(&painter);
        painter.end();
        QCOMPARE(started.count(), 0);
        const QRectF bar = table.barRectangle(0);
        QVERIFY(qAbs(bar.left() - (50 + 350.0 / 11 * (5 + 6.25 / 24))) < 1e-3);
        QVERIFY(qAbs(bar.width() - 350.0 / 11 * (2 + 12.5 / 24)) < 1e-3);
        QVERIFY(ImageProbes::hasColourNear(page, QPointF(bar.left() + 4, bar.center().y()), QColor(75, 0, 0), 1));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestAspectPeriodTable test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_aspectperiodtable.moc"
