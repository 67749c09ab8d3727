#include "TestEnvironment.h"
#include "TimeZone.h"

#include <QProcess>
#include <QtTest>

#include <cmath>
#include <limits>

class TestTimeZone : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void offsetPairs_data()
    {
        QTest::addColumn<float>("offset");
        QTest::addColumn<int>("hourIndex");
        QTest::addColumn<int>("fractionIndex");
        QTest::addColumn<float>("readBack");
        QTest::newRow("5.5") << 5.5f << 18 << 2 << 5.5f;
        QTest::newRow("-3.5") << -3.5f << 9 << 2 << -3.5f;
        QTest::newRow("5.75") << 5.75f << 18 << 3 << 5.75f;
        QTest::newRow("-0.5 keeps its sign") << -0.5f << 12 << 2 << -0.5f;
        QTest::newRow("-0.25 keeps its sign") << -0.25f << 12 << 1 << -0.25f;
        QTest::newRow("0.5") << 0.5f << 13 << 2 << 0.5f;
        QTest::newRow("-1") << -1.0f << 11 << 0 << -1.0f;
        QTest::newRow("-1.75") << -1.75f << 11 << 3 << -1.75f;
        QTest::newRow("5.3 not in the list") << 5.3f << 18 << 0 << 5.0f;
        QTest::newRow("0") << 0.0f << 13 << 0 << 0.0f;
        QTest::newRow("-12") << -12.0f << 0 << 0 << -12.0f;
        QTest::newRow("12.75") << 12.75f << 25 << 3 << 12.75f;
        QTest::newRow("14 beyond the list") << 14.0f << 27 << 0 << 12.0f;
    }

    // An offset from a damaged layout or form: no index, never an int made of NaN.
    void offsetsThatAreNoOffset_data()
    {
        QTest::addColumn<float>("offset");
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("infinite") << -std::numeric_limits<float>::infinity();
        QTest::newRow("beyond an int") << 3e9f;
        QTest::newRow("+14:30") << 14.5f;
    }
    void offsetsThatAreNoOffset()
    {
        QFETCH(float, offset);
        QCOMPARE(TimeZone().timeZoneToIndex(offset), (QList<int>{-1, -1}));
    }
    void offsetPairs()
    {
        QFETCH(float, offset);
        QFETCH(int, hourIndex);
        QFETCH(int, fractionIndex);
        QFETCH(float, readBack);
        TimeZone zone;
        QCOMPARE(zone.timeZoneToIndex(offset), (QList<int>{hourIndex, fractionIndex}));
        // Indexes outside the lists are clamped, never an out-of-range access.
        QCOMPARE(zone.indexToTimeZone(hourIndex, fractionIndex), readBack);
    }

    void listsAndTexts()
    {
        TimeZone zone;
        const QStringList hours = zone.timeZoneList();
        QCOMPARE(hours.size(), 26);
        QCOMPARE(hours.first(), QString("UTC -12"));
        QCOMPARE(hours.at(11), QString("UTC -1"));
        QCOMPARE(hours.at(12), QString("UTC -0"));
        QCOMPARE(hours.at(13), QString("UTC +0"));
        QCOMPARE(hours.last(), QString("UTC +12"));
        QCOMPARE(zone.timeZoneExtraList(), (QStringList{"0", "0.25", "0.5", "0.75"}));
        QCOMPARE(zone.indexToTimeZone(-5, 9), -12.75f);
        QCOMPARE(utcText(0), QString("UTC 0"));
        QCOMPARE(utcText(-3.5f), QString("UTC -3.5"));
        QCOMPARE(utcText(5.5f), QString("UTC +5.5"));
    }

    void knownOffsets_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<float>("hours");
        QTest::newRow("Berlin summer") << "Europe/Berlin" << QDate(2020, 7, 15) << QTime(12, 0) << 2.0f;
        QTest::newRow("Berlin winter") << "Europe/Berlin" << QDate(2020, 1, 15) << QTime(12, 0) << 1.0f;
        QTest::newRow("Kolkata") << "Asia/Kolkata" << QDate(2020, 1, 15) << QTime(12, 0) << 5.5f;
        QTest::newRow("New York 1920 summer time") << "America/New_York" << QDate(1920, 7, 1) << QTime(12, 0) << -4.0f;
        QTest::newRow("London 1937 summer time") << "Europe/London" << QDate(1937, 7, 1) << QTime(12, 0) << 1.0f;
        QTest::newRow("Kiritimati beyond 13") << "Pacific/Kiritimati" << QDate(2020, 1, 15) << QTime(12, 0) << 14.0f;
        QTest::newRow("Apia summer +14") << "Pacific/Apia" << QDate(2015, 1, 15) << QTime(12, 0) << 14.0f;
        QTest::newRow("Apia winter +13") << "Pacific/Apia" << QDate(2015, 7, 15) << QTime(12, 0) << 13.0f;
        // Qt's fixed-offset ids have no row in timezones.csv: the zone's own offset holds.
        QTest::newRow("beyond 13 without a row") << "UTC+14:00" << QDate(2020, 1, 15) << QTime(12, 0) << 14.0f;
        QTest::newRow("Chatham summer") << "Pacific/Chatham" << QDate(2020, 1, 15) << QTime(12, 0) << 13.75f;
        QTest::newRow("Berlin skipped hour") << "Europe/Berlin" << QDate(2024, 3, 31) << QTime(2, 30) << 1.0f;
        QTest::newRow("Berlin doubled hour") << "Europe/Berlin" << QDate(2024, 10, 27) << QTime(2, 30) << 2.0f;
        QTest::newRow("empty id is no zone") << "" << QDate(2020, 7, 15) << QTime(12, 0) << 0.0f;
        QTest::newRow("unknown id") << "Mars/Olympus_Mons" << QDate(2020, 7, 15) << QTime(12, 0) << 0.0f;
        QTest::newRow("invalid date") << "Europe/Berlin" << QDate() << QTime(12, 0) << 0.0f;
    }
    void knownOffsets()
    {
        QFETCH(QString, id);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(float, hours);
        for (const char *computerZone : {"UTC", "Asia/Kolkata", "America/St_Johns"}) {
            TestEnvironment::setComputerZone(computerZone);
            QCOMPARE(timeZoneOffset(id, date, time), hours);
        }
    }

    void localWholeHours_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata");
        QTest::newRow("St Johns") << QByteArray("America/St_Johns");
        QTest::newRow("UTC") << QByteArray("UTC");
    }
    void localWholeHours()
    {
        QFETCH(QByteArray, zone);
        TestEnvironment::setComputerZone(zone);
        const int seconds = QDateTime::currentDateTime().offsetFromUtc();
        QCOMPARE(localUtcHours(), seconds / 3600); // truncated toward zero: +5:30 gives 5, -3:30 gives -3
    }

    // Every zone of tzdata at civil moments from 1900 to 2100, compared with Python's zoneinfo,
    // under several zones of the computer.
    void everyZoneAgreesWithTzdata()
    {
        QProcess python;
        python.start("/usr/bin/python3", {TestEnvironment::sourceDir() + "/tests/data/zone_offsets.py"});
        QVERIFY2(python.waitForFinished(120000), "python3 did not finish");
        QCOMPARE(python.exitCode(), 0);
        const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');
        QVERIFY(lines.size() > 10000);

        for (const char *computerZone : {"UTC", "Europe/Berlin", "America/St_Johns"}) {
            TestEnvironment::setComputerZone(computerZone);
            int mismatches = 0;
            QStringList examples;
            for (const QByteArray &line : lines) {
                const QList<QByteArray> f = line.split(',');
                if (f.size() != 4)
                    continue;
                const QString id = QString::fromUtf8(f[0]);
                const QDate date = QDate::fromString(QString::fromLatin1(f[1]), Qt::ISODate);
                const QTime time = QTime::fromString(QString::fromLatin1(f[2]), "hh:mm:ss");
                const float expected = f[3].toInt() / 3600.0f;
                const float got = timeZoneOffset(id, date, time);
                if (std::fabs(got - expected) > 1e-4f) {
                    ++mismatches;
                    if (examples.size() < 10)
                        examples << QString("%1 %2 %3 tzdata %4 got %5").arg(id, f[1], f[2]).arg(expected).arg(got);
                }
            }
            QVERIFY2(mismatches == 0, qPrintable(QString("%1 mismatches under TZ=%2: %3")
                                                     .arg(mismatches).arg(computerZone).arg(examples.join("; "))));
        }
    }
};

QTEST_GUILESS_MAIN(TestTimeZone)
#include "tst_timezone.moc"
