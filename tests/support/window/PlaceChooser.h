#pragma once

#include <QObject>

#include <memory>

class MainWindowFixture;
class QQuickItem;

// A place form on the window (latitude, longitude, zone and offset, as the person page holds it,
// for a birth on 01.07.1920 12:00) with its city chooser open, for the suites of the chooser and
// its own-city page. Sets `chooser` to the open chooser; null (with a warning) when the form
// cannot be made or its chooser does not show within the fixture's patience. GUI thread; the
// caller owns the form.
std::unique_ptr<QObject> openPlaceChooser(const MainWindowFixture &window, QQuickItem **chooser);
