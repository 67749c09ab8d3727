#include "AppSettings.h"
#include "GlobalOptions.h"
#include "InstanceLock.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// The program itself on a virtual display: a restart comes up with the scale accepted before it,
// next to the copy that is ending, and the single-instance rule holds across the hand-over.
namespace {

const QSize screenSize(2400, 1500);
const int scale100 = 1; // "100%"
const int scale200 = 4; // "200%"
const int startTimeout = 30000;

QString programPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kelmarith");
}

// One copy of the program with everything it writes to stdout and stderr.
class Copy
{
public:
    Copy(const QProcessEnvironment &environment, const QStringList &arguments)
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process, &QProcess::readyRead, [this] { output += process.readAll(); });
        process.start(programPath(), arguments);
    }
    ~Copy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
    }

    // The layout unit the window's scene reported at start ("ppp: 1.07..."); 0 before that.
    double ppp() const
    {
        const QRegularExpressionMatch match = QRegularExpression("ppp: ([0-9.]+)").match(QString::fromLocal8Bit(output));
        return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
    }
    bool isRunning() const { return process.state() == QProcess::Running; }

    // Waits for the scene to report its layout unit; says what the copy wrote when it does not.
    bool waitForWindow()
    {
        QTest::qWaitFor([this] { return ppp() > 0 || process.state() == QProcess::NotRunning; }, startTimeout);
        if (ppp() > 0)
            return true;
        qWarning("no window; the copy wrote:\n%s", output.constData());
        return false;
    }

    QProcess process;
    QByteArray output;
};

} // namespace

class TestScaleRestart : public QObject
{
    Q_OBJECT
private:
    QProcess m_display;
    QProcessEnvironment m_environment;

    bool startDisplay()
    {
        for (int n = 200; n < 260; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            const QString display = QStringLiteral(":%1").arg(n);
            m_display.start(QStringLiteral("Xvfb"), {display, "-screen", "0",
                                                    QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()),
                                                    "-nolisten", "tcp"});
            if (!m_display.waitForStarted(5000))
                return false;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            QTest::qWaitFor([&] { return QFile::exists(socket) || m_display.state() != QProcess::Running; }, 5000);
            if (QFile::exists(socket)) {
                m_environment.insert("DISPLAY", display);
                return true;
            }
            m_display.kill();
            m_display.waitForFinished();
        }
        return false;
    }

    static void storeScale(int index)
    {
        auto settings = constructAppSettings();
        AppSettings::setIndexScale(*settings, index);
        settings->sync();
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        // The program's copies read the store where they find it in this throw-away home, not
        // in the test-mode folders.
        QStandardPaths::setTestModeEnabled(false);
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            QSKIP("needs Xvfb");
        QVERIFY2(QFile::exists(programPath()), "build the program first");

        // The lock files and the program's temporary files stay inside the throw-away home.
        const QString temp = QDir::homePath() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(temp));
        qputenv("TMPDIR", QFile::encodeName(temp));
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("QT_QPA_PLATFORM", "xcb");
        m_environment.remove("QT_QUICK_BACKEND");
        QVERIFY2(startDisplay(), "no virtual display");

        // A window that fills the screen, a version that has been seen (no quick-start question).
        TestEnvironment::clearSettings();
        // Copies ended here within their first seconds look crashed to the next start, which
        // would then ask about it first.
        QFile::remove(documentsLocation() + QStringLiteral("/checkCrash"));
        auto settings = constructAppSettings();
        AppSettings::setGeometry(*settings, QRect(QPoint(0, 0), screenSize));
        AppSettings::setPrevMajorVersionProgram(*settings, GlobalOptions::majorVersion());
        settings->sync();
    }

    void cleanupTestCase()
    {
        if (m_display.state() != QProcess::NotRunning) {
            m_display.terminate();
            m_display.waitForFinished(5000);
        }
    }

    void restartComesUpWithTheAcceptedScale()
    {
        storeScale(scale100);
        Copy ending(m_environment, {});
        QVERIFY(ending.waitForWindow());
        const double before = ending.ppp();

        // What Ok on the chart settings dialog stored; then the copy starts its successor under
        // the name it does not hold itself, and ends.
        storeScale(scale200);
        Copy restarted(m_environment, {"-restart", InstanceLock::otherName(InstanceLock::secondName)});
        QVERIFY(restarted.waitForWindow());
        QVERIFY2(qAbs(restarted.ppp() / before - 2.0) < 0.15,
                 qPrintable(QStringLiteral("ppp %1 before, %2 after").arg(before).arg(restarted.ppp())));
        QVERIFY(ending.isRunning());

        // Neither while both run nor after the ending copy is gone does a plain start get in.
        for (int phase = 0; phase < 2; ++phase) {
            if (phase == 1) {
                ending.process.terminate();
                // The ending copy saves before it goes, slowly in a sanitized build.
                QVERIFY(ending.process.waitForFinished(30000));
            }
            Copy refused(m_environment, {});
            QVERIFY(refused.process.waitForFinished(15000));
            QCOMPARE(refused.process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(refused.process.exitCode(), 0);
            QCOMPARE(refused.ppp(), 0.0);
        }
        QVERIFY(restarted.isRunning());
        QCOMPARE(AppSettings::indexScale(*constructAppSettings()), scale200);
    }
};

QTEST_GUILESS_MAIN(TestScaleRestart)
#include "tst_scalerestart.moc"
