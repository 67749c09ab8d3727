/*
 * Turns a text into a symbol picture along two paths. QR codes are drawn here from the encoder's
 * module matrix, while the linear types go through a table that pairs an encoder with a renderer:
 * the encoder checks the UTF-8 input and produces the string that the renderer draws.
 */
#include "BarcodeImage.h"

#include "BarcodeType.h"
#include "LinearBarcodeEncoders.h"
#include "LinearBarcodeRenderer.h"
#include "QrEncoder.h"

#include <memory>
#include <string>

namespace {
constexpr int qrPixelsPerModule = 10;
}

QImage renderQrCode(const QString &text, const QColor &colour)
{
    const QByteArray bytes = text.toUtf8();
    auto encoder = std::make_unique<QrEncoder>();
    if (bytes.isEmpty() || !encoder->encodeData(QrEncoder::LevelL, 0, true, -1, bytes.constData(), bytes.size()))
        return QImage();
    const int count = encoder->moduleCount();
    QImage image(count * qrPixelsPerModule, count * qrPixelsPerModule, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb dark = colour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Integer division maps each block of 10 by 10 pixels to one module: x = 27 falls in
            // column 2. Light modules keep the white fill.
            if (encoder->isDark(x / qrPixelsPerModule, y / qrPixelsPerModule))
                line[x] = dark;
        }
    }
    return image;
}

int barcodeModulePixels(int type)
{
    return type == BarcodeQrCode ? qrPixelsPerModule : LinearBarcodeRenderer::modulePixels;
}

QImage paintBarcode(const QString &text, int type, const QColor &colour)
{
    if (type == BarcodeQrCode)
        return renderQrCode(text, colour);
    using Encoder = bool (*)(const std::string &, std::string &);
    using Renderer = QImage (*)(const std::string &, const QColor &);
    struct Symbology
    {
        Encoder encode;
        Renderer render;
    };
    // Indexed by type - BarcodeCodabar, so the rows must keep the order of the BarcodeType values.
    static const Symbology symbologies[] = {
        {encodeCodabar, LinearBarcodeRenderer::renderCodabar},
        {encodeCode128, LinearBarcodeRenderer::renderCode128},
        {encodeCode39, LinearBarcodeRenderer::renderCode39},
        {encodeCode93, LinearBarcodeRenderer::renderCode93},
        {encodeEan13, LinearBarcodeRenderer::renderEanUpc},
        {encodeEan8, LinearBarcodeRenderer::renderEanUpc},
        {encodeInterleaved2of5, nullptr},
        {encodeMsi, LinearBarcodeRenderer::renderMsi},
        {encodePostnet, LinearBarcodeRenderer::renderPostnet},
        {encodeUpcA, LinearBarcodeRenderer::renderEanUpc},
    };
    if (type < BarcodeCodabar || type > BarcodeUpcA)
        return QImage();
    const QByteArray bytes = text.toUtf8();
    const std::string input(bytes.constData(), std::size_t(bytes.size()));
    const Symbology &symbology = symbologies[type - BarcodeCodabar];
    std::string encoded;
    if (!symbology.encode(input, encoded))
        return QImage();
    // This renderer also takes the original text, which the Renderer signature cannot pass. Its
    // table row holds a null pointer, so this branch must stay ahead of the general call.
    if (type == BarcodeInterleaved2of5)
        return LinearBarcodeRenderer::renderInterleaved2of5(encoded, text, colour);
    return symbology.render(encoded, colour);
}
