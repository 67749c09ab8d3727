#pragma once

#include <QColor>
#include <QImage>

// The page editor's handle colour and pictures, handed to page and item painting and to the
// handle geometry. Plain record, owned by the page editor; pages only point to it.
struct ReportResources
{
    enum Slot {
        CornerPicture = 0,   // drawn at the bottom-right corner of a selection
        RotatePicture = 1,
        MovePicture = 2,
        RightFieldIcon = 3,
        LeftFieldIcon = 4,
        DataFieldIcon = 5,   // before a caption while designing
        DataFieldTitleIcon = 6,
        PlaceholderPicture = 7,
        SlotCount = 8
    };

    QColor handleColor = QColor(180, 180, 180, 255);
    QImage images[SlotCount];
};
