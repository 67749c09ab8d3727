#include "BenchmarkMain.h"
#include "MainWindowFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

// "Precise" on the graph page of the real main window, 1920 pixels wide: one sample per pixel,
// filled while the window goes on. Measured: the time until the last sample is in, and the
// longest time the GUI thread gave no turn to a timer that asks for one every millisecond (what
// a click would have waited). Software scene graph, offscreen unless a platform is set.
namespace {

std::unique_ptr<MainWindowFixture> window;

// The longest gap between two turns of the GUI thread's event loop while it runs.
class StallWatch
{
public:
    StallWatch()
    {
        QObject::connect(&ticks, &QTimer::timeout, [this] {
            longest = std::max(longest, sinceLast.restart());
        });
        ticks.start(1);
        sinceLast.start();
    }
    qint64 longestMs() const { return longest; }

private:
    QTimer ticks;
    QElapsedTimer sinceLast;
    qint64 longest = 0;
};

QQuickItem *graph()
{
    return window->root()->findChild<QQuickItem *>(QStringLiteral("ephemerisChart"));
}

// Samples of the first curve.
int curveLength(QQuickItem *chart)
{
    QVariantList points;
    QMetaObject::invokeMethod(chart, "linePoints", Q_RETURN_ARG(QVariantList, points), Q_ARG(int, 0));
    return points.size();
}

// Runs the event loop until the fill is complete or the limit passes; false on the limit.
bool waitForFill(QQuickItem *chart, qint64 limitMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const int expected = int(chart->property("rectGraph").toRect().width());
    while (elapsed.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (chart->property("isMove").toBool() && curveLength(chart) >= expected)
            return true;
    }
    return false;
}

} // namespace

static void BM_preciseFillAt1920(benchmark::State &state)
{
    QQuickItem *chart = graph();
    for (auto _ : state) {
        StallWatch watch;
        QElapsedTimer elapsed;
        elapsed.start();
        QMetaObject::invokeMethod(chart, "precise");
        // complete 0: the fill was still going when the limit came; the figures are up to then.
        state.counters["complete"] = waitForFill(chart, 300000) ? 1 : 0;
        state.counters["fill_s"] = double(elapsed.elapsed()) / 1000.0;
        state.counters["longest_stall_ms"] = double(watch.longestMs());
        state.counters["samples"] = curveLength(chart);
    }
}
BENCHMARK(BM_preciseFillAt1920)->Iterations(1)->Unit(benchmark::kSecond);

// The same watch over the page while nothing is asked of it: the floor the machine's own load
// puts under the figure above.
static void BM_idlePageForOneSecond(benchmark::State &state)
{
    for (auto _ : state) {
        StallWatch watch;
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.counters["longest_stall_ms"] = double(watch.longestMs());
    }
}
BENCHMARK(BM_idlePageForOneSecond)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qputenv("QT_QUICK_BACKEND", "software");
    return runPaintingBenchmarks(
        argc, argv,
        [] {
            window = std::make_unique<MainWindowFixture>();
            if (!window->open(QSize(1920, 1080)))
                qFatal("the main window did not show");
            window->hideStartMessages();
            QMetaObject::invokeMethod(window->root()->findChild<QObject *>(QStringLiteral("mainForm")), "showPage",
                                      Q_ARG(QVariant, 3));
            QElapsedTimer settle;
            settle.start();
            while (!graph() || settle.elapsed() < 3000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        },
        [] { window.reset(); });
}
