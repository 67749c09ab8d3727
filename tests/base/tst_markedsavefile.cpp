#include "MarkedSaveFile.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// A whole-file save: the target changes in one step or not at all, and what a save leaves
// behind when killed is named so that it can be told from any file a user makes, and goes at the
// next save into the same folder once it is surely no save under way.
namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void makeOld(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-MarkedSaveFile::settledSeconds - 5),
                             QFileDevice::FileModificationTime))
        qFatal("cannot age %s", qPrintable(path));
}

QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// Runs save in a child process that is killed once it returns, as a crash or a power cut would
// end it: what save leaves open (an object it never deletes) is never finished. Returns when the
// child is gone.
void killedMidway(const std::function<void()> &save)
{
    const pid_t child = ::fork();
    if (child == 0) {
        save();
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// A user's own files that look like temporary files of one writer or another.
const QStringList lookAlikes = {"map.kml.backup", "map.kml.XyZabc", "map.kml.bak2", "map.kml.tmp", ".map.kml.swp",
                                "map.kml~",       "report.pdf.000", "report.pdf.kelmarith-save-", "kelmarith-save-AbC123"};

} // namespace

class TestMarkedSaveFile : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void commitReplacesTheTargetWhole()
    {
        const QString target = dir.filePath("whole/map.kml");
        QVERIFY(QDir().mkpath(dir.filePath("whole")));
        writeFile(target, "old");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        MarkedSaveFile file(target);
        QCOMPARE(file.fileName(), target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("new"), qint64(3));
        // Until the commit the target is as it was, and the new bytes wait under a marked name.
        QCOMPARE(readFile(target), QByteArray("old"));
        const QStringList during = filesIn(dir.filePath("whole"));
        QCOMPARE(during.size(), 2);
        QVERIFY(MarkedSaveFile::isTemporaryName(during.at(0) == "map.kml" ? during.at(1) : during.at(0)));
        QVERIFY(file.commit());
        QCOMPARE(readFile(target), QByteArray("new"));
        const QFile::Permissions readOrWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
            | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QCOMPARE(QFile::permissions(target) & readOrWrite, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(filesIn(dir.filePath("whole")), QStringList{"map.kml"});
    }

    // Cancelled, dropped unfinished, or refused at the commit (its name is a folder): the target
    // stays as it was, nothing stays beside it.
    void anUnfinishedSaveLeavesTheOldFileAlone()
    {
        const QString folder = dir.filePath("unfinished");
        QVERIFY(QDir().mkpath(folder + "/taken.kml"));
        writeFile(folder + "/map.kml", "old");
        {
            MarkedSaveFile file(folder + "/map.kml");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("new");
            file.cancelWriting();
        }
        {
            MarkedSaveFile file(folder + "/map.kml");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("new");
        }
        {
            MarkedSaveFile file(folder + "/taken.kml");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("new");
            QVERIFY(!file.commit());
            QVERIFY(!file.errorString().isEmpty());
        }
        {
            MarkedSaveFile file(folder + "/map.kml");
            QVERIFY(!file.open(QIODevice::ReadWrite));
        }
        QCOMPARE(readFile(folder + "/map.kml"), QByteArray("old"));
        QCOMPARE(filesIn(folder), QStringList{"map.kml"});
        QVERIFY(QFileInfo(folder + "/taken.kml").isDir());
    }

    // Saving through a symbolic link replaces the file it points to and keeps the link.
    void aLinkIsFollowed()
    {
        const QString folder = dir.filePath("link");
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/real.kml", "old");
        QVERIFY(QFile::link(folder + "/real.kml", folder + "/link.kml"));
        MarkedSaveFile file(folder + "/link.kml");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("new");
        QVERIFY(file.commit());
        QVERIFY(QFileInfo(folder + "/link.kml").isSymLink());
        QCOMPARE(readFile(folder + "/real.kml"), QByteArray("new"));
    }

    void markedNamesAreTold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marked");
        QTest::newRow("made here") << QFileInfo(MarkedSaveFile::temporaryNameFor(dir.filePath("map.kml"))).fileName() << true;
        QTest::newRow("hidden file's") << ".quenrod.kelmarith-save-0aZ9bY" << true;
        for (const QString &name : lookAlikes)
            QTest::newRow(qPrintable(name)) << name << false;
        QTest::newRow("token too long") << "map.kml.kelmarith-save-AbC1234" << false;
        QTest::newRow("token too short") << "map.kml.kelmarith-save-AbC12" << false;
        QTest::newRow("token not a letter or digit") << "map.kml.kelmarith-save-AbC-12" << false;
        QTest::newRow("more after the token") << "map.kml.kelmarith-save-AbC123.bak" << false;
    }
    void markedNamesAreTold()
    {
        QFETCH(QString, name);
        QFETCH(bool, marked);
        QCOMPARE(MarkedSaveFile::isTemporaryName(name), marked);
    }

    // A save killed in the middle leaves the target as it was and one marked file beside it; the
    // next save into that folder removes it once it is a minute old (younger, it may be a save
    // under way), and nothing of the user's, however it is named.
    void theNextSaveRemovesWhatAKilledSaveLeft()
    {
        const QString folder = dir.filePath("killed");
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/map.kml", "old");
        for (const QString &name : lookAlikes) {
            writeFile(folder + "/" + name, "the user's");
            makeOld(folder + "/" + name);
        }
        killedMidway([&] {
            auto *file = new MarkedSaveFile(folder + "/map.kml");
            if (file->open(QIODevice::WriteOnly) && file->write("half of it") == 10)
                file->flush();
        });
        QCOMPARE(readFile(folder + "/map.kml"), QByteArray("old"));
        QStringList left = filesIn(folder);
        for (const QString &name : lookAlikes + QStringList{"map.kml"})
            left.removeOne(name);
        QCOMPARE(left.size(), 1);
        const QString leftover = left.first();
        QVERIFY(MarkedSaveFile::isTemporaryName(leftover));
        QCOMPARE(readFile(folder + "/" + leftover), QByteArray("half of it"));

        // A moment later it may still be a save of another thread: it stays.
        {
            MarkedSaveFile file(folder + "/report.pdf");
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.commit());
        }
        QVERIFY(QFile::exists(folder + "/" + leftover));

        makeOld(folder + "/" + leftover);
        MarkedSaveFile file(folder + "/report.pdf");
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.commit());
        QStringList expected = lookAlikes + QStringList{"map.kml", "report.pdf"};
        expected.sort();
        QCOMPARE(filesIn(folder), expected);
        for (const QString &name : lookAlikes)
            QCOMPARE(readFile(folder + "/" + name), QByteArray("the user's"));
    }
};

QTEST_GUILESS_MAIN(TestMarkedSaveFile)
#include "tst_markedsavefile.moc"
