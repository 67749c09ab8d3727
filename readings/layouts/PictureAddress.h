#pragma once

#include <QSize>
#include <QString>

// Which picture addresses a reading may resolve, and as what. A reading shows texts of layouts
// someone sent, so an address is taken only when it names a picture that cannot reach past the
// program: an entry of the program's own resource bundle, or a data: picture carried in the
// text. A bundle address is read as the bundle reads it (percent escapes, the scheme in any
// case, backslashes as slashes, dot segments), and written anew as "qrc:/<path>": an absolute
// address that every reader of the text resolves within the bundle, never against a folder on
// disk. Pure functions, any thread.
namespace PictureAddress {
// "qrc:/<path>" for an address that names an existing file of the resource bundle without
// leaving its root; empty for any other address.
QString bundleAddress(const QString &address);
bool isData(const QString &address);
// The size a data: picture's header gives, without decoding the picture; invalid when the data
// are no picture whose format tells its size.
QSize dataPictureSize(const QString &address);
// The address a reading may resolve: the bundle address as above, or a data: picture at most
// maxSide pixels on a side; empty for any other.
QString readable(const QString &address, int maxSide);
}
