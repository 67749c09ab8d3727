#include "FuzzHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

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

void FuzzHome::writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

void FuzzHome::clearFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}
