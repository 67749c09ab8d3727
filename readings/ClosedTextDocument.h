#pragma once

#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

// A rich-text document that resolves no address against the disk or the network: the pictures
// it shows come from the program's resource bundle or from data: addresses in the text no
// larger than a reading's picture file may be (see PictureAddress), whatever its text names;
// any other picture is one transparent pixel, and any other resource is empty. The readings
// are printed and exported through it, and the window's view is given its closedHtml, so that
// a picture address that reached a reading past the layout filter still opens nothing. Owned
// by its creator; the thread that made it.
class ClosedTextDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

    // The text as a closed reader of it may take it: every picture (and background picture)
    // whose address the document would not resolve left out, the bundle's written as absolute
    // bundle addresses. The text itself when it names no such address; otherwise the document
    // the rich-text engine read from it, written anew. For readers that resolve addresses on
    // their own (the window's text view, a browser opening an exported file).
    static QString closedHtml(const QString &html);
    // What the document resolves a picture address to: an image, or an empty value.
    static QVariant picture(const QUrl &address);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
