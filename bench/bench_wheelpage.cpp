#include "BenchmarkMain.h"
#include "ChartInputs.h"
#include "GlobalEnums.h"
#include "Mediator.h"
#include "NatalChart.h"
#include "ReturnDatePlanets.h"
#include "TablePlanetInfoSimple.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>

// The whole wheel page after the user changed the birth time: the broadcast reaches the wheel,
// the planet table and the return navigator, each computes on its own worker, and the wheel and
// the table are painted again at the page's size.
namespace {

Mediator *mediator = nullptr;

const PersonalData partner = ChartInputs::record(QString(), {1975, 11, 2}, {6, 15}, 1.0f, 48.85, 2.35);
const PersonalData local = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);

// Waits for the three results the page shows: the wheel's chart, the table's rows (a two-chart
// table announces nothing: its rows are looked at) and the returns.
class PageResults : public QObject
{
public:
    PageResults(NatalChart &wheel, const TablePlanetInfo &table, ReturnDatePlanets &returns) : table(table)
    {
        connect(&wheel, &NatalChart::dataChanged, this, [this] { wheelIn = true; });
        connect(&returns, &ReturnDatePlanets::returnDatesChanged, this, [this] { returnsIn = true; });
    }
    void wait()
    {
        while (!wheelIn || !returnsIn || table.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        wheelIn = returnsIn = false;
    }

private:
    const TablePlanetInfo &table;
    bool wheelIn = false;
    bool returnsIn = false;
};

// The birth time one minute on, as the personal-data page hands it to the Mediator, and the
// return search the page starts once every receiver has the new data.
void changeBirthTime(PersonalData &person, ReturnDatePlanets &returns, PageResults &results)
{
    person.time = person.time.addSecs(60);
    emit mediator->dataUpdate(person, local, partner, UpdateAll);
    returns.calculate();
    results.wait();
}

} // namespace

static void BM_birthTimeChangeToUpdatedPage(benchmark::State &state)
{
    NatalChart wheel;
    wheel.setSize({800, 800});
    wheel.setIndexAlignNatal(1);
    wheel.setTypeNatal(GlobalEnums::PersonalTransit);
    TablePlanetInfoSimple table;
    table.setSize({360, 800});
    table.setTypePlanetPosition(GlobalEnums::PersonalTransit);
    ReturnDatePlanets returns;
    PageResults results(wheel, table, returns);
    PersonalData person = ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);

    QImage wheelImage(800, 800, QImage::Format_ARGB32_Premultiplied);
    QImage tableImage(360, 800, QImage::Format_ARGB32_Premultiplied);
    changeBirthTime(person, returns, results);
    for (auto _ : state) {
        changeBirthTime(person, returns, results);
        wheelImage.fill(Qt::transparent);
        tableImage.fill(Qt::transparent);
        QPainter wheelPainter(&wheelImage);
        wheel.paint(&wheelPainter);
        QPainter tablePainter(&tableImage);
        table.paint(&tablePainter);
    }
}
BENCHMARK(BM_birthTimeChangeToUpdatedPage)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runPaintingBenchmarks(
        argc, argv, [] { mediator = Mediator::instance(); }, [] { Mediator::release(); });
}
