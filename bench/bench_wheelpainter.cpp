#include "CalculateNatalChart.h"
#include "GlobalEnums.h"
#include "NatalChartFirst.h"
#include "ThreadCreate.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

namespace {

QList<NatalData> charts;
QList<Aspect> aspects;

PersonalData record(const QDate &date, const QTime &time, float utc, const char *latitude, const char *longitude)
{
    PersonalData data;
    data.date = date;
    data.time = time;
    data.utc = utc;
    data.useUtc = true;
    data.latitudeData = QString::fromLatin1(latitude);
    data.longitudeData = QString::fromLatin1(longitude);
    data.setLongitudeSide(true);
    return data;
}

// Natal chart with transits, every point and aspect on: the busiest wheel the program draws.
void computeTransitWheel()
{
    AstroSettings settings;
    for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
        settings.setFlag(flag, true);
    auto *worker = new CalculateNatalChart;
    QPointer<ThreadCreate> creator = new ThreadCreate(worker);
    QEventLoop loop;
    QObject::connect(worker, &CalculateNatalChart::result, &loop,
                     [&loop](const QList<NatalData> &c, const QList<Aspect> &a) {
                         charts = c;
                         aspects = a;
                         loop.quit();
                     });
    worker->setAstroSettings(settings);
    worker->setTypeNatal(GlobalEnums::PersonalTransit);
    worker->setPersonalData(record({1980, 5, 17}, {14, 30}, 2.0f, "52.52", "13.40"));
    worker->setLocalData(record({2024, 3, 10}, {9, 0}, 1.0f, "48.85", "2.35"));
    creator->start();
    loop.exec();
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
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QGuiApplication app(argc, argv);
    const QDir source = QFileInfo(QStringLiteral(__FILE__)).dir();
    QFontDatabase::addApplicationFont(source.filePath(QStringLiteral("../fonts/KelmarithFont.ttf")));
    computeTransitWheel();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
