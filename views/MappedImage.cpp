#include "MappedImage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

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

// The size of a huge page on the machines the program runs on (x86-64, ARM64 with 4 kB pages).
constexpr std::size_t hugePage = std::size_t(2) << 20;

// Fresh pixels, starting on a huge page boundary when the image holds a whole huge page, so
// that the system may back each whole one with a single page: writing a wheel-sized image's
// pages for the first time took a thousand faults, each costly on a virtual machine, where a
// huge page is one. The system decides (it may have none free, or use none at all); the tail
// beyond the last whole huge page has ordinary pages. Null when the system refuses.
void *mapPixels(std::size_t length)
{
    if (length < hugePage) {
        void *start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return start == MAP_FAILED ? nullptr : start;
    }
    // A huge page more than needed, then what lies outside the aligned range is given back.
    const std::size_t reserved = length + hugePage;
    void *area = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    auto *first = static_cast<unsigned char *>(area);
    const auto address = reinterpret_cast<std::uintptr_t>(first);
    auto *start = first + ((hugePage - address % hugePage) % hugePage);
    // The kernel maps whole pages: the length rounds up to one.
    const std::size_t page = systemPageSize();
    const std::size_t kept = (length + page - 1) / page * page;
    if (start > first)
        munmap(first, std::size_t(start - first));
    if (first + reserved > start + kept)
        munmap(start + kept, std::size_t(first + reserved - (start + kept)));
#ifdef MADV_HUGEPAGE
    madvise(start, length - length % hugePage, MADV_HUGEPAGE);
#endif
    return start;
}

} // namespace

std::size_t systemPageSize()
{
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? std::size_t(page) : 4096;
}

QImage mappedImage(const QSize &pixels, QImage::Format format)
{
    if (pixels.isEmpty() || format == QImage::Format_Invalid)
        return QImage();
    // The line length QImage itself would take: whole 32-bit words.
    const int depth = int(QImage::toPixelFormat(format).bitsPerPixel());
    const qsizetype bytesPerLine = ((qsizetype(pixels.width()) * depth + 31) / 32) * 4;
    const std::size_t length = std::size_t(bytesPerLine) * std::size_t(pixels.height());
    void *start = mapPixels(length);
    if (!start)
        return QImage();
    auto *mapping = new Mapping{start, length};
    QImage image(static_cast<uchar *>(start), pixels.width(), pixels.height(), bytesPerLine, format, unmap, mapping);
    if (image.isNull())
        unmap(mapping);
    return image;
}
