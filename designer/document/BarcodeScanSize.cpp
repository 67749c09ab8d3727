/*
 * Derives the printed module width from the scale that fits the symbol into its item, and inverts
 * that relation to size an item.
 */
#include "BarcodeScanSize.h"

#include "BarcodeImage.h"
#include "ReportGeometry.h"

namespace {
constexpr double pageUnitsPerMillimetre = 4.0;
}

double BarcodeScanSize::moduleMillimetres(const QImage &symbol, int barcodeType, const QSizeF &itemSize)
{
    if (symbol.isNull())
        return 0.0;
    const double unitsPerPixel = fitScale(symbol.width(), symbol.height(), int(itemSize.width()), int(itemSize.height()));
    return unitsPerPixel * barcodeModulePixels(barcodeType) / pageUnitsPerMillimetre;
}

bool BarcodeScanSize::tooNarrowToScan(const QImage &symbol, int barcodeType, const QSizeF &itemSize)
{
    // A null symbol measures 0 and would otherwise count as too narrow.
    return !symbol.isNull() && moduleMillimetres(symbol, barcodeType, itemSize) < leastModuleMillimetres;
}

QSizeF BarcodeScanSize::comfortableItemSize(const QImage &symbol, int barcodeType)
{
    if (symbol.isNull())
        return QSizeF();
    // With 2 pixels per module this is 2 * 0.25 * 4 / 2 = 1 unit per pixel.
    const double unitsPerPixel = 2 * leastModuleMillimetres * pageUnitsPerMillimetre / barcodeModulePixels(barcodeType);
    return QSizeF(symbol.width() * unitsPerPixel, symbol.height() * unitsPerPixel);
}
