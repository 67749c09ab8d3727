#pragma once

#include <QtGlobal>

// What the pictures of one report layout (backgrounds, item pictures, the thumbnail) may take
// together, decoded and painted at four bytes a pixel, while the layout is read. Each picture is
// bounded on its own; this bounds their sum, which a shared layout file could otherwise multiply
// (eight pages, each with a picture at the bound for one, took half a gigabyte and half a minute
// to print). The reader measures a picture's header before decoding it and takes its share here.
// One object per reading, made on the stack of the thread that reads: it is the thread's current
// budget until it goes (a reading within a reading has its own).
class LayoutPictureBudget
{
public:
    static constexpr qint64 maxBytes = qint64(256) * 1024 * 1024;

    LayoutPictureBudget();
    ~LayoutPictureBudget();
    LayoutPictureBudget(const LayoutPictureBudget &) = delete;
    LayoutPictureBudget &operator=(const LayoutPictureBudget &) = delete;

    // Takes the share of a picture of width x height pixels from this thread's current budget;
    // false, and the budget marked exceeded, when it does not fit. True without a current budget.
    static bool take(int width, int height);
    bool exceeded() const { return over; }

private:
    qint64 left = maxBytes;
    bool over = false;
    LayoutPictureBudget *outer = nullptr;
};
