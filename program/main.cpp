#include "AppSettings.h"
#include "ApplicationLook.h"
#include "CheckForCrash.h"
#include "CrashMessage.h"
#include "CrashReporter.h"
#include "DownloadProgram.h"
#include "FreedMemoryAfterInput.h"
#include "GlobalOptions.h"
#include "InstanceLock.h"
#include "LayoutFiles.h"
#include "LeftoverFiles.h"
#include "ParallelStartStep.h"
#include "Paths.h"
#include "QuickView.h"
#include "ReportFolder.h"
#include "SceneGraphBackend.h"
#include "SessionEnd.h"
#include "SessionEndSignals.h"
#include "SettingsStoreScreen.h"
#include "ThreadCreate.h"
#include "ThreadsAfterFirstFrame.h"
#include "TzdataZone.h"
#include "WindowFilesAhead.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QMessageBox>

#include <atomic>
#include <iostream>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Start-up timing for measurements: QT_LOGGING_RULES="kelmarith.startup.debug=true".
Q_LOGGING_CATEGORY(startupLog, "kelmarith.startup", QtWarningMsg)

namespace {

void installCrashReporter()
{
    QString error;
    if (!CrashReporter::install(dataLocation(), GlobalOptions::nameProgram(), GlobalOptions::versionProgram(), &error))
        std::cout << error.toStdString() << std::endl;
}

// The render thread may swap the first frame before the GUI thread gets back to its loop.
void logFirstFrame(QQuickWindow *window)
{
    static std::atomic_bool logged{false};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            if (!logged.exchange(true))
                qCDebug(startupLog, "first frame at %lld ms since the epoch", QDateTime::currentMSecsSinceEpoch());
        },
        Qt::DirectConnection);
}

// Before anything reads the settings store: one damaged value in it would crash every exit.
void screenSettingsStore()
{
    const QString path = appSettingsFile();
    const QString message = SettingsStoreScreen::message(SettingsStoreScreen::screen(path), path);
    if (!message.isEmpty())
        QMessageBox::warning(nullptr, GlobalOptions::nameProgram(), message);
}

// Every folder a writer of the program saves into.
QStringList writtenFolders()
{
    return {dataLocation(), LayoutFiles::folder(), ReportFolder::path(),
            QFileInfo(appSettingsFile()).absolutePath(), DownloadProgram::downloadFolder()};
}

// Blocks of a quarter megabyte and more (images of pages and views, decoded files, a city table
// read whole) are mapped on their own, so that each goes back to the system when it is freed. By
// default the C library raises that limit to the largest block freed so far: after the first page
// image, every block below its size came from the heap, where what a page once used stayed
// resident after it was left, between the blocks still in use.
void keepLargeBlocksMapped()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

// The QML engine turns a function into machine code from its third call on: at start nearly
// every binding of the first page is evaluated that often while the page settles, and each
// compilation changes the protection of its code pages (an mprotect, whose TLB flush reaches
// every core the program ran on), which cost more than the few calls it speeds up. Functions
// called often, as the live clock's are, are still compiled. A value set by the user stands.
void compileOnlyOftenCalledFunctions()
{
    if (!qEnvironmentVariableIsSet("QV4_JIT_CALL_THRESHOLD"))
        qputenv("QV4_JIT_CALL_THRESHOLD", "30");
}

// Qt's font database, which the GUI thread first asks for when the window measures its fonts:
// reading the system's font configuration and the list of installed fonts took that thread some
// tens of milliseconds while the window was being built. Every function of the database is safe
// on any thread, and a thread that asks for it while it is being read waits for that reading
// rather than making its own.
void readFontDatabase()
{
    const QFontDatabase database;
    Q_UNUSED(database)
}

// The session's message bus, which Qt's accessibility support connects to from the GUI thread
// while the window's scene is built, the thread waiting for the answer; where no bus runs, the
// library first tries to start one through the bus's launcher, a process of its own. Qt makes
// one connection to the bus per process, the first caller's; a later caller waits for it.
void connectSessionBus()
{
    QDBusConnection::sessionBus();
}

// The system's list of zone ids (its tzdata.zi, read whole and parsed), which the reading of the
// user's data asks for first while the window is made. It is read once per process, by the first
// thread to ask; a thread that asks while it is being read waits for that reading.
void readZoneIds()
{
    TzdataZone::isKnown(QStringLiteral("UTC"));
}

} // namespace

int main(int argc, char *argv[])
{
    keepLargeBlocksMapped();
    compileOnlyOftenCalledFunctions();
    SceneGraphBackend::keepOpenGlOutWhereSoftware();
    // Before anything asks for a standard location: the data folder is named after them.
    QCoreApplication::setOrganizationName(QStringLiteral("Kelmarith"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelmarith"));
    QApplication app(argc, argv);
    // After the application object, whose making may change the environment the font
    // configuration is read from and sets the locale texts are read with; local to main(), none
    // outlives it.
    const ParallelStartStep fontDatabase(readFontDatabase);
    const ParallelStartStep sessionBus(connectSessionBus);
    const ParallelStartStep zoneIds(readZoneIds);
    // Before the first widget: the crash check's question already wears the window's colours.
    ApplicationLook::apply(app);

    // A start another copy refuses ends here, before any work for the window.
    const std::unique_ptr<InstanceLock> instance = InstanceLock::take(QCoreApplication::arguments());
    if (!instance)
        return 0;

    // Before anything of Qt Quick is loaded, as the window's files are from here on.
    SceneGraphBackend::choose();
    // Read while the steps up to the window run.
    WindowFilesAhead windowFiles;

    // Only now, with this start known to be the one instance, may the store and the data folder
    // be tidied and the marker be acted on. Another copy still ending after a restart may be
    // saving: its files are left alone until a later start.
    if (instance->isOnlyCopy())
        LeftoverFiles::removeFrom(writtenFolders());
    screenSettingsStore();
    CheckForCrash crashCheck(&CrashMessage::ask);
    crashCheck.run();

    int exitCode = 0;
    {
        // The window lets them go at its first frame.
        ThreadsAfterFirstFrame::hold();
        QuickView view(instance->name(), std::move(windowFiles));
        if (startupLog().isDebugEnabled())
            logFirstFrame(&view);
        // The end of the desktop session closes the window as its close button does, and every
        // other window without a question, so that the program ends and makes its saves.
        SessionEndSignals sessionEnd;
        FreedMemoryAfterInput freedMemory;
        QObject::connect(&sessionEnd, &SessionEndSignals::endRequested, &view, [&view] { SessionEnd::closeEverything(&view); });
        view.showWithSavedGeometry();
        installCrashReporter();
        exitCode = app.exec();
        CrashReporter::uninstall();
    }
    // Workers still computing read the decoded ephemeris data, which go when main returns.
    ThreadCreate::stopAll();
    return exitCode;
}
