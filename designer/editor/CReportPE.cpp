/*
 * Sets up and paints the page editor, holds its document and maps between viewport pixels and page
 * units. Zoom changes, a new document and a load end in updateView(), which works out the scroll
 * ranges, copies the grid settings into the paint options and asks for a repaint. pageOrigin()
 * feeds viewTransform(), which serves painting and, inverted in toPage(), the pointer. fadeList
 * and activeItem are plain pointers to frames, so code that removes frames has to drop them too.
 */
#include "CReportPE.h"

#include "CREPageItem.h"
#include "CStyleManager.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportGeometry.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportPaintOptions.h"
#include "ReportResources.h"

#include <QDataStream>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
// Factor of one zoom command: 0.75 becomes 0.825, and the eleventh zoom in from 0.75 would reach
// about 2.14 and is cut to zoomMaximum.
constexpr double zoomStep = 1.1;
constexpr int largestPicture = 1024;
constexpr int fadeInterval = 30; // ms
}

CReportPE::CReportPE(ReportChartData *chartData, CStyleManager *style, int editMode, QWidget *parent)
    : QAbstractScrollArea(parent), data(chartData), style(style), edit(editMode != 0)
{
    fadeTimer.setSingleShot(true);
    imageFolder = resourceDir() + QStringLiteral("/images/");
    cornerBox = new QLabel(this);
    cornerBox->setStyleSheet(QStringLiteral("border: 0px;"));
    // The two corner pictures are read once; they only depend on the theme of the style object.
    cornerBoxPicture = style->tintImage(QImage(imageFolder + QStringLiteral("scrbox.png")));
    cornerLinePicture = style->tintImage(QImage(imageFolder + QStringLiteral("hline.png")));

    options = new ReportPaintOptions;
    itemResources = new ReportResources;
    itemResources->handleColor = QColor(180, 180, 180, 255);
    const auto &pictures = style->reportResources.itemFrame.images;
    for (int i = 0; i < ReportResources::SlotCount; ++i)
        itemResources->images[i] = pictures[size_t(i)];

    // paintEvent() fills the whole viewport itself, so Qt need not erase it first; without that
    // fill old pixels could stay visible.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // Moves without a pressed button must arrive as well, since hover() sets the cursor from them.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);

    doc = new ReportDocument(data, itemResources, edit);
    // Comes last because it ends in updateView(), which reads the options, the document and the
    // corner box.
    newDocument();
    connect(&fadeTimer, &QTimer::timeout, viewport(), QOverload<>::of(&QWidget::update));
}

CReportPE::~CReportPE()
{
    clearDocument();
    delete doc;
    delete itemResources;
    delete options;
}

ReportPage *CReportPE::currentPage() const
{
    return doc->currentPage;
}

void CReportPE::newDocument()
{
    clearDocument();
    doc->newDocument();
    zoomFactor = zoomNormal;
    updateView();
}

void CReportPE::clearDocument()
{
    doc->clearDocument();
    // These still point at frames of the cleared document, and the next paint or mouse move would
    // use them.
    fadeList.clear();
    activeItem = nullptr;
    interaction = Idle;
}

int CReportPE::save(QDataStream &stream)
{
    return ReportFile::save(stream, *doc);
}

int CReportPE::load(QDataStream &stream)
{
    // Frames held now may not survive the read, so no pointer to them is kept. The view is brought
    // up to date for a refused file too, since that also changes the document.
    fadeList.clear();
    activeItem = nullptr;
    interaction = Idle;
    const int result = ReportFile::load(stream, *doc);
    zoomFactor = zoomNormal;
    updateView();
    return result;
}

// Viewport position of the page's top left corner. Spare room is split evenly: a page 800 units
// wide at zoom 0.75 needs 600 + 20 = 620 pixels, so in a viewport of 1000 it starts at 10 + 190 =
// 200. Without spare room dx or dy is 0 and the scroll value alone shifts the page.
QPointF CReportPE::pageOrigin() const
{
    const double ox = margin - horizontalScrollBar()->value();
    const double oy = margin - verticalScrollBar()->value();
    const QSizeF page = doc->currentPage ? doc->currentPage->size() : QSizeF();
    const int W = qRound(zoomFactor * page.width() + 2 * margin);
    const int H = qRound(zoomFactor * page.height() + 2 * margin);
    const int dx = qMax(0, (viewport()->width() - W) / 2);
    const int dy = qMax(0, (viewport()->height() - H) / 2);
    return QPointF(ox + dx, oy + dy);
}

// QTransform applies the call made last first, so a point is scaled and then shifted: with origin
// 200 and zoom 0.75, page x 100 lands at 200 + 75 = 275.
QTransform CReportPE::viewTransform() const
{
    const QPointF origin = pageOrigin();
    QTransform view;
    view.translate(origin.x(), origin.y());
    view.scale(zoomFactor, zoomFactor);
    return view;
}

QPointF CReportPE::toPage(const QPoint &viewportPoint) const
{
    // The inverse exists because the zoom is held between zoomMinimum and zoomMaximum and so is
    // not 0.
    return viewTransform().inverted().map(QPointF(viewportPoint));
}

QPointF CReportPE::snapToGrid(double x, double y, int snap) const
{
    return doc->snapToGrid(x, y, snap);
}

void CReportPE::updateScrollRanges()
{
    const QSizeF page = doc->currentPage ? doc->currentPage->size() : QSizeF();
    int maxX = 0;
    int maxY = 0;
    if (doc->currentPage) {
        // Uses the size formula of pageOrigin(), so the last scroll position shows the far margin:
        // 620 pixels in a viewport of 500 give a range of 0 to 120.
        maxX = qMax(0, qRound(zoomFactor * page.width() + 2 * margin) - viewport()->width());
        maxY = qMax(0, qRound(zoomFactor * page.height() + 2 * margin) - viewport()->height());
    }
    horizontalScrollBar()->setRange(0, maxX);
    horizontalScrollBar()->setPageStep(viewport()->width() / 2);
    horizontalScrollBar()->setSingleStep(8);
    verticalScrollBar()->setRange(0, maxY);
    verticalScrollBar()->setPageStep(viewport()->height() / 2);
    verticalScrollBar()->setSingleStep(8);

    options->showBoundaries = doc->showBoundaries;
    // The options carry twice the document's grid step, or 0 while the grid is off. OnGrid()
    // therefore has to come through here before its repaint.
    if (doc->gridFlag == 1) {
        options->gridStepX = 2 * doc->gridStepX;
        options->gridStepY = 2 * doc->gridStepY;
    } else {
        options->gridStepX = 0;
        options->gridStepY = 0;
    }
    updateCornerBox();
}

void CReportPE::updateView()
{
    updateScrollRanges();
    viewport()->update();
    updateCornerBox();
}

void CReportPE::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

void CReportPE::updateCornerBox()
{
    // Setting a picture repaints the box and the page under it: done only when it changes, never
    // from a paint, which would start the next paint.
    const bool full = horizontalScrollBar()->isVisible() && verticalScrollBar()->isVisible();
    if (!cornerBoxShown || full != cornerBoxFull) {
        cornerBoxShown = true;
        cornerBoxFull = full;
        cornerBox->resize(full ? QSize(18, 18) : QSize(35, 1));
        cornerBox->setPixmap(QPixmap::fromImage(full ? cornerBoxPicture : cornerLinePicture));
    }
    const QPoint corner = QPoint(width(), height()) - QPoint(cornerBox->width(), cornerBox->height());
    if (cornerBox->pos() != corner)
        cornerBox->move(corner);
}

void CReportPE::OnZoomIn()
{
    zoomFactor = qMin(zoomFactor * zoomStep, zoomMaximum);
    updateView();
}

void CReportPE::OnZoomOut()
{
    zoomFactor = qMax(zoomFactor / zoomStep, zoomMinimum);
    updateView();
}

void CReportPE::OnZoomNormal()
{
    zoomFactor = zoomNormal;
    updateView();
}

void CReportPE::OnGrid()
{
    doc->gridFlag = doc->gridFlag == 0 ? 1 : 0;
    updateView();
}

void CReportPE::OnSnap()
{
    doc->snapFlag = doc->snapFlag == 0 ? 1 : 0;
    updateCornerBox();
}

void CReportPE::OnBoundaries()
{
    doc->showBoundaries = !doc->showBoundaries;
    options->showBoundaries = doc->showBoundaries;
    viewport()->update();
    updateCornerBox();
}

// Wraps content in a new frame, links the two both ways and puts the frame last in the page's
// items, which is the front of the stack. The current page must exist; both callers test that
// first.
CREPageItem *CReportPE::createFrame(const QPointF &pagePoint, double w, double h, CREPageItem *content)
{
    ReportPage *page = doc->currentPage;
    auto *frame = new CREPageItem(data, edit);
    frame->type = ItemFrame;
    frame->content = content;
    // Makes a press on this frame start a move; for a frame without the flag press() pans the
    // content.
    frame->hideFieldIcons = true;
    content->frame = frame;
    QPainterPath outline;
    outline.addRect(0, 0, w, h);
    frame->setPath(outline);
    const QSizeF bounds = outline.boundingRect().size();
    frame->setItemSize(bounds.width(), bounds.height());
    content->setItemSize(bounds.width(), bounds.height());

    QPointF p = pagePoint;
    const QSizeF pageSize = page->size();
    // Leaves one unit free at the right and bottom: a frame 100 wide dropped at 750 on a page 800
    // wide is put at 699 and ends at 799. A frame wider than the page gets a negative x here,
    // before keepItemInside() is called.
    if (pageSize.width() < p.x() + w + 1)
        p.setX(pageSize.width() - w - 1);
    if (pageSize.height() < p.y() + h + 1)
        p.setY(pageSize.height() - h - 1);
    frame->moveBy(p.x(), p.y());
    page->keepItemInside(frame);
    page->items.append(frame);
    viewport()->update();
    return frame;
}

// pos is in viewport pixels while size is already in page units, so only pos goes through
// toPage(). The caller gets the content item, whose frame pointer leads to the new frame.
CREPageItem *CReportPE::addFieldItem(const QString &text, const QPoint &pos, const QSize &size)
{
    if (!doc->currentPage)
        return nullptr;
    auto *content = new CREPageItem(data, edit);
    content->type = ItemCaption;
    content->text = text;
    createFrame(toPage(pos), size.width(), size.height(), content);
    return content;
}

CREPageItem *CReportPE::addImageItem(QImage *image, const QPoint &pos)
{
    if (!image || image->isNull() || !doc->currentPage)
        return nullptr;
    const int largest = qMax(image->width(), image->height());
    // The longer side decides: 4096 x 2048 has k = 4 and becomes 1024 x 512. qMax keeps at least
    // one pixel, as 5000 x 2 would otherwise be cut to a height of 0.
    if (largest > largestPicture) {
        const double k = double(largest) / largestPicture;
        *image = image->scaled(qMax(1, int(image->width() / k)), qMax(1, int(image->height() / k)),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Tested with the reduced size, which is the one that gets stored.
    if (!ReportFile::picturesFit(*doc, image->size()))
        return nullptr;
    const QSizeF pageSize = doc->currentPage->size();
    const double s = fitScale(image->width(), image->height(), int(pageSize.width() * 0.25),
                              int(pageSize.height() * 0.25));
    const int w = qMax(1, int(image->width() * s));
    const int h = qMax(1, int(image->height() * s));
    auto *content = new CREPageItem(data, edit);
    content->type = ItemImage;
    content->image = *image;
    createFrame(toPage(pos), w, h, content);
    return content;
}

void CReportPE::deleteSelected()
{
    ReportPage *page = doc->currentPage;
    if (!page)
        return;
    QList<CREPageItem *> selected;
    page->frameItems(selected, false);
    if (selected.isEmpty())
        return;
    if (askQuestion(style, QStringLiteral("Question"),
                    QStringLiteral("Are You sure?\r\nDo You want to delete selected item?"), nullptr) != 0)
        return;
    // The selection was gathered before the question, so each frame is looked up again and skipped
    // if the page no longer holds it.
    for (CREPageItem *frame : qAsConst(selected)) {
        const int index = page->items.indexOf(frame);
        if (index < 0)
            continue;
        // Both pointers must go before the delete: paintSelection() calls into the frames of
        // fadeList, and the mouse code works on activeItem.
        dropFadesOf(frame);
        if (activeItem == frame)
            activeItem = nullptr;
        page->items.remove(index);
        delete frame;

        // Page references are numbered in their order on the page, without gaps.
        page->renumberReferences();
    }
    press(nullptr);
    viewport()->update();
}

void CReportPE::moveToFrontSelItems()
{
    moveSelItemsToEnd(true);
}

void CReportPE::moveToBackSelItems()
{
    moveSelItemsToEnd(false);
}

// The place in page->items is the stacking order, bottom first. With a, b, c and b selected, front
// gives a, c, b and back gives b, a, c.
void CReportPE::moveSelItemsToEnd(bool front)
{
    ReportPage *page = doc->currentPage;
    if (!page)
        return;
    QList<CREPageItem *> selected;
    page->frameItems(selected, false);
    if (selected.isEmpty())
        return;
    for (CREPageItem *frame : qAsConst(selected)) {
        page->items.removeOne(frame);
        if (front)
            page->items.append(frame);
        else
            page->items.prepend(frame);
    }
    viewport()->update();
}

bool CReportPE::hasFade(const CREPageItem *item) const
{
    return std::any_of(fadeList.cbegin(), fadeList.cend(), [item](const SelectionFade &f) { return f.item == item; });
}

void CReportPE::dropFadesOf(const CREPageItem *item)
{
    fadeList.erase(std::remove_if(fadeList.begin(), fadeList.end(),
                                  [item](const SelectionFade &f) { return f.item == item; }),
                   fadeList.end());
}

void CReportPE::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(QRect(0, 0, width(), height()), style->tintColor(QColor(0x20, 0x20, 0x20)));
    const QTransform view = viewTransform();
    if (ReportPage *page = doc->currentPage) {
        options->showBoundaries = doc->showBoundaries;
        // The view transform is limited to the page: the border is drawn in viewport pixels, and
        // paintSelection() sets the transform itself. The selection comes last so that it lies
        // above the items.
        painter.save();
        painter.setTransform(view);
        page->paint(&painter, options, itemResources, true);
        painter.restore();
        paintPageBorder(painter);
        paintSelection(painter);
    }
}

// Needs a current page and an untransformed painter. The pictures lie outside the page rectangle;
// side pictures are stretched along their side but keep their own thickness at each zoom, and
// corner pictures keep their own size.
void CReportPE::paintPageBorder(QPainter &painter) const
{
    const QSizeF page = doc->currentPage->size();
    const QRectF mapped = viewTransform().mapRect(QRectF(QPointF(0, 0), page));
    const double L = mapped.left();
    const double T = mapped.top();
    const double R = mapped.right();
    const double B = mapped.bottom();
    const CStyleManager::ReportResources &edges = style->reportResources;
    auto draw = [&painter](const QRectF &target, const QImage &picture) {
        if (!picture.isNull())
            painter.drawImage(target, picture, QRectF(picture.rect()));
    };
    draw(QRectF(L - edges.left.width(), T, edges.left.width(), B - T), edges.left);
    draw(QRectF(R, T, edges.right.width(), B - T), edges.right);
    draw(QRectF(L, T - edges.top.height(), R - L, edges.top.height()), edges.top);
    draw(QRectF(L, B, R - L, edges.bottom.height()), edges.bottom);
    draw(QRectF(QPointF(L - edges.topLeft.width(), T - edges.topLeft.height()), edges.topLeft.size()), edges.topLeft);
    draw(QRectF(QPointF(R, T - edges.topRight.height()), edges.topRight.size()), edges.topRight);
    draw(QRectF(QPointF(L - edges.bottomLeft.width(), B), edges.bottomLeft.size()), edges.bottomLeft);
    draw(QRectF(QPointF(R, B), edges.bottomRight.size()), edges.bottomRight);
}

// Each call advances the fades by one step, so painting changes state here. While fadeList has
// entries only their frames are drawn, otherwise the selected ones.
void CReportPE::paintSelection(QPainter &painter)
{
    ReportPage *page = doc->currentPage;
    painter.save();
    painter.setTransform(viewTransform());
    if (fadeList.isEmpty()) {
        QList<CREPageItem *> selected;
        page->frameItems(selected, false);
        page->paintItemFrames(&painter, itemResources, selected);
        painter.restore();
        return;
    }
    for (SelectionFade &fade : fadeList) {
        if (fade.count > 0)
            --fade.count;
        // count was lowered just before, so a fade in with total 5 is drawn at 0.2, 0.4, 0.6, 0.8
        // and 1.0, and a fade out with total 3 at 2/3, 1/3 and 0.
        const double part = double(fade.count) / fade.total;
        painter.setOpacity(fade.appearing ? 1.0 - part : part);
        fade.item->paintFrame(&painter, itemResources);
    }
    painter.restore();
    fadeList.erase(std::remove_if(fadeList.begin(), fadeList.end(), [](const SelectionFade &f) { return f.count == 0; }),
                   fadeList.end());
    // Started even when the last fade has just been removed, so that one more paint draws the
    // selected frames the normal way. That paint returns early and the single-shot timer stays
    // off.
    fadeTimer.start(fadeInterval);
}
