/*
 * Checks the program-wide options: version text, fixed values, the first-run question, the
 * interface scale and the default folders. The tests share the stored settings and the scale that
 * initScale puts in GlobalOptions, and Qt Test runs them in the order they are declared. The
 * settings are cleared once, at the start, which the first-run test needs; tests that store a
 * scale call initScale afterwards to make it count. main sets the organisation and application
 * names before the application object is created.
 */
#include "AppSettings.h"
#include "GlobalOptions.h"
#include "GlobalOptionsQml.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class TestGlobalOptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
    }

    void versionText_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");
        // Two decimal digits each for minor and patch: 20614 is 2, 06 and 14, hence 2.6.14.
        QTest::newRow("built-in") << 20614 << "2.6.14";
        QTest::newRow("leading zeros dropped") << 100001 << "10.0.1";
        QTest::newRow("minor two digits") << 31299 << "3.12.99";
    }
    void versionText()
    {
        QFETCH(int, version);
        QFETCH(QString, text);
        QCOMPARE(GlobalOptions::versionText(version), text);
    }

    void constants()
    {
        QCOMPARE(GlobalOptions::versionProgram(), QString("2.6.14"));
        QCOMPARE(GlobalOptions::majorVersion(), 2);
        QCOMPARE(GlobalOptions::typeGroupCustom(0), QString("wheel"));
        QCOMPARE(GlobalOptions::typeGroupCustom(1), QString("aspect"));
        QCOMPARE(GlobalOptions::typeGroupCustom(2), QString("map"));
        QCOMPARE(GlobalOptions::typeGroupCustom(3), QString());
        QCOMPARE(GlobalOptions::typeGroupCustom(-1), QString());
        QCOMPARE(GlobalOptions::scaleList().size(), 7);
        QCOMPARE(GlobalOptions::nameProgram(), QString("Quibex Kelmarith"));
        GlobalOptionsQml qml;
        QCOMPARE(qml.typeGroupCustom(GlobalEnums::Map), QString("map"));
        QVERIFY(qml.homeSite().endsWith("/products/spiritual/kelmarith.html"));
    }

    void firstRunOfAMajorVersionIsNewOnce()
    {
        auto settings = constructAppSettings();
        QCOMPARE(AppSettings::prevMajorVersionProgram(*settings), 0);
        QVERIFY(GlobalOptions::isStartNewProgram());
        QVERIFY(GlobalOptions::isStartNewProgram()); // the same answer for the whole run
        // Asking has also stored the major version, 0 before and 2 now, yet the second answer has
        // to match the first.
        QCOMPARE(AppSettings::prevMajorVersionProgram(*settings), 2);
    }

    // The screen's measured scale is rounded down to a step, each step's lower bound included.
    void uiScaleOfAChoice_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<float>("scaleSystem");
        QTest::addColumn<float>("uiScale");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("Auto") << 0 << 1.538f << 1.0f << 10;
        QTest::newRow("13 px, 100%") << 1 << 1.0f << 1.0f << 10;
        // 20 px over 13 is 1.538, rounded down to the step 1.5; 200% then gives 2.0 / 1.5 = 1.333,
        // and 13 points from the default 10.
        QTest::newRow("20 px, 200%") << 4 << 20 / 13.0f << 2.0f / 1.5f << 13;
        QTest::newRow("20 px, 100%") << 1 << 20 / 13.0f << 1.0f / 1.5f << 6;
        QTest::newRow("1.25 is its own step") << 2 << 1.25f << 1.0f << 10;
        // 1.2499 still falls to the step 1.0, so 125% enlarges by 1.25; at 1.25 itself the row
        // above gives 1.0.
        QTest::newRow("just below 1.25") << 2 << 1.2499f << 1.25f << 12;
        QTest::newRow("2.0 is its own step") << 4 << 2.0f << 1.0f << 10;
        QTest::newRow("3.0 is its own step") << 6 << 3.0f << 1.0f << 10;
        QTest::newRow("beyond 3.0") << 6 << 4.2f << 1.0f << 10;
        // The list has seven entries, 0 to 6; index 7 counts as "Auto".
        QTest::newRow("index past the list") << 7 << 1.0f << 1.0f << 10;
    }
    void uiScaleOfAChoice()
    {
        QFETCH(int, index);
        QFETCH(float, scaleSystem);
        QFETCH(float, uiScale);
        QFETCH(int, pointSize);
        const float scale = GlobalOptions::uiScaleFor(index, scaleSystem);
        QCOMPARE(scale, uiScale);
        // The cast cuts off: 6.67 points become 6, and 12.5 become 12.
        QCOMPARE(static_cast<int>(scale * static_cast<float>(GlobalOptions::defaultPointSize())), pointSize);
    }

    // The offscreen screen (800 x 600) is too small for 995 x 480 layout units at any scale:
    // the choice falls back to "Auto" and is stored so the next start reads it.
    void aScaleThatDoesNotFitFallsBackToAuto()
    {
        auto settings = constructAppSettings();
        AppSettings::setIndexScale(*settings, 4);
        GlobalOptions::initScale();
        QCOMPARE(GlobalOptions::uiScale(), 1.0f);
        QCOMPARE(AppSettings::indexScale(*settings), 0);
        QCOMPARE(GlobalOptions::pointSize(), 10);
        QCOMPARE(GlobalOptions::pixelSize(), QFontInfo(GlobalOptions::baseFont()).pixelSize());
        // The same quotient as double and as float, since QCOMPARE takes two values of one type;
        // 13 px counts as 100%.
        QCOMPARE(GlobalOptions::ppp(), GlobalOptions::pixelSize() / 13.0);
        QCOMPARE(GlobalOptions::scaleSystem(), GlobalOptions::pixelSize() / 13.0f);
        // QFont::family() is the family asked for, so this holds where Arial is not installed.
        QCOMPARE(GlobalOptions::baseFont().family(), QString("Arial"));
    }

    // The settings dialog refuses a scale by the same rule as the start-up check: each choice
    // that the check would set back to "Auto" on this screen is one that does not fit it, and
    // the list of fitting scales names "Auto" and each choice that fits.
    void fitAgreesWithTheStartUpCheck()
    {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QStringList choices = GlobalOptions::scaleList();
        auto settings = constructAppSettings();
        QStringList kept;
        for (int index = 0; index < choices.size(); ++index) {
            AppSettings::setIndexScale(*settings, index);
            GlobalOptions::initScale();
            // A refused index is set back to 0, so an unchanged one was accepted; 0 itself stays
            // either way.
            const bool stays = AppSettings::indexScale(*settings) == index;
            QCOMPARE(GlobalOptions::scaleFits(index, screen), stays);
            if (stays)
                kept << choices.at(index);
        }
        QCOMPARE(GlobalOptions::fittingScales(screen), kept);
        // Puts "Auto" back, in the settings and in GlobalOptions, for the tests that follow.
        AppSettings::setIndexScale(*settings, 0);
        GlobalOptions::initScale();

        // Larger scales need more room: a screen that holds the largest holds all, a tiny one
        // only "Auto".
        QCOMPARE(GlobalOptions::fittingScales(QSize(20000, 20000)), choices);
        QCOMPARE(GlobalOptions::fittingScales(QSize(10, 10)), QStringList{"Auto"});
        QVERIFY(!GlobalOptions::scaleFits(6, QSize(1280, 800))); // 300%
        // "Auto" and an index past the list are not refused even at 10 x 10.
        QVERIFY(GlobalOptions::scaleFits(0, QSize(10, 10)));
        QVERIFY(GlobalOptions::scaleFits(7, QSize(10, 10)));
    }

    void pathsNeverCreateFolders()
    {
        QVERIFY(resourceDir().endsWith("/res/"));
        QVERIFY(dataLocation().endsWith("Kelmarith/Kelmarith"));
        QCOMPARE(lastPath(0), documentsLocation());
        setLastPath("relative/picture.png", 0);
        QCOMPARE(lastPath(0), QDir::current().absoluteFilePath("relative/picture.png"));
        QCOMPARE(lastPath(5), documentsLocation());
        // Last, so that it covers the calls above: neither asking for a path nor setting one may
        // make the data folder.
        QVERIFY(!QFileInfo::exists(dataLocation()));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setOrganizationName("Kelmarith");
    QCoreApplication::setApplicationName("Kelmarith");
    // Fonts and the primary screen need a QGuiApplication. main picks no platform plugin itself,
    // so the offscreen screen the fallback test counts on has to come from outside, for instance
    // from QT_QPA_PLATFORM.
    QGuiApplication app(argc, argv);
    TestGlobalOptions test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_globaloptions.moc"
