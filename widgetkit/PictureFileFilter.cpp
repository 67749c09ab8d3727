/*
 * Picks one of two translatable filters by asking Qt, on each call, which image formats it can
 * read.
 */
#include "PictureFileFilter.h"

#include <QCoreApplication>
#include <QImageReader>

QString pictureFileFilter(const char *context)
{
    if (QImageReader::supportedImageFormats().contains("tiff"))
        return QCoreApplication::translate(context, "Image Files (*.png *.jpg *.jpeg *.tiff *.tif *.bmp)");
    return QCoreApplication::translate(context, "Image Files (*.png *.jpg *.jpeg *.bmp)");
}
