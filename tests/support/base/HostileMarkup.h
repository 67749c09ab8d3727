#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Markup and pictures of the kind a sent reading layout may carry to do harm, shared by the
// suites that check the layouts' filter and the readings page and by the tool that writes the
// fuzzing seeds. Pure functions, any thread.
namespace HostileMarkup {
// A PNG file that says it is width x height pixels and holds no pixel data: what a reader reads
// to tell the size (signature, header, the start of the data) is whole. Decoded, such a picture
// would take width x height x 4 bytes; this one is 57 bytes.
QByteArray pngHeaderOfSize(quint32 width, quint32 height);
// Picture elements naming the file at the absolute path in each way a text may try to reach
// past the program's bundle: climbing out of it or out of the folder of the window's own files,
// by a file address, by its path or a host, with escapes (once and twice) and with backslashes.
QString picturesNaming(const QString &path);
// The picture addresses the rich-text engine names in a text it read: what it would load.
QStringList pictureNames(const QString &html);
// A small picture file written into folder, as one a sent text might name; its path, or an
// empty text when it could not be written.
QString plantedPicture(const QString &folder);
// A square picture of noise, the same at every call: stored as PNG it takes about as many bytes
// as its pixels, so a layout carrying it is a file of many megabytes to read and decode.
QImage noisePicture(int side);
}
