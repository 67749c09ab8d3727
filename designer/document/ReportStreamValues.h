#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

class QDataStream;

// Readers of the Qt values a report layout stores, for files that may be cut short, damaged or
// hostile. Each reads the value in Qt's stream form and checks what Qt's own operator would let
// through: a geometry value that is not a finite number of plausible size, a picture beyond any
// page's needs (or beyond what the layout's pictures may take together, LayoutPictureBudget), a
// font without a usable size, an outline of broken elements. Such a value sets
// the stream's status to ReadCorruptData. Each returns whether the stream is still good.
namespace ReportStreamValues {

// Geometry values (page units, scale entries) beyond this are taken as damage.
constexpr double geometryLimit = 1.0e6;

bool isPlausible(double value);
bool readDouble(QDataStream &stream, double &value);
bool readSize(QDataStream &stream, QSizeF &size);
bool readTransform(QDataStream &stream, QTransform &transform);
// A stored outline, as the rectangle around it.
bool readOutlineRect(QDataStream &stream, QRectF &rect);
void writeOutlineRect(QDataStream &stream, const QRectF &rect);
bool readImage(QDataStream &stream, QImage &image);
bool readFont(QDataStream &stream, QFont &font);
bool readColor(QDataStream &stream, QColor &color);
// A count of records that follow, 0..limit.
bool readCount(QDataStream &stream, qint32 &count, qint32 limit);
// Marks the stream as damaged (unless it already failed) and returns false.
bool refuse(QDataStream &stream);

}
