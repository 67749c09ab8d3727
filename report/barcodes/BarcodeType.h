#pragma once

// The symbology of a bar-code item, as stored in its barcodeType field and offered in this order
// by the designer's "Bar code" list (the list index is the value).
enum BarcodeType {
    BarcodeQrCode = 0,
    BarcodeCodabar = 1,
    BarcodeCode128 = 2,
    BarcodeCode39 = 3,
    BarcodeCode93 = 4,
    BarcodeEan13 = 5,
    BarcodeEan8 = 6,
    BarcodeInterleaved2of5 = 7,
    BarcodeMsi = 8,
    BarcodePostnet = 9,
    BarcodeUpcA = 10,
};
