#pragma once

#include <QImage>
#include <QSizeF>

// How wide a bar-code item's modules come out on paper: its symbol picture is fitted to the item
// (keeping its proportions, as the item paints it) and page units are quarter millimetres. A
// module under 0.25 mm is more than a 300 dpi reader can tell apart, so the designer marks such
// an item and sizes a new one well above it. Pure functions, any thread.
namespace BarcodeScanSize {
constexpr double leastModuleMillimetres = 0.25;

// The printed width of one module of the symbol drawn in an item of the given size; 0 for a
// symbol that cannot be drawn.
double moduleMillimetres(const QImage &symbol, int barcodeType, const QSizeF &itemSize);

// The symbol is drawn, and too narrow to be read.
bool tooNarrowToScan(const QImage &symbol, int barcodeType, const QSizeF &itemSize);

// The item size at which the symbol prints twice the least module width; an empty size for a
// symbol that cannot be drawn.
QSizeF comfortableItemSize(const QImage &symbol, int barcodeType);
} // namespace BarcodeScanSize
