#include "BenchmarkMain.h"
#include "ChartInputs.h"
#include "EphemerisChartQml.h"
#include "EphemerisTable.h"
#include "EventWait.h"
#include "Mediator.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

Mediator *mediator = nullptr;

const PersonalData local = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 1.0f, 52.52, 13.40);

// The graph with its mouse handlers in reach, as the scene drives them.
class DraggedGraph : public EphemerisChartQml
{
public:
    void press(double x) { send(QEvent::MouseButtonPress, x, Qt::LeftButton); }
    void move(double x) { send(QEvent::MouseMove, x, Qt::NoButton); }

private:
    void send(QEvent::Type type, double x, Qt::MouseButton button)
    {
        QMouseEvent event(type, QPointF(x, 300), button, Qt::LeftButton, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            mousePressEvent(&event);
        else
            mouseMoveEvent(&event);
    }
};

void waitForFill(EphemerisChartQml &graph)
{
    EventWait::until([&] { return graph.isMove() && !graph.moments().isEmpty(); }, 60000);
}

// A graph 1600 pixels wide at the step "1 day", connected and filled once.
void prepareGraph(EphemerisChartQml &graph, QImage &image)
{
    graph.setSize({1600, 800});
    QPainter painter(&image);
    graph.paint(&painter);
    painter.end();
    QCoreApplication::processEvents();
    emit mediator->dataUpdate(PersonalData(), local, PersonalData(), UpdateAll);
    waitForFill(graph);
}

} // namespace

// One month of the ephemeris table: the request on the worker thread, the result laid out and
// the whole table painted.
static void BM_tableMonthRequestToPainted(benchmark::State &state)
{
    EphemerisTable table;
    {
        QEventLoop loop;
        QObject::connect(&table, &EphemerisTable::calcFinish, &loop, &QEventLoop::quit);
        emit mediator->dataUpdate(PersonalData(), local, PersonalData(), UpdateAll);
        loop.exec();
    }
    QImage image(table.contentWidth(), table.contentHeight(), QImage::Format_ARGB32_Premultiplied);
    int month = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&table, &EphemerisTable::calcFinish, &loop, &QEventLoop::quit);
        table.setMonth(month++ % 12 + 1);
        table.startCalculate();
        loop.exec();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        table.paint(&painter);
    }
}
BENCHMARK(BM_tableMonthRequestToPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole fill of the graph at 1600 pixels and the step "1 day": the restart, then every sample
// computed one by one on the kept-alive worker and added to the curves.
static void BM_graphFill1600Day(benchmark::State &state)
{
    EphemerisChartQml graph;
    QImage image(1600, 800, QImage::Format_ARGB32_Premultiplied);
    prepareGraph(graph, image);
    for (auto _ : state) {
        graph.repaint();
        waitForFill(graph);
    }
    state.counters["samples"] = graph.moments().size();
}
BENCHMARK(BM_graphFill1600Day)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of a drag: the item's own paint (grid, axes, end glyphs) and the points of every curve
// that the page's Canvas reads.
static void BM_dragStepRepaint(benchmark::State &state)
{
    DraggedGraph graph;
    QImage image(1600, 800, QImage::Format_ARGB32_Premultiplied);
    prepareGraph(graph, image);
    graph.press(800);
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + graph.stepPixels()) % 400;
        graph.move(800 - offset);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        graph.paint(&painter);
        for (int i = 0; i < graph.lineCount(); ++i)
            benchmark::DoNotOptimize(graph.linePoints(i));
    }
}
BENCHMARK(BM_dragStepRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runPaintingBenchmarks(argc, argv, [] { mediator = Mediator::instance(); }, [] { Mediator::release(); });
}
