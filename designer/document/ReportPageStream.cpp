/*
 * Writes a page to a layout stream and reads it back. Both methods go through the same sequence:
 * size, name, two numbers, background, item count, then each frame followed by a flag byte and, if
 * the flag is 1, its content item. A change to the order or width of a field in one must be
 * matched in the other, or everything after it is misread.
 */
#include "ReportPage.h"

#include "CREPageItem.h"
#include "ReportStreamValues.h"
#include "StoredText.h"

#include <QDataStream>

using namespace ReportStreamValues;

namespace {
// A page holds dozens of items; far more is damage.
constexpr qint32 itemLimit = 100000;
// Page sides in page units (0.25 mm): up to 25 metres.
constexpr double pageSideLimit = 100000.0;
} // namespace

void ReportPage::save(QDataStream &stream) const
{
    stream << paper.width() << paper.height() << name << qint32(printCount) << qint32(reserved2) << backgroundColor
           << qint8(backgroundMode) << backgroundImage << qint32(items.size());
    for (const CREPageItem *item : items) {
        item->save(stream);
        if (item->content) {
            stream << qint8(1);
            item->content->save(stream);
        } else {
            stream << qint8(0);
        }
    }
}

bool ReportPage::load(QDataStream &stream, int version)
{
    double width = 0;
    double height = 0;
    if (!readDouble(stream, width) || !readDouble(stream, height))
        return false;
    // readDouble() lets through negative values and values up to geometryLimit, so the tighter
    // range of a page side is checked here.
    if (width <= 0 || height <= 0 || width > pageSideLimit || height > pageSideLimit)
        return refuse(stream);
    paper = currentSize = QSizeF(width, height);
    qint32 storedPrintCount = 0;
    qint32 storedReserved = 0;
    StoredText::read(stream, name) >> storedPrintCount >> storedReserved;
    printCount = storedPrintCount;
    reserved2 = storedReserved;
    if (stream.status() != QDataStream::Ok || !readColor(stream, backgroundColor))
        return false;
    qint8 storedMode = 0;
    stream >> storedMode;
    // The mode is stored as a signed byte: noBackground, 255, is written as -1, and this cast
    // turns it back into 255.
    backgroundMode = quint8(storedMode);
    if (stream.status() != QDataStream::Ok || !readImage(stream, backgroundImage))
        return false;

    qint32 count = 0;
    if (!readCount(stream, count, itemLimit))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        // The frame joins the page at once, so the page owns whatever was read when a later
        // record fails.
        auto *frame = new CREPageItem(chartData, designFlag);
        items.append(frame);
        if (!frame->load(stream, version))
            return false;
        qint8 hasContent = 0;
        stream >> hasContent;
        if (stream.status() != QDataStream::Ok)
            return false;
        // Any flag other than 1 means a frame without content, and the next frame's record follows
        // directly.
        if (hasContent != 1)
            continue;
        frame->content = new CREPageItem(chartData, designFlag);
        // The link back to the frame is set before the content is read, so it is there even when
        // the load fails.
        frame->content->frame = frame;
        if (!frame->content->load(stream, version))
            return false;
    }
    return true;
}
