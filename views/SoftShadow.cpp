#include "SoftShadow.h"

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
    : ShownPaintedItem(parent)
{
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

void SoftShadow::paint(QPainter *painter)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    if (pixels.isEmpty())
        return;
    if (lastShadow.size() != pixels || !qFuzzyCompare(lastShadow.devicePixelRatio(), ratio))
        lastShadow = render(pixels, ratio);
    painter->drawImage(QPointF(0, 0), lastShadow);
}
