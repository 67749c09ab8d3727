#include "PreparedImage.h"

#include "MappedImage.h"

#include <unistd.h>

#include <atomic>
#include <thread>

struct PreparedImage::Job
{
    QSize pixels;
    QImage::Format format = QImage::Format_Invalid;
    // Written by the worker before it sets ready; read by the owner only after.
    QImage image;
    std::atomic_bool ready{false};
};

namespace {

// One write of zero to every page: each page becomes the image's own, still transparent.
void writeEveryPage(QImage &image)
{
    const long page = sysconf(_SC_PAGESIZE);
    const qsizetype step = page > 0 ? qsizetype(page) : 4096;
    // The image is the only holder of its pixels: bits() copies nothing.
    uchar *bits = image.bits();
    const qsizetype length = image.sizeInBytes();
    for (qsizetype offset = 0; offset < length; offset += step)
        bits[offset] = 0;
}

} // namespace

PreparedImage::PreparedImage() = default;

PreparedImage::~PreparedImage() = default;

void PreparedImage::prepare(const QSize &pixels, QImage::Format format)
{
    if (pixels.isEmpty()) {
        job.reset();
        return;
    }
    if (job && job->pixels == pixels && job->format == format)
        return;
    job = std::make_shared<Job>();
    job->pixels = pixels;
    job->format = format;
    std::thread([job = job] {
        QImage image = mappedImage(job->pixels, job->format);
        if (!image.isNull())
            writeEveryPage(image);
        job->image = std::move(image);
        job->ready.store(true, std::memory_order_release);
    }).detach();
}

QImage PreparedImage::take(const QSize &pixels, QImage::Format format)
{
    if (!job || job->pixels != pixels || job->format != format || !job->ready.load(std::memory_order_acquire))
        return QImage();
    QImage image = std::move(job->image);
    job.reset();
    return image;
}
