/*
 * Places, moves, turns and refits page items, and computes and draws the selection handles around
 * them. An item's place is held by its outline, its size and the transform that maps both
 * outwards. A frame is turned through its outline and a content item through its transform, so the
 * code that moves or turns an item branches on isFrame(). A rebuilding applyRect also brings the
 * frame's content into line. handleRects and paintFrame share the same outset and growth but work
 * in different units, so a change to the handle layout has to be made in both.
 */
#include "CREPageItem.h"

#include "ReportItemType.h"
#include "ReportResources.h"

#include <QPainter>

#include <cmath>

namespace {
// The selection frame lies this many device pixels outside the item: 2 before, 1 after.
constexpr double frameOutset = 2.0;
constexpr double frameGrowth = 3.0;
// Half the side of a handle rectangle in device pixels: 16 across, twice the 8-pixel squares that
// paintFrame draws.
constexpr double handleHalf = 8.0;

// Snaps an angle to the nearest quarter turn, a tie going to the lower one: 45 gives 0, 46 gives
// 90 and 315 gives 270. Above 315 it wraps to 0, which also covers a stored 360.
double quarterTurn(double angle)
{
    if (angle > 315)
        return 0;
    if (angle > 225)
        return 270;
    if (angle > 135)
        return 180;
    if (angle > 45)
        return 90;
    return 0;
}
} // namespace

// Changes the stored size as well as returning it: a zero side takes the length of the other, so 0
// x 40 becomes 40 x 40. If both are zero, the size stays empty.
QSizeF CREPageItem::itemSize()
{
    if (size.width() == 0)
        size.setWidth(size.height());
    if (size.height() == 0)
        size.setHeight(size.width());
    return size;
}

void CREPageItem::setItemSize(double width, double height)
{
    size = QSizeF(width, height);
    itemSize();
}

void CREPageItem::setPath(const QPainterPath &path)
{
    outline = path;
}

// Follows the outline, so it includes a frame's turn; pageRect maps the plain size rectangle
// instead and misses a turn held in the outline.
QRectF CREPageItem::boundingRect() const
{
    return transform.map(outline).boundingRect();
}

QRectF CREPageItem::pageRect() const
{
    return transform.mapRect(QRectF(0, 0, size.width(), size.height()));
}

// The step is in item units, because QTransform applies it before the existing scale and rotation;
// moveBy takes page units.
void CREPageItem::translateTransform(double dx, double dy)
{
    transform.translate(dx, dy);
}

namespace {
// A step in page units as a step in item units along an axis of the given scale entry; an axis
// without scale (a degenerate transform) takes the step as it is.
double unscaled(double step, double scale)
{
    return scale != 0 ? step / std::fabs(scale) : step;
}
} // namespace

void CREPageItem::moveBy(double dx, double dy)
{
    if (isFrame()) {
        transform.translate(unscaled(dx, transform.m11()), unscaled(dy, transform.m22()));
        return;
    }
    // A content item's transform turns about the frame's centre: step out of the turn, move,
    // and turn back.
    transform.rotate(-angle);
    // With the turn undone, m11 and m22 hold the plain scale: at scale 2, a step of 10 becomes 5
    // item units and moves the item by 10.
    transform.translate(unscaled(dx, transform.m11()), unscaled(dy, transform.m22()));
    transform.rotate(angle);
}

// With addToAngle false only the geometry turns, for a caller that has already set the angle.
void CREPageItem::rotate(double a, bool addToAngle)
{
    if (isFrame()) {
        const QPointF c = outline.boundingRect().center();
        QTransform turn;
        turn.translate(c.x(), c.y());
        turn.rotate(a);
        turn.translate(-c.x(), -c.y());
        outline = turn.map(outline);
    } else {
        transform.rotate(a);
    }
    if (!addToAngle)
        return;
    // One correction brings the sum back into range for turns of up to 360 degrees: 350 + 20 gives
    // 10. Exactly 360 is kept.
    angle += a;
    if (angle < 0)
        angle += 360;
    if (angle > 360)
        angle -= 360;
    // Copies only the number; the content's transform is not turned here.
    if (content)
        content->angle = angle;
}

void CREPageItem::applyRect(const QRectF &g, bool rebuild)
{
    if (!isFrame())
        return;
    const QRectF b = outline.boundingRect();
    if (!rebuild) {
        // An outline without width or height (only a damaged file has one) cannot be scaled
        // along that axis; it is only moved there.
        transform = QTransform();
        // Points pass through these calls in reverse order: the outline's corner goes to the
        // origin, is scaled, then moves to g. An outline 100 wide fitted to a g 250 wide gets
        // scale 2.5. Size and angle stay as they were.
        transform.translate(g.x(), g.y());
        transform.scale(b.width() > 0 ? g.width() / b.width() : 1.0, b.height() > 0 ? g.height() / b.height() : 1.0);
        transform.translate(-b.x(), -b.y());
        return;
    }
    angle = quarterTurn(angle);
    const bool sidesSwap = angle == 90 || angle == 270;
    transform = QTransform::fromTranslate(g.x(), g.y());
    // A quarter turn exchanges the sides, so they are swapped beforehand: for a g of 200 x 100 at
    // 90 degrees the outline starts as 100 x 200 and is 200 x 100 once turned.
    const double sw = sidesSwap ? g.height() : g.width();
    const double sh = sidesSwap ? g.width() : g.height();
    QPainterPath rectangle;
    rectangle.addRect(0, 0, sw, sh);
    outline = rectangle;
    size = QSizeF(sw, sh);
    // The angle is already stored; adding it again would make 90 into 180.
    rotate(angle, false);
    if (!content)
        return;
    const QPointF c = outline.boundingRect().center();
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(angle);
    turn.translate(-c.x(), -c.y());
    // The content is painted inside the frame's coordinates, so it needs the same turn about the
    // same centre but not the frame's translation.
    content->transform = turn;
    content->size = size;
    content->angle = angle;
}

// Dividing by the view's scale keeps the handles the same size on screen: at zoom 2, 8 pixels are
// 4 units. Both scale entries must be non-zero, and resources must not be null. The order of the
// result is fixed: four corners, left, right and bottom middles, top strip, the square beyond the
// right edge, right icon, left icon.
QVector<QRectF> CREPageItem::handleRects(const QRectF &r, const QTransform &view, const ReportResources *resources) const
{
    const double sx = view.m11();
    const double sy = view.m22();
    const QSizeF leftIcon = resources->images[ReportResources::LeftFieldIcon].size();
    const QSizeF rightIcon = resources->images[ReportResources::RightFieldIcon].size();
    const double x = r.x() - frameOutset / sx;
    const double y = r.y() - frameOutset / sy;
    const double w = r.width() + frameGrowth / sx;
    const double h = r.height() + frameGrowth / sy;
    const double hx = handleHalf / sx;
    const double hy = handleHalf / sy;

    QVector<QRectF> rects;
    const QPointF centres[] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h},
                               {x, y + h / 2}, {x + w, y + h / 2}, {x + w / 2, y + h}};
    for (const QPointF &c : centres)
        rects << QRectF(c.x() - hx, c.y() - hy, 2 * hx, 2 * hy);
    rects << QRectF(x + hx, y, w - 2 * hx, 3 * hy);
    rects << QRectF(x + w + 3 / sx, y + h - 15 / sx, 15 / sx, 15 / sy);
    if (sx * w > 3 * leftIcon.width() && sy * h > 2 * leftIcon.height() && !hideFieldIcons) {
        const double cx = x + w / 2;
        const double cy = y + h / 2;
        rects << QRectF(cx + w / 4 - leftIcon.width() / (2 * sx), cy - rightIcon.height() / (2 * sy),
                        rightIcon.width() / sx, rightIcon.height() / sy);
        rects << QRectF(cx - w / 4 - leftIcon.width() / (2 * sx), cy - leftIcon.height() / (2 * sy),
                        leftIcon.width() / sx, leftIcon.height() / sy);
    } else {
        // Empty rectangles stand in for the icons, so the list has 11 entries either way and the
        // indices hold.
        rects << QRectF(0, 0, 0, 0) << QRectF(0, 0, 0, 0);
    }
    return rects;
}

void CREPageItem::paintFrame(QPainter *painter, const ReportResources *resources) const
{
    painter->save();
    // Must be taken before resetTransform: from there on drawing is in device pixels, so lines and
    // handles do not grow with the zoom.
    const QRectF mapped = painter->transform().mapRect(boundingRect());
    QPen pen(resources->handleColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->resetTransform();
    const QRectF r(mapped.x() - frameOutset, mapped.y() - frameOutset, mapped.width() + frameGrowth,
                   mapped.height() + frameGrowth);

    const QImage &move = resources->images[ReportResources::MovePicture];
    if (r.width() > 3 * move.width() && r.height() > 2 * move.height())
        painter->drawImage(QPoint(int(r.x() + r.width() / 2 - move.width() / 2), int(r.y() - move.height() / 2 - 1)), move);
    const QImage &corner = resources->images[ReportResources::CornerPicture];
    const bool cornerFits = r.width() > 3 * corner.width() && r.height() > 2 * corner.height();
    if (cornerFits)
        painter->drawImage(QPointF(r.x() + r.width() - corner.width() + 2, r.y() + r.height() - corner.height() + 1), corner);
    const QImage &turn = resources->images[ReportResources::RotatePicture];
    painter->drawImage(QPointF(r.x() + r.width() + turn.width() / 4, r.y() + r.height() - turn.height() + 1), turn);

    const QImage &left = resources->images[ReportResources::LeftFieldIcon];
    const QImage &right = resources->images[ReportResources::RightFieldIcon];
    if (content && r.width() > 3 * left.width() && r.height() > 2 * left.height() && !hideFieldIcons) {
        painter->drawImage(QPointF(r.x() + r.width() / 2 - r.width() / 4 - left.width() / 2,
                                   r.y() + r.height() / 2 - left.height() / 2), left);
        painter->drawImage(QPointF(r.x() + r.width() / 2 + r.width() / 4 - left.width() / 2,
                                   r.y() + r.height() / 2 - right.height() / 2), right);
    }

    painter->drawRect(r);
    const double corner8 = 8;
    painter->drawRect(QRectF(r.x(), r.y() + r.height() - corner8, corner8, corner8));
    painter->drawRect(QRectF(r.x(), r.y(), corner8, corner8));
    painter->drawRect(QRectF(r.x() + r.width() - corner8, r.y(), corner8, corner8));
    // Stands in for the corner picture when the frame is too small to hold it.
    if (!cornerFits)
        painter->drawRect(QRectF(r.x() + r.width() - corner8, r.y() + r.height() - corner8, corner8, corner8));
    // Two 8-pixel corner squares and the 8-pixel ellipse between them take 24 pixels, so above 27
    // they do not touch.
    if (r.height() > 27) {
        painter->drawEllipse(QRectF(r.x() - 3, r.y() + r.height() / 2 - 4, 6, 8));
        painter->drawEllipse(QRectF(r.x() + r.width() - 3, r.y() + r.height() / 2 - 4, 6, 8));
    }
    if (r.width() > 27)
        painter->drawEllipse(QRectF(r.x() + r.width() / 2 - 4, r.y() + r.height() - 3, 8, 6));
    painter->drawLine(QPointF(r.x(), r.y() - 2), QPointF(r.x() + r.width(), r.y() - 2));
    painter->restore();
}
