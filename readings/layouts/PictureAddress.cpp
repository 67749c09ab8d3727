#include "PictureAddress.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

namespace {

// Percent escapes are undone until none is left, so that an escape of an escape ("%252e") is
// read as what it finally spells; an address still holding one after a few rounds is refused.
constexpr int maxUnescapeRounds = 4;

bool unescape(QString &text)
{
    for (int round = 0; round < maxUnescapeRounds; ++round) {
        if (!text.contains(QLatin1Char('%')))
            return true;
        text = QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
    }
    return !text.contains(QLatin1Char('%'));
}

// The path within the bundle, with dot segments resolved; empty when it climbs above the root.
QString rootedPath(const QString &path)
{
    QStringList segments;
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            if (segments.isEmpty())
                return {};
            segments.removeLast();
            continue;
        }
        segments.append(segment);
    }
    return segments.isEmpty() ? QString() : QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

} // namespace

QString PictureAddress::bundleAddress(const QString &address)
{
    QString text = address.trimmed();
    if (!unescape(text))
        return {};
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A query, a fragment or a control character is nothing a bundle entry's name holds.
    for (const QChar ch : qAsConst(text))
        if (ch < QLatin1Char(' ') || ch == QLatin1Char('?') || ch == QLatin1Char('#'))
            return {};
    QString path;
    if (text.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive)) {
        path = text.mid(4);
        // "qrc://name/..." names a host: no bundle has one. "qrc:///..." has an empty one.
        if (path.startsWith(QLatin1String("//")) && !path.startsWith(QLatin1String("///")))
            return {};
    } else if (text.startsWith(QLatin1String(":/"))) {
        path = text.mid(1);
    } else {
        return {};
    }
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    path = rootedPath(path);
    if (path.isEmpty() || !QFileInfo(QLatin1Char(':') + path).isFile())
        return {};
    return QStringLiteral("qrc:") + path;
}

bool PictureAddress::isData(const QString &address)
{
    return address.trimmed().startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive);
}

QSize PictureAddress::dataPictureSize(const QString &address)
{
    const QString text = address.trimmed();
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QSize();
    const QString header = text.left(comma).toLower();
    const QByteArray payload = text.midRef(comma + 1).toLatin1();
    QByteArray bytes = header.endsWith(QLatin1String(";base64")) ? QByteArray::fromBase64(payload)
                                                                    : QByteArray::fromPercentEncoding(payload);
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QSize();
    return QImageReader(&buffer).size();
}

QString PictureAddress::readable(const QString &address, int maxSide)
{
    if (isData(address)) {
        const QSize size = dataPictureSize(address);
        if (!size.isValid() || size.width() > maxSide || size.height() > maxSide)
            return {};
        return address.trimmed();
    }
    return bundleAddress(address);
}
