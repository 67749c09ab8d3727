#pragma once

#include <QtGlobal>

// What the pictures of one report layout (backgrounds, item pictures, the thumbnail) may take
// together, decoded and painted at four bytes a pixel, while the layout is read. Each picture is
// bounded on its own; this bounds their sum, which a shared layout file could otherwise multiply
// (eight pages, each with a picture at the bound for one, took half a gigabyte and half a minute
// to print). The reader measures a picture's header before decoding it and takes its share here.
// One object per reading, made on the stack of the thread that reads: it is the thread's current
// budget until it goes (a reading within a reading has its own).
// The designer keeps to the same bounds, counting the largest thumbnail, when a picture is placed
// and when a layout is saved (ReportFile::picturesFit), so that every layout it writes is read
// again.
class LayoutPictureBudget
{
public:
    static constexpr qint64 maxBytes = qint64(256) * 1024 * 1024;
    // A layout's thumbnail is its first page fitted into this many pixels a side.
    static constexpr int thumbnailSide = 256;
    // One picture may take what the layout's pictures together may, but for the largest thumbnail
    // stored with it: a picture at this bound never tips its layout over the whole.
    static constexpr qint64 maxPictureBytes = maxBytes - qint64(thumbnailSide) * thumbnailSide * 4;
    // Far beyond any page-sized photograph: a longer side is a damaged or hostile header.
    static constexpr int maxPictureSide = 16384;

    // Whether a picture's sides are within the bound of one picture.
    static bool sidesFit(int width, int height);

    LayoutPictureBudget();
    ~LayoutPictureBudget();
    LayoutPictureBudget(const LayoutPictureBudget &) = delete;
    LayoutPictureBudget &operator=(const LayoutPictureBudget &) = delete;

    // Takes the share of a picture of width x height pixels from this thread's current budget;
    // false, and the budget marked exceeded, when the picture alone takes more than
    // maxPictureBytes or does not fit in what is left. Without a current budget only the bound of
    // one picture applies.
    static bool take(int width, int height);
    bool exceeded() const { return over; }

private:
    qint64 left = maxBytes;
    bool over = false;
    LayoutPictureBudget *outer = nullptr;
};
