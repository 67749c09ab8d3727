#pragma once

class QWindow;

// The end of the desktop session (SIGTERM, and SIGINT and SIGHUP: see SessionEndSignals) ends the
// program whatever is open in it. The main window closes as its close button closes it, and every
// other window goes without a question: a dialog waiting for an answer (a message box, the
// report designer and the boxes it opens) is dismissed, so that its own event loop returns, and
// the application's loops end, the nested ones included. The report designer's unsaved changes
// are lost there, as when its close question is answered "No": the program keeps no copy of a
// layout being edited; a warning in the log names the layout.
// GUI thread; keeps no state.
namespace SessionEnd {

void closeEverything(QWindow *mainWindow);

} // namespace SessionEnd
