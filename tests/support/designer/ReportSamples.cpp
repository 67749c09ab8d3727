/*
 * Builds report documents in memory from fixed rules, and turns documents back into lines of text
 * so that two of them can be compared. The fill functions derive their values from a small seed
 * number, and addFrame makes the pairs of frame and content they work on. The describe functions
 * read the fields back as text, going from document to page to frame to content. Pointers are
 * described by what they lead to, as an index or a yes or no, so the text does not depend on
 * addresses. layoutWithBackgrounds instead sends a document through ReportFile's writer and edits
 * the bytes it gets.
 */
#include "ReportSamples.h"

#include "CREPageItem.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportItemType.h"
#include "ReportPage.h"

#include <QDataStream>
#include <QPainterPath>

namespace {
// The channels follow x, y and seed by different rules, so swapped channels, mirrored rows or
// another slot's picture show up in a comparison. With seed 1 the pixel at (1, 0) is red 47, green
// 1, blue 13 and alpha 254. The alpha falls by one per column, which keeps it in range up to a
// width of 256.
QImage picture(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba((x * 40 + seed * 7) % 256, (y * 60 + seed) % 256, (seed * 13) % 256, 255 - x));
    }
    return image;
}

// Seventeen significant digits tell any two different doubles apart, so even a loss in the last
// bit shows: 0.1 reads 0.10000000000000001.
QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// A fixed offset and a time zone can both read +05:30 in the ISO text. The number of the time spec
// after it tells them apart.
QString moment(const QDateTime &dateTime)
{
    if (dateTime.isNull())
        return QStringLiteral("null");
    return dateTime.toString(Qt::ISODateWithMs) + QStringLiteral(" spec ") + QString::number(dateTime.timeSpec());
}

// The hex name is the RGB form, which an HSV colour and its RGB twin share. The spec keeps the two
// distinct.
QString colour(const QColor &color)
{
    return QStringLiteral("%1 spec %2").arg(color.name(QColor::HexArgb)).arg(color.spec());
}

QString imageText(const QImage &image)
{
    if (image.isNull())
        return QStringLiteral("null");
    // One common format makes the text depend on the pixels and not on the format the image was
    // held in. It also fixes four bytes a pixel, which the row length below counts on.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray pixels;
    for (int y = 0; y < argb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(argb.constScanLine(y)), argb.width() * 4);
    return QStringLiteral("%1x%2 %3").arg(argb.width()).arg(argb.height()).arg(QString::fromLatin1(pixels.toHex()));
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("(%1 %2 %3 %4)").arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()));
}

// All nine elements are listed, the projective column included, so a transform cut down to its
// affine part would differ.
QString transformText(const QTransform &t)
{
    return QStringLiteral("[%1 %2 %3 %4 %5 %6 %7 %8 %9]")
        .arg(number(t.m11()), number(t.m12()), number(t.m13()), number(t.m21()), number(t.m22()), number(t.m23()),
             number(t.m31()), number(t.m32()), number(t.m33()));
}

QString personText(const PersonalData &p)
{
    return QStringList{p.name, p.date.toString(Qt::ISODate), p.time.toString(QStringLiteral("hh:mm:ss.zzz")),
                       QString::number(p.latitudeSide), QString::number(p.longitudeSide), p.latitudeData,
                       p.longitudeData, number(double(p.utc)), QString::number(p.useUtc), p.timeZone,
                       QString::number(p.isEnabled), p.country, p.region, p.city, QString::number(p.indexCountry),
                       QString::number(p.indexRegion), QString::number(p.indexCity), QString::number(p.autoDst)}
        .join('|');
}

// One digit per flag in index order: the place of a differing digit is the flag's index.
QString settingsText(const AstroSettings &settings)
{
    QString text;
    for (int i = 0; i < AstroSettings::flagCount; ++i)
        text += settings.flag(i) ? '1' : '0';
    return text;
}

// Seed 3 gives 4 April 1953, 03:30:15.253, latitude 13.25 and longitude 103.75. The month wraps
// after twelve but the day does not, so seeds must stay at 27 or below to give a valid date in
// whatever month comes out.
PersonalData person(const QString &name, int seed)
{
    PersonalData p;
    p.name = name;
    p.date = QDate(1950 + seed, 1 + seed % 12, 1 + seed);
    p.time = QTime(seed % 24, 30, 15, 250 + seed);
    // The two sides are always opposite, so a reader or writer that swaps them is noticed.
    p.latitudeSide = seed % 2;
    p.longitudeSide = 1 - seed % 2;
    p.latitudeData = QStringLiteral("%1.25").arg(10 + seed);
    p.longitudeData = QStringLiteral("%1.75").arg(100 + seed);
    p.isEnabled = seed % 2 == 1;
    p.timeZone = seed % 2 ? QStringLiteral("Asia/Kolkata") : QStringLiteral("America/St_Johns");
    // Both offsets are exact in a float, so they print without rounding noise once widened to
    // double.
    p.utc = seed % 2 ? 5.5f : -3.5f;
    p.useUtc = seed % 2 == 1;
    p.autoDst = seed % 2 == 0; // the even seeds' zone in use
    p.city = QStringLiteral("City %1").arg(seed);
    p.region = QStringLiteral("Region %1").arg(seed);
    p.country = QStringLiteral("Country %1").arg(seed);
    // Three neighbouring but different numbers, so that mixed-up indexes show.
    p.indexCountry = seed;
    p.indexRegion = seed + 1;
    p.indexCity = seed + 2;
    return p;
}
} // namespace

namespace ReportSamples {

ReportResources resources()
{
    ReportResources r;
    // Sizes in slot order. A slot past these eight would get an invalid size and so a null image,
    // so the list has to grow with SlotCount.
    const QSize sizes[ReportResources::SlotCount] = {{8, 8}, {12, 12}, {16, 10}, {16, 16}, {16, 16}, {14, 14}, {14, 14}, {40, 20}};
    // The slot number serves as the seed, which keeps the pictures of equally large slots
    // different.
    for (int i = 0; i < ReportResources::SlotCount; ++i)
        r.images[i] = picture(sizes[i].width(), sizes[i].height(), i);
    return r;
}

// Sets the values only: the type, the size and the links between frame and content come from
// addFrame and stay as they are. The remainders by 2, 3, 4, 5 and 7 run at different paces, so
// neighbouring seeds give different mixes of values.
void fill(CREPageItem *item, int seed)
{
    item->showCaption = seed % 2 == 0;
    item->showText = seed % 3 == 0;
    item->extraText = QStringLiteral("extra %1 ✓").arg(seed);
    item->key = QStringLiteral("#key%1").arg(seed);
    item->angle = 0;
    item->color = QColor(10 + seed, 20, 30, 200);
    item->auxSize = QSizeF(3.5 + seed, 4.25);
    // Every fourth seed carries a picture and the others a null image, so a run of seeds covers
    // both cases.
    item->image = seed % 4 == 0 ? picture(3, 2, seed) : QImage();
    item->orderNumber = seed + 1;
    item->spareFlag = seed % 2 == 1;
    item->text = QStringLiteral("Text %1 Ärger 李").arg(seed);
    item->font = QFont(QStringLiteral("Liberation Serif"), 9 + seed % 5, seed % 2 ? QFont::Bold : QFont::Normal, seed % 3 == 0);
    // Setting a pixel size replaces the point size given above. Even seeds thus have a font sized
    // in points and odd ones a font sized in pixels, such as 16 pixels for seed 3.
    if (seed % 2)
        item->font.setPixelSize(13 + seed % 4);
    item->alignment = seed % 2 ? 0x84 : 0x22;
    item->penStyle = 1 + seed % 5;
    item->penWidth = 0.5 + seed;
    item->penColor = QColor(200, 100 + seed, 50);
    item->listIndex = seed % 3;
    item->frameLine = seed % 2;
    // Made as HSV on purpose of the comparison: colour() prints the spec, so a colour that comes
    // back as RGB is seen. The remainder keeps the hue below 360, with seed 40 giving 40.
    item->frameColor = QColor::fromHsv(seed * 10 % 360, 200, 150);
    item->barcodeType = seed % 7;
    item->imageFit = seed % 2;
    item->stripIndex = seed % 4;
    item->utcOffset = seed % 2 ? 5.5f : -3.25f;
    // The keys leave gaps, so entries put back by position instead of by key would differ.
    item->intProperties = {{0, seed}, {2, 5}, {7, 1}};
    item->dateProperties = {{0, QDate(2020, 1 + seed % 12, 3)}, {2, QDate(1999, 12, 31)}};
    // One time with a fixed offset of 19800 seconds, which is +05:30, and one in UTC, so both
    // kinds of time spec occur in the same map.
    item->dateTimeProperties = {{0, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 7), Qt::OffsetFromUTC, 19800)},
                                {1, QDateTime(QDate(2030, 6, 1), QTime(12, 0), Qt::UTC)}};
    item->pointsProperties = {{0, 31 + seed}};
}

// Returns the content, not the frame, since the content is what callers fill; they reach the frame
// through content->frame. The links are set in both directions, and describe adds a line when the
// way back is broken.
CREPageItem *addFrame(ReportPage *page, int contentType, double x, double y, double w, double h)
{
    auto *frame = new CREPageItem(page->chartData, page->designFlag);
    frame->type = ItemFrame;
    frame->hideFieldIcons = true;
    QPainterPath outline;
    // The outline starts at the frame's own origin. The place on the page comes from moveBy alone,
    // so x and y must not go into the path as well.
    outline.addRect(0, 0, w, h);
    frame->setPath(outline);
    frame->setItemSize(w, h);
    frame->moveBy(x, y);
    auto *content = new CREPageItem(page->chartData, page->designFlag);
    content->type = contentType;
    content->setItemSize(w, h);
    content->frame = frame;
    frame->content = content;
    // Just the frame enters the page's list; the content is reached through it.
    page->items.append(frame);
    return content;
}

void fillChartData(ReportChartData &data)
{
    data.custom = true;
    data.setPersonalIndex(1);
    data.setPartnerIndex(2);
    // Seeds 1, 2 and 3 make the three people differ in each field that follows the seed, so one
    // stored in another's place is found.
    data.setCustomPersonalData(person(QStringLiteral("Åsa Ørsted"), 1));
    data.setCustomLocalData(person(QStringLiteral("Here and now"), 2));
    data.setCustomPartnerData(person(QStringLiteral("Partner"), 3));
    AstroSettings settings;
    // Flags 0, 3, 6 and so on are set. The pattern is uneven, so flags shifted by one place do not
    // match.
    for (int i = 0; i < AstroSettings::flagCount; ++i)
        settings.setFlag(i, i % 3 == 0);
    data.setCustomAstroSettings(settings);
    data.setCustomDateTime(QDateTime(QDate(2031, 8, 9), QTime(23, 59, 58, 997), Qt::OffsetFromUTC, 19800));
    // The second offset is negative and not a whole hour: -12600 seconds is -03:30.
    data.returnDates = {{QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7), Qt::UTC), 0},
                        {QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1), Qt::OffsetFromUTC, -12600), 9}};
}

void fillDocument(ReportDocument &document)
{
    document.clearDocument();
    document.reportName = QStringLiteral("Everything ✓");
    // The two flags differ, as do the two grid steps below, so that a swap within either pair
    // shows.
    document.gridFlag = 0;
    document.snapFlag = 2;
    document.showBoundaries = false;
    document.gridStepX = 12.5;
    document.gridStepY = 7.25;

    auto *shared = new ReportPage(document.chartData, document.resources, document.editFlag);
    shared->name = QStringLiteral("Shared");
    shared->setPageSize(QSizeF(400, 300));
    // Seeds 30, 40 and 50 are kept for the items made outside the loop below, which counts up from
    // 0.
    fill(addFrame(shared, ItemLabel, 10, 10, 200, 40), 40);
    document.sharedPages << shared;

    auto *first = new ReportPage(document.chartData, document.resources, document.editFlag);
    first->name = QStringLiteral("First");
    first->printCount = 3;
    first->reserved2 = -7;
    first->backgroundColor = QColor(250, 240, 230);
    first->backgroundMode = 2;
    first->backgroundImage = picture(5, 4, 9);
    int seed = 0;
    // Walks the content types in order. Each frame is 40 high and starts 50 below the one before,
    // so the frames do not overlap.
    for (int type = ItemImage; type < ItemTypeEnd; ++type) {
        CREPageItem *content = addFrame(first, type, 20 + seed * 5, 30 + seed * 50, 150 + seed, 40);
        fill(content, seed);
        // The second item alone is selected, which gives both states of the flag on one page.
        content->frame->selected = seed == 1;
        ++seed;
    }
    // The page reference shows the shared page, as the reader links it.
    shared->renderThumbnail(false);
    // Has to follow the filling, which gave listIndex a value from the seed; 0 is the shared
    // page's place in sharedPages. The thumbnail is copied after it is rendered, because describe
    // compares the copy with the page's own. The loop reads frame->content without a check, so the
    // frame without content may be added to the page only after it.
    for (CREPageItem *frame : qAsConst(first->items)) {
        if (frame->content->type == ItemPageRef) {
            frame->content->listIndex = 0;
            frame->content->refPage = shared;
            frame->content->refThumbnail = shared->thumbnail;
        }
    }
    auto *empty = new CREPageItem(document.chartData, document.editFlag);
    empty->type = ItemFrame;
    QPainterPath outline;
    outline.addRect(0, 0, 30, 30);
    empty->setPath(outline);
    empty->setItemSize(30, 30);
    empty->moveBy(700, 1000);
    first->items << empty;
    CREPageItem *turned = addFrame(first, ItemText, 400, 300, 120, 30);
    fill(turned, 30);
    // The turn is applied to the frame, while fill has left the angle of the content at 0.
    turned->frame->rotate(30, true);

    auto *second = new ReportPage(document.chartData, document.resources, document.editFlag);
    second->name = QStringLiteral("Second");
    second->setPageSize(QSizeF(1188, 840));
    second->backgroundMode = 1;
    auto *other = new ReportPage(document.chartData, document.resources, document.editFlag);
    other->name = QStringLiteral("Other list");
    fill(addFrame(other, ItemShape, 0, 0, 50, 50), 50);

    // Two lists of different length, so that pages put into the wrong list or joined into one
    // change the description.
    document.pageLists << QVector<ReportPage *>{first, second} << QVector<ReportPage *>{other};
    document.currentPage = first;
    if (document.chartData)
        fillChartData(*document.chartData);
}

void fillCompactDocument(ReportDocument &document)
{
    document.clearDocument();
    document.reportName = QStringLiteral("Compact");
    auto *shared = new ReportPage(document.chartData, document.resources, document.editFlag);
    shared->setPageSize(QSizeF(200, 100));
    document.sharedPages << shared;
    auto *page = new ReportPage(document.chartData, document.resources, document.editFlag);
    CREPageItem *field = addFrame(page, ItemText, 50, 50, 200, 30);
    field->key = QStringLiteral("#full_name");
    CREPageItem *image = addFrame(page, ItemImage, 50, 100, 40, 20);
    image->image = picture(4, 2, 1);
    CREPageItem *reference = addFrame(page, ItemPageRef, 50, 150, 200, 100);
    // Rendered before the copy two lines below, which would otherwise take the thumbnail from
    // before the rendering.
    shared->renderThumbnail(false);
    reference->refPage = shared;
    reference->refThumbnail = shared->thumbnail;
    reference->key = QStringLiteral("94036512"); // what an older writer left there
    CREPageItem *chart = addFrame(page, ItemGraph, 300, 50, 300, 200);
    // Seed 5 gives the integer properties 0:5, 2:5 and 7:1, the date property 0 as 3 June 2020 and
    // the points property 0:36.
    fill(chart, 5);
    // This frame gets neither an outline nor a size, unlike the empty one in fillDocument, so it
    // keeps what its constructor set.
    auto *empty = new CREPageItem(document.chartData, document.editFlag);
    empty->type = ItemFrame;
    page->items << empty;
    document.pageLists << QVector<ReportPage *>{page};
    document.currentPage = page;
    if (document.chartData)
        fillChartData(*document.chartData);
}

// Gives one "name=value" line per field in a fixed order, so the first line that differs between
// two lists names the field.
QStringList describe(const CREPageItem *item, bool withLegacy)
{
    QStringList lines;
    auto add = [&lines](const char *name, const QString &value) { lines << QLatin1String(name) + '=' + value; };
    add("type", QString::number(item->type));
    add("showCaption", QString::number(item->showCaption));
    add("showText", QString::number(item->showText));
    add("extraText", item->extraText);
    add("key", item->key);
    add("transform", transformText(item->transform));
    add("angle", number(item->angle));
    add("size", number(item->size.width()) + ' ' + number(item->size.height()));
    add("outline", rectText(item->path().boundingRect()));
    add("color", colour(item->color));
    add("auxSize", number(item->auxSize.width()) + ' ' + number(item->auxSize.height()));
    add("image", imageText(item->image));
    add("orderNumber", QString::number(item->orderNumber));
    add("spareFlag", QString::number(item->spareFlag));
    add("hideFieldIcons", QString::number(item->hideFieldIcons));
    add("text", item->text);
    add("font", item->font.toString());
    // Written in base 16 without a prefix: 0x84 reads 84.
    add("alignment", QString::number(item->alignment, 16));
    add("penStyle", QString::number(item->penStyle));
    add("penWidth", number(item->penWidth));
    add("penColor", colour(item->penColor));
    add("listIndex", QString::number(item->listIndex));
    add("frameLine", QString::number(item->frameLine));
    add("frameColor", colour(item->frameColor));
    add("barcodeType", QString::number(item->barcodeType));
    add("imageFit", QString::number(item->imageFit));
    add("stripIndex", QString::number(item->stripIndex));
    add("utcOffset", number(double(item->utcOffset)));
    add("designMode", QString::number(item->designMode));
    for (auto it = item->intProperties.cbegin(); it != item->intProperties.cend(); ++it)
        add("intProperty", QStringLiteral("%1:%2").arg(it.key()).arg(it.value()));
    for (auto it = item->dateProperties.cbegin(); it != item->dateProperties.cend(); ++it)
        add("dateProperty", QStringLiteral("%1:%2").arg(it.key()).arg(it.value().toString(Qt::ISODate)));
    for (auto it = item->dateTimeProperties.cbegin(); it != item->dateTimeProperties.cend(); ++it)
        add("dateTimeProperty", QStringLiteral("%1:%2").arg(it.key()).arg(moment(it.value())));
    for (auto it = item->pointsProperties.cbegin(); it != item->pointsProperties.cend(); ++it)
        add("pointsProperty", QStringLiteral("%1:%2").arg(it.key()).arg(it.value()));
    // Left out by default, so that documents differing in nothing but these records describe
    // alike.
    if (withLegacy) {
        const EphemerisChartSettings &g = item->legacyGraph;
        add("legacyGraph", QStringLiteral("%1 %2 %3 %4 %5 %6").arg(g.angleStart).arg(g.angleEnd).arg(moment(g.dateTime))
                               .arg(g.typeStep).arg(g.count).arg(g.utc));
        add("legacyTable", item->legacyTable.date.toString(Qt::ISODate) + ' ' + QString::number(item->legacyTable.utc));
    }
    // A frame's content is described by the same function, two blanks further in. The recursion
    // ends at an item without content.
    if (item->content) {
        lines << QStringLiteral("content:");
        for (const QString &line : describe(item->content, withLegacy))
            lines << QStringLiteral("  ") + line;
        // A line that appears just for a broken link, so the two lists differ in length when one
        // document has it.
        if (item->content->frame != item)
            lines << QStringLiteral("content does not link back to its frame");
    }
    return lines;
}

QStringList describe(const ReportDocument &document, bool withLegacy)
{
    QStringList lines;
    lines << QStringLiteral("name=") + document.reportName
          << QStringLiteral("grid=%1 snap=%2 boundaries=%3 steps=%4 %5")
                 .arg(document.gridFlag).arg(document.snapFlag).arg(document.showBoundaries)
                 .arg(number(document.gridStepX), number(document.gridStepY));
    // Appends to the list outside it, with the page's place in front, so a difference can be
    // traced to one page.
    auto describePage = [&](const QString &where, const ReportPage *page) {
        // The first arg call fills %1 to %5 together, and the later ones go on with the lowest
        // number left. The order of the calls therefore has to match the numbers in the text.
        lines << where + QStringLiteral(": name=%1 size=%2 %3 paper=%4 %5 printCount=%6 reserved2=%7 background=%8 mode=%9")
                             .arg(page->name, number(page->size().width()), number(page->size().height()),
                                  number(page->paperSize().width()), number(page->paperSize().height()))
                             .arg(page->printCount).arg(page->reserved2).arg(colour(page->backgroundColor))
                             .arg(page->backgroundMode);
        lines << QStringLiteral("  backgroundImage=") + imageText(page->backgroundImage);
        // Tells whether the page shares the document's data source, not which one it is, so
        // documents with separate sources can still match.
        lines << QStringLiteral("  chartData=%1 designFlag=%2").arg(page->chartData == document.chartData).arg(page->designFlag);
        for (int i = 0; i < page->items.size(); ++i) {
            const CREPageItem *frame = page->items.at(i);
            lines << QStringLiteral("  item %1:").arg(i);
            for (const QString &line : describe(frame, withLegacy))
                lines << QStringLiteral("    ") + line;
            const CREPageItem *content = frame->content;
            if (content && content->type == ItemPageRef) {
                // The page is given as its index among the shared pages, -1 when it is not there.
                // A missing page makes the second value 0 without being dereferenced.
                lines << QStringLiteral("    refPage=%1 refThumbnail=%2")
                             .arg(document.sharedPages.indexOf(content->refPage))
                             .arg(content->refPage && content->refThumbnail == content->refPage->thumbnail);
            }
            if (frame->chartData != document.chartData || (content && content->chartData != document.chartData))
                lines << QStringLiteral("    not on the document's data source");
        }
    };
    for (int i = 0; i < document.sharedPages.size(); ++i)
        describePage(QStringLiteral("shared %1").arg(i), document.sharedPages.at(i));
    for (int i = 0; i < document.pageLists.size(); ++i) {
        for (int j = 0; j < document.pageLists.at(i).size(); ++j)
            describePage(QStringLiteral("list %1 page %2").arg(i).arg(j), document.pageLists.at(i).at(j));
    }
    // Both emptiness checks come before first(), which must not be called on an empty list.
    const bool currentIsFirst = !document.pageLists.isEmpty() && !document.pageLists.first().isEmpty()
        && document.currentPage == document.pageLists.first().first();
    lines << QStringLiteral("current page is the first=%1").arg(currentIsFirst);
    return lines;
}

// Covers the report's own values, which fillChartData sets. The return dates follow in list order,
// so a changed order counts as a difference.
QStringList describeOwnData(const ReportChartData &data)
{
    QStringList lines;
    lines << QStringLiteral("custom=%1 personalIndex=%2 partnerIndex=%3").arg(data.custom).arg(data.personalIndex()).arg(data.partnerIndex())
          << QStringLiteral("customDateTime=") + moment(data.customDateTime())
          << QStringLiteral("customPersonal=") + personText(data.customPersonalData())
          << QStringLiteral("customLocal=") + personText(data.customLocalData())
          << QStringLiteral("customPartner=") + personText(data.customPartnerData())
          << QStringLiteral("customAstroSettings=") + settingsText(data.customAstroSettings());
    for (const ReturnDateEntry &entry : data.returnDates)
        lines << QStringLiteral("returnDate=%1 %2").arg(entry.planet).arg(moment(entry.dateTime));
    return lines;
}

// pageCount must be at least 1: the document starts with a page, so for 0 the count below would
// not match and the process would end. side must be above 0, since a QImage without area is null
// and is stored without a PNG.
QByteArray layoutWithBackgrounds(ReportResources *resources, int pageCount, int side)
{
    // A picture as the layout file stores it: a marker, then PNG.
    auto stored = [](const QImage &image) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << image;
        return bytes;
    };
    QImage small(3, 2, QImage::Format_Grayscale8);
    small.fill(77);
    QImage large(side, side, QImage::Format_Grayscale8);
    large.fill(200);
    ReportChartData data;
    ReportDocument document(&data, resources, true);
    document.pageLists.first().first()->backgroundImage = small;
    // Starts at 1 because the new document already has the first page, which got its background
    // above.
    for (int i = 1; i < pageCount; ++i) {
        auto *page = new ReportPage(&data, resources, true);
        page->backgroundImage = small;
        document.pageLists.first().append(page);
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    if (ReportFile::save(out, document) != 0)
        qFatal("the layout with small backgrounds is not written");
    const QByteArray smallBytes = stored(small);
    // Each page has to contribute exactly one match. More would mean the same bytes also stand
    // elsewhere, fewer that the writer stores the picture differently, and the swap would then
    // give another file than asked for.
    if (bytes.count(smallBytes) != pageCount)
        qFatal("the backgrounds are not stored as expected");
    return bytes.replace(smallBytes, stored(large));
}

}
