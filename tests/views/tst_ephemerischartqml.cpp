#include "ChartInputs.h"
#include "EphemerisChartQml.h"
#include "EventWait.h"
#include "FormatDateTime.h"
#include "Planets.h"
#include "Mediator.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTest>

#include <cmath>

namespace {

// The graph with its mouse handlers in reach, driven as the scene would drive it.
class ProbeGraph : public EphemerisChartQml
{
public:
    QImage paintOnce()
    {
        QImage image(int(width()), int(height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        paint(&painter);
        return image;
    }
    void press(const QPointF &at)
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        mousePressEvent(&event);
    }
    void move(const QPointF &at)
    {
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        mouseMoveEvent(&event);
    }
    void release(const QPointF &at)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        mouseReleaseEvent(&event);
    }
    void turnWheel(const QPointF &at, int delta)
    {
        QWheelEvent event(at, at, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        wheelEvent(&event);
    }
    bool settle()
    {
        return EventWait::until([this] { return isMove() && !moments().isEmpty(); }, 60000);
    }
    double marginPx() const { return marginUnit(); }
};

PersonalData berlin()
{
    return ChartInputs::record(QStringLiteral("Local"), QDate(2024, 3, 1), QTime(12, 0), 1.0f, 52.52, 13.405);
}

void broadcast(const PersonalData &local)
{
    Mediator *mediator = Mediator::instance();
    emit mediator->dataUpdate(PersonalData(), local, PersonalData(), UpdateAll);
    Mediator::release();
}

// A graph 1000 pixels wide, painted a few times before any data came, then filled with the
// Berlin local data from start on.
bool startGraph(ProbeGraph &graph, const QDateTime &start, float utc, int step = 1)
{
    graph.setSize(QSizeF(1000, 500));
    graph.setUtc(utc);
    graph.setTypeStep(step);
    graph.setDateTimeStart(start);
    for (int i = 0; i < 3; ++i)
        graph.paintOnce();
    QCoreApplication::processEvents();
    broadcast(berlin());
    return graph.settle();
}

} // namespace

class TestEphemerisChartQml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
    }
    void cleanup() { TestEnvironment::setComputerZone("UTC"); }
    // A graph gone while its kept worker still ran leaves that worker's thread to end and delete
    // it on a later turn of the event loop, which a test run has no more of: end them all here,
    // as the program does when it quits.
    void cleanupTestCase() { ThreadCreate::stopAll(); }

    // Daily samples are midnights at the graph's offset, one day apart, through the computer's
    // own summer-time changes; the window holds one sample per step width.
    void samplesKeepToTheOffset_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<float>("utc");
        QTest::newRow("March change at +1") << QDateTime(QDate(2024, 3, 20), QTime(0, 0), Qt::OffsetFromUTC, 3600) << 1.0f;
        QTest::newRow("October change at +2") << QDateTime(QDate(2024, 10, 15), QTime(0, 0), Qt::OffsetFromUTC, 7200) << 2.0f;
        QTest::newRow("March change at +5:30") << QDateTime(QDate(2024, 3, 20), QTime(0, 0), Qt::OffsetFromUTC, 19800) << 5.5f;
    }
    void samplesKeepToTheOffset()
    {
        QFETCH(QDateTime, start);
        QFETCH(float, utc);
        TestEnvironment::setComputerZone("Europe/Berlin");
        ProbeGraph graph;
        QVERIFY(startGraph(graph, start, utc));
        const QList<QDateTime> moments = graph.moments();
        const int across = int(std::ceil((1000 - 3 * graph.marginPx()) / graph.stepPixels()));
        QCOMPARE(moments.size(), across + 1);
        QCOMPARE(moments.first(), start);
        for (int i = 0; i < moments.size(); ++i) {
            QCOMPARE(moments.at(i).time(), QTime(0, 0));
            QCOMPARE(moments.at(i).offsetFromUtc(), int(utc * 3600));
            QCOMPARE(start.secsTo(moments.at(i)), qint64(i) * 86400);
        }
        QCOMPARE(graph.lineCount(), 10);
        QCOMPARE(graph.linePoints(0).size(), moments.size());
        QVERIFY(graph.linePoints(10).isEmpty());
    }

    // "Precise" computes one sample per pixel and still labels each day at its own midnight: a
    // day is a whole number of steps, so every label stands on the sample of its day's first
    // moment, with that day's date, where the curves have it.
    void preciseLabelsStandOnTheirDays()
    {
        ProbeGraph graph;
        const QDateTime start(QDate(2026, 12, 14), QTime(0, 0), Qt::OffsetFromUTC, 3600);
        QVERIFY(startGraph(graph, start, 1.0f));
        graph.precise();
        QVERIFY(graph.settle());
        QCOMPARE(graph.stepPixels(), 1);
        const QList<QDateTime> moments = graph.moments();
        QVERIFY(moments.size() > 500);
        QCOMPARE(moments.first(), start);
        const QList<int> labelled = graph.labelledSamples();
        QVERIFY(labelled.size() > 10);
        for (int k = 0; k < labelled.size(); ++k) {
            const QDateTime day = start.addDays(k);
            QCOMPARE(moments.at(labelled.at(k)), day);
            QCOMPARE(graph.dateLabel(labelled.at(k)), day.toString(dateFormat()));
        }
        // No day's midnight is left without its sample.
        QCOMPARE(labelled.size(), int(start.daysTo(moments.last())) + 1);
    }

    // Without an offset of the user's, a range takes the present place's offset of its first
    // day, not the offset of the chart moment (a summer day of 1995 at Sao Paulo, at -2; Sao
    // Paulo keeps no summer time since 2019); a new place's range is read at its own offset.
    void rangeAtThePlacesOwnOffset()
    {
        ProbeGraph graph;
        graph.setSize(QSizeF(1000, 500));
        graph.setTypeStep(1);
        graph.setDateTimeStart(QDateTime(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC));
        const PersonalData saoPaulo = ChartInputs::inZone(QDateTime(QDate(1995, 10, 15), QTime(12, 0)),
                                                          "America/Sao_Paulo", 0.0f, -23.55, -46.63);
        QCOMPARE(saoPaulo.utcOffset(), -2.0f);
        broadcast(saoPaulo);
        QVERIFY(graph.settle());
        QCOMPARE(graph.utc(), -3.0f);
        QCOMPARE(graph.moments().first(), QDateTime(QDate(2026, 12, 14), QTime(0, 0), Qt::OffsetFromUTC, -3 * 3600));

        QSignalSpy refilled(&graph, &EphemerisChartQml::utcChanged);
        broadcast(ChartInputs::inZone(QDateTime(QDate(2026, 7, 14), QTime(12, 0)), "Europe/Berlin", 0.0f, 52.52, 13.405));
        QVERIFY(EventWait::until([&] { return graph.isMove() && graph.moments().first().offsetFromUtc() == 3600; }, 60000));
        QCOMPARE(graph.utc(), 1.0f);
        QCOMPARE(graph.moments().first().time(), QTime(0, 0));
        QCOMPARE(refilled.count(), 1);
    }

    // Dragged sideways by N step widths, the graph starts N steps later (or earlier), and the
    // samples that came into view are computed.
    void dragMovesByWholeSteps()
    {
        ProbeGraph graph;
        const QDateTime start(QDate(2024, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600);
        QVERIFY(startGraph(graph, start, 1.0f));
        graph.paintOnce();
        QCOMPARE(graph.displayStartMoment(), start);
        const int step = graph.stepPixels();

        graph.press(QPointF(600, 250));
        graph.move(QPointF(600 - 3 * step, 250));
        graph.release(QPointF(600 - 3 * step, 250));
        graph.paintOnce();
        QCOMPARE(graph.displayStartMoment(), start.addDays(3));
        QVERIFY(graph.settle());
        QVERIFY(graph.moments().last() >= graph.displayEndMoment());

        graph.paintOnce();
        graph.press(QPointF(400, 250));
        graph.move(QPointF(400 + 5 * step, 250));
        graph.release(QPointF(400 + 5 * step, 250));
        QVERIFY(graph.settle());
        graph.paintOnce();
        QCOMPARE(graph.displayStartMoment(), start.addDays(-2));
        QCOMPARE(graph.moments().first(), start.addDays(-3));
    }

    // Turned forwards the wheel takes the next finer step around the sample under the mouse;
    // backwards the next coarser one, and a year's step computes one sample per pixel.
    void wheelChangesTheStep()
    {
        ProbeGraph graph;
        const QDateTime start(QDate(2024, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600);
        QVERIFY(startGraph(graph, start, 1.0f));
        const int step = graph.stepPixels();
        graph.turnWheel(QPointF(2 * graph.marginPx() + 10 * step + 1, 200), 120);
        QCOMPARE(graph.typeStep(), 0);
        QVERIFY(graph.settle());
        QCOMPARE(graph.moments().first(), start.addDays(10).addSecs(-5 * 3600));
        QCOMPARE(graph.moments().at(1), start.addDays(10).addSecs(-4 * 3600));

        graph.setTypeStep(4);
        QVERIFY(graph.settle());
        QVERIFY(!graph.isPrecise());
        graph.turnWheel(QPointF(500, 200), -120);
        QCOMPARE(graph.typeStep(), 5);
        QVERIFY(graph.settle());
        QVERIFY(graph.isPrecise());
        QCOMPARE(graph.stepPixels(), 1);
        // A year's step leaves the Moon out.
        QCOMPARE(graph.lineCount(), 9);
        graph.turnWheel(QPointF(500, 200), -120);
        QCOMPARE(graph.typeStep(), 5);
    }

    // A full update with the same data only repaints; the graph listens to the Mediator once,
    // however often it was painted before its first fill, and asks it for no broadcast.
    void identicalBroadcastDoesNotRefill()
    {
        Mediator *mediator = Mediator::instance();
        QSignalSpy broadcasts(mediator, &Mediator::dataUpdate);
        ProbeGraph graph;
        QVERIFY(startGraph(graph, QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600), 1.0f));
        QCOMPARE(broadcasts.count(), 1);
        Mediator::release();
        const QList<QDateTime> before = graph.moments();
        broadcast(berlin());
        QVERIFY(graph.isMove());
        QTest::qWait(200);
        QVERIFY(graph.isMove());
        QCOMPARE(graph.moments(), before);
    }

    // Restarts while a fill runs: only the newest offset's samples end up in the graph.
    void restartsDropOlderResults()
    {
        ProbeGraph graph;
        QVERIFY(startGraph(graph, QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600), 1.0f));
        graph.setUtc(2.0f);
        graph.setUtc(-3.0f);
        graph.setUtc(5.5f);
        QVERIFY(graph.settle());
        const QList<QDateTime> moments = graph.moments();
        QVERIFY(moments.size() > 10);
        for (const QDateTime &moment : moments) {
            QCOMPARE(moment.offsetFromUtc(), 19800);
            QCOMPARE(moment.time(), QTime(0, 0));
        }
        QCOMPARE(moments.first().date(), QDate(2024, 6, 1));
    }

    // The graph paints its curves itself: through every sample of each point in the point's
    // colour, not straight across the graph where a point passes 0 degrees; and a graph painted
    // while its samples came in shows what one painted once at the end shows.
    // A graph left and shown again paints the same curves: its curve image went with the page
    // and is drawn anew from the series the graph kept.
    void curvesComeBackAfterThePageWasLeft()
    {
        ProbeGraph graph;
        QVERIFY(startGraph(graph, QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600), 1.0f));
        const QImage shown = graph.paintOnce();
        graph.setVisible(false);
        graph.setVisible(true);
        QCOMPARE(graph.paintOnce(), shown);
    }

    void curvesArePainted()
    {
        ProbeGraph growing;
        growing.setSize(QSizeF(1000, 500));
        growing.setUtc(1.0f);
        growing.setDateTimeStart(QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600));
        broadcast(berlin());
        QVERIFY(EventWait::until([&] {
            growing.paintOnce();
            return growing.isMove() && !growing.moments().isEmpty();
        }, 60000));
        const QImage painted = growing.paintOnce();

        const Planets planets;
        const QRect area = growing.rectGraph().adjusted(2, 2, -2, -2);
        const auto near = [](QRgb pixel, const QColor &colour) {
            return std::abs(qRed(pixel) - colour.red()) < 60 && std::abs(qGreen(pixel) - colour.green()) < 60
                && std::abs(qBlue(pixel) - colour.blue()) < 60;
        };
        QList<QVariantList> curves;
        for (int i = 0; i < growing.lineCount(); ++i)
            curves << growing.linePoints(i);
        // Another curve within a few pixels may lie on top there.
        const auto alone = [&](int i, int k, const QPoint &middle) {
            for (int j = 0; j < curves.size(); ++j) {
                if (j != i && k < curves.at(j).size()) {
                    const QPointF other = (curves.at(j).at(k - 1).toPointF() + curves.at(j).at(k).toPointF()) / 2;
                    if (std::abs(other.y() - middle.y()) < 5)
                        return false;
                }
            }
            return true;
        };
        int crossings = 0;
        int checked = 0;
        for (int i = 0; i < curves.size(); ++i) {
            const QColor colour = planets.color(growing.ephemerisList().at(i).id);
            const QVariantList &points = curves.at(i);
            int shown = 0;
            int steady = 0;
            for (int k = 1; k < points.size(); ++k) {
                const QPointF a = points.at(k - 1).toPointF();
                const QPointF b = points.at(k).toPointF();
                // The pixel the segment's middle falls in.
                const QPoint middle(int(std::floor((a.x() + b.x()) / 2)), int(std::floor((a.y() + b.y()) / 2)));
                if (!area.contains(middle))
                    continue;
                if (std::abs(b.y() - a.y()) > 150) {
                    QVERIFY2(!near(painted.pixel(middle), colour), qPrintable(QStringLiteral("curve %1 across at %2").arg(i).arg(k)));
                    ++crossings;
                    continue;
                }
                if (!alone(i, k, middle))
                    continue;
                ++steady;
                shown += near(painted.pixel(middle), colour) ? 1 : 0;
            }
            checked += steady;
            QVERIFY2(shown == steady, qPrintable(QStringLiteral("curve %1: %2 of %3").arg(i).arg(shown).arg(steady)));
        }
        QVERIFY(crossings > 0);
        QVERIFY(checked > 100);

        ProbeGraph once;
        QVERIFY(startGraph(once, QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600), 1.0f));
        QCOMPARE(once.moments(), growing.moments());
        const QImage whole = once.paintOnce();
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                differing += near(whole.pixel(x, y), QColor(painted.pixel(x, y))) ? 0 : 1;
        // Where two curves cross, the one drawn last lies on top.
        QVERIFY2(differing < whole.width() * whole.height() / 500, qPrintable(QString::number(differing)));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEphemerisChartQml test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ephemerischartqml.moc"
