#pragma once

#include <QList>
#include <QPicture>
#include <QSize>
#include <QString>

class ReportChartData;
class QPainter;
class ReportPage;

// Renders a report layout file into its page cache (LayoutCache): the layout is read into a
// render-only page editor (its items calculate instead of showing samples) and each printed page
// is painted once, into a recording of (page width / 1.334) x (page height / 1.334) pixels that
// is written to the cache as an SVG file and handed back for a PDF (an SVG read back draws its
// texts as outlines; the recording keeps them texts). A page
// whose printCount is negative is left out; after a page holding a caption, a list picture or a
// bar code no further page is rendered. The files are written only when every page was painted
// and every chart item had its result, the later pages before the first, so a cache whose first
// page exists is whole; a render with an item that timed out is handed back uncached, and the
// older cache of the layout goes with it (it no longer shows the present data).
// Chart items wait for their calculations in nested event loops, and each page's recording is
// ended on the drawing worker (ChartItemDrawing) while the GUI thread turns its loop, so events
// are processed while render() runs: the caller must keep the data source alive and must not
// start another render meanwhile. GUI thread only; the data source is borrowed.
namespace LayoutRenderer {

struct Page
{
    QPicture picture; // in pixels of the cached page
    QSize size;
};

struct Result
{
    bool rendered = false;
    // Every chart item had its result; only such a render is cached.
    bool complete = false;
    QList<Page> pages;
    QString error; // why nothing was rendered, for the user
    // An item shows something of the report's moment (CREPageItem::followsReportMoment).
    bool followsMoment = false;
};

Result render(const QString &layoutPath, ReportChartData *chartData, const QString &cacheFolder);
// The pages painted, nothing written and no cache touched (the print page keeps them in its
// PageCache).
Result record(const QString &layoutPath, ReportChartData *chartData);
// Whether the page holds an item after which no further page is rendered.
bool hasDataItems(const ReportPage *page);
// Copies of the pages that share nothing with them: a picture replays through a buffer of its
// own, so two threads must never play one picture (or shallow copies of it) at once. Copying only
// reads the recorded bytes: workers make their own copies of pages they are handed (a long
// recording takes a while to copy), several at once, while no thread plays those pages.
QList<Page> separateCopies(const QList<Page> &pages);
// Replays a recorded page onto a painter whose units are the page's pixels.
void play(const QPicture &picture, QPainter *painter);

}
