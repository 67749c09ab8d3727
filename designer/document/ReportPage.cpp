/*
 * Sets a page up in its default state, keeps its items inside its area, looks them up and draws
 * the page. Both constructors go through reset(), so a page starts as an empty A4 sheet with no
 * background. Drawing is one chain: renderThumbnail() prepares a small picture and calls
 * paintInRect(), which scales the page to fit and calls paint(), which draws the background and
 * grid and then lets the items paint themselves. The order of the items list matters throughout,
 * since a later item is painted over an earlier one.
 */
#include "ReportPage.h"

#include "CREPageItem.h"
#include "LayoutPictureBudget.h"
#include "Paths.h"
#include "ReportGeometry.h"
#include "ReportItemType.h"
#include "ReportPaintOptions.h"

#include <QPainter>

#include <algorithm>

namespace {
const QColor gridColor(222, 222, 222, 255);

// The shipped placeholder of the page image list, read once: every page starts with it.
QImage noImagePicture()
{
    // If the picture can't be read, this is a null image, which reset() still adds to the list.
    static const QImage picture(resourceDir() + QStringLiteral("/images/noimage.png"));
    return picture;
}
} // namespace

ReportPage::ReportPage(ReportResources *resources) : resources(resources)
{
    reset();
}

ReportPage::ReportPage(ReportChartData *data, ReportResources *resources, bool designFlag)
    : chartData(data), resources(resources), designFlag(designFlag)
{
    reset();
}

ReportPage::~ReportPage()
{
    qDeleteAll(items);
    items.clear();
    delete thumbnail;
}

void ReportPage::reset()
{
    imageFolder = resourceDir() + QStringLiteral("/images/");
    currentSize = paper = QSizeF(a4Width, a4Height);
    printCount = reserved2 = 0;
    pageImages.append(noImagePicture());
    backgroundColor = Qt::white;
    backgroundImage = QImage();
    backgroundMode = noBackground;
}

void ReportPage::setPageSize(const QSizeF &s)
{
    // The new size must be in place before the loop, because keepItemInside() measures against
    // currentSize.
    paper = currentSize = s;
    for (CREPageItem *item : qAsConst(items))
        keepItemInside(item);
}

void ReportPage::keepItemInside(CREPageItem *item) const
{
    // Every test looks at the rectangle as it was, so an item larger than the page gets both
    // corrections of that axis.
    const QRectF r = item->pageRect();
    if (r.left() < 0)
        item->moveBy(-r.left(), 0);
    // On a page 840 wide, an item 100 wide at x 800 ends at 900 and is moved by -60.
    if (r.left() + r.width() > currentSize.width())
        item->moveBy(currentSize.width() - (r.left() + r.width()), 0);
    if (r.top() < 0)
        item->moveBy(0, -r.top());
    if (r.top() + r.height() > currentSize.height())
        item->moveBy(0, currentSize.height() - (r.top() + r.height()));
}

bool ReportPage::itemsAt(const QPointF &p, QList<CREPageItem *> &out) const
{
    out.clear();
    for (CREPageItem *item : items) {
        if (item->type != ItemFrame)
            continue;
        // The outline is mapped by the item's own transform before the test, so a turned frame is
        // hit by its turned shape and not by an upright box around it.
        if (item->transform.map(item->path()).contains(p))
            out.prepend(item);
    }
    return !out.isEmpty();
}

void ReportPage::frameItems(QList<CREPageItem *> &out, bool all) const
{
    out.clear();
    for (CREPageItem *item : items) {
        if (item->type == ItemFrame && (all || item->selected))
            out.append(item);
    }
}

void ReportPage::renumberReferences()
{
    QVector<CREPageItem *> references;
    for (CREPageItem *item : qAsConst(items)) {
        if (item->content && item->content->type == ItemPageRef)
            references.append(item->content);
    }
    // The sort must be stable to keep equal numbers in page order: references numbered 5, 2, 5
    // become 1, 0, 2.
    std::stable_sort(references.begin(), references.end(),
                     [](const CREPageItem *a, const CREPageItem *b) { return a->orderNumber < b->orderNumber; });
    for (int i = 0; i < references.size(); ++i)
        references[i]->orderNumber = i;
}

void ReportPage::clearSelection()
{
    for (CREPageItem *item : qAsConst(items))
        item->selected = false;
}

void ReportPage::paint(QPainter *painter, const ReportPaintOptions *options, const ReportResources *resources,
                       bool fillWhite) const
{
    const double w = currentSize.width();
    const double h = currentSize.height();
    painter->save();
    if (fillWhite) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::white);
        painter->drawRect(QRectF(0, 0, w, h));
    }
    painter->setBrush(Qt::NoBrush);
    // Modes 1 and 2 need a picture; without one they fall through to the plain colour, as does
    // every other mode except noBackground.
    if (backgroundMode != noBackground) {
        if (!backgroundImage.isNull() && backgroundMode == 1)
            painter->drawImage(QPointF(0, 0), backgroundImage);
        else if (!backgroundImage.isNull() && backgroundMode == 2)
            painter->drawImage(QRectF(0, 0, w, h), backgroundImage);
        else
            painter->fillRect(QRectF(0, 0, w, h), backgroundColor);
    }
    // The lower bound also keeps the loops finite, since a step of 0 would never reach the far
    // edge. Lines start one step in, so none lies on the left or top edge.
    if (options->gridStepX > 1.0 && options->gridStepY > 1.0) {
        painter->setPen(QPen(gridColor, 1));
        for (double y = options->gridStepY; y < h; y += options->gridStepY)
            painter->drawLine(QPointF(0, y), QPointF(w, y));
        for (double x = options->gridStepX; x < w; x += options->gridStepX)
            painter->drawLine(QPointF(x, 0), QPointF(x, h));
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Set after the background and grid, so it confines only the items. It replaces a clip the
    // caller had set, which restore() brings back.
    painter->setClipRect(QRect(0, 0, int(w), int(h)), Qt::ReplaceClip);
    for (CREPageItem *item : items)
        item->paint(painter, options, resources, backgroundColor);
    painter->restore();
}

void ReportPage::paintInRect(QPainter *painter, const QRectF &target, const ReportPaintOptions *options,
                             const ReportResources *resources, bool fillWhite) const
{
    const double w = currentSize.width();
    const double h = currentSize.height();
    // The smaller ratio makes both sides fit. For A4 in 256 x 256 that is 256 / 1188, about
    // 0.2155; the page becomes about 181 wide, and dx is about 37.5 on either side.
    const double s = qMin(target.width() / w, target.height() / h);
    const double dx = roundToDecimals((target.width() - w * s) * 0.5, 5);
    const double dy = roundToDecimals((target.height() - h * s) * 0.5, 5);
    QTransform t;
    t.translate(target.x(), target.y());
    t.translate(dx, dy);
    // QTransform applies the last call first: page points are scaled, then moved to the centred
    // place in the target.
    t.scale(s, s);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->save();
    // This replaces the painter's transform instead of adding to it, so target is not affected by
    // a scale or shift the caller had set.
    painter->setTransform(t);
    paint(painter, options, resources, fillWhite);
    painter->restore();
}

void ReportPage::paintItemFrames(QPainter *painter, const ReportResources *resources,
                                 const QList<CREPageItem *> &list) const
{
    for (CREPageItem *item : list)
        item->paintFrame(painter, resources);
}

void ReportPage::renderThumbnail(bool border)
{
    const double w = currentSize.width();
    const double h = currentSize.height();
    const double s = fitScale(int(w), int(h), LayoutPictureBudget::thumbnailSide, LayoutPictureBudget::thumbnailSide);
    // A very long, narrow page would round to 0 pixels on its short side, and an image without
    // pixels can't be painted on.
    const int tw = qMax(1, int(w * s));
    const int th = qMax(1, int(h * s));
    if (!thumbnail)
        thumbnail = new QImage;
    // A new picture is assigned into the existing object, so pointers to the thumbnail stay valid
    // when the page changes its proportions.
    if (thumbnail->size() != QSize(tw, th))
        *thumbnail = QImage(tw, th, QImage::Format_ARGB32);
    QPainter painter(thumbnail);
    // A newly made QImage has undefined pixels and a reused one still shows the earlier drawing,
    // so all of it is covered first.
    painter.fillRect(QRect(0, 0, tw, th), Qt::white);
    ReportPaintOptions options;
    options.thumbnail = true;
    options.printing = false;
    options.showBoundaries = true;
    paintInRect(&painter, QRectF(0, 0, tw, th), &options, resources, true);
    if (border) {
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with a one pixel pen reaches one pixel beyond the rectangle's width and
        // height, hence the minus 1 to keep the right and bottom lines in the picture.
        painter.drawRect(QRect(0, 0, tw - 1, th - 1));
    }
}
