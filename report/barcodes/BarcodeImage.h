#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The picture of a bar-code item: its text as a symbol of the item's BarcodeType, bars in the
// given colour on white, without a quiet zone; a null image when nothing can be drawn (an empty
// text, a text the symbology does not take, an unknown type, a symbol too large). Texts are
// encoded as UTF-8, whatever the computer's locale. GUI thread only (fonts of the captions).

// type: a BarcodeType; any other value gives a null image.
QImage paintBarcode(const QString &text, int type, const QColor &colour);

// A QR Code of level L, the smallest version and the best mask, 10 pixels per module.
QImage renderQrCode(const QString &text, const QColor &colour);

// The width in the picture's pixels of one module (the narrowest bar or space) of a symbol of the
// given BarcodeType: what decides, once the picture is fitted to an item, whether a reader can
// tell the bars apart.
int barcodeModulePixels(int type);
