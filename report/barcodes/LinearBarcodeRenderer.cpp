/*
 * Draws the encoded strings of the linear symbologies into QImages. Most of the public methods
 * only fill a Layout with a pattern table, spacing and caption rules and pass it to render, which
 * measures the string first and then paints bars and captions from left to right. renderPostnet
 * and renderInterleaved2of5 paint on their own: the first tells its bars apart by height, the
 * second gets finished modules and needs no table. Each path returns a null QImage when there is
 * nothing to draw or the picture would be wider than maximumWidth, so callers must be ready for
 * one.
 */
#include "LinearBarcodeRenderer.h"

#include "BarcodePatterns.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>

#include <vector>

namespace {
constexpr int moduleWidth = LinearBarcodeRenderer::modulePixels;
constexpr int barHeight = 131;     // rows 0 to 130
constexpr int longBarHeight = 141; // rows 0 to 140, into the caption band
constexpr int canvasHeight = 150;
// The band shares its first row with the last row of the normal bars and ends on row 149 (130 + 20
// - 1), the last of the canvas.
constexpr int captionTop = 130;
constexpr int captionHeight = 20;
constexpr int rightMargin = 5;

QFont captionFont()
{
    // Sized in pixels, not points, so the text keeps its proportion to the 20-row band whatever
    // the resolution.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    return font;
}

// How one symbology places its characters and captions.
struct Layout
{
    const BarPattern *(*patternOf)(unsigned char);
    int gap = 0;              // pixels after each character
    int captionLeft = 0;      // caption rectangle from E - n - captionLeft ...
    int captionRight = 0;     // ... to E + captionRight, E the x after the character, n its modules
    bool centred = true;      // else left-aligned
    bool digitCaptions = false; // trailing value: a digit to print, or long bars
    int drawnModules = 1000;  // modules drawn of each pattern; the rest is blank
    int firstCaptioned = 0;   // positions with captions: firstCaptioned <= i < length - captionsEndBefore
    int captionsEndBefore = 0;
};

QString captionOf(const BarPattern &pattern, const Layout &layout)
{
    // A trailing 0 is the printable digit 0 here, but means "no caption" in the character tables
    // below, hence >= 0 against > 0.
    if (layout.digitCaptions)
        return pattern.trailing >= 0 ? QString::number(pattern.trailing) : QString();
    return pattern.trailing > 0 ? QString(QChar(pattern.trailing)) : QString();
}

QImage render(const std::string &encoded, const QColor &colour, const Layout &layout)
{
    std::vector<const BarPattern *> patterns;
    patterns.reserve(encoded.size());
    long long width = 0;
    for (const char key : encoded) {
        const BarPattern *pattern = layout.patternOf(static_cast<unsigned char>(key));
        // Nulls are stored too, so that an index into patterns is also the position in encoded,
        // which firstCaptioned and captionsEndBefore count in.
        patterns.push_back(pattern);
        if (pattern)
            width += moduleWidth * static_cast<long long>(pattern->modules.size()) + layout.gap;
        // Tested at every character: an overlong string stops early, and the width converted to
        // int below is known to be within the limit.
        if (width + rightMargin > LinearBarcodeRenderer::maximumWidth)
            return QImage();
    }
    if (width == 0)
        return QImage();
    QImage image(int(width) + rightMargin, canvasHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(captionFont());
    painter.setPen(colour);
    const int length = int(encoded.size());
    int x = 0;
    for (int i = 0; i < length; ++i) {
        const BarPattern *pattern = patterns[std::size_t(i)];
        if (!pattern)
            continue;
        // LongBars counts only in the digit tables; elsewhere trailing is a character code.
        const int height = pattern->trailing == BarPattern::LongBars && layout.digitCaptions ? longBarHeight : barHeight;
        const int n = int(pattern->modules.size());
        for (int m = 0; m < n; ++m, x += moduleWidth) {
            if (m < layout.drawnModules && pattern->modules[std::size_t(m)] == '1')
                painter.fillRect(x, 0, moduleWidth, height, colour);
        }
        // Taken before the gap is added, so the caption lines up with the bars and not with the
        // space after them.
        const int end = x;
        x += layout.gap;
        const QString caption = captionOf(*pattern, layout);
        if (caption.isEmpty() || i < layout.firstCaptioned || i >= length - layout.captionsEndBefore)
            continue;
        // QRect includes both corner points, hence the - 1. n enters as one pixel per module, not
        // scaled by moduleWidth: a Code 128 pattern of 11 modules ending at x = 100 gets columns
        // 85 (100 - 11 - 4) to 103.
        const QRect rect(QPoint(end - n - layout.captionLeft, captionTop),
                         QPoint(end + layout.captionRight, captionTop + captionHeight - 1));
        painter.drawText(rect, (layout.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop, caption);
    }
    return image;
}
} // namespace

QImage LinearBarcodeRenderer::renderCodabar(const std::string &encoded, const QColor &colour)
{
    Layout layout;
    layout.patternOf = codabarPattern;
    layout.gap = 2 * moduleWidth;
    layout.captionLeft = 6;
    layout.captionRight = 1;
    return render(encoded, colour, layout);
}

QImage LinearBarcodeRenderer::renderCode39(const std::string &encoded, const QColor &colour)
{
    Layout layout;
    layout.patternOf = code39Pattern;
    layout.gap = 2 * moduleWidth;
    layout.captionLeft = 6;
    layout.captionRight = 1;
    return render(encoded, colour, layout);
}

QImage LinearBarcodeRenderer::renderCode128(const std::string &encoded, const QColor &colour)
{
    Layout layout;
    layout.patternOf = code128Pattern;
    layout.captionLeft = 4;
    layout.captionRight = 3;
    layout.firstCaptioned = 1;    // not the start character...
    // For the text "AB" the encoded string has 5 characters, so positions 1 and 2 are captioned
    // and 3 and 4 are not.
    layout.captionsEndBefore = 2; // ... nor the check and stop characters
    return render(encoded, colour, layout);
}

QImage LinearBarcodeRenderer::renderCode93(const std::string &encoded, const QColor &colour)
{
    Layout layout;
    layout.patternOf = code93Pattern;
    layout.captionLeft = 4;
    layout.captionRight = 3;
    layout.firstCaptioned = 1;    // not the start character...
    layout.captionsEndBefore = 3; // ... nor the two check characters and the stop character
    return render(encoded, colour, layout);
}

QImage LinearBarcodeRenderer::renderEanUpc(const std::string &encoded, const QColor &colour)
{
    Layout layout;
    layout.patternOf = eanUpcPattern;
    layout.captionLeft = 4;
    layout.captionRight = -3;
    layout.centred = false;
    layout.digitCaptions = true;
    // Modules past the seventh stay white but still move x on, so they act as spacing.
    layout.drawnModules = 7;
    return render(encoded, colour, layout);
}

QImage LinearBarcodeRenderer::renderMsi(const std::string &encoded, const QColor &colour)
{
    Layout layout;
    layout.patternOf = msiPattern;
    layout.captionLeft = 4;
    layout.captionRight = -3;
    layout.centred = false;
    layout.digitCaptions = true;
    return render(encoded, colour, layout);
}

QImage LinearBarcodeRenderer::renderPostnet(const std::string &encoded, const QColor &colour)
{
    constexpr int pitch = 6;
    constexpr int height = 20;
    // Counted with the same skipping of unknown keys as the drawing loop, so the image is exactly
    // as wide as its bars need.
    long long bars = 0;
    for (const char key : encoded) {
        if (const BarPattern *pattern = postnetPattern(static_cast<unsigned char>(key)))
            bars += static_cast<long long>(pattern->modules.size());
    }
    if (bars == 0 || pitch * bars > maximumWidth)
        return QImage();
    QImage image(int(pitch * bars), height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    int k = 0;
    for (const char key : encoded) {
        const BarPattern *pattern = postnetPattern(static_cast<unsigned char>(key));
        if (!pattern)
            continue;
        for (const char bar : pattern->modules) {
            // Tall bars fill all 20 rows, short ones rows 10 to 19, so both stand on the bottom
            // edge. k runs on across characters, which keeps the pitch even: bars start at x = 2,
            // 8, 14 and so on.
            const int top = bar == '1' ? 0 : height / 2;
            painter.fillRect(2 + pitch * k, top, 2, height - top, colour);
            ++k;
        }
    }
    return image;
}

QImage LinearBarcodeRenderer::renderInterleaved2of5(const std::string &modules, const QString &caption,
                                                    const QColor &colour)
{
    constexpr int height = 80;
    constexpr int barRows = 61; // rows 0 to 60
    const long long width = moduleWidth * static_cast<long long>(modules.size()) + 2;
    if (modules.empty() || width > maximumWidth)
        return QImage();
    QImage image(int(width), height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (std::size_t i = 0; i < modules.size(); ++i) {
        // The modules are byte values 1 and 0 as encodeInterleaved2of5 writes them, not the
        // characters '1' and '0' of the pattern tables.
        if (modules[i] == 1)
            painter.fillRect(int(moduleWidth * i), 0, moduleWidth, barRows, colour);
    }
    QString digits = caption;
    // The encoder drops everything but digits, and so does the caption. A leading 0 the encoder
    // adds for an odd count is in the bars alone: "123" is drawn as 0123 with 123 under it.
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    painter.setFont(captionFont());
    painter.setPen(colour);
    painter.drawText(QRect(QPoint(0, 60), QPoint(image.width() - 1, height - 1)), Qt::AlignHCenter | Qt::AlignTop, digits);
    return image;
}
