#include "MapBackground.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

MapBackground::MapBackground() = default;

MapBackground::~MapBackground() = default;

void MapBackground::setFile(const QString &newPath)
{
    if (newPath == path)
        return;
    path = newPath;
    svg.reset();
    raster = QImage();
    sized = QImage();
    isSvg = QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    if (isSvg) {
        auto renderer = std::make_unique<QSvgRenderer>(path);
        if (renderer->isValid())
            svg = std::move(renderer);
    } else {
        raster.load(path);
    }
}

bool MapBackground::hasPicture() const
{
    return svg || !raster.isNull();
}

const QImage &MapBackground::pictureAt(int width, int height)
{
    if (sized.width() == width && sized.height() == height)
        return sized;
    if (svg) {
        sized = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        sized.fill(Qt::transparent);
        QPainter painter(&sized);
        painter.setRenderHint(QPainter::Antialiasing);
        svg->render(&painter, QRectF(0, 0, width, height));
    } else {
        sized = raster.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return sized;
}

void MapBackground::draw(QPainter *painter, const QRectF &map)
{
    const int width = static_cast<int>(map.width());
    const int height = static_cast<int>(map.height());
    if (!hasPicture() || width <= 0 || height <= 0)
        return;
    const QImage &picture = pictureAt(width, height);
    if (!isSvg) {
        painter->drawImage(QRectF(map.left(), map.top(), width, height), picture, QRectF(0, 0, width, height));
        return;
    }
    const double shift = map.width() / 35.0;
    painter->drawImage(QRectF(map.left() + shift, map.top(), width - shift, height), picture,
                       QRectF(0, 0, width - shift, height));
    painter->drawImage(QRectF(map.left(), map.top(), shift, height), picture, QRectF(width - shift, 0, shift, height));
}
