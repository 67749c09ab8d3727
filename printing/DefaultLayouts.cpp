/*
 * Copies the shipped report layouts into the user's layout folder once per program version,
 * without losing a file of the same name that differs. The version check calls the install, which
 * goes through the source files by name: an identical target is left alone, a differing one is
 * renamed to a free backup name before the new copy is written. The version is stored only after a
 * run without failures, so a partly failed one is repeated.
 */
#include "DefaultLayouts.h"

#include "AppSettings.h"
#include "GlobalOptions.h"
#include "MarkedSaveFile.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
// A file that can't be opened counts as different, so the install backs it up instead of skipping
// it. Comparing sizes first spares reading files that can't match.
bool sameContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    return first.readAll() == second.readAll();
}

// A free name for keeping the user's file: "<base> backup.qkl", then "<base> backup2.qkl" ...
QString backupPath(const QString &layoutFolder, const QString &fileName)
{
    // Only the last suffix goes: "a.b.qkl" gives "a.b backup.qkl".
    const QString base = QFileInfo(fileName).completeBaseName();
    for (int number = 1;; ++number) {
        const QString candidate = QStringLiteral("%1/%2 backup%3.qkl")
                                      .arg(layoutFolder, base, number == 1 ? QString() : QString::number(number));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool copyOver(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // readAll() returns what it got even after a read error, so without this check a truncated
    // layout could be written.
    if (in.error() != QFileDevice::NoError)
        return false;
    MarkedSaveFile out(target);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}
} // namespace

namespace DefaultLayouts {

QString firstShown()
{
    return QStringLiteral("Natal");
}

QString folder()
{
    return resourceDir() + QStringLiteral("/charts");
}

// Returns the names now in place, whether copied or already identical. One failed file clears ok
// but doesn't stop the others.
QStringList install(const QString &sourceFolder, const QString &layoutFolder, bool *ok)
{
    *ok = true;
    QStringList installed;
    const QStringList files = QDir(sourceFolder).entryList({QStringLiteral("*.qkl")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return installed;
    if (!QDir().mkpath(layoutFolder)) {
        *ok = false;
        return installed;
    }
    for (const QString &name : files) {
        const QString source = QDir(sourceFolder).filePath(name);
        const QString target = QDir(layoutFolder).filePath(name);
        if (QFileInfo::exists(target) && sameContent(source, target)) {
            installed << name;
            continue;
        }
        if (QFileInfo::exists(target)) {
            const QString backup = backupPath(layoutFolder, name);
            if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) != 0) {
                *ok = false;
                continue;
            }
        }
        if (copyOver(source, target))
            installed << name;
        else
            *ok = false;
    }
    return installed;
}

bool installForNewVersion(QSettings &settings, const QString &sourceFolder, const QString &layoutFolder)
{
    const QString version = GlobalOptions::versionProgram();
    if (AppSettings::lastVersionWhereCopyDefaultChart(settings) == version)
        return false;
    bool ok = false;
    install(sourceFolder, layoutFolder, &ok);
    // On a repeated run, files already copied compare equal and get no second backup.
    if (ok)
        AppSettings::setLastVersionWhereCopyDefaultChart(settings, version);
    // True means an install was attempted, even if some files failed.
    return true;
}

}
