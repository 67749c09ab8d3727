#pragma once

#include <QImage>
#include <QSize>

#include <memory>

// An image made ahead of its first paint on a worker thread of its own: a mapped image (see
// MappedImage) whose every page the worker has written once. The first write to a fresh page
// costs the thread making it a fault, and on the machines the program runs on (virtual ones
// included) faulting in a wheel-sized image takes far longer than painting the wheel into it. A
// view that knows the size it will paint at before it paints (at start, before the first
// frame) prepares its image so, and its first paint finds the pages in place.
//
// Owned by one view and used on its thread; the worker holds the image being made until it is
// done. take() never waits: an image still being made, or of another size, is not handed out.
// Letting go of the object does not wait for the worker either, which drops what it made.
class PreparedImage
{
public:
    PreparedImage();
    ~PreparedImage();
    PreparedImage(const PreparedImage &) = delete;
    PreparedImage &operator=(const PreparedImage &) = delete;

    // Starts making a transparent image of this size and format, unless one is made or being
    // made already; an empty size lets go of what was prepared.
    void prepare(const QSize &pixels, QImage::Format format);
    // The prepared image if it is of this size and format and ready, handed out once; else null.
    QImage take(const QSize &pixels, QImage::Format format);

private:
    struct Job;
    std::shared_ptr<Job> job;
};
