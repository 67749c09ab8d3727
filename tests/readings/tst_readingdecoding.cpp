#include "DataFileCipher.h"
#include "DecryptControl.h"
#include "DecryptThread.h"
#include "NeededSections.h"
#include "ParserInfoText.h"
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
        QTest::newRow("a lone CR stays, a CR before LF or at the end goes")
            << QByteArray("a\rb\r\r\nc\r") << QStringList{"a\rb\r", "c"};
        QTest::newRow("a lone CR is an empty line") << QByteArray("\r") << QStringList{""};
        QTest::newRow("UTF-16 behind its byte-order mark")
            << QByteArray("\xFF\xFE" "a\0\n\0b\0", 8) << QStringList{"a", "b"};
        QTest::newRow("a byte-order mark alone is one empty line") << QByteArray("\xEF\xBB\xBF") << QStringList{""};
    }
    void linesOfText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(DecryptThread::linesOf(bytes), lines);
    }

    // A broken UTF-8 sequence gives the same replacement characters wherever it stands in the
    // file, also where it straddles a 16 KB boundary (a reader that decodes in blocks of that size
    // lost one there).
    void brokenSequenceDecodesAlikeEverywhere()
    {
        const QByteArray broken("\xE2\xA9 x");
        const QString near = DecryptThread::linesOf(QByteArray(100, 'a') + broken).value(0).mid(100);
        QCOMPARE(near, QString(2, QChar(QChar::ReplacementCharacter)) + " x");
        for (int padding = 16378; padding <= 16386; ++padding)
            QCOMPARE(DecryptThread::linesOf(QByteArray(padding, 'a') + broken).value(0).mid(padding), near);
    }

    // A long file reads as the same lines as a short one, whatever falls on the boundaries of the
    // pieces it may be decoded in: line ends, broken sequences, lines longer than a piece, and a
    // byte-order mark inside the text (only the file's first one is dropped).
    void longFileReadsAsItsLines()
    {
        const QByteArray mark("\xEF\xBB\xBF");
        QByteArray bytes = mark;
        QStringList expected;
        for (int i = 0; i < 8000; ++i) {
            const QByteArray line = QByteArray::number(i) + "\xE2\xA9 x" + (i % 7 == 0 ? mark : QByteArray());
            bytes += line + (i % 2 ? "\r\n" : "\n");
            expected << QString::number(i) + QString(2, QChar(QChar::ReplacementCharacter)) + " x"
                    + (i % 7 == 0 ? QString(QChar(0xFEFF)) : QString());
        }
        bytes += QByteArray(70000, 'z') + "\r\nlast\r";
        expected << QString(70000, 'z') << "last";
        QVERIFY(bytes.size() > 100000);
        QCOMPARE(DecryptThread::linesOf(bytes), expected);
        // Each line decodes alike on its own.
        QCOMPARE(DecryptThread::linesOf(QByteArray("1\xE2\xA9 x\r\n")), expected.mid(1, 1));
    }

    // A database is whole when it holds a section and does not end inside one.
    void wholeOrCut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        QTest::newRow("whole") << QByteArray("### a\nfirst\n### b\nsecond\n") << true;
        QTest::newRow("alias last") << QByteArray("### a\nfirst\n### b := ### a\n") << true;
        QTest::newRow("cut inside a line") << QByteArray("### a\nfirst\n### b\nsec") << false;
        QTest::newRow("cut inside a header") << QByteArray("### a\nfirst\n### b") << false;
        QTest::newRow("cut after a header") << QByteArray("### a\nfirst\n### b\n") << false;
        QTest::newRow("cut after a header and blank lines") << QByteArray("### a\nfirst\n### b\n\n \n") << false;
        QTest::newRow("no section") << QByteArray("x\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void wholeOrCut()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QCOMPARE(DecryptThread::isWhole(bytes, DecryptThread::linesOf(bytes)), whole);
    }

    // Needed sections that a group lacks name the file that holds their kind, once, and come
    // back with the lines.
    void lackingSectionsNameTheirFile()
    {
        const QString first = scrambled(QStringLiteral("kind-a.aen"), "### a;1\nfirst\n");
        const QString second = scrambled(QStringLiteral("kind-b.aen"), "### b;1\nsecond\n");
        const auto check = [](const QStringList &lines) {
            QStringList lacking;
            for (const QString &key : QStringList{"### a;2", "### a;3", "### b;1", "### c;1"})
                if (!lines.contains(key))
                    lacking << key;
            return lacking;
        };
        auto *control = new DecryptControl(first, second, check);
        QSignalSpy results(control, &DecryptControl::handleResults);
        control->start();
        QVERIFY(results.wait(10000));
        // a;2 and a;3 belong to the first file; c, of which no file has any, to the last.
        QCOMPARE(results.first().at(1).toStringList(), (QStringList{first, second}));
        QCOMPARE(results.first().at(2).toStringList(), (QStringList{"### a;2", "### a;3", "### c;1"}));
    }

    // The shipped databases are whole and hold every section the readings need.
    void shippedDatabasesAreWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("natal") << int(ParserInfoText::Natal) << "KelmarithReadings.aen" << "";
        QTest::newRow("forecast") << int(ParserInfoText::Forecast) << "KelmarithTransits.aen" << "AspectsHarmAdv.aen";
        QTest::newRow("synastry") << int(ParserInfoText::Synastry) << "Synastry.aen" << "";
    }
    void shippedDatabasesAreWhole()
    {
        QFETCH(int, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        auto *control = new DecryptControl(resourceDir() + first, second.isEmpty() ? QString() : resourceDir() + second,
                                           [kind](const QStringList &lines) { return NeededSections::missing(kind, lines); });
        QSignalSpy results(control, &DecryptControl::handleResults);
        control->start();
        QVERIFY(results.wait(20000));
        const QStringList missing = results.first().at(2).toStringList();
        QVERIFY2(missing.isEmpty(), qPrintable(QString::number(missing.size()) + " " + missing.mid(0, 10).join(' ')));
        QCOMPARE(results.first().at(1).toStringList(), QStringList());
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
