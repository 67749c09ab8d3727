/*
 * Builds the style sheets of every theme once, at construction, and then hands them out by role.
 * The constructor takes the catalogue's sheets as the untinted base theme, derives six more by
 * recolouring them, loads the report pictures and selects theme 0. setTheme copies the chosen
 * theme's sheets into currentSheets, which applyStyleSheet reads, and sets themeIndex, which
 * tintColor and tintImage follow. A widget keeps the sheet it was given, so after a change of
 * theme the sheets must be applied again.
 */
#include "CStyleManager.h"

#include "GlobalOptions.h"
#include "Paths.h"

#include <QWidget>

namespace {

struct TintedTheme
{
    const char *name;
    QColor tint;
};

// Painted around a page where a corner picture is missing: the dark field the page lies on.
const QColor fallbackCornerColor(0x20, 0x20, 0x20);

} // namespace

CStyleManager::CStyleManager(const QString &folder)
    : imageFolder(folder.isEmpty() ? resourceDir() + QStringLiteral("/images/") : folder)
{
    const int pointSize = GlobalOptions::pointSize();
    // The cast drops the fraction: a ppp of 1.25 and a default size of 10 give 12.
    const int textEditPointSize = static_cast<int>(GlobalOptions::ppp() * GlobalOptions::defaultPointSize());
    const StyleSheetCatalogue catalogue(pointSize, imageFolder, textEditPointSize);

    StyleTheme base;
    base.sheets = catalogue.sheets();
    base.untinted = true;
    // Names and themes are appended in step, so one index serves both lists; the base theme is
    // index 0.
    themeNames.append(QStringLiteral("Chocolate"));
    themes.append(base);

    const TintedTheme tintedThemes[] = {
        {"Blue", QColor(200, 220, 255)},     {"Blue Sky", QColor(99, 188, 249)},
        {"Lavender", QColor(204, 185, 240)}, {"Rose", QColor(255, 213, 236)},
        {"Moss", QColor(204, 237, 224)},     {"Beige", QColor(233, 213, 192)},
    };
    for (const TintedTheme &entry : tintedThemes) {
        themeNames.append(QString::fromLatin1(entry.name));
        StyleTheme theme;
        theme.tint = entry.tint;
        // Tinting always starts from the base sheets, so the tint of one theme never builds on
        // that of another.
        for (int i = 0; i < StyleSheetCatalogue::SheetCount; ++i) {
            // Light text stays white in every theme.
            theme.sheets[i] = i == StyleSheetCatalogue::LightTextSheet ? base.sheets[i]
                                                                       : tintStyleSheet(base.sheets[i], entry.tint);
        }
        themes.append(theme);
    }

    loadReportImages();
    // Comes after the list is filled, because setTheme copies its sheets from an entry of it.
    setTheme(0);
}

CStyleManager::~CStyleManager() = default;

void CStyleManager::loadReportImages()
{
    ReportResources &res = reportResources;
    const struct {
        const char *file;
        QImage *target;
    } edges[] = {
        {"repage-left.png", &res.left},    {"repage-right.png", &res.right},   {"repage-top.png", &res.top},
        {"repage-bot.png", &res.bottom},   {"repage-lt.png", &res.topLeft},    {"repage-rt.png", &res.topRight},
        {"repage-lb.png", &res.bottomLeft}, {"repage-rb.png", &res.bottomRight},
    };
    for (const auto &edge : edges)
        loadImage(imageFolder + QLatin1String(edge.file), edge.target);

    // Samples the outermost pixel of each corner picture, so the pictures have to be loaded first.
    // For a missing picture width() - 1 is -1, a coordinate cornerColor never reads.
    res.cornerTopLeft = cornerColor(res.topLeft, 0, 0);
    res.cornerTopRight = cornerColor(res.topRight, res.topRight.width() - 1, 0);
    res.cornerBottomLeft = cornerColor(res.bottomLeft, 0, res.bottomLeft.height() - 1);
    res.cornerBottomRight = cornerColor(res.bottomRight, res.bottomRight.width() - 1, res.bottomRight.height() - 1);
    res.white = QColor(255, 255, 255, 255);

    auto &frame = res.itemFrame.images;
    loadImage(imageFolder + QStringLiteral("move-s.png"), &frame[MoveHandleImage]);
    loadImage(imageFolder + QStringLiteral("rotate-s.png"), &frame[RotateHandleImage]);
    loadImage(imageFolder + QStringLiteral("datafield-i.png"), &frame[DataFieldImage]);
    loadImage(imageFolder + QStringLiteral("datafieldtitle-i.png"), &frame[DataFieldTitleImage]);
    loadImage(imageFolder + QStringLiteral("repimage.png"), &frame[ImageItemImage]);
}

// A corner picture that did not load gives the fixed field colour instead of reading outside it.
QColor CStyleManager::cornerColor(const QImage &image, int x, int y)
{
    if (image.isNull())
        return fallbackCornerColor;
    QColor color(image.pixel(x, y));
    color.setAlpha(255);
    return color;
}

// StyleNone returns before setStyleSheet, so the widget keeps the sheet it has; a kind without a
// case gets the general sheet.
void CStyleManager::applyStyleSheet(QWidget *widget, int kind) const
{
    using C = StyleSheetCatalogue;
    C::Sheet sheet = C::GeneralSheet;
    switch (kind) {
    case StyleNone: return;
    case StyleDialog:
    case StyleEdit: sheet = C::DialogSheet; break;
    case StyleFlatText: sheet = C::FlatTextSheet; break;
    case StyleSelectButton: sheet = C::SelectButtonSheet; break;
    case StylePanelLabel: sheet = C::PanelLabelSheet; break;
    case StyleDarkFrame: sheet = C::DarkFrameSheet; break;
    case StylePanel: sheet = C::PanelSheet; break;
    case StyleLabel: sheet = C::GreyTextSheet; break;
    case StyleImageButton: sheet = C::ImageButtonSheet; break;
    case StyleList: sheet = C::ListSheet; break;
    case StyleTree: sheet = C::TreeItemSheet; break;
    case StyleLightLabel: sheet = C::LightTextSheet; break;
    default: break;
    }
    widget->setStyleSheet(currentSheets.at(sheet));
}

void CStyleManager::setTheme(int index)
{
    // An index outside the list, such as 7 with the seven themes, selects the base theme.
    if (index < 0 || index >= themes.size())
        index = 0;
    themeIndex = index;
    currentSheets = themes.at(index).sheets;
}

QColor CStyleManager::tinted(const QColor &color, const QColor &tint)
{
    // Only the brightness of the source colour survives, as the whole-number mean of its channels:
    // #1775F5 gives (23 + 117 + 245) / 3 = 128. Black and white have means of 0 and 255 and stay
    // black and white under any tint.
    const int grey = (color.blue() + color.green() + color.red()) / 3;
    // Hue from the HSL model and saturation from the HSV model of the same tint, as the themes
    // were designed.
    return QColor::fromHsl(tint.hslHue(), tint.hsvSaturation(), grey, 255);
}

QColor CStyleManager::tintColor(const QColor &color) const
{
    const StyleTheme &theme = themes.at(themeIndex);
    // The base theme returns the colour with its alpha; a tinted theme returns it opaque.
    if (theme.untinted)
        return color;
    return tinted(color, theme.tint);
}

QImage CStyleManager::tintImage(const QImage &image) const
{
    if (image.isNull())
        return QImage();
    // A 32-bit copy, so that palette pictures take colours that are not in their palette.
    QImage result = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // Read from the source picture, where pixel() already resolves palette entries to
            // colours.
            const QRgb source = image.pixel(x, y);
            // The picture's own transparency is put back over the tinted colour.
            const QColor color = tintColor(QColor::fromRgba(source));
            result.setPixel(x, y, qRgba(color.red(), color.green(), color.blue(), qAlpha(source)));
        }
    }
    return result;
}

// Copies the sheet and rewrites each # with the six hex digits after it, so a # may stand only
// before a six-digit colour; three-digit colours and id selectors do not fit this scan.
QString CStyleManager::tintStyleSheet(const QString &sheet, const QColor &tint)
{
    QString result;
    result.reserve(sheet.size());
    for (int i = 0; i < sheet.size(); ++i) {
        const QChar c = sheet.at(i);
        if (c != QLatin1Char('#')) {
            result += c;
            continue;
        }
        const int value = sheet.mid(i + 1, 6).toInt(nullptr, 16);
        const QColor original((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
        const QColor colour = tinted(original, tint);
        // Packs the channels back into one number, padded with zeros to six digits: 200, 220, 255
        // becomes c8dcff, and 0, 0, 10 becomes 00000a rather than a.
        const uint rgb = static_cast<uint>(colour.red() * 65536 + colour.green() * 256 + colour.blue());
        result += QLatin1Char('#') + QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0'));
        // Skips the six digits; the loop's own step passes the #.
        i += 6;
    }
    return result;
}

// The target is overwritten even when loading fails, then with a null image, so callers can test
// isNull() instead of the return value.
bool CStyleManager::loadImage(const QString &path, QImage *target)
{
    QImage image;
    const bool loaded = image.load(path);
    *target = image;
    return loaded;
}
