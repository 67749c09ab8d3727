#include "InstanceLock.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <iostream>

namespace {

const char holdSwitch[] = "--hold";

QStringList restartArguments(const QString &name) { return {"kelmarith", "-restart", name}; }

// Another copy of the program holding a name until its stdin closes (or it is killed).
class OtherCopy
{
public:
    explicit OtherCopy(const QString &name)
    {
        m_process.start(QCoreApplication::applicationFilePath(), {holdSwitch, name});
        m_held = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "held";
    }
    ~OtherCopy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    bool held() const { return m_held; }
    // Dies without a chance to remove its lock file.
    void die()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    bool m_held = false;
};

int holdName(const QString &name)
{
    const std::unique_ptr<InstanceLock> lock = InstanceLock::take(restartArguments(name));
    if (!lock)
        return 1;
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

} // namespace

class TestInstanceLock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void init()
    {
        // Every case starts with no copy running and no lock files left behind.
        QFile::remove(InstanceLock::lockFilePath(InstanceLock::firstName));
        QFile::remove(InstanceLock::lockFilePath(InstanceLock::secondName));
    }

    void restartSwitchIsExact_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        QTest::newRow("no arguments") << QStringList{"kelmarith"} << QString();
        QTest::newRow("first name") << restartArguments(InstanceLock::firstName) << InstanceLock::firstName;
        QTest::newRow("second name") << restartArguments(InstanceLock::secondName) << InstanceLock::secondName;
        QTest::newRow("empty name") << restartArguments("") << QString();
        QTest::newRow("name missing") << QStringList{"kelmarith", "-restart"} << QString();
        QTest::newRow("argument behind the name")
            << QStringList{"kelmarith", "-restart", InstanceLock::firstName, "x"} << QString();
        QTest::newRow("switch in other case") << QStringList{"kelmarith", "-Restart", InstanceLock::firstName}
                                              << QString();
        QTest::newRow("name that is a path") << restartArguments("../../home/user/.bashrc") << QString();
        QTest::newRow("unknown name") << restartArguments("Global\\other") << QString();
    }
    void restartSwitchIsExact()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        QCOMPARE(InstanceLock::restartName(arguments), name);
    }

    void lockFilesLieInTheUsersRuntimeFolder()
    {
        const QDir runtime(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        QVERIFY(runtime.path() != QDir::temp().path());
        QCOMPARE(InstanceLock::lockFilePath(InstanceLock::firstName), runtime.filePath("KELMARITH_start_once_v1.lock"));
        QCOMPARE(InstanceLock::lockFilePath(InstanceLock::secondName), runtime.filePath("KELMARITH_start_once_v2.lock"));
    }

    // Another user's copy, or the lock it left in the shared temporary folder, refuses nobody.
    void locksInTheSharedTemporaryFolderDoNotCount()
    {
        QLockFile othersFirst(QDir::temp().filePath("KELMARITH_start_once_v1.lock"));
        QLockFile othersSecond(QDir::temp().filePath("KELMARITH_start_once_v2.lock"));
        QVERIFY(othersFirst.tryLock(0));
        QVERIFY(othersSecond.tryLock(0));
        const std::unique_ptr<InstanceLock> lock = InstanceLock::take({"kelmarith"});
        QVERIFY(lock);
        QCOMPARE(lock->name(), InstanceLock::secondName);
    }

    void normalStartHoldsTheSecondName()
    {
        const std::unique_ptr<InstanceLock> lock = InstanceLock::take({"kelmarith"});
        QVERIFY(lock);
        QCOMPARE(lock->name(), InstanceLock::secondName);
        // The first name was only passed through: a restart can take it.
        QVERIFY(!QFileInfo::exists(InstanceLock::lockFilePath(InstanceLock::firstName)));
        QVERIFY(InstanceLock::take(restartArguments(InstanceLock::firstName)));
    }

    // A normal start is refused by either name, whichever a running copy holds.
    void normalStartIsRefusedWhileAnotherCopyRuns_data()
    {
        QTest::addColumn<QString>("heldName");
        QTest::newRow("normally started copy") << InstanceLock::secondName;
        QTest::newRow("restarted copy") << InstanceLock::firstName;
    }
    void normalStartIsRefusedWhileAnotherCopyRuns()
    {
        QFETCH(QString, heldName);
        OtherCopy other(heldName);
        QVERIFY(other.held());
        QVERIFY(!InstanceLock::take({"kelmarith"}));
        QVERIFY(!InstanceLock::take({"kelmarith", "some", "file"}));
        // A refused start leaves no lock file of its own behind.
        const QString otherName = InstanceLock::otherName(heldName);
        QVERIFY(!QFileInfo::exists(InstanceLock::lockFilePath(otherName)));
    }

    // Each restart takes the name the ending copy does not hold, while that copy still runs.
    void restartsAlternateTheNames()
    {
        std::unique_ptr<InstanceLock> ending = InstanceLock::take({"kelmarith"});
        QVERIFY(ending);
        QStringList held{ending->name()};
        for (int restart = 0; restart < 3; ++restart) {
            std::unique_ptr<InstanceLock> next = InstanceLock::take(restartArguments(InstanceLock::otherName(ending->name())));
            QVERIFY(next);
            held << next->name();
            ending = std::move(next);
        }
        QCOMPARE(held, (QStringList{InstanceLock::secondName, InstanceLock::firstName, InstanceLock::secondName,
                                    InstanceLock::firstName}));
    }

    // A restarted copy is not alone while the copy it replaces still ends; once that is gone, it
    // is. Asking leaves the other name free.
    void onlyCopyOnceTheEndingCopyIsGone()
    {
        OtherCopy ending(InstanceLock::secondName);
        QVERIFY(ending.held());
        const std::unique_ptr<InstanceLock> restarted = InstanceLock::take(restartArguments(InstanceLock::firstName));
        QVERIFY(restarted);
        QVERIFY(!restarted->isOnlyCopy());
        ending.die();
        QVERIFY(restarted->isOnlyCopy());
        QVERIFY(InstanceLock::take(restartArguments(InstanceLock::secondName)));
    }

    void lockOfAnEndedCopyIsTakenOver()
    {
        OtherCopy other(InstanceLock::secondName);
        QVERIFY(other.held());
        other.die();
        QVERIFY(QFileInfo::exists(InstanceLock::lockFilePath(InstanceLock::secondName)));
        const std::unique_ptr<InstanceLock> lock = InstanceLock::take({"kelmarith"});
        QVERIFY(lock);
        QCOMPARE(lock->name(), InstanceLock::secondName);
    }

    // A lock file a crash left empty or damaged names no owner: once it is older than a copy
    // writing it would be, it is taken over.
    void unreadableLockIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("taken");
        QTest::newRow("empty, old") << QByteArray() << 60 << true;
        QTest::newRow("damaged, old") << QByteArray("\x01\x02garbage") << 60 << true;
        QTest::newRow("empty, being written") << QByteArray() << 0 << false;
    }
    void unreadableLockIsTakenOver()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, ageSeconds);
        QFETCH(bool, taken);
        for (const QString &name : {InstanceLock::firstName, InstanceLock::secondName}) {
            QFile file(InstanceLock::lockFilePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
            file.close();
        }
        const std::unique_ptr<InstanceLock> lock = InstanceLock::take({"kelmarith"});
        QCOMPARE(bool(lock), taken);
    }

    // A copy that has been running for hours still holds its name.
    void oldLockOfARunningCopyHolds()
    {
        OtherCopy other(InstanceLock::secondName);
        QVERIFY(other.held());
        QFile file(InstanceLock::lockFilePath(InstanceLock::secondName));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(!InstanceLock::take({"kelmarith"}));
    }
};

int main(int argc, char **argv)
{
    // Lock files of this test only, whatever else runs on the machine.
    const QString temporary = QString::fromLocal8Bit(qgetenv("HOME")) + "/tmp";
    QDir().mkpath(temporary);
    qputenv("TMPDIR", QFile::encodeName(temporary));
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], holdSwitch) == 0)
        return holdName(QString::fromLocal8Bit(argv[2]));
    TestInstanceLock test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_instancelock.moc"
