#pragma once

#include <QImage>
#include <QString>

// Reads a picture file at the size it will be used, never larger: the size the file states is
// read first, a picture larger than the wanted longest side is decoded straight at the smaller
// size where its format can do that, and what would take more memory or time than the bounds
// allow is refused with the reason. Pure; safe on any thread (the picture chooser runs it on a
// thread of its own).
class BoundedPictureReader
{
public:
    struct Result {
        QImage image;   // null when refused or unreadable
        QString reason; // why, when the image is null
    };

    // The most pixels a file may state: scaling a decode costs time in proportion to them.
    static constexpr qint64 mostStatedPixels = 1'000'000'000;
    // The most pixels decoded at once, for formats that cannot decode at a smaller size (256 MB
    // of 32-bit pixels).
    static constexpr qint64 mostDecodedPixels = 64 * 1024 * 1024;

    static Result read(const QString &path, int longestSide);
};
