#pragma once

#include <QByteArray>
#include <QString>

// Tests run in a throw-away home (set by CTest); this makes sure of it and pins the zone.
namespace TestEnvironment {
// Call first in a test's initTestCase: refuses to run against the user's real folders.
void requireIsolatedHome();
// Sets TZ for this process and makes the C library and Qt see it.
void setComputerZone(const QByteArray &zone);
// Wipes the program's settings store.
void clearSettings();
QString sourceDir();
}
