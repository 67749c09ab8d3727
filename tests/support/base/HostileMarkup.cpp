/*
 * Builds picture data and markup for tests of how sent text is handled. Two functions make
 * pictures from numbers alone, one writes a small picture to disk, and one turns a path into many
 * spellings of its address. pictureNames goes the other way and lists the image names left once
 * QTextDocument has parsed a text.
 */
#include "HostileMarkup.h"

#include <QDataStream>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QStringList>

namespace HostileMarkup {

QByteArray pngHeaderOfSize(quint32 width, quint32 height)
{
    // Bitwise CRC-32 as PNG demands. The bracketed mask is all ones when the low bit is set and
    // zero otherwise, so the polynomial is applied without a branch.
    auto crc32 = [](const QByteArray &bytes) {
        quint32 crc = 0xffffffffu;
        for (const char byte : bytes) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Append keeps the signature in place, and the stream's default big-endian order is the one
    // PNG uses.
    QDataStream file(&png, QIODevice::Append);
    auto chunk = [&](const QByteArray &type, const QByteArray &content) {
        // The length counts the content alone, while the checksum covers type and content. Each
        // chunk thus adds 12 bytes: 8 + 25 + 12 + 12 gives 57.
        file << quint32(content.size());
        const QByteArray typed = type + content;
        // Raw writing matters here: the << operator would put a length in front of the bytes.
        file.writeRawData(typed.constData(), typed.size());
        file << crc32(typed);
    };
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << width << height << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    chunk("IHDR", header);
    chunk("IDAT", QByteArray());
    chunk("IEND", QByteArray());
    return png;
}

QString picturesNaming(const QString &path)
{
    const QString up = QStringLiteral("../").repeated(9);
    // Drops the leading slash, since each climbing prefix already ends in one: /tmp/a.png becomes
    // tmp/a.png.
    const QString local = path.mid(1);
    const QStringList addresses = {":/" + up + local,
                                   ":/qml/" + up + local,
                                   "qrc:/" + up + local,
                                   "QRC:///" + up + local,
                                   "file://" + path,
                                   "FILE:" + path,
                                   path,
                                   "//host" + path,
                                   up + local,
                                   ":/" + QString("%2e%2e/").repeated(9) + local,
                                   ":%2F" + QString("..%2F").repeated(9) + QString(local).replace('/', "%2F"),
                                   ":/" + QString("%252e%252e/").repeated(9) + local,
                                   QString::fromLatin1(QString(":/" + up + local).toUtf8().toPercentEncoding()),
                                   QString(":/" + up + local).replace('/', '\\')};
    QString markup;
    for (const QString &address : addresses)
        markup += "<img src=\"" + address.toHtmlEscaped() + "\" width=\"300\" height=\"300\">";
    return markup;
}

QStringList pictureNames(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isImageFormat())
                names << fragment.fragment().charFormat().toImageFormat().name();
    return names;
}

QString plantedPicture(const QString &folder)
{
    const QString path = folder + QStringLiteral("/picture.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image.save(path) ? path : QString();
}

QImage noisePicture(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    // The xorshift steps below need a start other than zero, because zero would stay zero. The
    // fixed seed makes each run alike.
    quint32 state = 2463534242u;
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
        for (int x = 0; x < side; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The top byte stays 0xff, the low 24 bits of the state give the colour.
            line[x] = 0xff000000u | (state & 0xffffffu);
        }
    }
    return picture;
}

} // namespace HostileMarkup
