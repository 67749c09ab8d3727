#include "CheckForCrash.h"
#include "GlobalOptions.h"
#include "TestEnvironment.h"
#include "UserDataFile.h"
#include "UserDataSamples.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include <memory>

#include <csignal>

#include <sys/stat.h>

namespace {

QString programPath() { return QCoreApplication::applicationDirPath() + "/kelmarith"; }

// A home, temporary folder and runtime folder of one test's own: the copies of the program
// started in it see only each other.
class PrivateMachine
{
public:
    PrivateMachine()
    {
        for (const char *folder : {"home", "tmp", "run"})
            QDir(m_root.path()).mkpath(folder);
        QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool isValid() const { return m_root.isValid(); }
    QString path(const QString &folder) const { return m_root.path() + "/" + folder; }

    QProcessEnvironment environment(const QString &platform, const QString &display = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.insert("TMPDIR", path("tmp"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DATA_HOME");
        env.insert("QT_QPA_PLATFORM", platform);
        env.remove("DISPLAY");
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        // Every message with its kind, so that a warning can be told from the start-up lines.
        env.insert("QT_MESSAGE_PATTERN", "%{type}: %{message}");
        env.insert("QT_LOGGING_RULES", "kelmarith.startup.debug=true");
        return env;
    }

private:
    QTemporaryDir m_root;
};

// Waits until the program has drawn its window once.
bool waitForFirstFrame(QProcess &program, QByteArray *output)
{
    program.setReadChannel(QProcess::StandardError);
    if (!program.waitForStarted(10000))
        return false;
    QElapsedTimer timer;
    timer.start();
    // Generous: a sanitized build on a busy machine takes many seconds to its first frame; a
    // sound start returns as soon as the frame is drawn.
    while (timer.elapsed() < 60000) {
        program.waitForReadyRead(100);
        *output += program.readAllStandardError();
        if (program.state() != QProcess::Running)
            return false;
        if (output->contains("first frame"))
            return true;
    }
    return false;
}

QStringList warnings(const QByteArray &output)
{
    QStringList found;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("warning:") || line.startsWith("critical:") || line.startsWith("fatal:"))
            found << QString::fromLocal8Bit(line);
    }
    return found;
}

int windowsTitled(const QString &display, const QString &title)
{
    QProcess info;
    info.start("xwininfo", {"-display", display, "-root", "-tree"});
    if (!info.waitForFinished(10000))
        return -1;
    return QString::fromLocal8Bit(info.readAllStandardOutput()).count("\"" + title + "\"");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath() + " is not built"));
    }

    // The refused copy ends at once, says nothing, and leaves the running copy's start-up
    // marker alone: it is decided to end before the crash check would look at the marker.
    void secondStartEndsQuietly()
    {
        PrivateMachine machine;
        QVERIFY(machine.isValid());
        // Offscreen there is no OpenGL: the software scene graph stands in.
        QProcessEnvironment env = machine.environment("offscreen");
        env.insert("QT_QUICK_BACKEND", "software");

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(programPath(), QStringList());
        QVERIFY(first.waitForStarted(10000));
        // The marker is written before the window is made and lives its set time from then: it is
        // read as soon as it holds the id, not at the first frame, which a sanitized build on a
        // busy machine may bring after that time.
        const QString marker = machine.path("home") + "/Documents/checkCrash";
        QFile markerFile(marker);
        const QByteArray firstId = QByteArray::number(first.processId());
        QByteArray markerContent;
        QElapsedTimer sinceMarker;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!markerFile.open(QIODevice::ReadOnly))
                    return false;
                markerContent = markerFile.readAll();
                markerFile.close();
                return !markerContent.isEmpty();
            },
            60000));
        sinceMarker.start();
        QCOMPARE(markerContent, firstId);
        QByteArray firstOutput;
        QVERIFY2(waitForFirstFrame(first, &firstOutput), firstOutput.constData());

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(programPath(), QStringList());
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QCOMPARE(second.readAllStandardError(), QByteArray());

        QCOMPARE(first.state(), QProcess::Running);
        // While the marker's time runs, it is still the first start's own: the second start
        // neither took it over nor removed it. Later its owner has removed it itself.
        if (sinceMarker.elapsed() < CheckForCrash::defaultMarkerLifetime - 2000) {
            QVERIFY(markerFile.open(QIODevice::ReadOnly));
            QCOMPARE(markerFile.readAll(), markerContent);
        }
    }

    // The end of the desktop session, Ctrl+C and a closed terminal end the program as its close
    // button does: a normal exit, with the window's place saved.
    void endSignalsCloseTheWindow_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void endSignalsCloseTheWindow()
    {
        QFETCH(int, signalNumber);
        PrivateMachine machine;
        QVERIFY(machine.isValid());
        QProcessEnvironment env = machine.environment("offscreen");
        env.insert("QT_QUICK_BACKEND", "software");

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(programPath(), QStringList());
        QByteArray output;
        QVERIFY2(waitForFirstFrame(program, &output), output.constData());
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signalNumber), 0);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QSettings settings(machine.path("home") + "/.config/Kelmarith/Kelmarith.conf", QSettings::IniFormat);
        QVERIFY(settings.contains("system/geometry"));
        QVERIFY(settings.contains("system/state"));
    }

    void windowAppearsOnAVirtualDisplay()
    {
        QVERIFY2(!QStandardPaths::findExecutable("Xvfb").isEmpty(), "Xvfb (package xvfb) is missing");
        QVERIFY2(!QStandardPaths::findExecutable("xwininfo").isEmpty(), "xwininfo (package x11-utils) is missing");
        PrivateMachine machine;
        QVERIFY(machine.isValid());

        QProcess server;
        server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        QVERIFY(server.waitForReadyRead(20000));
        const QString display = ":" + QString::fromLatin1(server.readAllStandardOutput()).trimmed();
        const QProcessEnvironment env = machine.environment("xcb", display);

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(programPath(), QStringList());
        QByteArray output;
        QVERIFY2(waitForFirstFrame(first, &output), output.constData());
        QCOMPARE(windowsTitled(display, "Quibex Kelmarith"), 1);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(programPath(), QStringList());
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(windowsTitled(display, "Quibex Kelmarith"), 1);

        // Everything the first copy has said up to now, its first seconds.
        QTest::qWait(500);
        output += first.readAllStandardError();
        QVERIFY2(warnings(output).isEmpty(), qPrintable(warnings(output).join('\n')));
        first.kill();
        first.waitForFinished(10000);
        server.kill();
        server.waitForFinished(10000);
    }

    // With the scene drawn by software, the first widget window (here the box telling that the
    // settings store was set aside, shown before the main window) loads no OpenGL driver: neither
    // Qt's OpenGL integration for X nor the driver libraries it would bring in.
    void widgetWindowLoadsNoOpenGlDriver()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty())
            QSKIP("no virtual X display (packages xvfb, x11-utils)");
        PrivateMachine machine;
        QVERIFY(machine.isValid());
        const QByteArray listBomb = "@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)";
        QVERIFY(writeFile(machine.path("home") + "/.config/Kelmarith/Kelmarith.conf", "[unused]\nlist=" + listBomb + "\n"));

        QProcess server;
        server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        QVERIFY(server.waitForReadyRead(20000));
        const QString display = ":" + QString::fromLatin1(server.readAllStandardOutput()).trimmed();
        QProcessEnvironment env = machine.environment("xcb", display);
        env.insert("QT_QUICK_BACKEND", "software");
        env.remove("QT_XCB_GL_INTEGRATION");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(programPath(), QStringList());
        QVERIFY(program.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(windowsTitled(display, GlobalOptions::nameProgram()) >= 1, 30000);
        // The box is mapped: whatever its window loaded is in the process by now.
        QTest::qWait(500);
        const QString maps = QString::fromLatin1(readFile(QString("/proc/%1/maps").arg(program.processId())));
        program.kill();
        program.waitForFinished(10000);
        server.kill();
        server.waitForFinished(10000);
        QVERIFY(!maps.isEmpty());
        for (const char *library : {"xcb-glx-integration", "libGLX_mesa", "swrast_dri", "libLLVM"})
            QVERIFY2(!maps.contains(library), library);
    }

    // One date-time in the store whose zone this machine does not know, in a group nothing reads:
    // the program starts, is closed the way a user closes it, ends with code 0 and saves the
    // session's user data; the rest of the store stays. The leftovers of saves killed midway are
    // gone from the data folder, a file kept aside as damaged is not. A zone id naming a FIFO
    // outside the zone folder would hold the start for good, were it opened.
    void damagedStoreSurvivesStartAndClose_data()
    {
        QTest::addColumn<QString>("zoneId");
        QTest::newRow("zone no tzdata has") << "Europe/Xerlin";
        QTest::newRow("zone id naming a FIFO") << "../../..%1/zone-fifo";
    }
    void damagedStoreSurvivesStartAndClose()
    {
        QFETCH(QString, zoneId);
        const QString closeTool = TestEnvironment::sourceDir() + "/tools/close_window.py";
        PrivateMachine machine;
        QVERIFY(machine.isValid());
        const QString fifo = machine.path("tmp") + "/zone-fifo";
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QByteArray moment = UserDataSamples::storedDateTimeInZone(zoneId.arg(machine.path("tmp")));
        const QString store = machine.path("home") + "/.config/Kelmarith/Kelmarith.conf";
        QVERIFY(writeFile(store, "[system]\nindexFormatDate=1\nprevMajorVersionProgram="
                                     + QByteArray::number(GlobalOptions::majorVersion()) + "\n[unused]\nmoment=" + moment + "\n"));
        const QString data = machine.path("home") + "/.local/share/Kelmarith/Kelmarith/";
        const QStringList leftovers = {"userData.ast.kelmarith-save-1x2y3z", "userData.ast.kelmarith-save-1x2y3z.lock",
                                       "recentData.kelmarith-save-AbCdEf"};
        for (const QString &name : leftovers + QStringList{"userData.ast.damaged"}) {
            // A save's lock holds no data; left empty by a killed save, it is stale by the lock's own test.
            QVERIFY(writeFile(data + name, name.endsWith(".lock") ? QByteArray() : QByteArray("[personalData]\n")));
            // Left by an earlier session: older than the minute a save of a running copy may take.
            QFile file(data + name);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-120), QFileDevice::FileModificationTime));
        }

        QProcess server;
        server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        QVERIFY(server.waitForReadyRead(20000));
        const QString display = ":" + QString::fromLatin1(server.readAllStandardOutput()).trimmed();
        QProcess program;
        program.setProcessEnvironment(machine.environment("xcb", display));
        program.start(programPath(), QStringList());
        QByteArray output;
        QVERIFY2(waitForFirstFrame(program, &output), output.constData());

        QProcess close;
        QProcessEnvironment closeEnvironment = QProcessEnvironment::systemEnvironment();
        closeEnvironment.insert("DISPLAY", display);
        close.setProcessEnvironment(closeEnvironment);
        close.start("python3", {closeTool, "Quibex Kelmarith"});
        QVERIFY(close.waitForFinished(10000));
        QCOMPARE(close.exitCode(), 0);
        const bool ended = program.waitForFinished(20000);
        output += program.readAllStandardError();
        if (!ended)
            program.kill();
        server.kill();
        server.waitForFinished(10000);
        QVERIFY2(ended, output.constData());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, output.constData());
        QCOMPARE(program.exitCode(), 0);

        // The session's end was saved: user data whole, the window's place in the store.
        UserDataFile userData(data + "userData.ast");
        QVERIFY(userData.hasUserDataParts());
        userData.readPersons();
        userData.readLocal();
        userData.readPartners();
        QVERIFY(!userData.isDamaged());
        const QSettings stored(store, QSettings::IniFormat);
        QVERIFY(!stored.contains("unused/moment"));
        QCOMPARE(stored.value("system/indexFormatDate").toInt(), 1);
        QVERIFY(stored.contains("system/geometry"));

        for (const QString &name : leftovers)
            QVERIFY2(!QFile::exists(data + name), qPrintable(name));
        QCOMPARE(readFile(data + "userData.ast.damaged"), QByteArray("[personalData]\n"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
