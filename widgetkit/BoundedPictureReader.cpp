/*
 * Decodes a picture after checking the size it states against two pixel limits, and returns either
 * the image or a translated reason. The stated size also decides whether the decoder is asked for
 * a smaller picture; whatever still comes out too large is scaled afterwards.
 */
#include "BoundedPictureReader.h"

#include <QCoreApplication>
#include <QImageReader>

namespace {

QString pictureReaderText(const char *text)
{
    return QCoreApplication::translate("BoundedPictureReader", text);
}

} // namespace

BoundedPictureReader::Result BoundedPictureReader::read(const QString &path, int longestSide)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, which may swap width and height; the bound is
    // square, so it holds either way.
    reader.setAutoTransform(true);
    const QSize stated = reader.size();
    // A missing size alone is no failure, since some formats state none; only an unreadable file
    // stops here.
    if (!stated.isValid() || stated.isEmpty()) {
        if (!reader.canRead())
            return {QImage(), pictureReaderText("The picture \"%1\" could not be read.").arg(path)};
    }
    // Widened before multiplying: 50000 x 50000 is 2,500,000,000, too much for a 32-bit int.
    const qint64 statedPixels = qint64(stated.width()) * stated.height();
    if (statedPixels > mostStatedPixels)
        return {QImage(), pictureReaderText("The picture \"%1\" is %2 x %3 pixels: more than %4 million pixels cannot be opened.")
                              .arg(path).arg(stated.width()).arg(stated.height()).arg(mostStatedPixels / 1'000'000)};
    QSize wanted = stated;
    // With longestSide 1000, a 4000 x 1000 picture is wanted at 1000 x 250; expandedTo keeps a
    // very thin one from reaching zero pixels across.
    if (stated.isValid() && (stated.width() > longestSide || stated.height() > longestSide))
        wanted = stated.scaled(longestSide, longestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const bool scalesWhileDecoding = reader.supportsOption(QImageIOHandler::ScaledSize);
    // A format that decodes whole before it can be scaled holds every stated pixel at once.
    const qint64 decodedPixels = scalesWhileDecoding || !stated.isValid() ? qint64(wanted.width()) * wanted.height()
                                                                          : statedPixels;
    if (decodedPixels > mostDecodedPixels)
        return {QImage(), pictureReaderText("The picture \"%1\" is %2 x %3 pixels: a picture of this format with more than "
                                     "%4 million pixels cannot be opened. Save it smaller or as PNG or JPEG.")
                              .arg(path).arg(stated.width()).arg(stated.height()).arg(mostDecodedPixels / 1'000'000)};
    // Has to be set before read(), which decodes straight to this size.
    if (scalesWhileDecoding && wanted != stated)
        reader.setScaledSize(wanted);
    QImage image = reader.read();
    if (image.isNull())
        return {QImage(), pictureReaderText("The picture \"%1\" could not be read.").arg(path)};
    // Formats without a stated size, or that decoded whole, are brought to the used size here.
    if (image.width() > longestSide || image.height() > longestSide)
        image = image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return {image, QString()};
}
