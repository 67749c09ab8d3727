#include "CREPageItem.h"

#include "BarcodeImage.h"
#include "BarcodeScanSize.h"
#include "Calculation.h"
#include "CivilTime.h"
#include "FittedText.h"
#include "FormatDateTime.h"
#include "LinearBarcodeEncoders.h"
#include "PersonalData.h"
#include "PlacedWords.h"
#include "ReportChartData.h"
#include "TimeZone.h"
#include "ReportGeometry.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportPaintOptions.h"
#include "ReportResources.h"
#include "ReportTextBlock.h"
#include "ZodiacSign.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
const QColor placeholderGrey(50, 50, 50, 255);
// Dark enough on white for a note (5.9:1).
const QColor warningRed(0xC0, 0x00, 0x00);
constexpr double captionIconWidth = 18.0;
constexpr double referenceOpacity = 0.8;
constexpr double maximumPenWidth = 1000.0;

// The font as painted: antialiased, and a size given in points taken as that many pixels. Made
// on a copy, so a painted item keeps its point size in memory and in a file saved later.
QFont paintedFont(const QFont &itemFont)
{
    QFont font = itemFont;
    font.setStyleStrategy(QFont::PreferAntialias);
    if (font.pixelSize() == -1 && font.pointSize() > 0)
        font.setPixelSize(font.pointSize());
    return font;
}

// Whether Qt's raster engine draws text safely under transform. It draws the glyphs of a small
// font (by the area the transform gives them) from images made at the transformed size; when
// the transform stretches far more one way than the other (a shear, a frame squeezed flat) those
// images grow very long and thin, and from about two thousand pixels long Qt's glyph rendering
// writes past its buffers and the program dies. A ratio of 100 between the longest and the
// shortest stretch keeps every glyph image below some 640 pixels. A perspective transform or one
// that flattens everything is drawn the safe way too.
bool drawsTextSafely(const QTransform &transform)
{
    constexpr double mostStretchRatio = 100.0;
    if (transform.type() >= QTransform::TxProject)
        return false;
    const double squares = transform.m11() * transform.m11() + transform.m12() * transform.m12()
        + transform.m21() * transform.m21() + transform.m22() * transform.m22();
    const double area = std::fabs(transform.m11() * transform.m22() - transform.m12() * transform.m21());
    // The stretches s1 >= s2 have s1 * s2 = area and s1^2 + s2^2 = squares, so s1 / s2 + s2 / s1
    // = squares / area.
    return area > 0 && squares / area <= mostStretchRatio + 1.0 / mostStretchRatio;
}

// The longest side of the picture an item is painted on when its transform is not safe for text.
constexpr double mostDetourSide = 2048.0;

// Where a picture of sw x sh pixels goes in an item w wide, by the horizontal part of the
// alignment: left unless it asks for the centre (dx) or the right.
int pictureX(int alignment, double w, int sw, int dx)
{
    const int horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return dx;
    if (horizontal & Qt::AlignRight)
        return int(w - sw);
    return 0;
}

// A picture scaled to fit the item, at its top edge, placed by the alignment.
void drawFittedPicture(QPainter *painter, const QImage &picture, const QSizeF &size, int alignment)
{
    if (picture.isNull())
        return;
    int dx = 0;
    const double scale = fitScale(picture.width(), picture.height(), int(size.width()), int(size.height()), &dx);
    const int sw = qMax(1, int(scale * picture.width()));
    const int sh = qMax(1, int(scale * picture.height()));
    painter->drawImage(QRect(pictureX(alignment, size.width(), sw, dx), 0, sw, sh), picture);
}

struct FieldValue
{
    bool found = false;
    bool zodiac = false;
    QString text;
};

// The value of a data-field key for the report's person and partner, and its local data and
// moment. The print date is today at the report's place.
FieldValue fieldValue(const QString &key, const PersonalData &person, const PersonalData &partner,
                      const PersonalData &local, const QDateTime &moment)
{
    // Every date in the user's date order, as the birth fields show it.
    auto dayText = [](const QDate &date) { return formatDateTime(QDateTime(date, QTime(0, 0)), DateOnly); };
    // The birth date and time, with the record's offset from UTC as a clock reads it (local mean
    // time to the second: "UTC -0:01:15"). The offset is one unit: a line may break before "UTC",
    // never after it.
    auto dateText = [&dayText](const PersonalData &p) {
        const std::optional<int> offset = p.utcOffsetSeconds();
        if (!p.date.isValid() || !offset)
            return dayText(p.date);
        return formatDateTime(p.dateTime(), DateTimeMin) + QStringLiteral(" UTC\u00A0") + offsetText(*offset);
    };
    auto coordinates = [](const PersonalData &p) { return p.latitudeText() + QLatin1Char(' ') + p.longitudeText(); };
    FieldValue value;
    value.found = true;
    if (key == QLatin1String("#full_name"))
        value.text = person.name;
    else if (key == QLatin1String("#birthdate"))
        value.text = dateText(person);
    else if (key == QLatin1String("#zodiac"))
        value.zodiac = true;
    else if (key == QLatin1String("#city_name"))
        value.text = person.placeText(false);
    else if (key == QLatin1String("#city_coordinate"))
        value.text = coordinates(person);
    else if (key == QLatin1String("#partner_full_name"))
        value.text = partner.name;
    else if (key == QLatin1String("#partner_birthdate"))
        value.text = dateText(partner);
    else if (key == QLatin1String("#partner_zodiac"))
        value.zodiac = true;
    else if (key == QLatin1String("#partner_city_name"))
        value.text = partner.placeText(false);
    else if (key == QLatin1String("#partner_city_coordinate"))
        value.text = coordinates(partner);
    else if (key == QLatin1String("#print_date"))
        value.text = dayText(CivilTime::present(local).date());
    else if (key == QLatin1String("#chart_moment")) {
        PersonalData here = local;
        here.setDateTime(CivilTime::localTime(local, moment));
        value.text = dateText(here);
    }
    else
        value.found = false;
    return value;
}
} // namespace

// What one paint call gives the painter of an item's content: the painter already in the item's
// coordinates, the options and resources of the page, and the text set-up the text items share.
struct ItemPaintCall
{
    QPainter *painter;
    const ReportPaintOptions *options;
    const ReportResources *resources;
    QColor background;
    double w;
    double h;
    QFont font;
    QRectF textRect;

    void setUpText(const QColor &color) const
    {
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        painter->setFont(font);
        painter->setPen(QPen(QBrush(color), 1, Qt::SolidLine));
    }
};

// The painters of the item types, one function each, chosen by the table in CREPageItem::paint.
// A friend of the item for the outline and the chart items' painting.
struct CREPageItemPainting
{
    static void frame(CREPageItem &item, const ItemPaintCall &call)
    {
        QPainter *painter = call.painter;
        const CREPageItem *content = item.content;
        // A content item is only missing from a damaged file; the outline is still drawn.
        if (content && content->type != ItemShape)
            painter->setClipPath(item.outline, Qt::IntersectClip);
        if (content)
            item.content->paint(painter, call.options, call.resources, call.background);
        if ((content && content->frameLine != 0) || (!call.options->printing && call.options->showBoundaries)) {
            const QColor lineColor = content && content->frameLine != 0 ? content->frameColor : call.resources->handleColor;
            painter->setPen(QPen(QBrush(lineColor), 1, Qt::SolidLine));
            painter->setBrush(Qt::NoBrush);
            painter->setClipping(false);
            painter->drawPath(item.outline);
        }
    }

    static void image(CREPageItem &item, const ItemPaintCall &call)
    {
        if (!item.image.isNull())
            call.painter->drawImage(QRectF(0, 0, call.w, call.h), item.image);
    }

    static void label(CREPageItem &item, const ItemPaintCall &call)
    {
        call.setUpText(item.color);
        const double w = call.w;
        const double h = call.h;
        const QRectF measured = call.painter->boundingRect(QRectF(0, 0, w, h), item.alignment, item.text);
        call.painter->drawText(QRectF(w / 2 - measured.width() / 2 - 1, h / 2 - measured.height() / 2 - 1,
                                      measured.width() + 2, measured.height() + 2),
                               item.alignment, item.text);
    }

    static void shape(CREPageItem &item, const ItemPaintCall &call)
    {
        QPainter *painter = call.painter;
        painter->fillPath(item.outline, QBrush(item.color));
        if (item.penWidth > 0) {
            // Whole pixels: a width below 1 gives Qt's one-pixel line.
            painter->setPen(QPen(QBrush(item.penColor), int(qMin(item.penWidth, maximumPenWidth)),
                                 Qt::PenStyle(item.penStyle)));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(item.outline);
        }
    }

    static void caption(CREPageItem &item, const ItemPaintCall &call)
    {
        call.setUpText(item.color);
        QRectF rect(1, 0, call.w - 1, call.h);
        if (!call.options->printing && !call.options->thumbnail) {
            call.painter->drawImage(QPointF(0, 0), call.resources->images[ReportResources::DataFieldIcon]);
            rect = QRectF(captionIconWidth, 0, call.w - captionIconWidth, call.h);
        }
        call.painter->drawText(rect, item.alignment | Qt::TextWordWrap, item.text);
    }

    static void dataField(CREPageItem &item, const ItemPaintCall &call)
    {
        QPainter *painter = call.painter;
        call.setUpText(item.color);
        const ReportChartData *chartData = item.chartData;
        const PersonalData person = chartData ? chartData->personalData() : PersonalData();
        const PersonalData partner = chartData ? chartData->partnerData() : PersonalData();
        const PersonalData local = chartData ? chartData->localData() : PersonalData();
        const FieldValue value = fieldValue(item.key, person, partner, local, chartData ? chartData->dateTime() : QDateTime());
        const QRectF valueRect(1, 0, call.w - 2, call.h);
        if (value.zodiac) {
            const PersonalData &whose = item.key == QLatin1String("#zodiac") ? person : partner;
            // No moment, no Sun sign: the field stays empty like a date field.
            if (whose.date.isValid() && whose.time.isValid()) {
                Calculation calculation;
                calculation.setPersonalData(whose);
                const ZodiacSign sign = zodiacSignAt(calculation.sunSign(QDateTime()));
                ReportTextBlock(sign.glyph, capitalize(sign.name), valueRect, call.font, item.color, item.alignment,
                                item.designMode)
                    .paint(painter);
            }
        } else if (value.found) {
            // A name or place in a right-to-left script keeps its blanks in the recorded page.
            if (PlacedWords::needed(value.text))
                PlacedWords::draw(painter, valueRect, item.alignment | Qt::TextWordWrap, value.text);
            else
                drawValue(painter, valueRect, item.alignment, value.text);
        } else if (item.showCaption) {
            painter->drawText(call.textRect, item.alignment | Qt::TextWordWrap, item.text);
        }
        if (item.showText)
            painter->drawText(call.textRect, item.alignment | Qt::TextWordWrap, item.text);
    }

    // A value drawn whole where it fits in its box, down to three quarters of its size where it
    // is a little too long (a birth to the second in a one-line box); one far too long (a name of
    // a thousand letters) shows the lines the box holds, the last ended with "…". Never cut at
    // the box's edges.
    static void drawValue(QPainter *painter, const QRectF &box, int alignment, const QString &text)
    {
        const int flags = alignment | Qt::TextWordWrap;
        const QFont font = painter->font();
        const int pixels = font.pixelSize();
        const int smallest = pixels > 0 ? (pixels * 3 + 3) / 4 : pixels;
        for (int size = pixels; size >= smallest; --size) {
            QFont smaller = font;
            if (size > 0)
                smaller.setPixelSize(size);
            painter->setFont(smaller);
            const QRectF needed = painter->boundingRect(box, flags, text);
            if (needed.height() <= box.height() && needed.width() <= box.width()) {
                painter->drawText(box, flags, text);
                painter->setFont(font);
                return;
            }
        }
        painter->setFont(font);
        FittedText::paint(painter, text, box, alignment);
    }

    static void listImage(CREPageItem &item, const ItemPaintCall &call)
    {
        QPainter *painter = call.painter;
        painter->setFont(QFont(QStringLiteral("Arial"), 36));
        painter->setPen(QPen(QBrush(placeholderGrey), 1, Qt::SolidLine));
        const QImage &placeholder = call.resources->images[ReportResources::PlaceholderPicture];
        if (item.imageFit == 0)
            painter->drawImage(QPointF(0, 0), placeholder);
        else if (item.imageFit == 1 && !call.options->printing)
            drawFittedPicture(painter, placeholder, item.size, item.alignment);
        if (!call.options->printing)
            painter->drawText(QRectF(0, 0, call.w, call.h), QString::number(item.listIndex + 1), QTextOption());
    }

    static void pageReference(CREPageItem &item, const ItemPaintCall &call)
    {
        QPainter *painter = call.painter;
        if (call.options->printing) {
            if (item.refPage && item.listIndex >= 0)
                item.refPage->paint(painter, call.options, call.resources, false);
            return;
        }
        painter->setPen(QPen(QBrush(placeholderGrey), 0, Qt::SolidLine));
        if (item.refThumbnail) {
            painter->setOpacity(referenceOpacity);
            painter->drawImage(QRectF(0, 0, call.w, call.h), *item.refThumbnail);
            painter->setOpacity(1.0);
        }
        painter->setFont(QFont(QStringLiteral("Arial"), 24));
        painter->drawText(QRectF(0, 0, call.w, call.h), QStringLiteral("#") + QString::number(item.orderNumber + 1),
                          QTextOption());
        if (item.frameLine == 0)
            painter->drawRect(QRectF(0, 0, call.w, call.h));
    }

    static void imageStrip(CREPageItem &item, const ItemPaintCall &call)
    {
        if (call.options->printing)
            return;
        const QImage &placeholder = call.resources->images[ReportResources::PlaceholderPicture];
        if (item.imageFit == 0)
            call.painter->drawImage(QPointF(0, 0), placeholder);
        else if (item.imageFit == 1)
            drawFittedPicture(call.painter, placeholder, item.size, item.alignment);
    }

    static void barcode(CREPageItem &item, const ItemPaintCall &call)
    {
        const QImage symbol = paintBarcode(item.text, item.barcodeType, item.color);
        call.painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        drawFittedPicture(call.painter, symbol, item.size, item.alignment);
        if (call.options->printing)
            return;
        QStringList notes;
        const QByteArray bytes = item.text.toUtf8();
        if (const char check = replacedCheckDigit(std::string(bytes.constData(), std::size_t(bytes.size())), item.barcodeType))
            notes << QObject::tr("Wrong check digit: %1 is printed").arg(QLatin1Char(check));
        if (BarcodeScanSize::tooNarrowToScan(symbol, item.barcodeType, item.size))
            notes << QObject::tr("Too narrow to scan: widen the item");
        if (!notes.isEmpty())
            markBarcodeWarning(call, notes.join(QLatin1Char('\n')));
    }

    // The designer's warning on a bar code that does not print what it should: bars too thin for
    // a reader, or another check digit than the one typed. A red dashed outline and the note on
    // white in its top left corner. The note takes the largest size up to 12 pixels at which it
    // fits the item whole; an item too small even for its smallest size shows the lines it holds,
    // the last ended with "…", never a note cut by the item's edges. Never printed.
    static void markBarcodeWarning(const ItemPaintCall &call, const QString &note)
    {
        constexpr int largestNotePixels = 12;
        constexpr int smallestNotePixels = 4;
        QPainter *painter = call.painter;
        painter->save();
        painter->setPen(QPen(warningRed, 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(0.5, 0.5, call.w - 1, call.h - 1));
        const QRectF room(2, 2, call.w - 4, call.h - 4);
        const int flags = Qt::AlignLeft | Qt::AlignTop;
        QFont font = call.font;
        int pixels = qBound(smallestNotePixels, int(call.h / 3), largestNotePixels);
        for (; pixels > smallestNotePixels; --pixels) {
            font.setPixelSize(pixels);
            painter->setFont(font);
            const QRectF needed = painter->boundingRect(room, flags | Qt::TextWordWrap, note);
            if (needed.width() <= room.width() && needed.height() <= room.height())
                break;
        }
        font.setPixelSize(pixels);
        painter->setFont(font);
        const QFontMetricsF metrics(font, painter->device());
        const QList<FittedText::Line> lines = FittedText::lines(note, font, room, flags, painter->device());
        QRectF ground;
        for (const FittedText::Line &line : lines)
            ground |= QRectF(line.rect.topLeft(), QSizeF(metrics.horizontalAdvance(line.text), line.rect.height()));
        painter->fillRect(ground, Qt::white);
        painter->setPen(warningRed);
        for (const FittedText::Line &line : lines)
            painter->drawText(line.rect, flags | Qt::TextSingleLine, line.text);
        painter->restore();
    }

    static void chart(CREPageItem &item, const ItemPaintCall &call) { item.paintChartItem(call.painter); }
};

namespace {
using ContentPainter = void (*)(CREPageItem &, const ItemPaintCall &);

// The painter of each item type, indexed by ReportItemType; ItemNone paints nothing.
const ContentPainter contentPainters[] = {
    nullptr,                                 // ItemNone
    CREPageItemPainting::frame,              // ItemFrame
    CREPageItemPainting::image,              // ItemImage
    CREPageItemPainting::label,              // ItemLabel
    CREPageItemPainting::shape,              // ItemShape
    CREPageItemPainting::caption,            // ItemCaption
    CREPageItemPainting::dataField,          // ItemText
    CREPageItemPainting::listImage,          // ItemListImage
    CREPageItemPainting::pageReference,      // ItemPageRef
    CREPageItemPainting::imageStrip,         // ItemImageStrip
    CREPageItemPainting::barcode,            // ItemBarcode
    CREPageItemPainting::chart,              // ItemChart
    CREPageItemPainting::chart,              // ItemGrid
    CREPageItemPainting::chart,              // ItemTable
    CREPageItemPainting::chart,              // ItemGraph
    CREPageItemPainting::chart,              // ItemPlanetTable
    CREPageItemPainting::chart,              // ItemMoonTable
    CREPageItemPainting::chart,              // ItemAspectTable
    CREPageItemPainting::chart,              // ItemMap
    CREPageItemPainting::chart,              // ItemPeriodTable
};
static_assert(sizeof(contentPainters) / sizeof(contentPainters[0]) == ItemTypeEnd,
              "one painter for every item type");
} // namespace

void CREPageItem::paint(QPainter *painter, const ReportPaintOptions *options, const ReportResources *resources,
                        const QColor &background)
{
    static const ReportResources noResources;
    if (!resources)
        resources = &noResources;
    paintColor = background;
    // A type outside the table comes only from a damaged file: nothing to paint.
    if (!isItemType(type))
        return;
    painter->save();
    const QTransform placed = transform * painter->transform();
    const double w = size.width();
    const double h = size.height();
    // The item's content in its own coordinates, on target as it stands.
    const auto paintContentOn = [&](QPainter *target) {
        const ItemPaintCall call{target, options, resources, background, w, h, paintedFont(font), QRectF(2, 2, w - 3, h - 3)};
        contentPainters[type](*this, call);
    };
    if (painter->paintEngine()->type() != QPaintEngine::Raster || drawsTextSafely(placed)) {
        painter->setTransform(placed);
        paintContentOn(painter);
    } else {
        // Painted upright on a picture of its own, which is then drawn placed: Qt draws a
        // picture under any transform.
        // An item without area has nothing to paint; scaled, both sides are at most the longest
        // side allowed.
        const bool hasArea = w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h);
        const double scale = hasArea ? std::min(1.0, mostDetourSide / std::max(w, h)) : 0.0;
        const QSize pixels = hasArea ? QSize(int(std::ceil(w * scale)), int(std::ceil(h * scale))) : QSize();
        if (!pixels.isEmpty()) {
            QImage detour(pixels, QImage::Format_ARGB32_Premultiplied);
            detour.fill(Qt::transparent);
            {
                QPainter upright(&detour);
                upright.setRenderHints(painter->renderHints());
                upright.scale(scale, scale);
                paintContentOn(&upright);
            }
            painter->setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale) * placed);
            painter->drawImage(QPointF(0, 0), detour);
        }
    }
    painter->restore();
}
