#include "AppSettings.h"
#include "ChartInputs.h"
#include "ControlPersonalData.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "InstanceLock.h"
#include "MainWindowFixture.h"
#include "PainterLetter.h"
#include "QuickView.h"
#include "SoftShadow.h"
#include "TestEnvironment.h"
#include "UserDataSamples.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <qqml.h>

#include <algorithm>
#include <atomic>
#include <memory>

// The main window's first frame on an ordinary start (not the first of a version, the user's
// data and the window's geometry in place): the size it is made at, what it is made without,
// and what takes the place of the faces it drew.
// A suite of its own: the controls module, once read, stays for the rest of the process.
namespace {

// A type the controls module registers from its plugin: known once the module was imported.
bool controlsModuleRead() { return qmlTypeId("QtQuick.Controls", 1, 0, "ExclusiveGroup") >= 0; }

// The shadows of the window's scene that show.
int shownShadows(const QQuickItem *root)
{
    const QList<SoftShadow *> shadows = root->findChildren<SoftShadow *>();
    return int(std::count_if(shadows.cbegin(), shadows.cend(), [](const SoftShadow *shadow) { return shadow->isVisible(); }));
}

} // namespace

class TestFirstFrame : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QuickView> m_view;
    // Whether the controls module was read when the first frame went out (checked on the thread
    // that swaps the frame, as it happens).
    std::atomic_int m_controlsAtFirstFrame{-1};
    // How many shadows showed when the first frame went out.
    std::atomic_int m_shadowsAtFirstFrame{-1};
    // The scene's size when it was made, and how often it changed from then to its first frame.
    QSizeF m_sizeMade;
    int m_sizeChanges = -1;

    QQuickItem *item(const char *name) const { return namedItem(m_view->rootObject(), name); }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        {
            const std::unique_ptr<QSettings> settings = constructAppSettings();
            AppSettings::setPrevMajorVersionProgram(*settings, GlobalOptions::majorVersion());
            AppSettings::setGeometry(*settings, QRect(20, 30, 1400, 900));
            AppSettings::setWindowState(*settings, Qt::WindowNoState);
            // A chart type that needs a partner, with none, for a person without a birth place:
            // the user's own choices, left so on purpose, which a start asks nothing about.
            AppSettings::setNatalIndexTypeNatal(*settings, GlobalEnums::PersonalPartner);
            ControlPersonalData entered;
            UserDataSamples::enter(entered,
                                   ChartInputs::inCity(ChartInputs::record("Here", {2024, 3, 10}, {17, 30}, 5.5f,
                                                                           22.5726, 88.3639),
                                                       "Kolkata", "Region", "Country"),
                                   ChartInputs::record("Unplaced", {1990, 5, 1}, {8, 0}, 0.0f, 0.0, 0.0), {});
        }
        QVERIFY(!controlsModuleRead());
        m_view = std::make_unique<QuickView>(InstanceLock::secondName);
        QCOMPARE(m_view->status(), QQuickView::Ready);
        connect(
            m_view.get(), &QQuickWindow::frameSwapped, this,
            [this] {
                int unset = -1;
                m_controlsAtFirstFrame.compare_exchange_strong(unset, controlsModuleRead() ? 1 : 0);
                unset = -1;
                m_shadowsAtFirstFrame.compare_exchange_strong(unset, shownShadows(m_view->rootObject()));
            },
            Qt::DirectConnection);
        m_sizeMade = m_view->rootObject()->size();
        QSignalSpy widthSpy(m_view->rootObject(), &QQuickItem::widthChanged);
        QSignalSpy heightSpy(m_view->rootObject(), &QQuickItem::heightChanged);
        m_view->showWithSavedGeometry();
        // As the fixture's start: suites started together compile the window's QML at once.
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), 2 * MainWindowFixture::patienceMs));
        QVERIFY(QTest::qWaitFor([this] { return m_view->rootObject()->property("firstPageComplete").toBool(); },
                                2 * MainWindowFixture::patienceMs));
        m_sizeChanges = widthSpy.count() + heightSpy.count();
    }

    void cleanupTestCase() { m_view.reset(); }

    // Reading the module and the window's styles for it took about a tenth of the start; the
    // first frame shows none of its controls.
    void firstFrameIsMadeWithoutTheControlsModule()
    {
        QCOMPARE(m_controlsAtFirstFrame.load(), 0);
        QVERIFY(!item("mesInfoCorrectData")->isVisible());
        // Read after the frame, for the controls that take the faces' places.
        QVERIFY(controlsModuleRead());
    }

    // Blurring and drawing the shadows of the bottom row's buttons and of the person panel held
    // the first frame up; they come with the frames after it, without any user action.
    void shadowsFollowTheFirstFrame()
    {
        QCOMPARE(m_shadowsAtFirstFrame.load(), 0);
        // The eight page buttons and the person panel (its gear button casts none).
        QVERIFY(QTest::qWaitFor([this] { return shownShadows(m_view->rootObject()) >= 9; }, MainWindowFixture::patienceMs));
    }

    // The start shows no question about what the stored data lacks (the birth place, the partner
    // of the chart type): they come where the user acts, on the data pages and the chart type.
    void startAsksNothing()
    {
        // A question would come with the first result: its glyphs drawn.
        QVERIFY(QTest::qWaitFor([this] { return !item("natalChart")->findChildren<PainterLetter *>().isEmpty(); },
                                MainWindowFixture::patienceMs));
        QCoreApplication::processEvents();
        QVERIFY(!item("mesInfoCorrectData")->isVisible());
        QVERIFY(!item("mesInfoChoosePartner")->isVisible());
    }

    // Made at the size the window shows it at, the scene is laid out once, not again at show.
    void sceneIsMadeAtTheSizeItIsShownAt()
    {
        // The saved rectangle, fitted to the test's small screen.
        QVERIFY(!m_view->size().isEmpty());
        QCOMPARE(m_sizeMade, QSizeF(m_view->size()));
        QCOMPARE(m_sizeChanges, 0);
    }

    // Once the first page is complete, the other pages' files are read and compiled ahead, off
    // the GUI thread, so that a first visit only makes its page; none of them is made before
    // it is shown.
    void pagesAreCompiledAheadButNotMade_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *page : {"pageAspects", "pageEphemerisTable", "pageEphemerisChart", "pageMap", "pageInfo",
                                 "pagePrint"})
            QTest::newRow(page) << page;
    }
    void pagesAreCompiledAheadButNotMade()
    {
        QFETCH(QString, page);
        QQuickItem *pageItem = item(qPrintable(page));
        QVERIFY(pageItem);
        const auto compiled = [pageItem] {
            auto *component = pageItem->property("moduleComponent").value<QQmlComponent *>();
            return component && component->isReady();
        };
        QVERIFY(QTest::qWaitFor(compiled, MainWindowFixture::patienceMs));
        QVERIFY(!pageItem->property("made").toBool());
        QVERIFY(!pageItem->property("content").value<QQuickItem *>());
    }

    // After the frame the first page's faces give way to the controls, in the window's styles.
    void controlsTakeTheFacesPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("style");
        QTest::newRow("Show") << "showButton" << "btnStl";
        QTest::newRow("chart type") << "typeCombo" << "comboStl";
    }
    void controlsTakeTheFacesPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, style);
        QQuickItem *control = item(qPrintable(name));
        QVERIFY(control);
        QVERIFY(control->isVisible());
        const auto given = control->property("style").value<QObject *>();
        QVERIFY(given);
        QCOMPARE(given, m_view->rootObject()->property(qPrintable(style)).value<QObject *>());
        // The face under it is hidden, so that nothing is drawn twice.
        const QList<QQuickItem *> siblings = control->parentItem()->parentItem()->childItems();
        int shown = 0;
        for (QQuickItem *sibling : siblings)
            shown += sibling->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestFirstFrame test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_firstframe.moc"
