#include "BenchmarkMain.h"
#include "CREPageItem.h"
#include "CReportCreator.h"
#include "CReportCreatorWin.h"
#include "CReportPE.h"
#include "CStyleManager.h"
#include "ReportChartData.h"
#include "ReportPage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <memory>

// The report designer answering the pointer on a page with a wheel, an aspect grid and an
// ephemeris table: a click that selects an item (the item grid built for it, the page painted
// anew) and one step of a drag (the page painted anew). Each figure is the time from the event
// to the finished paint of the page.
namespace {

struct Designer
{
    ReportChartData data;
    CStyleManager style{QString()};
    std::unique_ptr<CReportCreatorWin> window;
    QList<CREPageItem *> frames;

    Designer()
    {
        data.setAppDateTime(QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::OffsetFromUTC, 3600));
        window = std::make_unique<CReportCreatorWin>(&data, &style, 1);
        window->resize(1600, 1000);
        window->show();
        QApplication::processEvents();
        CReportCreator *creator = window->creator();
        int placed = 0;
        for (const QString &name : {QStringLiteral("Chart"), QStringLiteral("Grid"), QStringLiteral("Table")}) {
            for (QTreeWidgetItem *leaf : qAsConst(creator->fieldItems)) {
                if (leaf->text(0) != name)
                    continue;
                creator->fieldsList->setCurrentItem(leaf);
                const QPointF at(20 + (placed % 2) * 420, 20 + (placed / 2) * 420);
                creator->OnAddField(editor()->viewTransform().map(at).toPoint());
                frames << editor()->currentPage()->items.last();
                ++placed;
            }
        }
        settle();
    }

    CReportPE *editor() const { return window->creator()->pageEditor(); }
    QPoint centreOf(const CREPageItem *frame) const
    {
        return editor()->viewTransform().map(frame->boundingRect().center()).toPoint();
    }
    void send(QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, editor()->viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(editor()->viewport(), &event);
    }
    // The paint the event asked for, done now, and whatever else the event queued.
    void answer()
    {
        editor()->viewport()->repaint();
        QApplication::processEvents();
    }
    // Until the selection fades and deferred deletions are over.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace

static void BM_designerClickSelects(benchmark::State &state)
{
    Designer designer;
    int next = 0;
    for (auto _ : state) {
        const QPoint at = designer.centreOf(designer.frames.at(next));
        next = (next + 1) % designer.frames.size();
        designer.send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        designer.send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        designer.answer();
        state.PauseTiming();
        designer.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_designerClickSelects)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_designerDragStep(benchmark::State &state)
{
    Designer designer;
    CREPageItem *wheel = designer.frames.first();
    const QPoint start = designer.centreOf(wheel);
    designer.send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    designer.send(QEvent::MouseButtonRelease, start, Qt::NoButton);
    designer.settle();
    designer.send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth by 40 pixels, so the item stays on the page.
        const int dx = (step++ % 20) < 10 ? (step % 10) * 4 : 40 - (step % 10) * 4;
        designer.send(QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
        designer.answer();
    }
    designer.send(QEvent::MouseButtonRelease, start, Qt::NoButton);
}
BENCHMARK(BM_designerDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runPaintingBenchmarks(argc, argv);
}
