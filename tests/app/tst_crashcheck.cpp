/*
 * Exercises the start-up crash check end to end: a marker file in the documents folder holds the
 * process id of the start that wrote it, and what the next run() finds there decides whether the
 * user is asked. Scripted answers replace the dialog in most tests, while a real second process,
 * this same executable started with a switch, supplies markers of live and killed copies. The
 * tests share the folders on disk, so each starts from deleted ones. The last test drives the real
 * dialog by keyboard.
 */
#include "AppSettings.h"
#include "CheckForCrash.h"
#include "CrashMessage.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <iostream>
#include <string>

namespace {

const char holdMarkerSwitch[] = "--hold-marker";

QString markerPath() { return documentsLocation() + "/checkCrash"; }

QByteArray markerContent()
{
    QFile file(markerPath());
    // The placeholder keeps a missing marker apart from an empty one, which reads as an empty
    // array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

QByteArray ownPid() { return QByteArray::number(QCoreApplication::applicationPid()); }

void writeFile(const QString &path, const QByteArray &content)
{
    // init() deletes both folders, so the parent has to be created again before the file can be
    // opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Records every question and answers from a script; an exhausted script answers "second choice".
struct ScriptedUser
{
    QList<bool> answers;
    QStringList asked;

    CheckForCrash::Question question()
    {
        // The callback keeps a pointer to this object, so the ScriptedUser must outlive the
        // checker that holds it; the tests declare the user first for that reason.
        return [this](const QString &message, const QString &, const QString &) {
            asked << message;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
    }
};

// Another copy of this program that has run its check and is still inside its first seconds.
class RunningInstance
{
public:
    // Waits for the child's "ready" line, which is printed only after its run() has returned. Once
    // started() is true, the marker can be compared with pid().
    RunningInstance()
    {
        m_process.start(QCoreApplication::applicationFilePath(), {holdMarkerSwitch});
        m_started = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "ready";
    }
    ~RunningInstance() { kill(); }
    bool started() const { return m_started; }
    // QProcess reports 0 once the process has ended, so read this before kill() or quit().
    QByteArray pid() const { return QByteArray::number(m_process.processId()); }
    // Ordinary end: its checker is destroyed.
    bool quit()
    {
        // End of input releases the getline in holdMarker(), which then returns 0 and destroys its
        // checker on the way out.
        m_process.closeWriteChannel();
        return m_process.waitForFinished(10000) && m_process.exitCode() == 0;
    }
    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // A killed process runs no destructors, so its marker stays behind as after a crash.
            // Waiting for the end makes sure the process id is dead before the next check looks at
            // it.
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

private:
    QProcess m_process;
    bool m_started = false;
};

int holdMarker(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CheckForCrash check([](const QString &, const QString &, const QString &) { return false; });
    check.run();
    // endl flushes; without it the line could stay in the pipe's buffer while the parent waits for
    // it.
    std::cout << "ready" << std::endl;
    std::string line;
    // Blocks without an event loop, keeping the checker alive until the parent closes the channel.
    std::getline(std::cin, line);
    return 0;
}

} // namespace

class TestCrashCheck : public QObject
{
    Q_OBJECT
private slots:
    // Has to come before the first init(), which deletes the documents and data folders with
    // everything in them.
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void init()
    {
        QDir(documentsLocation()).removeRecursively();
        QDir(dataLocation()).removeRecursively();
        TestEnvironment::clearSettings();
    }

    void cleanStartAsksNothingAndSetsItsMarker()
    {
        QVERIFY(!QFileInfo::exists(documentsLocation()));
        ScriptedUser user;
        {
            CheckForCrash check(user.question());
            check.run();
            QVERIFY(user.asked.isEmpty());
            // The documents folder of a fresh account is created for the marker.
            QCOMPARE(markerContent(), ownPid());
        }
        // The inner block has destroyed the checker, and that is what removes the marker.
        QVERIFY(!QFileInfo::exists(markerPath()));

        // The next start after an ordinary end finds nothing.
        CheckForCrash next(user.question());
        next.run();
        QVERIFY(user.asked.isEmpty());
    }

    void markerOfAnEndedStartAsks_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty marker") << QByteArray();
        QTest::newRow("no process id") << QByteArray("x");
        QTest::newRow("id of another program") << QByteArray("1");
        // The id belongs to a live process, this one, yet the question is still expected: a marker
        // with the checker's own id cannot come from another running copy.
        QTest::newRow("own id, left before a reboot") << ownPid();
    }
    void markerOfAnEndedStartAsks()
    {
        QFETCH(QByteArray, content);
        writeFile(markerPath(), content);
        ScriptedUser user;
        CheckForCrash check(user.question());
        check.run();
        QCOMPARE(user.asked, QStringList{"Application failed to start during previous attempt"});
        QCOMPARE(markerContent(), ownPid());
    }

    void answersDecideWhatIsErased_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("erased");
        QTest::newRow("continue execution") << QList<bool>{false} << 1 << false;
        // Two questions guard the data: true to the first leads to the second, and false there
        // leaves everything in place.
        QTest::newRow("erase, then no") << QList<bool>{true, false} << 2 << false;
        QTest::newRow("erase, then erase") << QList<bool>{true, true} << 2 << true;
    }
    void answersDecideWhatIsErased()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(int, questions);
        QFETCH(bool, erased);
        writeFile(markerPath(), QByteArray());
        writeFile(dataLocation() + "/userData.ast", "[localData]\nusePersonalData=true\n");
        writeFile(dataLocation() + "/recentData", "[report]\nsize=0\n");
        writeFile(dataLocation() + "/owncity.cast", "[ownCity]\nsize=0\n");
        {
            // The block releases the settings object before the check runs, so none is in use when
            // the erasing starts.
            auto settings = constructAppSettings();
            AppSettings::setIndexFormatDate(*settings, 2);
        }

        ScriptedUser user{answers, {}};
        CheckForCrash check(user.question());
        check.run();

        QCOMPARE(user.asked.size(), questions);
        if (questions == 2)
            QCOMPARE(user.asked.at(1), QString("Erase all settings and USER DATA?"));
        QCOMPARE(QFileInfo::exists(dataLocation() + "/userData.ast"), !erased);
        // The stored 2 differs from the 0 read after erasing, so the value shows whether the
        // settings survived.
        QCOMPARE(AppSettings::indexFormatDate(*constructAppSettings()), erased ? 0 : 2);
        QCOMPARE(AppSettings::useCount(), 0);
        // Only the settings and the user-data file go.
        QVERIFY(QFileInfo::exists(dataLocation() + "/recentData"));
        QVERIFY(QFileInfo::exists(dataLocation() + "/owncity.cast"));
    }

    void timerRemovesTheMarker()
    {
        ScriptedUser user;
        CheckForCrash check(user.question(), 10);
        // The spy is connected before run() so that it cannot miss the signal; wait() then runs
        // the event loop the timer needs.
        QSignalSpy finished(&check, &CheckForCrash::workFinish);
        check.run();
        QVERIFY(QFileInfo::exists(markerPath()));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.count(), 1);
        // The checker is still alive here, so the timer removed the marker, not the destructor.
        QVERIFY(!QFileInfo::exists(markerPath()));
    }

    // The ending half of a restart still runs with its marker when the new process checks;
    // a start that died is seen through its dead process id.
    void markerOfAnotherCopy_data()
    {
        QTest::addColumn<bool>("killedFirst");
        QTest::addColumn<int>("questions");
        QTest::newRow("still running: restart") << false << 0;
        QTest::newRow("killed: crash") << true << 1;
    }
    // The other copy writes its marker first. Left running, it causes 0 questions; killed, it
    // causes 1. In both cases run() then replaces its id with this process's own.
    void markerOfAnotherCopy()
    {
        QFETCH(bool, killedFirst);
        QFETCH(int, questions);
        RunningInstance other;
        QVERIFY(other.started());
        QCOMPARE(markerContent(), other.pid());
        if (killedFirst)
            other.kill();

        ScriptedUser user;
        CheckForCrash check(user.question());
        check.run();
        QCOMPARE(user.asked.size(), questions);
        QCOMPARE(markerContent(), ownPid());

        // The ending copy leaves the marker it no longer owns.
        if (!killedFirst)
            QVERIFY(other.quit());
        QCOMPARE(markerContent(), ownPid());
    }

    // Start-up refuses a second start before it would call run().
    void refusedStartTouchesNoMarker()
    {
        ScriptedUser user;
        {
            CheckForCrash refused(user.question());
        }
        QVERIFY(!QFileInfo::exists(markerPath()));

        RunningInstance running;
        QVERIFY(running.started());
        {
            CheckForCrash refused(user.question());
        }
        // Neither constructing nor destroying a checker without run() may change the marker of the
        // copy that is running.
        QCOMPARE(markerContent(), running.pid());
        QVERIFY(user.asked.isEmpty());
        QVERIFY(running.quit());
        QVERIFY(!QFileInfo::exists(markerPath()));
    }

    // The question opens on the harmless answer: a user who presses Enter or Space at once keeps
    // the data.
    void questionOpensOnTheSecondChoice_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void questionOpensOnTheSecondChoice()
    {
        QFETCH(int, key);
        CrashMessage dialog;
        dialog.setMessage("Application failed to start during previous attempt");
        dialog.setOkText("Erase all settings and USER DATA");
        dialog.setCancelText("Continue execution");
        dialog.show();
        // No widget has the focus until the window is active, so focusWidget() would be null
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), QString("pBtnCancel"));
        QCOMPARE(qobject_cast<QPushButton *>(focused)->text(), QString("Continue execution"));
        QTest::keyClick(focused, Qt::Key(key));
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.pressedCancel(), 1);
    }
};

int main(int argc, char **argv)
{
    // Branches off before QApplication is created, because holdMarker() makes its own application
    // object and a process may have only one.
    if (argc > 1 && qstrcmp(argv[1], holdMarkerSwitch) == 0)
        return holdMarker(argc, argv);
    QCoreApplication::setOrganizationName("Kelmarith");
    QCoreApplication::setApplicationName("Kelmarith");
    // The question is a dialog: a widget application, on the platform the test runs on.
    QApplication app(argc, argv);
    TestCrashCheck test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_crashcheck.moc"
