/*
 * Serialises a report document into the byte layout of a chosen file version and notes where named
 * fields begin. write puts out the header, the shared pages, the page lists and the data source,
 * in that order; page calls item for a frame and its content, and dataSource calls person for the
 * stored records. All of them append to the same stream, so the order of the statements is the
 * file format. The static helpers patch a finished file at an offset that was noted.
 */
#include "LayoutWriter.h"

#include "CREPageItem.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportPage.h"

#include <QPainterPath>

// The stream writes straight into bytes, so bytes must be declared before out. Bytes and offsets
// carry on from call to call: use one writer for one file.
LayoutWriter::LayoutWriter(int version) : version(version), out(&bytes, QIODevice::WriteOnly)
{
    // The stream version fixes how Qt types such as fonts, images and dates are encoded, so the
    // bytes do not depend on the Qt the tests are built with.
    out.setVersion(17);
    out.setByteOrder(QDataStream::BigEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

void LayoutWriter::mark(const char *field)
{
    const QString name = QLatin1String(field);
    // Fields in loops are marked on each pass; the first position is kept.
    if (!offsets.contains(name))
        offsets.insert(name, int(out.device()->pos()));
}

QByteArray LayoutWriter::write(ReportDocument &document, const QByteArray &magic)
{
    // The magic as a C string: its length with the NUL, the characters, the NUL.
    out << quint32(magic.size() + 1);
    // Raw, because streaming a QByteArray would add a length of its own. A magic "AB" becomes the
    // length 3, then A, B and the NUL.
    out.writeRawData(magic.constData(), magic.size());
    out << qint8(0);
    mark("version");
    out << qint32(version) << document.reportName << qint32(1);
    // The document must have at least one page list with a page in it, as the header needs a
    // thumbnail.
    ReportPage *first = document.pageLists.first().first();
    first->renderThumbnail(true);
    out << *first->thumbnail;
    first->renderThumbnail(false);
    out << qint32(document.gridFlag) << qint32(document.snapFlag) << qint32(document.showBoundaries ? 1 : 0);
    mark("gridStepX");
    out << document.gridStepX << document.gridStepY;
    mark("sharedCount");
    out << qint32(document.sharedPages.size());
    for (const ReportPage *shared : qAsConst(document.sharedPages))
        page(shared);
    mark("listCount");
    out << qint32(document.pageLists.size());
    for (const QVector<ReportPage *> &list : qAsConst(document.pageLists)) {
        mark("pageCount");
        out << qint32(list.size());
        for (const ReportPage *listPage : list)
            page(listPage);
    }
    dataSource(*document.chartData);
    return bytes;
}

void LayoutWriter::page(const ReportPage *page)
{
    mark("pageWidth");
    out << page->paperSize().width() << page->paperSize().height() << page->name << qint32(page->printCount)
        << qint32(page->reserved2) << page->backgroundColor << qint8(page->backgroundMode) << page->backgroundImage;
    mark("itemCount");
    out << qint32(page->items.size());
    for (const CREPageItem *frame : page->items) {
        item(frame);
        // This flag tells a reader whether a content item follows the frame.
        out << qint8(frame->content ? 1 : 0);
        if (frame->content)
            item(frame->content);
    }
}

void LayoutWriter::item(const CREPageItem *item)
{
    // The two flags are stored inverted: 0 stands for shown, 1 for hidden.
    out << qint32(item->type) << qint8(item->showCaption ? 0 : 1) << qint8(item->showText ? 0 : 1) << item->extraText
        << item->key;
    mark("transform");
    out << item->transform;
    mark("angle");
    out << item->angle;
    mark("size");
    out << item->size;
    // The outline as the rectangle around it: five elements, the start of the last subpath and
    // the fill rule.
    // An item without an outline (a content item) stores an empty path: the count 0 alone.
    const QRectF r = item->path().boundingRect();
    // The first corner comes again at the end to close the outline, which makes four corners five
    // elements.
    const QPointF corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()};
    mark("outlineCount");
    if (r.isNull()) {
        out << qint32(0);
    } else {
        out << qint32(5);
        for (int i = 0; i < 5; ++i) {
            mark("outlineType");
            out << qint32(i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement);
            mark("outlineX");
            out << corners[i].x() << corners[i].y();
        }
        out << qint32(0) << qint32(Qt::OddEvenFill);
    }
    out << item->color << item->auxSize << item->image << qint8(item->spareFlag ? 0 : 1)
        << qint8(item->hideFieldIcons ? 0 : 1) << item->text;
    mark("font");
    out << item->font << qint64(item->alignment) << qint32(item->penStyle);
    mark("penWidth");
    out << item->penWidth << item->penColor << qint32(item->listIndex) << qint32(item->frameLine) << item->frameColor
        << qint32(item->imageFit) << qint32(item->orderNumber) << qint32(item->stripIndex) << qint32(item->barcodeType);
    // The versions differ by whole blocks: 264 and later have this offset, 263 goes straight to
    // the property maps, and 262 and older end the item with the legacy records and return before
    // the maps.
    if (version >= 264) {
        mark("utcOffset");
        out << double(item->utcOffset);
    }
    if (version <= 262) {
        const EphemerisChartSettings &g = item->legacyGraph;
        out << qint32(g.angleStart) << qint32(g.angleEnd) << g.dateTime << qint32(g.typeStep) << qint32(g.count) << true;
        out << item->legacyTable.date << false;
        return;
    }
    // A map is stored as its count, then key and value pairs in ascending key order.
    mark("intCount");
    out << qint32(item->intProperties.size());
    for (auto it = item->intProperties.cbegin(); it != item->intProperties.cend(); ++it)
        out << qint32(it.key()) << qint32(it.value());
    out << qint32(item->dateProperties.size());
    for (auto it = item->dateProperties.cbegin(); it != item->dateProperties.cend(); ++it)
        out << qint32(it.key()) << it.value();
    mark("dateTimeCount");
    out << qint32(item->dateTimeProperties.size());
    for (auto it = item->dateTimeProperties.cbegin(); it != item->dateTimeProperties.cend(); ++it) {
        out << qint32(it.key());
        mark("dateTimeValue");
        out << it.value();
    }
    out << qint32(item->pointsProperties.size());
    for (auto it = item->pointsProperties.cbegin(); it != item->pointsProperties.cend(); ++it)
        out << qint32(it.key()) << qint32(it.value());
}

void LayoutWriter::person(const PersonalData &p)
{
    out << p.name << p.date << p.time << qint32(p.latitudeSide) << qint32(p.longitudeSide) << p.latitudeData
        << p.longitudeData;
    if (version <= 262) {
        out << false;
    } else {
        mark("personUtc");
        // The float offset is widened to double, which takes 8 bytes in the file.
        out << double(p.utc) << p.useUtc << p.timeZone;
    }
    out << p.isEnabled;
    if (version >= 265) {
        mark("personZoneInUse");
        out << p.autoDst << p.country << p.region << p.city << qint32(p.indexCountry) << qint32(p.indexRegion)
            << qint32(p.indexCity);
    }
}

void LayoutWriter::dataSource(const ReportChartData &data)
{
    out << qint32(data.personalIndex()) << qint32(data.partnerIndex()) << data.custom;
    // Before version 265 there is no flag in the file, so the set is always written. From 265 on
    // the flag goes first and the set follows only when it is true.
    const bool own = version < 265 || data.hasOwnSet();
    if (version >= 265)
        out << own;
    if (own) {
        if (version >= 263)
            out << data.customDateTime();
        person(data.customPersonalData());
        if (version >= 263)
            person(data.customLocalData());
        person(data.customPartnerData());
        for (int i = 0; i < AstroSettings::flagCount; ++i)
            out << data.customAstroSettings().flag(i);
    }
    // Versions before 263 end here, without even a count of return dates.
    if (version < 263)
        return;
    mark("returnCount");
    out << qint32(data.returnDates.size());
    for (const ReturnDateEntry &entry : data.returnDates)
        out << qint32(entry.planet) << entry.dateTime;
}

// Puts the value in big-endian, as the stream does: 258 becomes 00 00 01 02. The file keeps its
// length, so other offsets stay valid. The caller must pass an offset with 4 bytes left after it;
// offset() gives -1 for a field that was not written.
QByteArray LayoutWriter::withInt32(QByteArray bytes, int at, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((quint32(value) >> (24 - 8 * i)) & 0xff);
    return bytes;
}

QByteArray LayoutWriter::withDouble(QByteArray bytes, int at, double value)
{
    quint64 raw = 0;
    // Copies the bit pattern, not the number: 1.0 becomes 3F F0 and six zero bytes. Shifting then
    // gives the same order on any host.
    memcpy(&raw, &value, sizeof raw);
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = char((raw >> (56 - 8 * i)) & 0xff);
    return bytes;
}
