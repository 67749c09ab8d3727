#include "PreparedImage.h"

#include "MappedImage.h"
#include "ThreadsAfterFirstFrame.h"

#include <atomic>
#include <thread>

namespace {

// Pages written per claim: few enough that the worker's last claim is soon done when the
// owner takes the image, enough to keep the claiming cheap.
constexpr qsizetype pagesPerChunk = 32;

} // namespace

// The image's pages in chunks, claimed in turn by the worker and, once the image is taken, by
// the owner too.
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
    // Set when the owner no longer wants the image (another size came first): the worker stops
    // writing pages nobody will paint.
    std::atomic_bool abandoned{false};

    // Writes chunks until none is left unclaimed. Each page gets an atomic or of zero: a write
    // that changes nothing, so the worker may still be writing its last chunk while the owner
    // paints the image, without ever undoing a painted byte.
    void writeChunks()
    {
        const qsizetype page = qsizetype(systemPageSize());
        for (qsizetype chunk = nextChunk.fetch_add(1); chunk < chunks && !abandoned.load(std::memory_order_relaxed);
             chunk = nextChunk.fetch_add(1)) {
            const qsizetype end = qMin(length, (chunk + 1) * chunkBytes);
            for (qsizetype offset = chunk * chunkBytes; offset < end; offset += page)
                __atomic_fetch_or(bits + offset, uchar(0), __ATOMIC_RELAXED);
        }
    }
};

namespace {

// The cleanup of a taken image: lets go of its hold on the job.
void releaseJob(void *holder)
{
    delete static_cast<std::shared_ptr<PreparedImage::Job> *>(holder);
}

} // namespace

PreparedImage::PreparedImage() = default;

PreparedImage::~PreparedImage()
{
    abandon();
}

void PreparedImage::abandon()
{
    if (job)
        job->abandoned = true;
    job.reset();
}

void PreparedImage::prepare(const QSize &pixels, QImage::Format format)
{
    if (job && job->pixels == pixels && job->format == format)
        return;
    abandon();
    if (pixels.isEmpty())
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
    job->chunkBytes = qsizetype(systemPageSize()) * pagesPerChunk;
    job->chunks = (job->length + job->chunkBytes - 1) / job->chunkBytes;
    // Before the window's first frame the writer waits for it; take() writes what it has not.
    ThreadsAfterFirstFrame::runWhenFree([job = job] {
        if (!job->abandoned)
            std::thread([job] { job->writeChunks(); }).detach();
    });
}

QImage PreparedImage::take(const QSize &pixels, QImage::Format format)
{
    if (!job || job->pixels != pixels || job->format != format)
        return QImage();
    const std::shared_ptr<Job> taken = std::move(job);
    // What the worker has not reached is written here; the chunk it is writing is not waited
    // for (a worker put aside by a busy machine would hold the owner up).
    taken->writeChunks();
    // An image of its own over the job's pixels: its one holder is the caller, so painting it
    // copies nothing, and it keeps the job, and with it the mapping, until it is let go; the
    // worker, still writing its last pages, keeps them as long.
    auto *holder = new std::shared_ptr<Job>(taken);
    const QImage &made = taken->image;
    QImage image(taken->bits, made.width(), made.height(), made.bytesPerLine(), made.format(), releaseJob,
                 holder);
    if (image.isNull())
        delete holder;
    return image;
}
