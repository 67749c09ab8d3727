#pragma once

#include <QByteArray>
#include <QString>

// The world of a fuzz target: an application object, a throw-away home (so the program's data
// folder and settings store lie in it) and a way to hand an input to a reader as a file. Set up
// once per process from LLVMFuzzerInitialize; the home is left for whoever set TMPDIR to remove.
namespace FuzzHome {
// Readers of files with fonts, colours and pictures need a GUI application (on the offscreen
// platform); the others a plain one.
enum class Application { Plain, Gui };
// Points HOME and the XDG folders into a new temporary folder and creates the application
// object named as the program's.
void setUp(int *argc, char ***argv, Application kind = Application::Plain);
// The throw-away home.
QString path();
// Writes bytes to path (its folder created), replacing what was there.
void writeFile(const QString &path, const QByteArray &bytes);
// Empties a folder, so that no run sees what an earlier one left.
void clearFolder(const QString &folder);
// Has Qt's process-wide cache of parsed settings files let go of the file at path (removed), at
// the end of an input that read or wrote it through QSettings (all of them closed). The cache
// keeps a file's parsed keys after its last settings object is gone and hands them to the next
// object on that name whenever the file's size and time stamp (in milliseconds) have not changed,
// so the next input, often of the same size and written within the same millisecond, would be
// read as this one's keys. And the parse would be freed by the next input's read of the file: an
// input would free more or less than it allocated, and libFuzzer runs every such input once more
// to look for a leak.
void forgetSettingsFile(const QString &path);
}
