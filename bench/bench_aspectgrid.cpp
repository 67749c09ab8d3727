#include "AspectGrid.h"
#include "BenchmarkMain.h"
#include "ChartInputs.h"
#include "GlobalEnums.h"
#include "Mediator.h"
#include "PainterLetterCommon.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

Mediator *mediator = nullptr;

const PersonalData person = ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData local = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
const PersonalData partner = ChartInputs::record(QString(), {1975, 11, 2}, {6, 15}, 1.0f, 48.85, 2.35);

// Thirteen points per chart: the ten bodies, both nodes and Lilith, every aspect.
AstroSettings thirteenPoints()
{
    AstroSettings settings = ChartInputs::everyPoint();
    settings.ascendant = settings.meridian = false;
    return settings;
}

// A grid of 500 pixels showing the chart type with its result in.
std::unique_ptr<AspectGrid> settledGrid(int type, bool print)
{
    auto grid = print ? std::make_unique<AspectGrid>(true, nullptr) : std::make_unique<AspectGrid>();
    QEventLoop loop;
    QObject::connect(grid.get(), &AspectGrid::calcFinish, &loop, &QEventLoop::quit);
    if (print) {
        grid->setPrintWidth(500);
        grid->setReportData(person, local, partner, thirteenPoints(), local.dateTime(), type);
    } else {
        grid->setSize({500, 500});
        grid->setTypePlanetPosition(type);
        grid->setIsCustom(true);
        grid->setAstroSettings(QVariant::fromValue(thirteenPoints()));
        emit mediator->dataUpdate(person, local, partner, UpdateAll);
    }
    loop.exec();
    return grid;
}

} // namespace

// The repaint of settled data: on screen the grid's lines and markers with every glyph and
// cell item placed again, and each item painting its glyph, as a frame of the scene does; in a
// report every glyph drawn as text.
static void BM_aspectGridRepaint(benchmark::State &state)
{
    const bool print = state.range(1) != 0;
    const auto grid = settledGrid(int(state.range(0)), print);
    if (grid->points().size() != 13)
        state.SkipWithError("not thirteen points");
    QImage image(500, 500, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        grid->paint(&painter);
        if (print)
            continue;
        for (auto *item : grid->findChildren<PainterLetterCommon *>(QString(), Qt::FindDirectChildrenOnly)) {
            painter.save();
            painter.translate(item->position());
            item->paint(&painter);
            painter.restore();
        }
    }
    state.counters["aspects"] = grid->aspects().size();
}
BENCHMARK(BM_aspectGridRepaint)
    ->ArgNames({"type", "print"})
    ->Args({GlobalEnums::Personal, 0})
    ->Args({GlobalEnums::PersonalTransit, 0})
    ->Args({GlobalEnums::PersonalTransit, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runPaintingBenchmarks(argc, argv, [] { mediator = Mediator::instance(); }, [] { Mediator::release(); });
}
