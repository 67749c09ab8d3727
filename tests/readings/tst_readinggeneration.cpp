#include "AspectDescriptionCommon.h"
#include "DataFileCipher.h"
#include "EventWait.h"
#include "Paths.h"
#include "ParserInfoText.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

// The readings made on threads: counting of running parsers, late database lines, stale runs
// dropped, and the joined text of an export.
class TestReadingGeneration : public QObject
{
    Q_OBJECT

    QTemporaryDir noDatabases;

    static AspectPeriod period(int natal, int transit, const QDateTime &begin)
    {
        AspectPeriod value;
        static_cast<AspectDescription &>(value) = AspectDescriptionCommon().aspect(AspectTrine);
        value.id1 = natal;
        value.id2 = transit;
        value.begin = begin;
        value.end = begin.addSecs(3600);
        return value;
    }

    static InfoUsers sample()
    {
        InfoUsers info;
        info.name = QStringLiteral("Ada");
        InfoUsersPlanet sun;
        sun.pointId = 0;
        sun.sign = 4;
        sun.house = 5;
        info.planets << sun;
        info.sunSign = 4;
        info.partnerSunSign = 3;
        info.partnerName = QStringLiteral("Ben");
        info.periods << period(1, 4, QDateTime({2024, 3, 10}, {6, 0}, Qt::OffsetFromUTC, 0));
        return info;
    }

    // Waits until every parser thread ended and the count is back at 0.
    static bool settle(ParserInfoText &generator)
    {
        return EventWait::until([&] { return generator.runningThreads() == 0; });
    }

    // A generator over the folder without databases once its three decoders have answered (each
    // names its missing file), so that no late answer replaces the lines a check gives it.
    static bool decodersAnswered(ParserInfoText &generator)
    {
        return EventWait::until([&] { return !generator.unreadableDatabases().isEmpty(); }) && settle(generator);
    }

private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    // A run before the databases arrived makes readings without their texts; the lines that
    // arrive later make the reading of their kind once more.
    void linesAfterTheFirstRun()
    {
        ParserInfoText generator(nullptr, noDatabases.path());
        QSignalSpy finished(&generator, &ParserInfoText::allThreadFinished);
        QVERIFY(decodersAnswered(generator));
        generator.generate({}, sample(), 0);
        QCOMPARE(generator.runningThreads(), 3);
        QVERIFY(settle(generator));
        QCOMPARE(finished.count(), 1);
        // Without texts an item says that its text is missing.
        QVERIFY(generator.infoKelmarith().contains("Kelmarith birthday chart"));
        QVERIFY(generator.infoKelmarith().contains("The text of this section is missing"));
        QVERIFY(!generator.infoKelmarith().contains("Leo words."));
        QVERIFY(generator.infoForecast().contains("Moon trine Mars"));
        QVERIFY(generator.infoSynastry().contains("Sections of this reading are missing"));

        generator.setListDataKelmarith({"### birthdate; sun @ leo", "Leo words."});
        QCOMPARE(generator.runningThreads(), 1);
        QVERIFY(settle(generator));
        QCOMPARE(finished.count(), 2);
        QVERIFY(generator.infoKelmarith().contains("Sun in zodiac"));
        QVERIFY(generator.infoKelmarith().contains("Leo words."));
        // The same lines again change nothing.
        generator.setListDataKelmarith({"### birthdate; sun @ leo", "Leo words."});
        QCOMPARE(generator.runningThreads(), 0);
    }

    // A forecast rerun while the three readings run is counted with them: one end for all four.
    // A slow run superseded by a quick one never replaces the quick one's text.
    void overlappingRuns()
    {
        ParserInfoText generator(nullptr, noDatabases.path());
        QVERIFY(decodersAnswered(generator));
        QSignalSpy finished(&generator, &ParserInfoText::allThreadFinished);
        QList<AspectPeriod> many;
        const QDateTime start({2024, 1, 1}, {0, 0}, Qt::OffsetFromUTC, 0);
        for (int day = 0; day < 2500; ++day)
            many << period(day % 10, (day / 10) % 10, start.addDays(day));
        InfoUsers slow = sample();
        slow.periods = many;
        generator.generate({}, slow, 0);
        generator.rerunForecast(sample().periods, sample().forecastSpan);
        QCOMPARE(generator.runningThreads(), 4);
        QVERIFY(settle(generator));
        QCOMPARE(finished.count(), 1);
        QVERIFY(generator.infoForecast().contains("Moon trine Mars"));
        QVERIFY(!generator.infoForecast().contains("Sun trine Moon"));
        QVERIFY(!generator.infoKelmarith().isEmpty());
    }

    // Readings asked for at once, while the shipped databases are still being decoded, are given
    // to the screen once each, with their texts, and the end of the work is told once, after
    // them: a reading made of bare lines first and then replaced would flash on the page.
    void readingsAskedBeforeTheirTextsComeOnceWhole()
    {
        ParserInfoText generator;
        QStringList given[3];
        connect(&generator, &ParserInfoText::infoKelmarithChanged, this,
                [&] { given[ParserInfoText::Natal] << generator.infoKelmarith(); });
        connect(&generator, &ParserInfoText::infoForecastChanged, this,
                [&] { given[ParserInfoText::Forecast] << generator.infoForecast(); });
        connect(&generator, &ParserInfoText::infoSynastryChanged, this,
                [&] { given[ParserInfoText::Synastry] << generator.infoSynastry(); });
        QSignalSpy finished(&generator, &ParserInfoText::allThreadFinished);
        generator.generate({}, sample(), 0);
        QVERIFY(finished.wait(30000));
        QVERIFY(settle(generator));
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
        for (const QStringList &texts : given)
            QCOMPARE(texts.size(), 1);
        // Each has its database's texts: the forecast its period under the aspect's own title,
        // not under the bare heading of a text not found.
        const QString forecast = given[ParserInfoText::Forecast].first();
        QVERIFY2(forecast.contains("Transiting Mars trine your Moon") && !forecast.contains("No data."),
                 qPrintable(forecast));
        QVERIFY(given[ParserInfoText::Natal].first().contains("Sun in zodiac"));
        QVERIFY(!given[ParserInfoText::Natal].first().contains("The text of this section is missing"));
        QVERIFY(!given[ParserInfoText::Synastry].first().contains("No data."));
    }

    // An export of everything joins the three parts in reading order, once, and leaves the
    // screen texts alone; an export of the forecast runs the forecast alone.
    void exportRuns()
    {
        ParserInfoText generator(nullptr, noDatabases.path());
        QVERIFY(decodersAnswered(generator));
        generator.generate({}, sample(), 0);
        QVERIFY(settle(generator));
        const QString screenForecast = generator.infoForecast();
        QSignalSpy joined(&generator, &ParserInfoText::infoPrintChanged);
        QSignalSpy screenChanged(&generator, &ParserInfoText::infoForecastChanged);
        generator.requestPrint(2, 0);
        QVERIFY(settle(generator));
        QCOMPARE(joined.count(), 1);
        const QString all = generator.infoPrint();
        const QStringList parts = all.split("<br><br><!--SEPORATOR_BLOCK-->");
        QCOMPARE(parts.size(), 3);
        QVERIFY(parts.at(0).contains("Kelmarith birthday chart"));
        QVERIFY(parts.at(1).contains("Transits"));
        QVERIFY(parts.at(2).contains("Synastry.aen"));
        QCOMPARE(all.count("Kelmarith birthday chart"), 1);
        QCOMPARE(screenChanged.count(), 0);

        generator.requestPrint(1, 2);
        QCOMPARE(generator.runningThreads(), 1);
        QVERIFY(settle(generator));
        QCOMPARE(joined.count(), 2);
        QVERIFY(generator.infoPrint().startsWith("<!--SEPORATOR_BLOCK-->"));
        QVERIFY(generator.infoPrint().contains("Moon trine Mars"));
        QCOMPARE(generator.infoForecast(), screenForecast);
    }

    // A database that is missing or damaged is named once, when all are decoded, and the
    // readings that lack its texts say so at their top; a reading whose texts were all read does not.
    void unreadableDatabasesAreTold()
    {
        QTemporaryDir folder;
        for (const char *name : {"KelmarithReadings.aen", "KelmarithTransits.aen"})
            QVERIFY(QFile::copy(resourceDir() + name, folder.filePath(name)));
        QFile damaged(folder.filePath("AspectsHarmAdv.aen"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(5000, '\x17'));
        damaged.close();

        ParserInfoText generator(nullptr, folder.path());
        QSignalSpy told(&generator, &ParserInfoText::databasesUnreadable);
        QVERIFY(told.wait(10000));
        QTest::qWait(50);
        QCOMPARE(told.count(), 1);
        const QString message = told.first().first().toString();
        QVERIFY2(message.contains("\"AspectsHarmAdv.aen\"") && message.contains("\"Synastry.aen\"")
                     && !message.contains("KelmarithTransits"),
                 qPrintable(message));
        QCOMPARE(generator.unreadableDatabases(), message);

        generator.generate({}, sample(), 0);
        QVERIFY(settle(generator));
        QVERIFY(generator.infoForecast().contains("Sections of this reading are missing"));
        QVERIFY(generator.infoForecast().contains("AspectsHarmAdv.aen"));
        QVERIFY(!generator.infoKelmarith().contains("Sections of this reading are missing"));
        QVERIFY(generator.infoKelmarith().contains("Sun in zodiac"));
        QCOMPARE(told.count(), 1);
    }

    // A database cut short (at a byte inside a line, or at a line end between two sections) is
    // found whole at start: named once, and the reading says "missing" where its texts are gone,
    // while the texts still there are shown.
    void truncatedDatabaseIsTold_data()
    {
        QTest::addColumn<bool>("atLineEnd");
        QTest::newRow("cut inside a line") << false;
        QTest::newRow("cut between two sections") << true;
    }
    void truncatedDatabaseIsTold()
    {
        QFETCH(bool, atLineEnd);
        QTemporaryDir folder;
        for (const char *name : {"KelmarithTransits.aen", "AspectsHarmAdv.aen", "Synastry.aen"})
            QVERIFY(QFile::copy(resourceDir() + name, folder.filePath(name)));
        QFile whole(resourceDir() + "KelmarithReadings.aen");
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QByteArray bytes = whole.read(40000);
        if (atLineEnd) {
            const QByteArray plain = DataFileCipher::applied(bytes);
            bytes.truncate(plain.lastIndexOf("\n###") + 1);
        }
        QFile cut(folder.filePath("KelmarithReadings.aen"));
        QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(bytes) == bytes.size());
        cut.close();

        ParserInfoText generator(nullptr, folder.path());
        QSignalSpy told(&generator, &ParserInfoText::databasesUnreadable);
        QVERIFY(told.wait(20000));
        const QString message = told.first().first().toString();
        QVERIFY2(message.contains("\"KelmarithReadings.aen\"") && !message.contains("Synastry")
                     && !message.contains("Transits") && !message.contains("AspectsHarmAdv"),
                 qPrintable(message));

        // The Sun's texts come first in the file, Pluto's last.
        InfoUsers info = sample();
        InfoUsersPlanet pluto;
        pluto.pointId = 9;
        pluto.sign = 7;
        pluto.house = 3;
        info.planets << pluto;
        generator.generate({}, info, 0);
        QVERIFY(settle(generator));
        const QString natal = generator.infoKelmarith();
        QVERIFY(natal.contains("Sun in zodiac"));
        const int plutoAt = natal.indexOf("Pluto in zodiac");
        QVERIFY2(plutoAt > 0, qPrintable(natal.right(2000)));
        QVERIFY2(natal.indexOf("The text of this section is missing", plutoAt) > plutoAt, qPrintable(natal.mid(plutoAt, 2000)));
        QVERIFY(!natal.left(plutoAt).contains("The text of this section is missing"));
        QVERIFY(!generator.infoSynastry().contains("missing"));
        QCOMPARE(told.count(), 1);
    }

    // The shipped databases arrive by themselves and a run made after them has their texts.
    void shippedDatabases()
    {
        ParserInfoText generator;
        QVERIFY(EventWait::until([&] { return !generator.defaultFieldTexts(0, 1).value("5;0###birthdate;sun@leo").isEmpty()
                                              && !generator.defaultFieldTexts(1, 10).value("0;0").isEmpty()
                                              && !generator.defaultFieldTexts(2, 1).value("0;0###synastry;sun").isEmpty(); }));
        QVERIFY(generator.defaultFieldTexts(3, 1).isEmpty());
        Aspect trine;
        static_cast<AspectDescription &>(trine) = AspectDescriptionCommon().aspect(AspectTrine);
        trine.id1 = 0;
        trine.id2 = 4;
        QVERIFY(!generator.transitAspectText(trine, true).contains("No data."));
        QVERIFY(generator.transitAspectText(trine, false).contains("Natal + Transit"));
        QVERIFY(!generator.synastryAspectText(Planet(), trine, true).contains("No data."));
        QVERIFY(generator.synastryAspectText(Planet(), trine, false).contains("No data."));
    }
};

QTEST_MAIN(TestReadingGeneration)
#include "tst_readinggeneration.moc"
