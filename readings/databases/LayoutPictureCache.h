#pragma once

#include "ReadingScale.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

// The image tags of the layouts' own pictures, each made once per layout, picture and scale. A
// layout's picture may be thousands of pixels a side: made into a tag on every reading run it
// cost seconds of painting and encoding, and handed the view a picture to decode whole on the GUI
// thread each time the reading changed. A kept tag holds the picture scaled to the size it is
// shown at. Shared by the reading runs of one text generator and made on their threads; any
// thread, guarded by a mutex that is held while a tag is made, so two runs wanting the same
// picture at once make it once.
class LayoutPictureCache
{
public:
    struct Tag {
        QString html;
        QSize size{-1, -1};
    };

    // The tag of a picture of the named layout as shown at the scale; empty for a null picture.
    Tag tag(const QString &layoutName, const QImage &picture, const ReadingScale &scale);

    // How many tags were made, and how many of them on the application's main thread, which must
    // stay free for the window.
    int madeCount() const;
    int madeOnMainThread() const;

private:
    mutable QMutex mutex;
    // Bounded by the tags' own sizes, so layouts changed or read again over a long run let their
    // old pictures go.
    QCache<QString, Tag> tags{32 * 1024 * 1024};
    int made = 0;
    int madeOnMain = 0;
};
