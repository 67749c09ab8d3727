#pragma once

#include <functional>

class QPainter;

// Draws a report chart item's view on a worker thread: the GUI thread hands the page painter to
// the worker and turns its event loop until the view has drawn, so that the window goes on
// answering while a wheel, grid, table or map is drawn onto the page. The same worker ends a
// page's recording, which writes and checks every drawing recorded on the page once more.
// The painter and the view are the worker's alone meanwhile: the view has its result, belongs to
// no window and is seen by no one but the item painting it (a Qt Quick painted item is drawn from
// the render thread in the same way), and the page painter is only used by the render that waits.
// One worker thread serves every drawing of the process and is kept: a thread's font caches are
// its own, and a new thread would load every font of a page anew; it ends with the application
// object. Called on the GUI thread.
namespace ChartItemDrawing {

// Runs draw(painter) on the worker between a save and a restore of the painter and returns when
// it is done; the GUI thread processes its events meanwhile.
void drawOffThread(QPainter *painter, const std::function<void(QPainter *)> &draw);
// Ends the painter on the worker and returns its end()'s answer once it has ended; the GUI thread
// processes its events meanwhile. A recording of a long period table or of a graph of many points
// takes a second and more to end.
bool endOffThread(QPainter *painter);

}
