/*
 * Turns layout images and picture files into HTML image tags with base64 data. Both kinds take
 * their width and height from displaySize and are encoded in memory before the tag text is put
 * together. A layout image is first redrawn at its shown size with a margin, while a file's
 * picture keeps all its pixels and is only shown smaller. Failures come back as an empty string.
 */
#include "ReadingPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

QString tag(const QString &mime, const QByteArray &data, const QSize &size, const QString &end)
{
    // The end text has to begin with the quote that closes the width attribute, as it does in both
    // callers.
    return QStringLiteral("<img src = \"data:%1;base64,").arg(mime) + QString::fromLatin1(data.toBase64())
        + QStringLiteral("\" height=\"") + QString::number(size.height()) + QStringLiteral("\" width=\"")
        + QString::number(size.width()) + end;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return QByteArray();
    return bytes;
}

} // namespace

QSize ReadingPictures::displaySize(const QSize &imageSize, const ReadingScale &scale)
{
    int width = imageSize.width();
    int height = imageSize.height();
    // With scaleSystem 1, a 1200x800 picture is cut to 500x333 and then halved to 250x166; with
    // scaleSystem 2 it becomes 750x500 and then 500x333.
    const int limit = scale.scaleSystem < 2.0f ? 500 : (scale.scaleSystem <= 3.0f ? 750 : 1000);
    if (width > limit) {
        height = static_cast<int>(static_cast<qint64>(height) * limit / width);
        width = limit;
    }
    if (scale.scaleSystem < 2.0f) {
        width /= 2;
        height /= 2;
    } else if (scale.scaleSystem <= 3.0f) {
        width = static_cast<int>(width / 1.5);
        height = static_cast<int>(height / 1.5);
    }
    switch (scale.format) {
    case ReadingScale::Screen: {
        // The test is against the picture's own width, not the limited one, so a large ppp never
        // stretches a picture beyond its real pixels.
        const int screenWidth = static_cast<int>(width * scale.ppp);
        if (screenWidth > imageSize.width())
            return imageSize;
        return QSize(screenWidth, static_cast<int>(height * scale.ppp));
    }
    case ReadingScale::Pdf:
        return QSize(width / 2, height / 2);
    default:
        return QSize(width, height);
    }
}

QImage ReadingPictures::shownWithLeftMargin(const QImage &image, const ReadingScale &scale, QSize *shown)
{
    const int shownWidth = std::max(1, displaySize(image.size(), scale).width());
    // The margin is in source pixels, so that it shrinks along with the picture: 2000 pixels shown
    // 250 wide give 2000 / 250 * 15 = 120.
    const int margin = image.width() / shownWidth * 15;
    const QSize widened(image.width() + margin, image.height());
    *shown = displaySize(widened, scale);
    // A picture of a layout may be thousands of pixels a side: the tag carries no more pixels than
    // are shown, so no reader decodes the whole picture to show a small one.
    const int detail = scale.format == ReadingScale::Pdf ? 2 : 1;
    // Small pictures are not enlarged, and a side that was halved to 0 becomes 1, since a QImage
    // without area cannot be painted on.
    const QSize pixels = (*shown * detail).boundedTo(widened).expandedTo(QSize(1, 1));
    const int marginPixels = static_cast<int>(static_cast<qint64>(margin) * pixels.width() / widened.width());
    const QImage scaled = image.scaled(std::max(1, pixels.width() - marginPixels), pixels.height(),
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The format has no alpha, so transparent parts of the picture come out white like the margin.
    QImage result(pixels, QImage::Format_RGB32);
    result.fill(Qt::white);
    {
        QPainter painter(&result);
        painter.drawImage(marginPixels, 0, scaled);
    }
    return result;
}

QString ReadingPictures::imageTag(const QImage &image, const ReadingScale &scale, QSize *size)
{
    if (image.isNull())
        return QString();
    QSize shown;
    const QByteArray data = encoded(shownWithLeftMargin(image, scale, &shown), "PNG");
    if (data.isEmpty())
        return QString();
    *size = shown;
    return tag(QStringLiteral("image/png"), data, *size,
               QStringLiteral("\" style=\"padding-left: 15px;\" align=\"right\"/>"));
}

QString ReadingPictures::fileImageTag(const QString &path, const ReadingScale &scale, QSize *size)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString mime;
    const char *format = nullptr;
    if (suffix == QLatin1String("png")) {
        mime = QStringLiteral("image/png");
        format = "PNG";
    } else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        mime = QStringLiteral("image/jpeg");
        format = "JPG";
    } else {
        return QString();
    }
    // The reader can tell the size from the file's header, so the limit is checked before the
    // pixels are decoded.
    QImageReader reader(path);
    // Pictures are shown at most 1000 pixels wide.
    if (!reader.canRead() || reader.size().width() > maxFileSide || reader.size().height() > maxFileSide)
        return QString();
    const QImage image = reader.read();
    if (image.isNull())
        return QString();
    // Encoding again makes the data agree with the mime type, which was chosen by the suffix
    // alone.
    const QByteArray data = encoded(image, format);
    if (data.isEmpty())
        return QString();
    *size = displaySize(image.size(), scale);
    return tag(mime, data, *size, QStringLiteral("\" style=\"padding-left: 15px;\" align=\"right\" />"));
}

QString ReadingPictures::firstPictureIn(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return QString();
    // Name filters ignore case unless QDir::CaseSensitive is given, so "A.PNG" is found as well.
    const QStringList files = dir.entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
    return files.isEmpty() ? QString() : dir.filePath(files.first());
}
