#include "BenchmarkMain.h"
#include "ChartInputs.h"
#include "Mediator.h"
#include "ProjectionOnMap.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QImage>
#include <QPainter>

namespace {

Mediator *mediator = nullptr;

const PersonalData person = ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);

// The map item at 1600 x 900 (the map 1600 wide), every point on, background style by argument.
void prepare(ProjectionOnMap &view, int style, PersonalData &local)
{
    local = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
    view.setSize({1600, 900});
    view.setIndexStyle(style);
    QEventLoop loop;
    QObject::connect(&view, &ProjectionOnMap::calcFinish, &loop, &QEventLoop::quit);
    emit mediator->dataUpdate(person, local, person, UpdateAll);
    loop.exec();
}

void paintAt1600(ProjectionOnMap &view, QImage &image)
{
    QPainter painter(&image);
    view.paint(&painter);
}

} // namespace

// A new local moment broadcast, the map points computed on the view's worker thread, the result
// taken and the whole map painted again.
static void BM_requestToRepaintedMap(benchmark::State &state)
{
    ProjectionOnMap view;
    PersonalData local;
    prepare(view, int(state.range(0)), local);
    QImage image(1600, 900, QImage::Format_ARGB32_Premultiplied);
    paintAt1600(view, image);
    const QDateTime start = local.dateTime();
    int minutes = 0;
    for (auto _ : state) {
        local.setDateTime(start.addSecs(60 * ++minutes));
        QEventLoop loop;
        QObject::connect(&view, &ProjectionOnMap::calcFinish, &loop, &QEventLoop::quit);
        emit mediator->dataUpdate(person, local, person, UpdateAll);
        loop.exec();
        paintAt1600(view, image);
    }
}
BENCHMARK(BM_requestToRepaintedMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The repaint alone at 1600 pixels, as the scene asks for it, per background style.
static void BM_mapRepaint1600(benchmark::State &state)
{
    ProjectionOnMap view;
    PersonalData local;
    prepare(view, int(state.range(0)), local);
    QImage image(1600, 900, QImage::Format_ARGB32_Premultiplied);
    paintAt1600(view, image);
    for (auto _ : state)
        paintAt1600(view, image);
}
BENCHMARK(BM_mapRepaint1600)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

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
