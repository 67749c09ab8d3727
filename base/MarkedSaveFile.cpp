#include "MarkedSaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <unistd.h>

namespace {
constexpr int nameAttempts = 100;
constexpr int tokenLength = 6;
const char markerBytes[] = ".kelmarith-save-";
const QString marker = QString::fromLatin1(markerBytes);

QString randomToken()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString token;
    for (int i = 0; i < tokenLength; ++i)
        token += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return token;
}

QString resolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}
} // namespace

MarkedSaveFile::MarkedSaveFile(const QString &targetPath, QObject *parent)
    : QFile(parent)
    , target(resolvedTarget(targetPath))
{
}

MarkedSaveFile::~MarkedSaveFile()
{
    if (!committed)
        cancelWriting();
}

bool MarkedSaveFile::open(OpenMode mode)
{
    if (isOpen() || committed || (mode & ReadOnly) || (mode & Append) || !(mode & WriteOnly)) {
        setErrorString(tr("A save file opens once, for writing only."));
        return false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    removeLeftoversIn(folder);
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString name = temporaryNameFor(target);
        setFileName(name);
        if (QFile::open(mode | NewOnly))
            return true;
        if (!QFileInfo::exists(name))
            return false; // no name clash: the folder takes no new file; the error says why
    }
    return false;
}

QString MarkedSaveFile::fileName() const
{
    return target;
}

bool MarkedSaveFile::commit()
{
    if (!isOpen())
        return false;
    bool written = error() == NoError && flush() && ::fsync(handle()) == 0;
    QFile::close();
    written = written && error() == NoError;
    const QString temporary = QFile::fileName();
    if (written && QFileInfo::exists(target))
        setPermissions(QFile::permissions(target));
    // Unlike QFile::rename, std::rename replaces an existing file, and in one step.
    if (written && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        setErrorString(tr("The file could not be put in place of \"%1\".").arg(QDir::toNativeSeparators(target)));
        written = false;
    }
    if (!written)
        QFile::remove(temporary);
    committed = written;
    return written;
}

void MarkedSaveFile::cancelWriting()
{
    if (!isOpen())
        return;
    QFile::close();
    QFile::remove(QFile::fileName());
}

QString MarkedSaveFile::temporaryNameFor(const QString &target)
{
    return target + marker + randomToken();
}

bool MarkedSaveFile::isTemporaryName(const QString &name)
{
    static const QRegularExpression marked(QStringLiteral("^.+\\.kelmarith-save-[A-Za-z0-9]{6}$"));
    return marked.match(name).hasMatch();
}

QStringList MarkedSaveFile::removeLeftoversIn(const QString &folder, const QDateTime &now)
{
    // Every save passes here: the names are read straight from the directory and only the marked
    // ones looked up, where a listing through QDir made a file information, with its own look-up,
    // for every file of the folder and sorted them all.
    QStringList marked;
    DIR *directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return marked;
    while (const dirent *entry = ::readdir(directory)) {
        if (std::strstr(entry->d_name, markerBytes) == nullptr)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (isTemporaryName(name))
            marked << name;
    }
    ::closedir(directory);
    std::sort(marked.begin(), marked.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    QStringList removed;
    const QDateTime settled = now.addSecs(-settledSeconds);
    const QDir dir(folder);
    for (const QString &name : qAsConst(marked)) {
        // Files of every kind, links to them and broken links; never a folder.
        const QFileInfo entry(dir.filePath(name));
        if (!entry.isDir() && entry.lastModified().toUTC() <= settled && QFile::remove(entry.filePath()))
            removed << name;
    }
    return removed;
}
