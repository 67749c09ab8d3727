#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <string>

// Draws the encoded strings of LinearBarcodeEncoders as images: bars in the given colour on
// white, 2 pixels per module, 130 pixels high (guards of EAN and UPC 140), with the
// human-readable characters in a 20-pixel band below. The image is sized from the symbol before
// anything is drawn, so no symbol is cut; one wider than maximumWidth gives a null image, and
// so does an empty string. Characters without a pattern are skipped. GUI thread only (fonts).
class LinearBarcodeRenderer
{
public:
    static constexpr int maximumWidth = 32000;
    // The narrowest bar or space of every symbol drawn here (Postnet's bars too).
    static constexpr int modulePixels = 2;

    static QImage renderCodabar(const std::string &encoded, const QColor &colour);
    static QImage renderCode128(const std::string &encoded, const QColor &colour);
    static QImage renderCode39(const std::string &encoded, const QColor &colour);
    static QImage renderCode93(const std::string &encoded, const QColor &colour);
    // EAN-13, EAN-8 and UPC-A.
    static QImage renderEanUpc(const std::string &encoded, const QColor &colour);
    static QImage renderMsi(const std::string &encoded, const QColor &colour);
    // Full and half bars on a 6-pixel pitch, 20 pixels high, without captions.
    static QImage renderPostnet(const std::string &encoded, const QColor &colour);
    // modules: one byte per module, 1 bar; caption: the digits of it are printed below.
    static QImage renderInterleaved2of5(const std::string &modules, const QString &caption, const QColor &colour);
};
