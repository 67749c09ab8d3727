/*
 * Shows a list of fields as rows and moves fields between lists by drag and drop. A press is
 * remembered, a long enough move turns it into a drag, and the field travels as bytes from which
 * the target builds a new item. The dragged item is out of its list while the drag runs; the
 * answer of the drag decides whether it returns or is deleted. The lists share one static pointer
 * to the drag's source, and a null entry in the items marks where a drop would land.
 */
#include "CWCLContainerWidget.h"

#include "CWCLItem.h"
#include "GlobalOptions.h"
#include "LayoutFiles.h"

#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace {

// payload() and dropEvent() must set the same version, or the record would be read in another
// encoding than it was written in.
constexpr QDataStream::Version containerStreamVersion = QDataStream::Qt_5_6;

// The list whose drag is under way; drops are taken only from it, never from another program.
QPointer<CWCLContainerWidget> draggingList;

Qt::DropAction platformDrag(QDrag *drag)
{
    return drag->exec(Qt::MoveAction);
}

} // namespace

const char *const CWCLContainerWidget::mimeType = "int/x-lm-item";
Qt::DropAction (*CWCLContainerWidget::runDrag)(QDrag *drag) = platformDrag;

CWCLContainerWidget::CWCLContainerWidget(CStyleManager *style, int kind, QWidget *parent)
    : QWidget(parent), style(style), active(kind != 0)
{
    rowPitch = itemHeight = 2 * GlobalOptions::pixelSize();
    itemWidth = 19 * GlobalOptions::pixelSize();
    setMouseTracking(true);
    setAcceptDrops(true);
}

// Changes only the numbers: items already made keep their size, and their targets until the next
// relayout(). With a pixel size of 16 a row is 32 high, or 64 when tall.
void CWCLContainerWidget::setRowMetrics(bool tall)
{
    tallRows = tall;
    rowPitch = itemHeight = (tall ? 4 : 2) * GlobalOptions::pixelSize();
}

// Three rows of 32 ask for (3 + 1) * 32 = 128, which leaves a free row at the end, and get the
// targets y = 4, 36 and 68. A gap counts as a row, so the items after it move down. The items' own
// timers do the moving.
void CWCLContainerWidget::relayout()
{
    const int count = items.size();
    int wanted = count > 0 ? (count + 1) * rowPitch : height();
    if (parentWidget())
        wanted = qMax(wanted, parentWidget()->height());
    resize(itemWidth + 8, wanted);
    for (int row = 0; row < count; ++row)
        if (items.at(row))
            items.at(row)->target = QPoint(6, row * rowPitch + 4);
}

QMimeData *CWCLContainerWidget::payload(const CWCLItem *item)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(containerStreamVersion);
    LayoutFiles::writeFieldRecord(out, item->field);
    auto *data = new QMimeData;
    data->setData(QLatin1String(mimeType), bytes);
    return data;
}

void CWCLContainerWidget::OnItemSel(void *v)
{
    emit itemSel(v);
}

void CWCLContainerWidget::mousePressEvent(QMouseEvent *event)
{
    pressed = event->button() == Qt::LeftButton;
    if (pressed)
        pressPos = event->pos();
}

void CWCLContainerWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking also sends moves with no button held, hence both tests.
    if (!pressed || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->pos() - pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared first, so one press starts one drag at most.
    pressed = false;
    startDrag();
}

CWCLItem *CWCLContainerWidget::itemAt(const QPoint &position) const
{
    // The item the user sees there: items that still slide may overlap.
    for (QWidget *child = childAt(position); child; child = child->parentWidget()) {
        auto *item = qobject_cast<CWCLItem *>(child);
        if (item && items.contains(item))
            return item;
    }
    return nullptr;
}

void CWCLContainerWidget::startDrag()
{
    // The item under the press, not the one the pointer has reached since.
    CWCLItem *item = itemAt(pressPos);
    if (!item)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(payload(item));
    const QPixmap picture = item->dragPicture();
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    if (!item->palette)
        item->hide();
    const int row = items.indexOf(item);
    items.removeAt(row);

    draggingList = this;
    // Blocks until the drag ends; the target's dropEvent() runs inside this call and needs
    // draggingList set.
    const Qt::DropAction action = runDrag(drag);
    draggingList = nullptr;
    // The saved row was counted without a gap, so a null entry must go before the item returns to
    // it.
    removeGap();
    if (action != Qt::MoveAction) {
        item->show();
        items.insert(qMin(row, items.size()), item);
    } else if (item->palette) {
        items.insert(qMin(row, items.size()), item);
    } else {
        // The target holds a copy now. Whoever kept this item (the manager's selection) lets go
        // before it goes.
        emit itemTaken(item);
        delete item;
    }
    relayout();
}

void CWCLContainerWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(mimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CWCLContainerWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(mimeType))) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    placeGap(event->pos());
    relayout();
}

void CWCLContainerWidget::dragLeaveEvent(QDragLeaveEvent *)
{
    removeGap();
    relayout();
}

void CWCLContainerWidget::placeGap(const QPoint &position)
{
    // The old gap goes first, so there is never more than one and the row is counted without it.
    // At a pitch of 32, y = 70 gives row 2; below the last item the gap goes to the end.
    removeGap();
    if (position.x() < 1 || position.x() >= width() || position.y() <= 0 || position.y() >= height())
        return;
    items.insert(qMin(position.y() / rowPitch, items.size()), nullptr);
}

void CWCLContainerWidget::removeGap()
{
    items.removeAll(nullptr);
}

void CWCLContainerWidget::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(mimeType)) || !draggingList) {
        event->ignore();
        return;
    }
    QDataStream in(event->mimeData()->data(QLatin1String(mimeType)));
    in.setVersion(containerStreamVersion);
    LayoutField field;
    if (!LayoutFiles::readFieldRecord(in, field)) {
        event->ignore();
        return;
    }
    auto *item = new CWCLItem(style, tallRows, this);
    item->field = field;
    item->resize(itemWidth, itemHeight);
    item->show();
    connect(item, &CWCLItem::itemSel, this, &CWCLContainerWidget::OnItemSel);

    placeGap(event->pos());
    const int gap = items.indexOf(nullptr);
    // Without a gap, as when the drop lies outside the surface, the item goes to the front.
    items.insert(gap < 0 ? 0 : gap, item);
    removeGap();
    relayout();
    // Placed at once, or it would slide in from the corner.
    item->move(item->target);
    event->setDropAction(Qt::MoveAction);
    event->accept();

    if (active) {
        emit itemSel(item);
    } else {
        // The move stays accepted, so the source list still deletes its item.
        items.removeOne(item);
        delete item;
        relayout();
        emit itemSel(nullptr);
    }
}
