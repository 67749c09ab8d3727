#include "PreparedImage.h"

#include "MappedImage.h"

#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

qsizetype pageSize()
{
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? qsizetype(page) : 4096;
}

// Pages written per claim: few enough that the worker's last claim is soon done when the
// owner takes the image, enough to keep the claiming cheap.
constexpr qsizetype pagesPerChunk = 32;

} // namespace

// The image's pages in chunks, claimed in turn by the worker and, once the image is taken, by
// the owner too; each chunk is written by the one thread that claimed it.
struct PreparedImage::Job
{
    QSize pixels;
    QImage::Format format = QImage::Format_Invalid;
    QImage image;
    uchar *bits = nullptr;
    qsizetype length = 0;
    qsizetype chunkBytes = 0;
    qsizetype chunks = 0;
    std::atomic<qsizetype> nextChunk{0};
    std::atomic<qsizetype> writtenChunks{0};

    // Writes chunks until none is left unclaimed.
    void writeChunks()
    {
        const qsizetype page = pageSize();
        for (qsizetype chunk = nextChunk.fetch_add(1); chunk < chunks; chunk = nextChunk.fetch_add(1)) {
            const qsizetype end = qMin(length, (chunk + 1) * chunkBytes);
            // One write of zero per page: each page becomes the image's own, still transparent.
            for (qsizetype offset = chunk * chunkBytes; offset < end; offset += page)
                bits[offset] = 0;
            writtenChunks.fetch_add(1, std::memory_order_release);
        }
    }
};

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
    // Mapping is quick; writing the pages is what takes long.
    job->image = mappedImage(pixels, format);
    if (job->image.isNull())
        return;
    // The image is the only holder of its pixels: bits() copies nothing.
    job->bits = job->image.bits();
    job->length = job->image.sizeInBytes();
    job->chunkBytes = pageSize() * pagesPerChunk;
    job->chunks = (job->length + job->chunkBytes - 1) / job->chunkBytes;
    std::thread([job = job] { job->writeChunks(); }).detach();
}

QImage PreparedImage::take(const QSize &pixels, QImage::Format format)
{
    if (!job || job->pixels != pixels || job->format != format)
        return QImage();
    const std::shared_ptr<Job> taken = std::move(job);
    taken->writeChunks();
    // At most the chunk the worker is writing is left.
    while (taken->writtenChunks.load(std::memory_order_acquire) < taken->chunks)
        std::this_thread::yield();
    // Moved out, not copied: the worker may still hold the job for a moment, and a second holder
    // of the pixels would make the first paint copy them.
    return std::move(taken->image);
}
