#pragma once

#include <QStringList>

// Collects the messages a suite's actions cause, so that every warning (a QML error in a
// handler shows up only as one) fails the test that caused it. While installed it keeps each
// message above debug and info level and passes every message on to the handler it replaced.
// One per process; installed and removed on the GUI thread.
namespace MessageCollector {

// The messages collected while installed; the suite clears and checks it.
extern QStringList collected;

// Puts the collector in front of the handler in place.
void install();
// Puts the replaced handler back.
void uninstall();
// Takes out the notes of a test platform that opens a pop-up's window (a combo box's list)
// without taking the mouse and the keyboard: they say nothing of the program.
void dropPlatformGrabNotes(QStringList &messages);

}
