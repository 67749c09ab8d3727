#include "GlobalEnums.h"
#include "Mediator.h"
#include "NatalChart.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

namespace {

Mediator *mediator = nullptr;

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

const PersonalData person = record({1980, 5, 17}, {14, 30}, 2.0f, "52.52", "13.40");
const PersonalData partner = record({1975, 11, 2}, {6, 15}, 1.0f, "48.85", "2.35");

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
    local = record({2024, 3, 10}, {9, 0}, 1.0f, "48.85", "2.35");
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
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QGuiApplication app(argc, argv);
    const QDir source = QFileInfo(QStringLiteral(__FILE__)).dir();
    QFontDatabase::addApplicationFont(source.filePath(QStringLiteral("../fonts/KelmarithFont.ttf")));

    mediator = Mediator::instance();
    AstroSettings everything;
    for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
        everything.setFlag(flag, true);
    mediator->setAstroSettings(everything);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Mediator::release();
    return 0;
}
