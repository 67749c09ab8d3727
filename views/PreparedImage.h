#pragma once

#include <QImage>
#include <QSize>

#include <memory>

// An image made ahead of its first paint: a mapped image (see MappedImage) whose every page is
// written once by a worker thread of its own. The first write to a fresh page costs the thread
// making it a fault, and on the machines the program runs on (virtual ones included) faulting
// in a wheel-sized image takes far longer than painting the wheel into it. A view that knows
// the size it will paint at before it paints (at start, before the first frame) prepares its
// image so, and its first paint finds the pages in place.
//
// Owned by one view and used on its thread. take() hands the image over at once when the
// worker is done; otherwise the calling thread first writes the pages the worker has not
// reached yet, alongside it, so the image is never later than the caller would have made it
// alone. A new size, or letting go of the object, stops the worker without waiting for it.
class PreparedImage
{
public:
    PreparedImage();
    ~PreparedImage();
    PreparedImage(const PreparedImage &) = delete;
    PreparedImage &operator=(const PreparedImage &) = delete;

    // Starts making a transparent image of this size and format, unless one is made or being
    // made already; what was prepared for another size is let go (all of it for an empty size).
    void prepare(const QSize &pixels, QImage::Format format);
    // The prepared image if one of this size and format was prepared, handed out once with its
    // pages written (but for the few the worker may still be writing); else null.
    QImage take(const QSize &pixels, QImage::Format format);

    // What is being or was made; shared by the worker, and by the image once it is taken.
    struct Job;

private:
    // Lets go of the job, telling its worker to stop.
    void abandon();

    std::shared_ptr<Job> job;
};
