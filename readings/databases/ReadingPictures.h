#pragma once

#include "ReadingScale.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The pictures of the readings, embedded in the HTML as data URIs so that a reading needs no
// file beside it. Pure functions, any thread.
namespace ReadingPictures {
// The largest side of a picture file a reading shows; a larger or hostile file is not decoded
// whole.
constexpr int maxFileSide = 20000;
// The size a picture is shown at: at most 500, 750 or 1000 pixels wide by the screen's scale,
// then sized for the run's output.
QSize displaySize(const QSize &imageSize, const ReadingScale &scale);
// The picture with a white margin of about 15 shown pixels on its left, scaled down to the size
// it is shown at (twice that for a PDF, which is printed finer than a screen shows it). Sets shown
// to the size it is shown at.
QImage shownWithLeftMargin(const QImage &image, const ReadingScale &scale, QSize *shown);
// An image tag for a picture of a layout (PNG data of the picture as shown); empty for a null
// image. Sets size to the size the tag shows.
QString imageTag(const QImage &image, const ReadingScale &scale, QSize *size);
// An image tag for a picture file, PNG or JPEG by its suffix; empty (and size untouched) for a
// file that cannot be loaded, is larger than maxFileSide or is of another kind.
QString fileImageTag(const QString &path, const ReadingScale &scale, QSize *size);
// The first PNG or JPEG of a folder in name order; empty when there is none.
QString firstPictureIn(const QString &folder);
}
