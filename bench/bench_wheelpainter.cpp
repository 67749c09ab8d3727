/*
 * Times the painting of a two-ring wheel apart from its calculation. The chart is computed once on
 * a worker thread before the benchmarks start and kept in two lists, which every repaint then
 * reads. The two benchmarks share one painting loop and differ in the flag given to the wheel's
 * constructor; their argument is the alignment.
 */
#include "BenchmarkMain.h"
#include "CalculateNatalChart.h"
#include "ChartInputs.h"
#include "GlobalEnums.h"
#include "NatalChartFirst.h"
#include "ThreadCreate.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPointer>

namespace {

QList<NatalData> charts;
QList<Aspect> aspects;

// Natal chart with transits, every point and aspect on: the busiest wheel the program draws.
void computeTransitWheel()
{
    AstroSettings settings;
    for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
        settings.setFlag(flag, true);
    auto *worker = new CalculateNatalChart;
    QPointer<ThreadCreate> creator = new ThreadCreate(worker);
    QEventLoop loop;
    // The loop as context object makes the lambda run on this thread, although the worker computes
    // on another, so the lists are written where they are later read.
    QObject::connect(worker, &CalculateNatalChart::result, &loop,
                     [&loop](const QList<NatalData> &c, const QList<Aspect> &a) {
                         charts = c;
                         aspects = a;
                         loop.quit();
                     });
    worker->setAstroSettings(settings);
    worker->setTypeNatal(GlobalEnums::PersonalTransit);
    worker->setPersonalData(ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40));
    worker->setLocalData(ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35));
    creator->start();
    loop.exec();
    // The result arrives before the thread is torn down. Waiting for the creator to go keeps that
    // teardown out of the first measurement.
    while (!creator.isNull())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One repaint as the view makes it every second while the wheel follows the clock: the same
// painter, new data handed over, the whole wheel painted at 800 pixels.
void repaint(benchmark::State &state, bool directDraw, int align)
{
    NatalChartFirst wheel(directDraw);
    wheel.setAlignNatal(align);
    wheel.setShowRetrograde(true);
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        wheel.setNatalData(charts);
        wheel.setAspects(aspects);
        // Without clearing, the antialiased edges would build up over the previous wheel. The
        // painter of the last iteration has already ended here, as it lives inside the loop body.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        wheel.setChartWidth(800);
        wheel.paint(&painter);
    }
    state.counters["aspects"] = aspects.size();
}

} // namespace

static void BM_twoRingRepaintOnScreen(benchmark::State &state)
{
    repaint(state, false, int(state.range(0)));
}
BENCHMARK(BM_twoRingRepaintOnScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_twoRingPaintForReport(benchmark::State &state)
{
    repaint(state, true, int(state.range(0)));
}
BENCHMARK(BM_twoRingPaintForReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runPaintingBenchmarks(argc, argv, computeTransitWheel);
}
