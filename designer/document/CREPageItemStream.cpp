/*
 * Writes a page item's fields to a binary stream and reads them back. The fields carry no names or
 * lengths of their own, so load must take them in the order and widths in which save put them; a
 * field added or moved on one side only shifts everything after it. save has a single layout, the
 * newest, while load gets the layout version from its caller and branches on it near the end.
 */
#include "CREPageItem.h"

#include "ReportStreamValues.h"
#include "StoredDateTime.h"
#include "StoredText.h"
#include "StreamDateTime.h"

#include <QDataStream>

#include <cmath>

using namespace ReportStreamValues;

namespace {
// Layout versions: 263 brought the property maps and dropped the legacy ephemeris records,
// 264 the items' own UTC offset.
constexpr int firstVersionWithProperties = 263;
constexpr int firstVersionWithUtcOffset = 264;
// An item has a handful of properties; more is damage.
constexpr qint32 propertyLimit = 10000;
constexpr float utcOffsetLimit = 14.0f;

// Flags stored inverted: the byte is 0 when the flag is set.
void writeInverted(QDataStream &stream, bool flag)
{
    stream << qint8(flag ? 0 : 1);
}

// Any non-zero byte clears the flag. A failed read leaves byte at 0 and so sets it, which is why
// the result must be checked before the flag is used.
bool readInverted(QDataStream &stream, bool &flag)
{
    qint8 byte = 0;
    stream >> byte;
    flag = byte == 0;
    return stream.status() == QDataStream::Ok;
}

// Count first, then the pairs in ascending key order: {3: 7} becomes the three 32-bit numbers 1,
// 3, 7.
void writeIntMap(QDataStream &stream, const QMap<int, int> &map)
{
    stream << qint32(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        stream << qint32(it.key()) << qint32(it.value());
}

// A repeated key replaces the value read before it.
template<typename Value, typename ReadValue>
bool readMap(QDataStream &stream, QMap<int, Value> &map, ReadValue readValue)
{
    qint32 count = 0;
    if (!readCount(stream, count, propertyLimit))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 key = 0;
        Value value {};
        stream >> key;
        // A stream keeps its first error, so this one check also covers the key, and no half-read
        // pair reaches the map.
        if (!readValue(value) || stream.status() != QDataStream::Ok)
            return false;
        map.insert(key, value);
    }
    return true;
}
} // namespace

void CREPageItem::save(QDataStream &stream) const
{
    stream << qint32(type);
    writeInverted(stream, showCaption);
    writeInverted(stream, showText);
    stream << extraText << key << transform << angle << size;
    writeOutlineRect(stream, outline.boundingRect());
    stream << color << auxSize << image;
    writeInverted(stream, spareFlag);
    writeInverted(stream, hideFieldIcons);
    stream << text << font << qint64(alignment) << qint32(penStyle) << penWidth << penColor << qint32(listIndex)
           << qint32(frameLine) << frameColor << qint32(imageFit) << qint32(orderNumber) << qint32(stripIndex)
           << qint32(barcodeType) << utcOffset;
    writeIntMap(stream, intProperties);
    stream << qint32(dateProperties.size());
    for (auto it = dateProperties.cbegin(); it != dateProperties.cend(); ++it)
        stream << qint32(it.key()) << it.value();
    stream << qint32(dateTimeProperties.size());
    for (auto it = dateTimeProperties.cbegin(); it != dateTimeProperties.cend(); ++it) {
        stream << qint32(it.key());
        StoredDateTime::write(stream, it.value());
    }
    writeIntMap(stream, pointsProperties);
}

// Returns false at the first failure; fields read before it keep their new values, so the item is
// then partly overwritten.
bool CREPageItem::load(QDataStream &stream, int version)
{
    qint32 storedType = 0;
    stream >> storedType;
    type = storedType;
    if (!readInverted(stream, showCaption) || !readInverted(stream, showText))
        return false;
    // The inner call runs first and hands the stream on, so extraText is read before key, as save
    // wrote them.
    StoredText::read(StoredText::read(stream, extraText), key);
    if (stream.status() != QDataStream::Ok || !readTransform(stream, transform) || !readDouble(stream, angle)
        || !readSize(stream, size))
        return false;
    QRectF outlineRect;
    if (!readOutlineRect(stream, outlineRect))
        return false;
    // save stored only the bounding rectangle, so an elliptical outline 40 wide and 20 high
    // returns as a 40 by 20 rectangle.
    outline = QPainterPath();
    outline.addRect(outlineRect);
    if (!readColor(stream, color) || !readSize(stream, auxSize) || !readImage(stream, image)
        || !readInverted(stream, spareFlag) || !readInverted(stream, hideFieldIcons))
        return false;
    StoredText::read(stream, text);
    if (stream.status() != QDataStream::Ok || !readFont(stream, font))
        return false;
    qint64 storedAlignment = 0;
    qint32 storedPenStyle = 0;
    stream >> storedAlignment >> storedPenStyle;
    // Keeps the low 32 bits: 0x100000084 gives 0x84, and a negative value that save widened comes
    // back unchanged.
    alignment = int(quint32(quint64(storedAlignment) & 0xffffffffu));
    penStyle = storedPenStyle;
    if (stream.status() != QDataStream::Ok || !readDouble(stream, penWidth) || !readColor(stream, penColor))
        return false;
    qint32 storedListIndex = 0;
    qint32 storedFrameLine = 0;
    stream >> storedListIndex >> storedFrameLine;
    if (stream.status() != QDataStream::Ok || !readColor(stream, frameColor))
        return false;
    qint32 storedImageFit = 0;
    qint32 storedOrderNumber = 0;
    qint32 storedStripIndex = 0;
    qint32 storedBarcodeType = 0;
    stream >> storedImageFit >> storedOrderNumber >> storedStripIndex >> storedBarcodeType;
    listIndex = storedListIndex;
    frameLine = storedFrameLine;
    imageFit = storedImageFit;
    orderNumber = storedOrderNumber;
    stripIndex = storedStripIndex;
    barcodeType = storedBarcodeType;
    if (stream.status() != QDataStream::Ok)
        return false;
    // Below version 264 nothing is read here and utcOffset keeps the value it had.
    if (version >= firstVersionWithUtcOffset) {
        stream >> utcOffset;
        if (stream.status() != QDataStream::Ok)
            return false;
        // NaN compares false with the limit, hence the separate test; 14 and -14 pass, 14.5 is
        // refused.
        if (!std::isfinite(utcOffset) || std::fabs(utcOffset) > utcOffsetLimit)
            return refuse(stream);
    }
    // A version 262 stream ends with these two records in place of the maps, which stay untouched.
    if (version < firstVersionWithProperties)
        return legacyGraph.readFromStream(stream) && legacyTable.readFromStream(stream);

    auto readInt = [&stream](int &value) {
        qint32 stored = 0;
        stream >> stored;
        value = stored;
        return stream.status() == QDataStream::Ok;
    };
    auto readDate = [&stream](QDate &value) {
        stream >> value;
        return stream.status() == QDataStream::Ok;
    };
    auto readDateTime = [&stream](QDateTime &value) { return readStreamDateTime(stream, value); };
    // The order is that of save, and the first map that fails stops the rest.
    return readMap(stream, intProperties, readInt) && readMap(stream, dateProperties, readDate)
        && readMap(stream, dateTimeProperties, readDateTime) && readMap(stream, pointsProperties, readInt);
}
