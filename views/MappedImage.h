#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

// An image whose pixels are a mapping of their own from the system, unmapped the moment the
// last copy of the image (the scene's texture among them) lets go of them. A large image the
// heap allocator hands out is only mapped for itself while the allocator's threshold for that
// is below its size, and freeing one such mapping raises that threshold past it: from then on
// every image of that size comes from the heap, which keeps the pages after the image is
// freed. A view that replaces a large image from time to time (the live wheel) so holds one
// image's pages at rest, not two. The pixels start out transparent (zero). A null image when
// the system refuses the mapping. Any thread.
QImage mappedImage(const QSize &pixels, QImage::Format format);

// The system's page size in bytes (4 kB where it cannot be asked). Any thread.
std::size_t systemPageSize();
