#include "FuzzHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Both live until the process ends and are never destroyed: libFuzzer leaves through exit(),
// after Qt's own globals may be gone. The home lies in TMPDIR, which scripts/fuzz.sh removes.
QTemporaryDir *home = nullptr;
QCoreApplication *application = nullptr;

// Warnings about each damaged input would drown the fuzzer's own output.
void keepSerious(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}
} // namespace

void FuzzHome::setUp(int *argc, char ***argv, Application kind)
{
    home = new QTemporaryDir;
    home->setAutoRemove(false);
    if (!home->isValid())
        std::abort();
    const QByteArray root = QFile::encodeName(home->path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_RUNTIME_DIR", root + "/run");
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C");
    QCoreApplication::setOrganizationName(QStringLiteral("Kelmarith"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelmarith"));
    if (kind == Application::Gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = new QGuiApplication(*argc, *argv);
    } else {
        application = new QCoreApplication(*argc, *argv);
    }
    qInstallMessageHandler(keepSerious);
}

QString FuzzHome::path()
{
    return home->path();
}

// Both run once an input, so they go straight to the system: Qt's file and folder classes cost
// more than the reads they prepare (a buffer filled and cleared per file, a folder listing object).
void FuzzHome::writeFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        file = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (file < 0)
        std::abort();
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(file, bytes.constData() + written, size_t(bytes.size() - written));
        if (step <= 0)
            std::abort();
        written += step;
    }
    ::close(file);
}

namespace {
// Removes everything inside the listed folder, subfolders with their contents.
void removeContentsOf(DIR *listing)
{
    const int folder = ::dirfd(listing);
    while (const dirent *entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (::unlinkat(folder, entry->d_name, 0) == 0)
            continue;
        const int inner = ::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        DIR *innerListing = inner < 0 ? nullptr : ::fdopendir(inner);
        if (!innerListing)
            std::abort();
        removeContentsOf(innerListing);
        ::closedir(innerListing);
        if (::unlinkat(folder, entry->d_name, AT_REMOVEDIR) != 0)
            std::abort();
    }
}

// The folders emptied once an input stay open, listed again from their start each time: opening a
// folder by its path and the listing's buffer cost more than the few files an input leaves.
std::map<QString, DIR *> &openFolders()
{
    static auto *folders = new std::map<QString, DIR *>;
    return *folders;
}
} // namespace

void FuzzHome::clearFolder(const QString &folder)
{
    DIR *&listing = openFolders()[folder];
    if (listing) {
        // A folder removed since (by the reader, say) has no links left: the path names another.
        struct stat status;
        if (::fstat(::dirfd(listing), &status) == 0 && status.st_nlink > 0) {
            ::rewinddir(listing);
            removeContentsOf(listing);
            return;
        }
        ::closedir(listing);
        listing = nullptr;
    }
    const int opened = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        QDir().mkpath(folder);
        return;
    }
    listing = ::fdopendir(opened);
    if (!listing)
        std::abort();
    removeContentsOf(listing);
}

void FuzzHome::forgetSettingsFile(const QString &path)
{
    // Opened on a missing file, the cached entry is read again as empty, and an empty one is
    // deleted instead of cached when its last user goes.
    ::unlink(QFile::encodeName(path).constData());
    const QSettings emptied(path, QSettings::IniFormat);
}
