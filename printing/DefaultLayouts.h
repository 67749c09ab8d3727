#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The report layouts that ship with the program (the data folder's "charts" folder) and their
// installation into the user's layout folder, done once for each new program version. A shipped
// layout replaces the user's file of the same name; when that file differs from the shipped one
// it is first kept under a free name "<name> backup.qkl" ("<name> backup2.qkl", ...), so a
// user's own work is never lost. Each copy is written beside its target and renamed over it.
// Plain functions; GUI thread.
namespace DefaultLayouts {

// The shipped layout shown first after an installation.
QString firstShown();
// resourceDir() + "/charts".
QString folder();
// Copies every "*.qkl" file of sourceFolder into layoutFolder (made when missing). Returns the
// names of the files installed; ok is false when any of them could not be.
QStringList install(const QString &sourceFolder, const QString &layoutFolder, bool *ok);
// Installs when the settings name another version than the program's, and then records the
// program's version, unless a copy failed (the next start tries again). Returns whether it did.
bool installForNewVersion(QSettings &settings, const QString &sourceFolder, const QString &layoutFolder);

}
