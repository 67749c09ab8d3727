#pragma once

class QWidget;

// Waits until nothing in a widget window moves, resizes, shows up, hides or gains rows in its
// lists any more: its layouts have slid into place and what it loads (a folder's files) is in.
// False when it keeps changing for MainWindowFixture::patienceMs. Runs on the GUI thread, with
// the event loop turning while it waits.
bool widgetsSettled(QWidget *window);
