#include "TestEnvironment.h"

#include "AppSettings.h"

#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <ctime>

void TestEnvironment::requireIsolatedHome()
{
    const QByteArray home = qgetenv("HOME");
    if (!home.contains("testhome"))
        qFatal("tests must run with a throw-away HOME (run them through ctest)");
    QStandardPaths::setTestModeEnabled(true);
}

void TestEnvironment::setComputerZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

void TestEnvironment::clearSettings()
{
    auto settings = constructAppSettings();
    settings->clear();
    settings->sync();
}

QString TestEnvironment::sourceDir()
{
    // Read at run time (ctest sets it): a path compiled in would differ in every clone and keep
    // the compiler cache from serving one clone what another built.
    const QByteArray dir = qgetenv("KELMARITH_SOURCE_DIR");
    if (dir.isEmpty())
        qFatal("KELMARITH_SOURCE_DIR is not set (run the tests through ctest)");
    return QString::fromLocal8Bit(dir);
}
