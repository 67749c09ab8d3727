#pragma once

#include "LayoutSetting.h"

#include <QDataStream>
#include <QList>
#include <QString>
#include <QStringList>

// The reading layouts on disk: one ".quenrod" file per layout in the "Kelmarith" folder of the
// user's documents. Reading never trusts a file: counts are capped and a damaged file gives an
// error text in place of a layout. Writing is atomic per file. Any thread; no state.
namespace LayoutFiles {
constexpr quint32 magic = 0x564E5250;
constexpr quint32 currentVersion = 3;
// What the pictures of one layout may take decoded, all together, and each on a side.
constexpr qint64 maxPictureBytes = 64LL * 1024 * 1024;
constexpr int maxPictureSide = 4096;

QString folder();
QString suffix();

// Replaces out with every layout in the folder, in name order. Returns one message per file
// that could not be read; such a file gives no layout, so the reading falls back to the
// built-in default layout. A damaged file is renamed with ".damaged" added, so that no layout
// saved later replaces it; its message, which says where it was kept, is also added to
// damagedMessages when given. A newer program's layout stays where it is. A layout read without
// some of the pictures of its texts is read, and the reason is added to damagedMessages too.
QStringList readLayoutFiles(QList<LayoutSetting> &out, QStringList *damagedMessages = nullptr);
// Makes the folder hold exactly these layouts. Files of layouts no longer listed are deleted
// only after every layout was written, and no file is replaced or deleted that is not a layout
// this program reads whole. Returns one message per failure; empty when all went well.
QStringList writeLayoutFiles(const QList<LayoutSetting> &layouts);

// The pieces of the two above. The readers return false, with the stream's status set, when
// the data ends early or holds an impossible count, or when its pictures would take more than
// pictureBytesLeft decoded (which they count down, below zero then). The lists' texts come as
// stored: the layout reader filters them once all lists are read, the texts of all of them
// sharing what the layout's own pictures left.
bool readFieldList(QDataStream &in, QList<LayoutField> &fields, qint64 &pictureBytesLeft);
bool readFieldListOld(QDataStream &in, QList<LayoutField> &fields, qint64 &pictureBytesLeft);
void writeFieldList(QDataStream &out, const QList<LayoutField> &fields);
// One field record of a version-3 list, its texts filtered; also the payload of a field dragged
// between lists.
bool readFieldRecord(QDataStream &in, LayoutField &field);
void writeFieldRecord(QDataStream &out, const LayoutField &field);
// Files before version 3 lack two entries after the first of each transit text group.
void upgradeTransitTexts(QList<LayoutField> &fields);
}
