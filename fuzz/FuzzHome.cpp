#include "FuzzHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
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
// Removes everything inside the open folder, subfolders with their contents.
void removeContentsOf(int folder)
{
    DIR *listing = ::fdopendir(folder);
    if (!listing)
        std::abort();
    while (const dirent *entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (::unlinkat(folder, entry->d_name, 0) == 0)
            continue;
        const int inner = ::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            std::abort();
        removeContentsOf(inner);
        if (::unlinkat(folder, entry->d_name, AT_REMOVEDIR) != 0)
            std::abort();
    }
    ::closedir(listing);
}
} // namespace

void FuzzHome::clearFolder(const QString &folder)
{
    const int opened = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        QDir().mkpath(folder);
        return;
    }
    removeContentsOf(opened);
}
