#include "BenchmarkMain.h"
#include "ChartInputs.h"
#include "GlobalEnums.h"
#include "Mediator.h"
#include "NatalChart.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QImage>
#include <QPainter>

namespace {

Mediator *mediator = nullptr;

const PersonalData person = ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData partner = ChartInputs::record(QString(), {1975, 11, 2}, {6, 15}, 1.0f, 48.85, 2.35);

// One broadcast of the Mediator, as the clock sends it every second, and the wait for the result.
void broadcastAndWait(NatalChart &view, const PersonalData &local, TypeUpdate type)
{
    QEventLoop loop;
    QObject::connect(&view, &NatalChart::dataChanged, &loop, &QEventLoop::quit);
    emit mediator->dataUpdate(person, local, partner, type);
    loop.exec();
}

void paintAt800(NatalChart &view, QImage &image)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(&painter);
}

// The wheel page's view at 800 pixels, every point and aspect on, showing the chart type.
void prepare(NatalChart &view, int type, PersonalData &local)
{
    local = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
    view.setSize({800, 800});
    view.setIndexAlignNatal(1);
    broadcastAndWait(view, local, UpdateAll);
    if (type != view.typeNatal()) {
        QEventLoop loop;
        QObject::connect(&view, &NatalChart::dataChanged, &loop, &QEventLoop::quit);
        view.setTypeNatal(GlobalEnums::TypeNatal(type));
        loop.exec();
    }
}

} // namespace

// The clock's tick: the local moment one second later broadcast, the chart type computed on the
// view's worker thread, the result handed to the painter and the whole wheel painted again.
static void BM_clockTickToRepaintedWheel(benchmark::State &state)
{
    NatalChart view;
    PersonalData local;
    prepare(view, int(state.range(0)), local);
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    const QDateTime start = local.dateTime();
    int seconds = 0;
    for (auto _ : state) {
        local.setDateTime(start.addSecs(++seconds));
        broadcastAndWait(view, local, UpdateRenewal);
        paintAt800(view, image);
    }
}
BENCHMARK(BM_clockTickToRepaintedWheel)
    ->Arg(GlobalEnums::Current)
    ->Arg(GlobalEnums::PersonalTransit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The repaint alone, as the scene asks for it: the view's paint of settled data.
static void BM_viewRepaint(benchmark::State &state)
{
    NatalChart view;
    PersonalData local;
    prepare(view, int(state.range(0)), local);
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintAt800(view, image);
}
BENCHMARK(BM_viewRepaint)
    ->Arg(GlobalEnums::Current)
    ->Arg(GlobalEnums::PersonalTransit)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    const auto prepare = [] {
        mediator = Mediator::instance();
        AstroSettings everything;
        for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
            everything.setFlag(flag, true);
        mediator->setAstroSettings(everything);
    };
    return runPaintingBenchmarks(argc, argv, prepare, [] { Mediator::release(); });
}
