#include "CalculateAspectPeriodTable.h"
#include "CalculateInfo.h"
#include "ChartInputs.h"
#include "DefaultLayouts.h"
#include "InfoControl.h"
#include "LayoutRenderer.h"
#include "ParserInfoText.h"
#include "ProcessResources.h"
#include "ReportChartData.h"
#include "ThreadCreate.h"
#include "WorkerRequests.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextStream>

// A long session in one process: report renders (the shipped natal report, the birth time a
// minute later each time, every chart item calculating) and then readings (the natal reading, a
// week's forecast and the synastry of one calculation, each parser on its own thread as the
// readings page has them made). The resident memory and the thread count are printed at the
// start, every hundred runs and at the end of each part; a session that holds nothing back keeps
// both flat once the first runs have filled the caches.
//
//   soak_reports_readings [renders] [readings]    (default 500 and 2000; offscreen unless a
//                                                  platform is set)
namespace {

const PersonalData local = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
const PersonalData partner = ChartInputs::enabled(ChartInputs::record("Ben", {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.0));

void report(const QString &when)
{
    QTextStream(stdout) << QStringLiteral("%1  %2 MB  %3 threads")
                               .arg(when, -26)
                               .arg(ProcessResources::residentKb() / 1024.0, 7, 'f', 1)
                               .arg(ProcessResources::threadCount(), 3)
                        << Qt::endl;
}

bool renderReports(int count)
{
    QTemporaryDir cache;
    const QString layout = DefaultLayouts::folder() + QStringLiteral("/Natal.qkl");
    PersonalData person = ChartInputs::record(QStringLiteral("Soak"), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
    for (int run = 1; run <= count; ++run) {
        person.time = person.time.addSecs(60);
        ReportChartData data;
        data.setAppPersonalData(person);
        data.setAppLocalData(local);
        data.setAppAstroSettings(ChartInputs::everyPoint());
        data.setAppDateTime(QDateTime(local.date, local.time, Qt::OffsetFromUTC, 3600));
        const LayoutRenderer::Result result = LayoutRenderer::render(layout, &data, cache.path() + '/');
        if (!result.rendered) {
            QTextStream(stderr) << "render " << run << " failed: " << result.error << Qt::endl;
            return false;
        }
        QCoreApplication::processEvents();
        if (run == 10 || run % 100 == 0)
            report(QStringLiteral("after %1 renders").arg(run));
    }
    return true;
}

// The calculation the readings start from: the person with a partner and a week of transits.
InfoUsers weekOfReadings(const PersonalData &person)
{
    AstroSettings settings;
    settings.majorAspects = true;
    InfoUsers info;
    {
        auto *worker = new CalculateInfo;
        QPointer<ThreadCreate> creator = new ThreadCreate(worker);
        QObject::connect(worker, &CalculateInfo::result, [&info](InfoUsers value, quint64) { info = value; });
        worker->setAstroSettings(settings);
        worker->setPersonalData(person);
        worker->setLocalData(local);
        worker->setPartnerData(partner);
        creator->start();
        waitUntilGone(creator);
    }
    {
        auto *worker = new CalculateAspectPeriodTable;
        QPointer<ThreadCreate> creator = new ThreadCreate(worker);
        QObject::connect(worker, &CalculateAspectPeriodTable::result,
                         [&info](QList<AspectPeriod> periods, QMap<int, int>, quint64) { info.periods = periods; });
        worker->setAstroSettings(settings);
        worker->setPersonalData(person);
        worker->setLocalData(local);
        QDateTime begin, end;
        InfoControl::forecastRange(local, 2, QDateTime::currentDateTimeUtc(), &begin, &end);
        worker->setParameters(begin, end, 1, 1, 0);
        creator->start();
        waitUntilGone(creator);
    }
    return info;
}

void makeReadings(int count)
{
    ParserInfoText generator;
    // The databases arrive by themselves; the first reading waits for them.
    while (generator.defaultFieldTexts(2, 1).value("0;0###synastry;sun").isEmpty()
           || generator.defaultFieldTexts(1, 1).value("0;0").isEmpty()
           || generator.defaultFieldTexts(0, 1).value("0;0###birthdate;sun;sign").isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // A few people in turn, so that the texts change from one reading to the next.
    QList<InfoUsers> calculations;
    for (int day = 0; day < 4; ++day)
        calculations << weekOfReadings(ChartInputs::record("Ada", QDate(1980, 5, 17).addDays(37 * day), {14, 30}, 2.0f,
                                                           52.52, 13.4));
    for (int run = 1; run <= count; ++run) {
        QEventLoop loop;
        QObject::connect(&generator, &ParserInfoText::allThreadFinished, &loop, &QEventLoop::quit);
        generator.generate({}, calculations.at(run % calculations.size()), 0);
        loop.exec();
        QCoreApplication::processEvents();
        if (run == 10 || run % 100 == 0)
            report(QStringLiteral("after %1 readings").arg(run));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QApplication app(argc, argv);
    // The glyph font from the main window's resource bundle, as the program has it.
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/KelmarithFont.ttf")) < 0)
        QTextStream(stderr) << "the glyph font is missing: glyphs are drawn in another font" << Qt::endl;
    const QStringList arguments = QCoreApplication::arguments();
    const int renders = arguments.value(1, QStringLiteral("500")).toInt();
    const int readings = arguments.value(2, QStringLiteral("2000")).toInt();

    report(QStringLiteral("start"));
    if (!renderReports(renders))
        return 1;
    report(QStringLiteral("after the renders"));
    makeReadings(readings);
    report(QStringLiteral("after the readings"));
    return 0;
}
