#include "DataFileCipher.h"
#include "DecryptControl.h"
#include "DecryptThread.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The reading databases decoded off the GUI thread, as the readings load them at start.
class TestReadingDecoding : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    QString scrambled(const QString &name, const QByteArray &plain)
    {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(DataFileCipher::applied(plain)) != plain.size())
            return {};
        return file.fileName();
    }

    static QStringList linesFrom(DecryptControl *control)
    {
        QSignalSpy results(control, &DecryptControl::handleResults);
        QPointer<DecryptControl> alive(control);
        control->start();
        if (!results.wait(10000))
            return {QStringLiteral("no result")};
        if (!QTest::qWaitFor([&] { return alive.isNull(); }, 5000)) // it removes itself once done
            return {QStringLiteral("still alive")};
        return results.first().first().toStringList();
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QVERIFY(folder.isValid());
    }

    // Blocks of 10,500 bytes, the key restarting in each, equal position-wise XOR; a file of
    // 25,000 bytes therefore decodes whole, across the block ends.
    void decodesAcrossBlocks()
    {
        QByteArray plain;
        for (int i = 0; i < 25000; ++i)
            plain.append(char('a' + i % 26));
        const QString path = scrambled(QStringLiteral("long.aen"), plain);
        QVERIFY(!path.isEmpty());
        QCOMPARE(DecryptThread::decodedFile(path), plain);
    }

    void linesOfText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("line end at the end adds no line") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("blank lines stay") << QByteArray("a\n\nb") << QStringList{"a", "", "b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("UTF-8 behind a byte-order mark")
            << QByteArray("\xEF\xBB\xBF### x\n\xC3\xA9t\xC3\xA9") << QStringList{"### x", QString::fromUtf8("été")};
        QTest::newRow("empty") << QByteArray() << QStringList();
    }
    void linesOfText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(DecryptThread::linesOf(bytes), lines);
    }

    void groupOfTwoFilesInOrder()
    {
        const QString first = scrambled(QStringLiteral("one.aen"), "### a\nfirst\n");
        const QString second = scrambled(QStringLiteral("two.aen"), "### b\nsecond\n");
        QCOMPARE(linesFrom(new DecryptControl(first, second)), (QStringList{"### a", "first", "### b", "second"}));
        QCOMPARE(linesFrom(new DecryptControl(first, QString())), (QStringList{"### a", "first"}));
    }

    void missingFilesGiveWhatIsThere()
    {
        const QString present = scrambled(QStringLiteral("present.aen"), "x\n");
        const QString missing = folder.filePath(QStringLiteral("missing.aen"));
        QCOMPARE(linesFrom(new DecryptControl(missing, QString())), QStringList());
        QCOMPARE(linesFrom(new DecryptControl(missing, present)), QStringList{"x"});
    }

    // The shipped databases decode to sections, handed back on the thread that asked.
    void shippedDatabases_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("header");
        QTest::newRow("natal") << "KelmarithReadings.aen" << "" << "###birthdate;sun@leo";
        QTest::newRow("forecast") << "KelmarithTransits.aen" << "AspectsHarmAdv.aen" << "###nataltransits;mars@sun;harm";
        QTest::newRow("synastry") << "Synastry.aen" << "" << "###compatibility;cancer@pisces";
    }
    void shippedDatabases()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, header);
        auto *control = new DecryptControl(resourceDir() + first, second.isEmpty() ? QString() : resourceDir() + second);
        QThread *workThread = nullptr;
        connect(control, &DecryptControl::handleResults, this, [&] { workThread = QThread::currentThread(); });
        const QStringList lines = linesFrom(control);
        QCOMPARE(workThread, QThread::currentThread()); // delivered to the creator's thread
        QVERIFY(lines.size() > 100);
        QVERIFY(lines.first().startsWith(QLatin1String("###")));
        bool found = false;
        for (const QString &line : lines)
            found = found || line.simplified().remove(QLatin1Char(' ')).toLower() == header;
        QVERIFY2(found, qPrintable(header));
    }

    // The program may end while a reading's databases are still being decoded: the end of the
    // application waits for those threads, so the process ends cleanly (the suite's exit code).
    void endsWhileDecoding()
    {
        for (const char *file : {"KelmarithReadings.aen", "KelmarithTransits.aen", "Synastry.aen"})
            (new DecryptControl(resourceDir() + QLatin1String(file), QString()))->start();
    }
};

QTEST_GUILESS_MAIN(TestReadingDecoding)
#include "tst_readingdecoding.moc"
