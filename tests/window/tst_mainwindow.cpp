#include "AppSettings.h"
#include "ContrastRatio.h"
#include "ControlPersonalData.h"
#include "GlobalOptions.h"
#include "InstanceLock.h"
#include "MainWindowFixture.h"
#include "Mediator.h"
#include "Paths.h"
#include "TypeUpdate.h"
#include "QuickView.h"
#include "TestEnvironment.h"
#include "WindowCodes.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>


namespace {

const QRect desktop(0, 0, 1920, 1080);
const QRect available(0, 0, 1920, 1040);
const QSize minimum(995, 480);

// Two screens side by side, the primary one on the right.
const QRect wideDesktop(-1920, 0, 3840, 1080);
const QRect wideAvailable(-1920, 0, 3840, 1040);

// The kinds of the broadcasts a spy saw, less the live clock's ticks, which the wheel page runs
// while it is shown.
QList<int> pageBroadcasts(const QSignalSpy &spy)
{
    QList<int> kinds;
    for (const QList<QVariant> &arguments : spy) {
        const TypeUpdate kind = arguments.at(3).value<TypeUpdate>();
        if (kind != UpdateRenewal)
            kinds << int(kind);
    }
    return kinds;
}

QString successorReport() { return QDir::homePath() + QStringLiteral("/successor-state"); }

int reportStoredState(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestEnvironment::requireIsolatedHome();
    const int state = AppSettings::windowState(*constructAppSettings());
    QFile report(successorReport());
    if (!report.open(QIODevice::WriteOnly))
        return 1;
    report.write(QByteArray::number(state));
    return 0;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QuickView> m_view;

    QObject *item(const char *name) const
    {
        QObject *found = m_view->rootObject()->findChild<QObject *>(name);
        if (!found)
            qWarning("no item %s", name);
        return found;
    }
    QString pageState() const { return item("mainForm")->property("state").toString(); }
    void click(const char *name) { QVERIFY(QMetaObject::invokeMethod(item(name), "clicked")); }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        qRegisterMetaType<TypeUpdate>();
        // A user-data file that cannot be read: the window must say so.
        QDir().mkpath(dataLocation());
        QFile damaged(dataLocation() + "/userData.ast");
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("[personalData]\nsize=1\n1\\name=Someone\n1\\date=not a date\n");
        damaged.close();

        m_view = std::make_unique<QuickView>(InstanceLock::secondName);
        QCOMPARE(m_view->status(), QQuickView::Ready);
        m_view->showWithSavedGeometry();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), MainWindowFixture::patienceMs));
    }

    void cleanupTestCase() { m_view.reset(); }

    void firstStartOpensMaximizedWithTheMinimumSize()
    {
        QCOMPARE(m_view->windowState(), Qt::WindowMaximized);
        const double ppp = GlobalOptions::ppp();
        QCOMPARE(m_view->minimumSize(), QSize(int(995 * ppp), int(480 * ppp)));
        QCOMPARE(m_view->title(), QString("Quibex Kelmarith"));
    }

    // The quick-start question replaces the location check on the first start of a version.
    void firstStartAsksAboutTheQuickStartGuide()
    {
        QVERIFY(item("mesInfoInNow")->property("visible").toBool());
        QVERIFY(!item("mesInfoCorrectData")->property("visible").toBool());
    }

    void unreadableDataFileIsToldOnce()
    {
        auto *data = m_view->findChild<ControlPersonalData *>();
        QVERIFY(data);
        QObject *box = item("mesNotice");
        QVERIFY(box->property("visible").toBool());
        QVERIFY2(box->property("textInfo").toString().contains("could not be read"),
                 qPrintable(box->property("textInfo").toString()));
        QVERIFY(data->notice().isEmpty());
    }

    // A notice names the file as it is called, markup-like characters and all, on its own line.
    void noticeShowsAFileNameAsItIsCalled()
    {
        auto *data = m_view->findChild<ControlPersonalData *>();
        QVERIFY(data);
        QMetaObject::invokeMethod(item("mesNotice"), "hide");
        const QString path = QDir::homePath() + "/<b>bold & co<br>.ast";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a person file");
        file.close();
        QVERIFY(!data->importFrom(path));
        QObject *box = item("mesNotice");
        QTRY_VERIFY(box->property("visible").toBool());
        auto *shown = box->findChild<QQuickItem *>("messageText");
        QVERIFY(shown);
        QCOMPARE(shown->property("textFormat").toInt(), 0); // Text.PlainText
        QVERIFY2(shown->property("text").toString().contains(path), qPrintable(shown->property("text").toString()));
        QMetaObject::invokeMethod(box, "hide");
    }

    void locationCheckAsksForTheBirthPlace()
    {
        QCOMPARE(Mediator::instance()->correctData(), 1);
        Mediator::release();
        QVERIFY(QMetaObject::invokeMethod(m_view->rootObject(), "correctData"));
        QObject *box = item("mesInfoCorrectData");
        QVERIFY(box->property("visible").toBool());
        QCOMPARE(box->property("textInfo").toString(), QString("Provide your birth location"));
        QMetaObject::invokeMethod(box, "hide");
    }

    // The window's text colours stand out from the grounds they are drawn on, the window's and the
    // boxes', by the least ratio for text; the grey of secondary lines (the place under a moment)
    // was 4.1:1 on the window.
    void textColoursStandOutFromTheirGrounds()
    {
        QObject *window = m_view->rootObject();
        const QColor grounds[] = {window->property("color").value<QColor>(),
                                  window->property("colorDialog").value<QColor>()};
        for (const char *text : {"colorText", "colorText1", "color1"}) {
            for (const QColor &ground : grounds) {
                const double ratio = ContrastRatio::between(window->property(text).value<QColor>(), ground);
                QVERIFY2(ratio >= ContrastRatio::leastForText,
                         qPrintable(QString("%1 on %2: %3").arg(text, ground.name()).arg(ratio)));
            }
        }
    }

    // Without an update server the update message has no pages to open: the buttons that would
    // open them are not offered.
    void updateMessageWithoutServerOffersNoPages()
    {
        QObject *message = item("downloadMessage");
        QVERIFY(QMetaObject::invokeMethod(message, "show"));
        QVERIFY(message->property("visible").toBool());
        QVERIFY(item("downloadNow")->property("visible").toBool());
        QVERIFY(!item("downloadWhatsNew")->property("visible").toBool());
        QVERIFY(!item("downloadManual")->property("visible").toBool());
        message->setProperty("visible", false);
    }

    void personPanelShowsThePerson()
    {
        auto *data = m_view->findChild<ControlPersonalData *>();
        QCOMPARE(item("personName")->property("text").toString(), data->name());
        QCOMPARE(item("personDate")->property("text").toString(), data->dateDisplay());
        QVERIFY(!data->dateDisplay().isEmpty());
    }

    // A name is shown as typed: markup in it is neither obeyed nor dropped.
    void personPanelShowsMarkupAsTyped()
    {
        auto *data = m_view->findChild<ControlPersonalData *>();
        QObject *name = item("personName");
        const QString typed = QStringLiteral("Eve <img src=x onerror=alert(1)><script>alert(2)</script><u>Smith");
        name->setProperty("text", typed);
        const QFontMetricsF metrics(name->property("font").value<QFont>());
        const qreal shown = name->property("implicitWidth").toReal();
        // Longer than the panel: cut with an ellipsis, not clipped mid-letter as if whole.
        const bool elided = name->property("truncated").toBool();
        name->setProperty("text", data->name());
        QVERIFY(elided);
        QVERIFY2(qAbs(shown - metrics.horizontalAdvance(typed)) < metrics.averageCharWidth() * 2,
                 qPrintable(QStringLiteral("%1 against %2").arg(shown).arg(metrics.horizontalAdvance(typed))));
    }

    void personPanelOpensItsPages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("window");
        QTest::newRow("personal") << "buttonPersonal" << int(ShownPersonal);
        QTest::newRow("chart settings") << "buttonAstroSettings" << int(ShownAstroSetting);
        QTest::newRow("partners") << "buttonPartners" << int(ShownPartners);
    }
    void personPanelOpensItsPages()
    {
        QFETCH(QString, button);
        QFETCH(int, window);
        QSignalSpy opened(m_view->rootObject(), SIGNAL(windowChanged(int)));
        click(qPrintable(button));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toInt(), window);
        QCOMPARE(pageState(), QString());
    }

    // Each button shows its page and tells the Mediator once; a click on the current page's
    // button tells nobody.
    void pageButtonsSwitchPages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("broadcast"); // the Mediator's dataUpdate type, -1 for none
        QTest::newRow("forecast") << "buttonForecast" << "StateInfoPlanet" << int(WindowInfoPlanet) << int(UpdateInfo);
        QTest::newRow("aspects") << "buttonAspects" << "StateAspect" << int(WindowAspect) << int(UpdateAspect);
        QTest::newRow("ephemeris table") << "buttonEphemerisTable" << "StateEphemeris" << int(WindowEphemeris) << -1;
        QTest::newRow("ephemeris graph") << "buttonEphemerisGraph" << "StateEphemerisChart" << int(WindowEphemerisChart) << -1;
        QTest::newRow("map") << "buttonMap" << "StateMap" << int(WindowMap) << int(UpdateMap);
        QTest::newRow("report") << "buttonReport" << "StateInfoPlanet" << int(WindowInfoPlanet) << int(UpdateInfo);
        QTest::newRow("chart") << "buttonChart" << "StatePrint" << int(WindowPrint) << int(UpdatePrint);
    }
    void pageButtonsSwitchPages()
    {
        QFETCH(QString, button);
        QFETCH(QString, state);
        QFETCH(int, window);
        QFETCH(int, broadcast);
        click("buttonWheel");
        QCOMPARE(pageState(), QString());

        Mediator *mediator = Mediator::instance();
        QSignalSpy updates(mediator, &Mediator::dataUpdate);
        QSignalSpy changed(m_view->rootObject(), SIGNAL(windowChanged(int)));
        click(qPrintable(button));
        QCOMPARE(pageState(), state);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toInt(), window);
        const QList<int> once = broadcast < 0 ? QList<int>() : QList<int>{broadcast};
        QCOMPARE(pageBroadcasts(updates), once);

        click(qPrintable(button));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(pageBroadcasts(updates), once);
        Mediator::release();
    }

    void forecastAndReportShareTheReadingsPage()
    {
        click("buttonReport");
        QSignalSpy changed(m_view->rootObject(), SIGNAL(windowChanged(int)));
        click("buttonForecast");
        QCOMPARE(pageState(), QString("StateInfoPlanet"));
        QCOMPARE(changed.count(), 0);
    }

    // The map slides 2.5 page widths to the right, the wheel comes in from the left.
    void pagesSlideToTheirPlaces()
    {
        QObject *wheel = item("pageWheel");
        QObject *map = item("pageMap");
        QObject *aspects = item("pageAspects");
        click("buttonMap");
        QTRY_COMPARE(map->property("x").toReal(), 0.0);
        const qreal width = map->property("width").toReal();
        QVERIFY(width > 0);
        QTRY_COMPARE(wheel->property("x").toReal(), -2.5 * width);
        QTRY_COMPARE(aspects->property("x").toReal(), -2.5 * width);

        click("buttonWheel");
        QTRY_COMPARE(wheel->property("x").toReal(), 0.0);
        QTRY_COMPARE(map->property("x").toReal(), 2.5 * width);
        QTRY_COMPARE(aspects->property("x").toReal(), 2.5 * width);
    }

    // Only the current page is shown, and the page just left while it slides out of view: the
    // pages left behind are hidden, so that their views hold no images.
    void onlyTheCurrentPageIsShown()
    {
        auto *wheel = qobject_cast<QQuickItem *>(item("pageWheel"));
        auto *map = qobject_cast<QQuickItem *>(item("pageMap"));
        auto *aspects = qobject_cast<QQuickItem *>(item("pageAspects"));
        click("buttonWheel");
        QTRY_VERIFY(!map->isVisible());
        QVERIFY(wheel->isVisible());
        QVERIFY(!aspects->isVisible());

        click("buttonMap");
        QVERIFY(map->isVisible());
        QVERIFY(wheel->isVisible());
        QVERIFY(!aspects->isVisible());
        QTRY_VERIFY(!wheel->isVisible());
        QCOMPARE(map->x(), 0.0);
        QVERIFY(map->isVisible());

        click("buttonWheel");
        QVERIFY(wheel->isVisible());
        QTRY_VERIFY(!map->isVisible());
        QCOMPARE(wheel->x(), 0.0);
        QVERIFY(!aspects->isVisible());
    }

    void windowGeometryReachesTheMediator()
    {
        m_view->setWindowState(Qt::WindowNoState);
        m_view->setGeometry(QRect(30, 40, 1150, 620));
        Mediator *mediator = Mediator::instance();
        QTRY_COMPARE(mediator->windowGeometry(), m_view->geometry());
        Mediator::release();
    }

    void fitToScreens_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("on the screen") << QRect(100, 50, 1200, 700) << available << desktop << QRect(100, 50, 1200, 700);
        QTest::newRow("smaller than the minimum")
            << QRect(100, 50, 300, 200) << available << desktop << QRect(100, 50, 995, 480);
        QTest::newRow("left of the available area")
            << QRect(-50, 50, 1200, 700) << available << desktop << QRect(0, 50, 1200, 700);
        QTest::newRow("right of the available area")
            << QRect(1922, 50, 1200, 700) << available << desktop << QRect(0, 50, 1200, 700);
        QTest::newRow("above the available area")
            << QRect(100, -30, 1200, 700) << available << desktop << QRect(100, 0, 1200, 700);
        QTest::newRow("below the available area")
            << QRect(100, 1042, 1200, 700) << available << desktop << QRect(100, 0, 1200, 700);
        QTest::newRow("reaching past the right edge")
            << QRect(700, 50, 1400, 700) << available << desktop << QRect(700, 50, 1220, 700);
        // Clipped below the minimum, the window moves back onto the desktop instead.
        QTest::newRow("clipped narrower than the minimum")
            << QRect(1500, 50, 1200, 700) << available << desktop << QRect(925, 50, 995, 700);
        QTest::newRow("clipped lower than the minimum")
            << QRect(100, 900, 1200, 700) << available << desktop << QRect(100, 600, 1200, 480);
        QTest::newRow("desktop narrower than the minimum")
            << QRect(100, 50, 1200, 700) << QRect(0, 0, 900, 1040) << QRect(0, 0, 900, 1080)
            << QRect(0, 50, 995, 700);
        QTest::newRow("reaching past the bottom edge")
            << QRect(100, 600, 1200, 700) << available << desktop << QRect(100, 600, 1200, 480);
        // The desktop begins left of 0: its right edge is at 1919, not at its width.
        QTest::newRow("desktop left of 0")
            << QRect(700, 50, 1400, 700) << wideAvailable << wideDesktop << QRect(700, 50, 1220, 700);
        QTest::newRow("on the left screen")
            << QRect(-1800, 50, 1200, 700) << wideAvailable << wideDesktop << QRect(-1800, 50, 1200, 700);
    }
    void fitToScreens()
    {
        QFETCH(QRect, saved);
        QFETCH(QRect, available);
        QFETCH(QRect, desktop);
        QFETCH(QRect, shown);
        QCOMPARE(QuickView::fitToScreens(saved, minimum, available, desktop), shown);
    }

    // A restart after a new scale: the successor reads the window's state while this copy
    // still runs, and comes up maximized as the window was. It is this test program, which
    // answers "-restart" by writing down the state it reads (see main).
    void restartHandsTheWindowStateOn()
    {
        QFile::remove(successorReport());
        m_view->setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(m_view->windowStates().testFlag(Qt::WindowMaximized));
        Mediator::instance()->restart();
        Mediator::release();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(successorReport()).size() > 0, MainWindowFixture::patienceMs);
        QFile report(successorReport());
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll().toInt(), int(Qt::WindowMaximized));
    }

    // Last: the view goes. A window closed while minimized opens again as it was before.
    void closingStoresGeometryAndState_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("normal") << int(Qt::WindowNoState) << int(Qt::WindowNoState);
        QTest::newRow("minimized") << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
        QTest::newRow("maximized, then minimized")
            << int(Qt::WindowMaximized | Qt::WindowMinimized) << int(Qt::WindowMaximized);
    }
    void closingStoresGeometryAndState()
    {
        QFETCH(int, shown);
        QFETCH(int, stored);
        if (!m_view) {
            m_view = std::make_unique<QuickView>(InstanceLock::secondName);
            m_view->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), MainWindowFixture::patienceMs));
        }
        m_view->setWindowState(Qt::WindowNoState);
        const QRect geometry(20, 30, 1120, 610);
        m_view->setGeometry(geometry);
        QTRY_COMPARE(m_view->geometry(), geometry);
        m_view->setWindowStates(Qt::WindowStates(shown));
        QTRY_COMPARE(int(m_view->windowStates()), shown);
        // The Mediator reads the settings store to its end: the store goes after it.
        int storeUsesWhenMediatorWent = -1;
        Mediator *mediator = Mediator::instance();
        Mediator::release();
        connect(mediator, &QObject::destroyed, this, [&] { storeUsesWhenMediatorWent = AppSettings::useCount(); });
        m_view.reset();
        QVERIFY(storeUsesWhenMediatorWent > 0);
        QCOMPARE(AppSettings::useCount(), 0);
        QCOMPARE(Mediator::useCount(), 0);
        const auto settings = constructAppSettings();
        QCOMPARE(AppSettings::geometry(*settings), geometry);
        QCOMPARE(AppSettings::windowState(*settings), stored);
    }

    // The window as it was left, at the next start and after a restart. A maximized window was
    // stored with the rectangle it had on a smaller screen; it must come back maximized on the
    // screen it opens on, not in that rectangle, and a restart from there hands "maximized" on.
    void storedStateComesBack_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("maximized") << int(Qt::WindowMaximized) << int(Qt::WindowMaximized);
        QTest::newRow("full screen") << int(Qt::WindowFullScreen) << int(Qt::WindowFullScreen);
        QTest::newRow("normal") << int(Qt::WindowNoState) << int(Qt::WindowNoState);
        // A hostile value opens a normal window, never a minimized or hidden one.
        QTest::newRow("minimized") << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
        QTest::newRow("not a state") << 99 << int(Qt::WindowNoState);
    }
    void storedStateComesBack()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        const QRect left(0, 21, 1000, 500);
        m_view.reset(); // it would store its own state over the one written here
        {
            const auto settings = constructAppSettings();
            AppSettings::setGeometry(*settings, left);
            AppSettings::setWindowState(*settings, stored);
        }
        for (const char *start : {"first start", "next start"}) {
            m_view = std::make_unique<QuickView>(InstanceLock::secondName);
            m_view->showWithSavedGeometry();
            QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), MainWindowFixture::patienceMs));
            QTRY_COMPARE_WITH_TIMEOUT(int(m_view->windowStates()), shown, MainWindowFixture::patienceMs);
            const QScreen *screen = m_view->screen();
            const QRect fitted = QuickView::fitToScreens(left, m_view->minimumSize(), screen->availableVirtualGeometry(),
                                                         screen->virtualGeometry());
            // The platform may shift a normal window by its frame.
            const QMargins frame = m_view->frameMargins();
            if (shown == Qt::WindowNoState) {
                QCOMPARE(m_view->size(), fitted.size());
                QVERIFY(qAbs(m_view->x() - fitted.x()) <= frame.left() && qAbs(m_view->y() - fitted.y()) <= frame.top());
            }
            else
                QVERIFY2(m_view->geometry() != fitted, start);
            m_view.reset();
            QCOMPARE(AppSettings::windowState(*constructAppSettings()), shown);
        }

        // The restart: the successor reads the state of the window as it was restored.
        m_view = std::make_unique<QuickView>(InstanceLock::secondName);
        m_view->showWithSavedGeometry();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), MainWindowFixture::patienceMs));
        QTRY_COMPARE_WITH_TIMEOUT(int(m_view->windowStates()), shown, MainWindowFixture::patienceMs);
        QFile::remove(successorReport());
        Mediator::instance()->restart();
        Mediator::release();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(successorReport()).size() > 0, MainWindowFixture::patienceMs);
        QFile report(successorReport());
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll().toInt(), shown);
        m_view.reset();
    }
};

int main(int argc, char **argv)
{
    // Started by the window's restart: note the window state the successor would read.
    if (argc == 3 && qstrcmp(argv[1], "-restart") == 0)
        return reportStoredState(argc, argv);
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"
