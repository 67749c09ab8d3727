#include "AspectPeriodItem.h"
#include "AspectPeriodTable.h"
#include "BenchmarkMain.h"
#include "ChartInputs.h"
#include "FormatDateTime.h"
#include "Mediator.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QImage>
#include <QPainter>

namespace {

const PersonalData person = ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData local = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 1.0f, 52.52, 13.40);

// The aspects page's default: the ten bodies, the nodes and Lilith with the major aspects.
AstroSettings pageSettings()
{
    AstroSettings settings = ChartInputs::everyPoint();
    settings.minorAspects = false;
    return settings;
}

} // namespace

// "Calculate" on the aspects page for a month of natal-to-transit aspects at a 15-minute step:
// the search on the table's worker thread, the bars made and placed, the grid and every bar
// painted at 1280 pixels wide.
static void BM_monthToPaintedTable(benchmark::State &state)
{
    emit Mediator::instance()->dataUpdate(person, local, PersonalData(), UpdateAspect);
    AspectPeriodTable table;
    table.setSize({1280, 400});
    table.setIsCustom(true);
    table.setAstroSettingsMap(pageSettings().toVariantMap());
    table.setDateStartText(QDate(2024, 3, 1).toString(dateFormat()));
    table.setDateEndText(QDate(2024, 3, 31).toString(dateFormat()));
    table.setStep(int(state.range(0)));
    table.setTypeTable(1);
    QImage image(1280, 2000, QImage::Format_ARGB32_Premultiplied);
    int bars = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&table, &AspectPeriodTable::stopCalculate, &loop, &QEventLoop::quit);
        table.calculate();
        loop.exec();
        table.arrange();
        image.fill(Qt::black);
        QPainter painter(&image);
        table.paint(&painter);
        for (AspectPeriodItem *bar : table.barItems()) {
            painter.save();
            painter.translate(bar->position());
            bar->paint(&painter);
            painter.restore();
        }
        bars = table.barItems().size();
    }
    state.counters["bars"] = bars;
    Mediator::release();
}
BENCHMARK(BM_monthToPaintedTable)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runPaintingBenchmarks(argc, argv);
}
