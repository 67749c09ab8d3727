/*
 * Sets up the process for a benchmark program in a fixed order: environment first, then the
 * application object, then the benchmarks. The temporary home is declared before the application
 * and so outlives it.
 */
#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

int runBenchmarks(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

int runPaintingBenchmarks(int argc, char **argv, const std::function<void()> &prepare,
                          const std::function<void()> &finish)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // The platform is chosen while QApplication is constructed, so the variable must be set before
    // that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QApplication app(argc, argv);
    const QDir source = QFileInfo(QStringLiteral(__FILE__)).dir();
    QFontDatabase::addApplicationFont(source.filePath(QStringLiteral("../../fonts/KelmarithFont.ttf")));
    if (prepare)
        prepare();
    // Qt has already removed its own options from argc and argv, which leaves the rest for the
    // benchmark library.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (finish)
        finish();
    return 0;
}
