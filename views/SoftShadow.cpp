#include "SoftShadow.h"
#include "ShadowNode.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One pass of a box blur along the lines of an 8-bit mask: each value becomes the mean of the
// 2 * radius + 1 values around it, those beyond the mask counting as 0.
void blurLines(uchar *data, int lines, int length, qsizetype lineStep, qsizetype valueStep, int radius)
{
    const int window = 2 * radius + 1;
    std::vector<uchar> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        uchar *start = data + l * lineStep;
        for (int i = 0; i < length; ++i)
            line[static_cast<size_t>(i)] = start[i * valueStep];
        int sum = 0;
        for (int i = 0; i < std::min(radius, length); ++i)
            sum += line[static_cast<size_t>(i)];
        for (int i = 0; i < length; ++i) {
            if (i + radius < length)
                sum += line[static_cast<size_t>(i + radius)];
            if (i - radius - 1 >= 0)
                sum -= line[static_cast<size_t>(i - radius - 1)];
            start[i * valueStep] = static_cast<uchar>((sum + window / 2) / window);
        }
    }
}

// Three box blurs each way come close to a Gaussian blur whose visible edge is about three
// times the box radius.
void blurMask(QImage &mask, int radius)
{
    if (radius < 1)
        return;
    for (int pass = 0; pass < 3; ++pass) {
        blurLines(mask.bits(), mask.height(), mask.width(), mask.bytesPerLine(), 1, radius);
        blurLines(mask.bits(), mask.width(), mask.height(), 1, mask.bytesPerLine(), radius);
    }
}

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    radius = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

SoftShadow::SoftShadow(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &SoftShadow::lookChanged, this, &SoftShadow::renew);
}

void SoftShadow::renew()
{
    lastShadow = QImage();
    update();
}

void SoftShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit lookChanged();
}

void SoftShadow::setLook(qreal &field, qreal value)
{
    if (!std::isfinite(value) || value < 0)
        value = 0;
    if (qFuzzyCompare(field + 1, value + 1))
        return;
    field = value;
    emit lookChanged();
}

void SoftShadow::setBlurRadius(qreal radius) { setLook(m_blurRadius, radius); }
void SoftShadow::setCornerRadius(qreal radius) { setLook(m_cornerRadius, radius); }
void SoftShadow::setSpread(qreal spread) { setLook(m_spread, std::min<qreal>(spread, 1)); }
void SoftShadow::setRingWidth(qreal width) { setLook(m_ringWidth, width); }

QImage SoftShadow::render(const QSize &pixels, qreal ratio) const
{
    QImage mask(pixels, QImage::Format_Alpha8);
    if (mask.isNull())
        return mask;
    mask.fill(0);
    const qreal blur = m_blurRadius * ratio;
    const qreal grow = m_spread * blur;
    const QRectF shape = QRectF(QPointF(0, 0), QSizeF(pixels)).adjusted(blur, blur, -blur, -blur);
    if (shape.width() > 0 && shape.height() > 0) {
        QPainterPath path = roundedRect(shape.adjusted(-grow, -grow, grow, grow), m_cornerRadius * ratio + grow);
        const qreal ring = m_ringWidth * ratio;
        if (ring > 0) {
            // The hole lies wholly inside the outline: filled odd-even, the two outlines leave
            // the ring, without the cost of subtracting one path from the other.
            const QRectF hole = shape.adjusted(ring + grow, ring + grow, -ring - grow, -ring - grow);
            if (hole.width() > 0 && hole.height() > 0) {
                path.addPath(roundedRect(hole, m_cornerRadius * ratio - ring - grow));
                path.setFillRule(Qt::OddEvenFill);
            }
        }
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::black);
    }
    blurMask(mask, qRound(blur / 3));

    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(m_color);
    QPainter painter(&shadow);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    painter.end();
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

int SoftShadow::patchMargin(qreal ratio) const
{
    // The outline bends up to the corner radius in from the shape's edge (a ring's hole, with
    // corners tighter than the ring is wide, up to the ring's width and the spread); the shape
    // lies a blur in from the item's edge, and the blur reaches a blur further. Three more pixels
    // for the antialiased outline and the rounding of the box blur's radius.
    const qreal bend = std::max(m_cornerRadius, m_ringWidth + m_spread * m_blurRadius);
    return qCeil((2 * m_blurRadius + bend) * ratio) + 3;
}

QString SoftShadow::look(qreal ratio) const
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(m_color.rgba())
        .arg(m_blurRadius, 0, 'g', 17)
        .arg(m_cornerRadius, 0, 'g', 17)
        .arg(m_spread, 0, 'g', 17)
        .arg(m_ringWidth, 0, 'g', 17)
        .arg(ratio, 0, 'g', 17);
}

QImage SoftShadow::whole(const QSize &pixels, qreal ratio) const
{
    // Shared up to a few small shadows' worth: a larger one (the wheel's rim) is one of its kind
    // and stays with its item alone.
    constexpr int sharedKilobytes = 1024;
    constexpr qsizetype largestShared = 256 * 1024;
    const qsizetype bytes = qsizetype(pixels.width()) * pixels.height() * 4;
    if (bytes > largestShared)
        return render(pixels, ratio);
    static QMutex lock;
    static QCache<QString, QImage> made(sharedKilobytes);
    const QString key = look(ratio) + QStringLiteral(" %1x%2").arg(pixels.width()).arg(pixels.height());
    QMutexLocker locked(&lock);
    if (const QImage *image = made.object(key))
        return *image;
    const QImage image = render(pixels, ratio);
    made.insert(key, new QImage(image), qMax(1, int(bytes / 1024)));
    return image;
}

QImage SoftShadow::patch(qreal ratio) const
{
    static QMutex lock;
    static QCache<QString, QImage> made(32);
    const QString look = this->look(ratio);
    QMutexLocker locked(&lock);
    if (const QImage *image = made.object(look))
        return *image;
    const int side = 2 * patchMargin(ratio) + 1;
    const QImage image = render(QSize(side, side), ratio);
    made.insert(look, new QImage(image));
    return image;
}

QSGNode *SoftShadow::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    if (!isVisible() || pixels.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    auto *node = oldNode ? static_cast<ShadowNode *>(oldNode) : new ShadowNode;
    const int margin = patchMargin(ratio);
    if (pixels.width() >= 2 * margin + 1 && pixels.height() >= 2 * margin + 1) {
        lastShadow = QImage();
        node->drawNinePatch(window(), patch(ratio), margin, size());
    } else {
        if (lastShadow.size() != pixels || !qFuzzyCompare(lastShadow.devicePixelRatio(), ratio))
            lastShadow = whole(pixels, ratio);
        node->drawWhole(window(), lastShadow);
    }
    return node;
}

void SoftShadow::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Either way the node must change: dropped when hidden, made when shown.
    if (change == ItemVisibleHasChanged || change == ItemDevicePixelRatioHasChanged)
        update();
}

void SoftShadow::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}
