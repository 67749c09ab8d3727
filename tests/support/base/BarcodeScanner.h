#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Reads bar codes back with zbarimg (Debian's zbar-tools), an independent decoder, for the
// round-trip tests of the bar-code encoders. Images get a white quiet zone before they are
// scanned; all images of one call go through a single zbarimg run.
namespace BarcodeScanner {
bool available();
// Scans each image for one symbol of the symbology (a zbar name: "qrcode", "code128", "ean13"...)
// and returns the data of each, in order, as the bytes decoded (no character-set conversion).
// An image that yields nothing or not exactly its expected data shows up in the result as a
// differing entry; failures are only located one by one, when the batch does not match.
QList<QByteArray> scan(const QList<QImage> &images, const QString &symbology, const QList<QByteArray> &expected,
                       int quietZone);
}
