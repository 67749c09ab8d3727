#include "ClosedTextDocument.h"

#include "PictureAddress.h"
#include "ReadingPictures.h"

#include <QByteArray>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QVector>

#include <algorithm>
#include <functional>

namespace {

// The readings' own pictures (from the reading databases) are data: pictures up to the side of
// a picture file; a layout's are smaller (the layout filter holds them to its own bounds).
QString readable(const QString &address)
{
    return PictureAddress::readable(address, ReadingPictures::maxFileSide);
}

// Gives the format's picture addresses their readable form; false when it had none to change.
// A background picture that is not readable goes; a picture of its own is left to the caller.
bool closeFormat(QTextFormat &format)
{
    bool changed = false;
    if (format.hasProperty(QTextFormat::BackgroundImageUrl)) {
        const QString address = format.stringProperty(QTextFormat::BackgroundImageUrl);
        const QString closed = readable(address);
        if (closed.isEmpty()) {
            format.clearProperty(QTextFormat::BackgroundImageUrl);
            // The placeholder the document resolved it to, which would be written out as an
            // address of its own.
            if (format.background().style() == Qt::TexturePattern)
                format.clearBackground();
        }
        else if (closed != address)
            format.setProperty(QTextFormat::BackgroundImageUrl, closed);
        changed = closed != address;
    }
    if (format.isImageFormat()) {
        const QString address = format.stringProperty(QTextFormat::ImageName);
        const QString closed = readable(address);
        if (!closed.isEmpty() && closed != address) {
            format.setProperty(QTextFormat::ImageName, closed);
            changed = true;
        }
    }
    return changed;
}

struct Span {
    int position;
    int length;
};

} // namespace

QString ClosedTextDocument::closedHtml(const QString &html)
{
    ClosedTextDocument document;
    document.setHtml(html);
    QVector<Span> picturesLeftOut;
    bool changed = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        if (closeFormat(blockFormat)) {
            QTextCursor(block).setBlockFormat(blockFormat);
            changed = true;
        }
        for (auto fragments = block.begin(); !fragments.atEnd(); ++fragments) {
            const QTextFragment fragment = fragments.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() && readable(format.toImageFormat().name()).isEmpty()) {
                picturesLeftOut.append({fragment.position(), fragment.length()});
                continue;
            }
            if (closeFormat(format)) {
                QTextCursor cursor(&document);
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                cursor.setCharFormat(format);
                changed = true;
            }
        }
    }
    const std::function<void(QTextFrame *)> closeFrame = [&](QTextFrame *frame) {
        QTextFrameFormat frameFormat = frame->frameFormat();
        if (closeFormat(frameFormat)) {
            frame->setFrameFormat(frameFormat);
            changed = true;
        }
        if (auto *table = qobject_cast<QTextTable *>(frame))
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    QTextTableCell cell = table->cellAt(row, column);
                    QTextCharFormat cellFormat = cell.format();
                    if (cell.row() == row && cell.column() == column && closeFormat(cellFormat)) {
                        cell.setFormat(cellFormat);
                        changed = true;
                    }
                }
        for (QTextFrame *child : frame->childFrames())
            closeFrame(child);
    };
    closeFrame(document.rootFrame());
    // From the end, so that the positions before each are still where they were found.
    std::reverse(picturesLeftOut.begin(), picturesLeftOut.end());
    for (const Span &span : qAsConst(picturesLeftOut)) {
        QTextCursor cursor(&document);
        cursor.setPosition(span.position);
        cursor.setPosition(span.position + span.length, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (!changed && picturesLeftOut.isEmpty())
        return html;
    return document.toHtml("utf-8");
}

QVariant ClosedTextDocument::picture(const QUrl &address)
{
    const QString closed = readable(address.toString(QUrl::FullyEncoded));
    if (closed.isEmpty())
        return {};
    QImage image;
    if (PictureAddress::isData(closed)) {
        const int comma = closed.indexOf(QLatin1Char(','));
        const QByteArray payload = closed.midRef(comma + 1).toLatin1();
        const bool base64 = closed.leftRef(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
        image = QImage::fromData(base64 ? QByteArray::fromBase64(payload) : QByteArray::fromPercentEncoding(payload));
    } else {
        // "qrc:/path" is read as the bundle's ":/path".
        image = QImage(closed.mid(3));
    }
    return image.isNull() ? QVariant() : QVariant(image);
}

QVariant ClosedTextDocument::loadResource(int type, const QUrl &name)
{
    // Style sheets and other resources a text might name are never loaded.
    if (type != QTextDocument::ImageResource)
        return {};
    // A picture the document does not resolve is one transparent pixel, never nothing: given
    // nothing, the rich-text engine loads a picture's name as a file path of its own accord.
    static const QImage placeholder = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    const QVariant image = picture(name);
    return image.isValid() ? image : QVariant(placeholder);
}
