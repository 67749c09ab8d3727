// Opens the main window as the program does (same look, same scene-graph choice, the home of
// the environment), then each page in its first visit, and prints the longest time the GUI
// thread went without turning its event loop from each click to a moment after the page settled:
//   page_stall_tour <png file the map is saved to>
// Two lines per step, "stall <step> <ms>" (with "never-ready" after it when the page never showed
// what it was waited for) and "cpu <step> <ms>", the GUI thread's processor time within that
// stall; for the designer also "memory designer +<MB>" (resident growth while it is open) and
// "opengl-integration loaded|none"; then "done". Run by bench/page_stalls.sh on a virtual
// X display in a fresh home; not a test (the figures depend on the machine and its load).
//
// The GUI thread's stalls are seen by a heartbeat: a precise 2 ms timer whose longest gap between
// two beats, less the interval, is the longest stretch the thread spent away from its loop
// (event handling, QML creation, painting: the software scene graph renders on this thread).
#include "ApplicationLook.h"
#include "AspectPeriodTable.h"
#include "CReportCreatorWin.h"
#include "EphemerisChartQml.h"
#include "InstanceLock.h"
#include "QuickView.h"
#include "SceneGraphBackend.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QQuickItem>
#include <QTimer>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

double secondsOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double monotonicSeconds() { return secondsOf(CLOCK_MONOTONIC); }

// GUI thread; counts from reset() on. Beside each gap's length it keeps the time the thread spent
// on a processor within it: on a loaded machine the gap also holds the time the thread waited for
// one, which the processor time leaves out.
class Heartbeat : public QObject
{
public:
    static constexpr double interval = 0.002;

    Heartbeat()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(int(interval * 1000));
        QObject::connect(&timer, &QTimer::timeout, this, [this] {
            const Beat now = Beat::now();
            if (now.wall - last.wall > longest.wall - longestFrom.wall) {
                longestFrom = last;
                longest = now;
            }
            last = now;
        });
        reset();
        timer.start();
    }

    void reset()
    {
        last = longestFrom = longest = Beat::now();
    }

    // The longest gap so far, the gap still open included, less the timer's own interval.
    double longestMs() const
    {
        const double open = Beat::now().wall - last.wall;
        return std::max(0.0, std::max(longest.wall - longestFrom.wall, open) - interval) * 1000;
    }
    // The processor time within the longest closed gap.
    double longestCpuMs() const { return (longest.cpu - longestFrom.cpu) * 1000; }
    // When the longest closed gap began, in CLOCK_MONOTONIC seconds (to find it in a profile).
    double longestFromSeconds() const { return longestFrom.wall; }

private:
    struct Beat
    {
        double wall = 0;
        double cpu = 0;
        static Beat now() { return {monotonicSeconds(), secondsOf(CLOCK_THREAD_CPUTIME_ID)}; }
    };

    QTimer timer;
    Beat last;
    Beat longestFrom;
    Beat longest;
};

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Whether Qt's OpenGL integration for X (and with it the driver stack) is in the process.
bool openGlIntegrationLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("xcb-glx-integration");
}

QQuickItem *view_root = nullptr;

QObject *object(const char *name, QObject *under = nullptr)
{
    QObject *found = (under ? under : view_root)->findChild<QObject *>(name);
    if (!found)
        qFatal("no object %s", name);
    return found;
}

QQuickItem *item(const char *name, QObject *under = nullptr) { return qobject_cast<QQuickItem *>(object(name, under)); }

// A wait that turns the event loop (the heartbeat beats on), false when the condition never held.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kelmarith"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelmarith"));
    SceneGraphBackend::keepOpenGlOutWhereSoftware();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: page_stall_tour <map.png>\n");
        return 2;
    }
    const QString mapFile = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    ApplicationLook::apply(app);
    SceneGraphBackend::choose();

    QuickView view(InstanceLock::secondName);
    view.showWithSavedGeometry();
    if (!QTest::qWaitForWindowExposed(&view)
        || !waitFor([&] { return view.rootObject() && view.rootObject()->property("firstFrameShown").toBool(); }))
        qFatal("the window never showed");
    view_root = view.rootObject();
    for (const char *box : {"mesInfoInNow", "mesInfoCorrectData", "mesNotice"})
        QMetaObject::invokeMethod(item(box), "hide");
    // The start's own work (the pages made after the first frame, the readings decoded) is not a
    // page's.
    QTest::qWait(3000);

    Heartbeat heartbeat;
    const auto click = [&](QQuickItem *target) {
        if (!waitFor([target] { return target->isVisible(); }, 5000))
            qFatal("%s stays hidden", qPrintable(target->objectName()));
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    };
    // Acts, waits for the page to be ready, lets it settle and prints the longest stall since
    // the action.
    const auto step = [&](const char *name, const std::function<void()> &action, const std::function<bool()> &ready) {
        const double from = monotonicSeconds();
        heartbeat.reset();
        action();
        const bool wasReady = waitFor(ready);
        QTest::qWait(1500);
        // For a profile of one step (perf record -k CLOCK_MONOTONIC, perf report --time FROM,TO).
        std::fprintf(stderr, "step %s from %.6f to %.6f, longest gap from %.6f\n", name, from, monotonicSeconds(),
                     heartbeat.longestFromSeconds());
        std::printf("stall %s %.0f%s\n", name, heartbeat.longestMs(), wasReady ? "" : " never-ready");
        std::printf("cpu %s %.0f\n", name, heartbeat.longestCpuMs());
        std::fflush(stdout);
    };

    step("personal-page", [&] { QMetaObject::invokeMethod(object("personalPage"), "show"); },
         [&] { return item("personalPage")->isVisible(); });
    // What the "Choose Location" button of the open page does.
    step("city-chooser",
         [&] { QMetaObject::invokeMethod(item("personForm", item("personalPage")), "showLocationSetting"); },
         [&] {
             auto *chooser = item("personalPage")->findChild<QQuickItem *>("cityChooser");
             return chooser && chooser->isVisible();
         });
    QMetaObject::invokeMethod(item("personalPage")->findChild<QQuickItem *>("cityChooser"), "hide");
    QMetaObject::invokeMethod(object("personalPage"), "hide");
    QTest::qWait(500);

    step("map", [&] { click(item("buttonMap")); },
         [&] { return !object("projectionOnMap")->property("dateTime").toString().isEmpty(); });

    step("ephemeris-graph", [&] { click(item("buttonEphemerisGraph")); },
         [&] {
             auto *graph = qobject_cast<EphemerisChartQml *>(object("ephemerisChart"));
             return graph->isMove() && graph->moments().size() > 10;
         });

    step("print-page", [&] { click(item("buttonChart")); },
         [&] { return object("layoutBox")->property("count").toInt() > 0; });

    // The Edit button opens the designer in a dialog with an event loop of its own, on which the
    // heartbeat beats on; the click returns only when the dialog is closed. The stall counted is
    // the one up to a moment after the designer settled, before it is closed again.
    {
        double designerStall = 0;
        double designerCpu = 0;
        bool designerSeen = false;
        bool designerClosed = false;
        const long residentBefore = residentKb();
        long residentOpen = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            CReportCreatorWin *designer = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<CReportCreatorWin *>(widget); found && found->isVisible())
                    designer = found;
            }
            if (!designer)
                return;
            if (!designerSeen) {
                designerSeen = true;
                QTimer::singleShot(1500, designer, [&, designer] {
                    designerStall = heartbeat.longestMs();
                    designerCpu = heartbeat.longestCpuMs();
                    residentOpen = residentKb();
                    watch.stop();
                    designer->reject();
                    designerClosed = true;
                });
            }
        });
        const double from = monotonicSeconds();
        heartbeat.reset();
        watch.start(20);
        QTimer::singleShot(0, [&] { click(item("editButton")); });
        const bool wasReady = waitFor([&] { return designerClosed; });
        std::fprintf(stderr, "step designer from %.6f, longest gap from %.6f\n", from, heartbeat.longestFromSeconds());
        std::printf("stall designer %.0f%s\n", designerStall, wasReady ? "" : " never-ready");
        std::printf("cpu designer %.0f\n", designerCpu);
        std::printf("memory designer +%.0f MB\n", (residentOpen - residentBefore) / 1024.0);
        std::printf("opengl-integration %s\n", openGlIntegrationLoaded() ? "loaded" : "none");
        std::fflush(stdout);
        QTest::qWait(1500);
    }

    step("aspects-page", [&] { click(item("buttonAspects")); }, [&] { return item("periodCalculate")->isVisible(); });
    {
        bool finished = false;
        auto *table = qobject_cast<AspectPeriodTable *>(object("periodTable"));
        QObject::connect(table, &AspectPeriodTable::stopCalculate, &app, [&] { finished = true; });
        step("aspects-calculate", [&] { click(item("periodCalculate")); },
             [&] { return finished && !table->barItems().isEmpty(); });
    }

    step("orbs-page",
         [&] {
             QMetaObject::invokeMethod(object("astroSettingPage"), "show");
             QTest::qWait(500);
             heartbeat.reset();
             // What the "Aspect page" button does.
             QMetaObject::invokeMethod(object("aspectPage"), "show");
         },
         [&] { return item("aspectPage")->isVisible(); });
    QMetaObject::invokeMethod(object("aspectPage"), "hide");
    QMetaObject::invokeMethod(object("astroSettingPage"), "hide");
    QTest::qWait(500);

    // The save asks for a file name in a modal dialog; the stall counted is the one after the
    // name is given.
    step("map-png-save",
         [&] {
             click(item("buttonMap"));
             QTest::qWait(1000);
             QTimer answer;
             QObject::connect(&answer, &QTimer::timeout, [&] {
                 for (QWidget *widget : QApplication::topLevelWidgets()) {
                     auto *dialog = qobject_cast<QFileDialog *>(widget);
                     if (dialog && dialog->isVisible()) {
                         answer.stop();
                         dialog->selectFile(mapFile);
                         heartbeat.reset();
                         QMetaObject::invokeMethod(dialog, "accept");
                         return;
                     }
                 }
             });
             answer.start(50);
             heartbeat.reset();
             click(item("mapSave"));
         },
         [&] { return QFileInfo(mapFile).size() > 0; });

    std::printf("done\n");
    return 0;
}
