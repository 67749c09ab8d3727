#include "CREPageItem.h"

#include "BarcodeImage.h"
#include "FormatDateTime.h"
#include "PersonalData.h"
#include "ReportChartData.h"
#include "ReportDateText.h"
#include "TimeZone.h"
#include "ReportGeometry.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportPaintOptions.h"
#include "ReportResources.h"
#include "ReportTextBlock.h"
#include "ZodiacSign.h"

#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace {
const QColor placeholderGrey(50, 50, 50, 255);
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

// The value of a data-field key for the report's person and partner.
FieldValue fieldValue(const QString &key, const PersonalData &person, const PersonalData &partner)
{
    // The birth date and time in the user's date order, with the record's offset from UTC.
    auto dateText = [](const PersonalData &p) {
        const std::optional<int> offset = p.utcOffsetSeconds();
        if (!p.date.isValid() || !offset)
            return reportDateText(p.date);
        return formatDateTime(p.dateTime(), DateTimeMin) + QLatin1Char(' ') + utcText(float(*offset / 3600.0));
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
        value.text = reportDateText(QDate::currentDate());
    else
        value.found = false;
    return value;
}
} // namespace

void CREPageItem::paint(QPainter *painter, const ReportPaintOptions *options, const ReportResources *resources,
                        const QColor &background)
{
    static const ReportResources noResources;
    if (!resources)
        resources = &noResources;
    paintColor = background;
    painter->save();
    painter->setTransform(transform * painter->transform());
    const QFont itemFont = paintedFont(font);
    const double w = size.width();
    const double h = size.height();
    const QRectF textRect(2, 2, w - 3, h - 3);
    auto setUpText = [&]() {
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        painter->setFont(itemFont);
        painter->setPen(QPen(QBrush(color), 1, Qt::SolidLine));
    };

    switch (type) {
    case ItemFrame:
        // A content item is only missing from a damaged file; the outline is still drawn.
        if (content && content->type != ItemShape)
            painter->setClipPath(outline, Qt::IntersectClip);
        if (content)
            content->paint(painter, options, resources, background);
        if ((content && content->frameLine != 0) || (!options->printing && options->showBoundaries)) {
            const QColor lineColor = content && content->frameLine != 0 ? content->frameColor : resources->handleColor;
            painter->setPen(QPen(QBrush(lineColor), 1, Qt::SolidLine));
            painter->setBrush(Qt::NoBrush);
            painter->setClipping(false);
            painter->drawPath(outline);
        }
        break;
    case ItemImage:
        if (!image.isNull())
            painter->drawImage(QRectF(0, 0, w, h), image);
        break;
    case ItemLabel: {
        setUpText();
        const QRectF measured = painter->boundingRect(QRectF(0, 0, w, h), alignment, text);
        painter->drawText(QRectF(w / 2 - measured.width() / 2 - 1, h / 2 - measured.height() / 2 - 1,
                                 measured.width() + 2, measured.height() + 2), alignment, text);
        break;
    }
    case ItemShape:
        painter->fillPath(outline, QBrush(color));
        if (penWidth > 0) {
            // Whole pixels: a width below 1 gives Qt's one-pixel line.
            painter->setPen(QPen(QBrush(penColor), int(qMin(penWidth, maximumPenWidth)), Qt::PenStyle(penStyle)));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(outline);
        }
        break;
    case ItemCaption: {
        setUpText();
        QRectF rect(1, 0, w - 1, h);
        if (!options->printing && !options->thumbnail) {
            painter->drawImage(QPointF(0, 0), resources->images[ReportResources::DataFieldIcon]);
            rect = QRectF(captionIconWidth, 0, w - captionIconWidth, h);
        }
        painter->drawText(rect, alignment | Qt::TextWordWrap, text);
        break;
    }
    case ItemText: {
        setUpText();
        const PersonalData person = chartData ? chartData->personalData() : PersonalData();
        const PersonalData partner = chartData ? chartData->partnerData() : PersonalData();
        const FieldValue value = fieldValue(key, person, partner);
        const QRectF valueRect(1, 0, w - 2, h);
        if (value.zodiac) {
            const PersonalData &whose = key == QLatin1String("#zodiac") ? person : partner;
            // No moment, no Sun sign: the field stays empty like a date field.
            if (whose.date.isValid() && whose.time.isValid()) {
                const ZodiacSign sign = zodiacSignAt(whose.sunSign());
                ReportTextBlock(sign.glyph, capitalize(sign.name), valueRect, itemFont, color, alignment, designMode)
                    .paint(painter);
            }
        } else if (value.found) {
            painter->drawText(valueRect, alignment | Qt::TextWordWrap, value.text);
        } else if (showCaption) {
            painter->drawText(textRect, alignment | Qt::TextWordWrap, text);
        }
        if (showText)
            painter->drawText(textRect, alignment | Qt::TextWordWrap, text);
        break;
    }
    case ItemListImage: {
        painter->setFont(QFont(QStringLiteral("Arial"), 36));
        painter->setPen(QPen(QBrush(placeholderGrey), 1, Qt::SolidLine));
        const QImage &placeholder = resources->images[ReportResources::PlaceholderPicture];
        if (imageFit == 0)
            painter->drawImage(QPointF(0, 0), placeholder);
        else if (imageFit == 1 && !options->printing)
            drawFittedPicture(painter, placeholder, size, alignment);
        if (!options->printing)
            painter->drawText(QRectF(0, 0, w, h), QString::number(listIndex + 1), QTextOption());
        break;
    }
    case ItemPageRef:
        if (options->printing) {
            if (refPage && listIndex >= 0)
                refPage->paint(painter, options, resources, false);
            break;
        }
        painter->setPen(QPen(QBrush(placeholderGrey), 0, Qt::SolidLine));
        if (refThumbnail) {
            painter->setOpacity(referenceOpacity);
            painter->drawImage(QRectF(0, 0, w, h), *refThumbnail);
            painter->setOpacity(1.0);
        }
        painter->setFont(QFont(QStringLiteral("Arial"), 24));
        painter->drawText(QRectF(0, 0, w, h), QStringLiteral("#") + QString::number(orderNumber + 1), QTextOption());
        if (frameLine == 0)
            painter->drawRect(QRectF(0, 0, w, h));
        break;
    case ItemImageStrip:
        if (!options->printing) {
            const QImage &placeholder = resources->images[ReportResources::PlaceholderPicture];
            if (imageFit == 0)
                painter->drawImage(QPointF(0, 0), placeholder);
            else if (imageFit == 1)
                drawFittedPicture(painter, placeholder, size, alignment);
        }
        break;
    case ItemBarcode:
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        drawFittedPicture(painter, paintBarcode(text, barcodeType, color), size, alignment);
        break;
    default:
        if (type >= ItemChart && type <= ItemPeriodTable)
            paintChartItem(painter);
        break;
    }
    painter->restore();
}
