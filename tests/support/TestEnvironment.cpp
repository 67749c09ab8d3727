/*
 * Ends the run unless HOME contains "testhome", and lets tests set the time zone and empty the
 * settings.
 */
#include "TestEnvironment.h"

#include "AppSettings.h"

#include <QStandardPaths>
#include <QtTest>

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
    // Without tzset the C library may go on using the zone it read before TZ changed.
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
    return QString::fromLocal8Bit(KELMARITH_SOURCE_DIR);
}
