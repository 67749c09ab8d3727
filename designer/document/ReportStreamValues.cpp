#include "ReportStreamValues.h"

#include "LayoutPictureBudget.h"
#include "StoredColor.h"
#include "StoredFont.h"

#include <QDataStream>
#include <QImageReader>
#include <QPainterPath>

#include <cmath>

namespace {
// Font sizes in points or pixels.
constexpr double fontSizeLimit = 4096;
// A stored outline is a rectangle of five elements; a curved one has a few dozen.
constexpr qint32 outlineElementLimit = 4096;
} // namespace

namespace ReportStreamValues {

bool refuse(QDataStream &stream)
{
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

bool isPlausible(double value)
{
    return std::isfinite(value) && std::fabs(value) <= geometryLimit;
}

bool readDouble(QDataStream &stream, double &value)
{
    stream >> value;
    if (stream.status() != QDataStream::Ok)
        return false;
    return isPlausible(value) || refuse(stream);
}

bool readSize(QDataStream &stream, QSizeF &size)
{
    double w = 0;
    double h = 0;
    if (!readDouble(stream, w) || !readDouble(stream, h))
        return false;
    size = QSizeF(w, h);
    return true;
}

bool readTransform(QDataStream &stream, QTransform &transform)
{
    double m[9] = {};
    for (double &entry : m) {
        if (!readDouble(stream, entry))
            return false;
    }
    transform = QTransform(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
    return true;
}

bool readOutlineRect(QDataStream &stream, QRectF &rect)
{
    // Qt's form: element count, then per element its type and point; after a non-empty path
    // the start of its last subpath and its fill rule. Qt's own reader trusts the count and
    // the element types; this one builds the path only from a valid sequence.
    qint32 count = 0;
    if (!readCount(stream, count, outlineElementLimit))
        return false;
    QPainterPath path;
    QPointF curve[3];
    int curvePoints = 0;
    for (qint32 i = 0; i < count; ++i) {
        qint32 type = 0;
        double x = 0;
        double y = 0;
        stream >> type;
        if (!readDouble(stream, x) || !readDouble(stream, y))
            return false;
        const QPointF point(x, y);
        if (curvePoints > 0) {
            if (type != QPainterPath::CurveToDataElement)
                return refuse(stream);
            curve[curvePoints++] = point;
            if (curvePoints == 3) {
                path.cubicTo(curve[0], curve[1], curve[2]);
                curvePoints = 0;
            }
            continue;
        }
        switch (type) {
        case QPainterPath::MoveToElement:
            path.moveTo(point);
            break;
        case QPainterPath::LineToElement:
            path.lineTo(point);
            break;
        case QPainterPath::CurveToElement:
            curve[0] = point;
            curvePoints = 1;
            break;
        default:
            return refuse(stream);
        }
    }
    if (curvePoints > 0)
        return refuse(stream);
    if (count > 0) {
        qint32 subpathStart = 0;
        qint32 fillRule = 0;
        stream >> subpathStart >> fillRule;
        if (stream.status() != QDataStream::Ok)
            return false;
    }
    rect = path.boundingRect();
    return true;
}

void writeOutlineRect(QDataStream &stream, const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    stream << path;
}

bool readImage(QDataStream &stream, QImage &image)
{
    qint32 marker = 0;
    stream >> marker;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (marker == 0) {
        image = QImage();
        return true;
    }
    // Qt stores every picture as PNG. The header is checked before any pixel is decoded, on its
    // own and against what the layout's pictures may take together.
    QImageReader reader(stream.device(), "png");
    const QSize size = reader.size();
    if (!size.isValid() || !LayoutPictureBudget::sidesFit(size.width(), size.height())
        || !LayoutPictureBudget::take(size.width(), size.height()))
        return refuse(stream);
    image = reader.read();
    if (image.isNull()) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    return true;
}

bool readFont(QDataStream &stream, QFont &font)
{
    QFont value;
    if (!StoredFont::read(stream, value))
        return false;
    const double points = value.pointSizeF();
    const int pixels = value.pixelSize();
    const bool byPoints = pixels == -1 && std::isfinite(points) && points > 0 && points <= fontSizeLimit;
    const bool byPixels = pixels > 0 && pixels <= fontSizeLimit;
    if (!byPoints && !byPixels)
        return refuse(stream);
    font = value;
    return true;
}

bool readColor(QDataStream &stream, QColor &color)
{
    return StoredColor::read(stream, color);
}

bool readCount(QDataStream &stream, qint32 &count, qint32 limit)
{
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    return (count >= 0 && count <= limit) || refuse(stream);
}

}
