/*
 * Checks a crash reporter by letting a second process crash, as a process that dies cannot check
 * what it left behind. The test program starts itself again with a switch; main sees it and goes
 * to crash(), which installs the reporter and ends by the signal asked for. The parent then looks
 * at how the child ended and which reports lie in the shared temporary folder. These are removed
 * before each test, so a count covers one child.
 */
#include "CrashReporter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include <sys/mman.h>

namespace {

const char crashSwitch[] = "--crash";

// Child: installs the reporter into folder, optionally uninstalls it again, then dies by `how`.
int crash(const QString &folder, const QString &how, bool uninstall)
{
    QString error;
    if (!CrashReporter::install(folder, "Quibex Kelmarith", "2.6.14", &error)) {
        std::cerr << error.toStdString() << std::endl;
        // A returned code, here or at the end, is a normal exit to QProcess, so the parent's
        // CrashExit check fails when the reporter cannot be installed or no signal ends the child.
        return 3;
    }
    if (uninstall)
        CrashReporter::uninstall();
    if (how == "segfault") {
        // A page that may not be touched, not a null pointer: the undefined-behaviour checker
        // would end the process on the null store before the signal came.
        void *page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int *>(page) = 1;
    } else if (how == "abort") {
        std::abort();
    } else if (how == "fpe") {
        // Raised, not computed: an integer division by zero is undefined behaviour and need not
        // give a signal.
        raise(SIGFPE);
    }
    return 4;
}

} // namespace

class TestCrashReporter : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_folder;

    // Waits up to 30 seconds each for the child's start and its end. The QProcess belongs to the
    // test object, so callers do not delete it.
    QProcess *runChild(const QString &how, bool uninstall, qint64 *pid = nullptr)
    {
        auto *child = new QProcess(this);
        QStringList arguments{crashSwitch, m_folder.path() + "/reports", how};
        if (uninstall)
            arguments << "uninstall";
        child->start(QCoreApplication::applicationFilePath(), arguments);
        child->waitForStarted(30000);
        // Between the two waits, because QProcess gives 0 as the id once the child has ended.
        if (pid)
            *pid = child->processId();
        child->waitForFinished(30000);
        return child;
    }

    QStringList reports() const { return QDir(m_folder.path() + "/reports").entryList({"crash-*.txt"}, QDir::Files); }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QVERIFY(m_folder.isValid());
    }

    void init() { QDir(m_folder.path() + "/reports").removeRecursively(); }

    // The report is written and the process still ends by its signal, as without the reporter
    // (a core dump, the exit status the shell sees).
    void fatalSignalIsReportedAndStillEndsTheProcess_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("signalLine");
        QTest::newRow("invalid memory access") << "segfault" << QString("Signal: %1 SIGSEGV").arg(SIGSEGV);
        QTest::newRow("abort") << "abort" << QString("Signal: %1 SIGABRT").arg(SIGABRT);
        QTest::newRow("raised arithmetic error") << "fpe" << QString("Signal: %1 SIGFPE").arg(SIGFPE);
    }
    void fatalSignalIsReportedAndStillEndsTheProcess()
    {
        QFETCH(QString, how);
        QFETCH(QString, signalLine);
        qint64 pid = 0;
        QProcess *child = runChild(how, false, &pid);
        QCOMPARE(child->exitStatus(), QProcess::CrashExit);

        QCOMPARE(reports().size(), 1);
        const QString name = reports().first();
        // For process 4242 the name has to end in -4242.txt; the dash keeps 14242 from matching.
        QVERIFY2(name.endsWith(QString("-%1.txt").arg(pid)), qPrintable(name));
        QFile file(m_folder.path() + "/reports/" + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(file.readAll());
        QVERIFY2(report.startsWith("Program: Quibex Kelmarith\nVersion: 2.6.14\n"), qPrintable(report));
        QVERIFY2(report.contains(signalLine), qPrintable(report));
        const int backtrace = report.indexOf("Backtrace:\n");
        QVERIFY(backtrace > 0);
        // Frames name the executable they lie in.
        QVERIFY2(report.mid(backtrace).contains("tst_crashreporter"), qPrintable(report));
    }

    void uninstalledReporterWritesNothing()
    {
        QProcess *child = runChild("segfault", true);
        // The child still has to die by the signal: a failed install would leave no report either.
        QCOMPARE(child->exitStatus(), QProcess::CrashExit);
        QVERIFY(reports().isEmpty());
    }

    void folderThatCannotBeMadeIsReported()
    {
        // A plain file where a parent folder should be makes the folder impossible to create,
        // whatever the user's rights.
        QFile blocker(m_folder.path() + "/file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString error;
        QVERIFY(!CrashReporter::install(m_folder.path() + "/file/reports", "Quibex Kelmarith", "2.6.14", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!CrashReporter::isInstalled());
        QVERIFY(CrashReporter::reportPath().isEmpty());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Checked before Qt Test sees the arguments and takes the switch for an option of its own.
    // Program, switch, folder and kind make four; a fifth, whatever its text, asks for
    // uninstalling.
    if (argc >= 4 && qstrcmp(argv[1], crashSwitch) == 0)
        return crash(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc == 5);
    TestCrashReporter test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_crashreporter.moc"
