// The page editor's pointer, key and drag-and-drop handling.
#include "CReportPE.h"

#include "CREPageItem.h"
#include "ReportDocument.h"
#include "ReportGeometry.h"
#include "ReportItemType.h"
#include "ReportPage.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <cmath>

namespace {
const QString fieldTreeFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");
// Positions in the list from activeHandles(). As resizeStep() uses them, 0 to 3 are the corners
// top left, top right, bottom left and bottom right, 4 and 5 the left and right sides and 6 the
// bottom; the top side has no resize handle.
constexpr int firstResizeHandle = 0;
constexpr int lastResizeHandle = 6;
constexpr int moveHandle = 7;
constexpr int rotateHandle = 8;

// Content that is laid out anew at its new size; any other content is scaled with its frame.
bool refitsOnResize(const CREPageItem *frame)
{
    if (!frame->content)
        return false;
    switch (frame->content->type) {
    case ItemImage:
    case ItemCaption:
    case ItemText:
    case ItemListImage:
    case ItemImageStrip:
    case ItemBarcode: return true;
    default: return isChartItem(frame->content->type);
    }
}

Qt::CursorShape handleCursor(int handle)
{
    switch (handle) {
    case 0:
    case 3: return Qt::SizeFDiagCursor;
    case 1:
    case 2: return Qt::SizeBDiagCursor;
    case 4:
    case 5: return Qt::SizeHorCursor;
    case 6: return Qt::SizeVerCursor;
    case moveHandle: return Qt::SizeAllCursor;
    case rotateHandle: return Qt::OpenHandCursor;
    default: return Qt::ArrowCursor;
    }
}

// Where handles overlap the lowest index wins, so resizing comes before moving and rotating. -1
// stands for no handle.
int handleAt(const QVector<QRectF> &handles, const QPointF &p)
{
    for (int i = 0; i < handles.size(); ++i) {
        if (handles.at(i).contains(p))
            return i;
    }
    return -1;
}
} // namespace

bool CReportPE::viewportEvent(QEvent *event)
{
    // Leaving the page area ends a drag, also when the pointer goes onto a scroll bar.
    if (event->type() == QEvent::Leave) {
        leaveEvent(event);
        return false;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QVector<QRectF> CReportPE::activeHandles() const
{
    return activeItem->handleRects(activeItem->boundingRect(), viewTransform(), itemResources);
}

// Records the state of activeItem, which must be set, at the press. Moves, turns and resizes are
// worked out from this snapshot and the whole pointer distance, so rounding and snapping do not
// add up from step to step; only panStep() goes in increments.
void CReportPE::startDrag(Mode newMode, const QPointF &p, int handle)
{
    interaction = newMode;
    startTransform = activeItem->transform;
    startAngle = activeItem->angle;
    startOutline = activeItem->path();
    pressPoint = p;
    startRect = activeItem->boundingRect();
    handleIndex = handle;
    pointerMoved = false;
    acceptedTurn = 0;
}

void CReportPE::mousePressEvent(QMouseEvent *event)
{
    press(event);
}

void CReportPE::press(QMouseEvent *event)
{
    if (!event) {
        emit selectionChanged();
        return;
    }
    const QPointF p = toPage(event->pos());
    lastPointer = p;
    pressPosition = event->pos();
    ReportPage *page = doc->currentPage;
    if (!page || !(event->buttons() & Qt::LeftButton)) {
        viewport()->update();
        return;
    }
    // The handles of the frame already selected are tested before anything under the pointer, so
    // they can be grabbed where they lie over another item.
    QList<CREPageItem *> previous;
    page->frameItems(previous, false);
    if (!previous.isEmpty()) {
        activeItem = previous.first();
        const int handle = handleAt(activeHandles(), p);
        if (handle == moveHandle)
            startDrag(Move, p, 0);
        else if (handle == rotateHandle)
            startDrag(Rotate, p, 0);
        else if (handle >= firstResizeHandle && handle <= lastResizeHandle)
            startDrag(refitsOnResize(activeItem) ? ResizeRefit : ResizeProportional, p, handle);
    }
    if (interaction == Idle) {
        page->clearSelection();
        QList<CREPageItem *> under;
        if (page->itemsAt(p, under))
            under.first()->selected = true;
        QList<CREPageItem *> now;
        page->frameItems(now, false);
        CREPageItem *chosen = now.isEmpty() ? nullptr : now.first();
        // Frames that lose the selection fade out over 3 paints, and a newly chosen one fades in
        // over 5. Pressing the selected frame again adds neither, and a frame whose fade still
        // runs gets no second entry.
        for (CREPageItem *frame : qAsConst(previous)) {
            if (frame != chosen && !hasFade(frame))
                fadeList.append(SelectionFade{3, 3, false, frame});
        }
        if (chosen && !previous.contains(chosen) && !hasFade(chosen))
            fadeList.append(SelectionFade{5, 5, true, chosen});
        if (chosen) {
            activeItem = chosen;
            // The press that selects also starts the drag, so a frame can be selected and moved in
            // one motion. A frame without content is only selected.
            if (chosen->content)
                startDrag(chosen->hideFieldIcons ? Move : PanContent, p, 0);
        }
    }
    // Told once per press: the item grid is built anew for it.
    emit selectionChanged();
    viewport()->update();
}

void CReportPE::mouseMoveEvent(QMouseEvent *event)
{
    // A drag still open with the left button up has missed its release, so this move ends it.
    trackMouse(event, !(event->buttons() & Qt::LeftButton) && interaction != Idle);
}

void CReportPE::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        return;
    trackMouse(event, true);
}

void CReportPE::leaveEvent(QEvent *)
{
    trackMouse(nullptr, true);
}

void CReportPE::trackMouse(QMouseEvent *event, bool finishing)
{
    // Leaving gives no position, so the last one is used again. This moves nothing further: most
    // steps start from the snapshot, and for a pan the distance to pressPoint is then 0.
    const QPointF p = event ? toPage(event->pos()) : lastPointer;
    lastPointer = p;
    // A drag whose frame has gone (a file read or a deletion meanwhile) simply ends.
    if (interaction != Idle && (!activeItem || !doc->currentPage || !doc->currentPage->items.contains(activeItem)))
        interaction = Idle;
    // A press released where it was is a click: it selects, it moves nothing (not even a snap
    // to the grid).
    if (interaction != Idle && !pointerMoved) {
        // Leaving the page before any motion also ends a drag that never began.
        if (!event || event->pos() == pressPosition) {
            if (finishing)
                interaction = Idle;
            return;
        }
        pointerMoved = true;
    }
    switch (interaction) {
    case Idle: hover(p); break;
    case PanContent: panStep(p); break;
    case Move: moveStep(p); break;
    case Rotate: rotateStep(p, finishing); break;
    case ResizeProportional:
    case ResizeRefit: resizeStep(p); break;
    }
    if (interaction != Idle)
        viewport()->update();
    if (finishing) {
        interaction = Idle;
        viewport()->setCursor(Qt::ArrowCursor);
    }
}

void CReportPE::hover(const QPointF &p)
{
    QList<CREPageItem *> selected;
    if (doc->currentPage)
        doc->currentPage->frameItems(selected, false);
    if (selected.isEmpty()) {
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    // activeHandles() works on activeItem. trackMouse() calls this only while idle, so a running
    // drag does not lose its frame here.
    activeItem = selected.first();
    viewport()->setCursor(handleCursor(handleAt(activeHandles(), p)));
}

void CReportPE::panStep(const QPointF &p)
{
    CREPageItem *content = activeItem->content;
    if (!content)
        return;
    // The distance is in page units and is brought into the frame's own by dividing by its scale
    // and turning back its angle: with scale 2 and angle 0, 10 units to the right pan the content
    // by 5.
    const QPointF d = p - pressPoint;
    // A transform read from a file may have a zero scale; that axis then takes the step as it is.
    const double m11 = activeItem->transform.m11();
    const double m22 = activeItem->transform.m22();
    const QPointF unscaled(m11 != 0 ? d.x() / m11 : d.x(), m22 != 0 ? d.y() / m22 : d.y());
    const QPointF turned = QTransform().rotate(-activeItem->angle).map(unscaled);
    content->translateTransform(turned.x(), turned.y());
    // The content has already taken this step, so the next one is measured from here.
    pressPoint = p;
}

void CReportPE::moveStep(const QPointF &p)
{
    // The frame keeps its distance to the pointer: left edge at 100, pressed at 130, pointer now
    // at 157 gives 127. Clamping follows snapping, so the page edge wins over the grid.
    const QPointF target = startRect.topLeft() + (p - pressPoint);
    const QPointF s = snapToGrid(target.x(), target.y(), doc->snapFlag);
    const QRectF r = clampRectInside(QRectF(s, startRect.size()), doc->currentPage->size());
    activeItem->applyRect(r, false);
}

void CReportPE::rotateStep(const QPointF &p, bool finishing)
{
    // The turn of the last step that kept the frame on the page.
    const QTransform keptTransform = activeItem->transform;
    const QPainterPath keptOutline = activeItem->path();
    const double keptAngle = activeItem->angle;
    const QTransform keptContent = activeItem->content ? activeItem->content->transform : QTransform();

    const QPointF c = startRect.center();
    const int a = angleBetweenRays(c, pressPoint, p);
    // Each step goes back to the outline at the press and turns it by the whole angle, in full
    // degrees, instead of adding to the last step.
    activeItem->transform = startTransform;
    activeItem->setPath(startOutline);
    activeItem->rotate(-a, finishing);
    const QPointF shift = c - activeItem->boundingRect().center();
    activeItem->translateTransform(shift.x(), shift.y());
    if (activeItem->content) {
        const QPointF centre = startOutline.boundingRect().center();
        QTransform turn;
        // Read from the last call to the first: the outline's centre goes to the origin, the turn
        // is made there and the centre goes back, so the content turns about it.
        turn.translate(centre.x(), centre.y());
        turn.rotate(startAngle - a);
        turn.translate(-centre.x(), -centre.y());
        activeItem->content->transform = turn;
    }

    // The turned outline stays on the page, as moves and resizes do: pushed back inside, or,
    // when it no longer fits at this angle, the step is not taken.
    const QRectF turned = activeItem->boundingRect();
    const QSizeF page = doc->currentPage->size();
    // A frame of 500 x 700 fits upright on a page of 600 x 800, but at 90 degrees it would be 700
    // wide; that step is undone and the last accepted one stays.
    if (turned.width() > page.width() || turned.height() > page.height()) {
        activeItem->transform = keptTransform;
        activeItem->setPath(keptOutline);
        activeItem->angle = keptAngle;
        if (activeItem->content)
            activeItem->content->transform = keptContent;
        if (finishing) {
            // The angle of the kept outline is stored, as rotate() stores it.
            double kept = startAngle - acceptedTurn;
            // Starting at 10 degrees, an accepted turn of 30 gives -20, stored as 340. If no step
            // was accepted, acceptedTurn is 0 and the start angle stays.
            if (kept < 0)
                kept += 360;
            if (kept > 360)
                kept -= 360;
            activeItem->angle = kept;
            if (activeItem->content)
                activeItem->content->angle = kept;
        }
        return;
    }
    acceptedTurn = a;
    // The outline fits the page by now, so at most one term per axis is not 0: a left edge at -5
    // gives dx = 5, a right edge 5 past the page gives -5.
    const double dx = qMax(0.0, -turned.left()) - qMax(0.0, turned.right() - page.width());
    const double dy = qMax(0.0, -turned.top()) - qMax(0.0, turned.bottom() - page.height());
    if (dx != 0 || dy != 0)
        activeItem->translateTransform(dx, dy);
}

void CReportPE::resizeStep(const QPointF &pointer)
{
    const QSizeF page = doc->currentPage->size();
    const QPointF p(qBound(0.0, pointer.x(), page.width()), qBound(0.0, pointer.y(), page.height()));
    const double x0 = startRect.x();
    const double y0 = startRect.y();
    const double w0 = startRect.width();
    const double h0 = startRect.height();
    const int k = handleIndex;
    // A frame without height has no proportion to keep.
    const bool proportional = interaction == ResizeProportional && h0 > 0 && w0 > 0;
    // Only corner handles keep the proportion; a side handle stretches one direction, even in
    // ResizeProportional.
    const bool corner = k <= 3;
    const double ratio = proportional ? w0 / h0 : 0.0;
    double dx = p.x() - pressPoint.x();
    double dy = p.y() - pressPoint.y();
    // The horizontal distance alone decides. A frame of 200 x 100 has ratio 2, so dx = 40 at
    // handle 3 gives dy = 20 and 240 x 120; at handle 1 dy is -20, which raises the top edge by 20
    // for the same size.
    if (proportional && corner)
        dy = (k == 0 || k == 3) ? dx / ratio : -dx / ratio;

    double x = x0, y = y0, w = w0, h = h0;
    switch (k) {
    case 0: x = x0 + dx; y = y0 + dy; w = w0 - dx; h = h0 - dy; break;
    case 1: y = y0 + dy; w = w0 + dx; h = h0 - dy; break;
    case 2: x = x0 + dx; w = w0 - dx; h = h0 + dy; break;
    case 3: w = w0 + dx; h = h0 + dy; break;
    case 4: x = x0 + dx; w = w0 - dx; break;
    case 5: w = w0 + dx; break;
    default: h = h0 + dy; break;
    }

    const int snap = doc->snapFlag;
    QRectF r;
    // The width comes from the grid and the height follows from it, as snapping both would break
    // the proportion. Handles 0 and 1 hold the bottom edge at y + h, 2 and 3 the top edge at y.
    if (proportional && corner) {
        const QPointF s1 = snapToGrid(x, y, snap);
        const QPointF s2 = snapToGrid(s1.x() + w, y + h, snap);
        const double W = s2.x() - s1.x();
        const double H = W / ratio;
        r = (k == 0 || k == 1) ? QRectF(s1.x(), y + h - H, W, H) : QRectF(s1.x(), y, W, H);
    } else {
        const QPointF s1 = snapToGrid(x, y, snap);
        const QPointF s2 = snapToGrid(s1.x() + w, s1.y() + h, snap);
        r = QRectF(s1.x(), s1.y(), s2.x() - s1.x(), s2.y() - s1.y());
    }
    const QRectF g = clampResizeRect(r, page, k, 0);

    if (interaction == ResizeRefit) {
        // The refit starts from the outline at the press, not from that of the last step; the
        // shift below then brings the top left corner to that of g.
        activeItem->setPath(startOutline);
        activeItem->transform = startTransform;
        activeItem->applyRect(g, true);
        const QPointF shift = g.topLeft() - activeItem->boundingRect().topLeft();
        activeItem->translateTransform(shift.x(), shift.y());
        return;
    }
    // The page edge would break the proportion: this step changes nothing.
    if (proportional && corner && g.height() > 0
        && roundToDecimals(g.width() / g.height(), 5) != roundToDecimals(ratio, 5))
        return;
    activeItem->applyRect(g, false);
}

void CReportPE::keyPressEvent(QKeyEvent *event)
{
    // Not during a drag, whose steps still work on the frame.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && interaction == Idle)
        deleteSelected();
    QAbstractScrollArea::keyPressEvent(event);
}

void CReportPE::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(fieldTreeFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CReportPE::dragMoveEvent(QDragMoveEvent *event)
{
    // The format needs no second test: Qt sends moves and drops only after dragEnterEvent() has
    // accepted the drag.
    event->acceptProposedAction();
}

void CReportPE::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void CReportPE::dropEvent(QDropEvent *event)
{
    // Always a copy: a drop taken as a move would remove the entry from the field tree.
    event->setDropAction(Qt::CopyAction);
    // accept() keeps the copy action set above; acceptProposedAction() would put the proposed one
    // back.
    event->accept();
    emit itemDropped(event->pos(), event->keyboardModifiers());
}
