#include "MappedImage.h"

#include <sys/mman.h>

#include <cstddef>

namespace {

struct Mapping
{
    void *start;
    std::size_t length;
};

void unmap(void *info)
{
    const auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

} // namespace

QImage mappedImage(const QSize &pixels, QImage::Format format)
{
    if (pixels.isEmpty() || format == QImage::Format_Invalid)
        return QImage();
    // The line length QImage itself would take: whole 32-bit words.
    const int depth = int(QImage::toPixelFormat(format).bitsPerPixel());
    const qsizetype bytesPerLine = ((qsizetype(pixels.width()) * depth + 31) / 32) * 4;
    const std::size_t length = std::size_t(bytesPerLine) * std::size_t(pixels.height());
    void *start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return QImage();
    auto *mapping = new Mapping{start, length};
    QImage image(static_cast<uchar *>(start), pixels.width(), pixels.height(), bytesPerLine, format, unmap, mapping);
    if (image.isNull())
        unmap(mapping);
    return image;
}
