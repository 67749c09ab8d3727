#pragma once

#include <QFont>
#include <QString>

// What a reading layout read from a file may bring into a reading. Its texts are rich-text
// documents, as the layout editors write them; a layout someone sent may hold anything, and the
// reading shows them in the window and exports them as HTML. So each text is taken apart and
// written anew with only the markup the rich-text engine knows: no script or other active
// element, no event attribute, and no address of anything outside: a picture only from the
// resource bundle (an entry that exists there, see PictureAddress) or a data: address (the
// layout's own pictures travel in the file beside the texts), a link only to a place in the same
// text, no style that loads from an address. A data: picture is shown decoded whole: it is kept
// only when its header gives a size within the bounds of the layout's own pictures (a side, and
// all pictures of the layout together in memory). A picture element whose picture is left out
// goes whole. Text, paragraphs and the editors' own formatting stay as they were. A font keeps a
// family name without the characters that would end the style it is written into, and gets the
// given point size when its own is no finite positive number.
// Pure functions, any thread.
namespace LayoutMarkupFilter {
// What the pictures of one layout may still take decoded, shared by all its texts, and why
// pictures were left out of them.
struct Pictures {
    explicit Pictures(qint64 bytesLeft) : bytesLeft(bytesLeft) {}
    qint64 bytesLeft;
    // An address that names neither a bundle entry nor a data: picture.
    bool outsideLeftOut = false;
    // A data: picture beyond the side a layout's picture may have, or one whose size its data
    // do not tell.
    bool tooLargeLeftOut = false;
    // A data: picture beyond what the layout's pictures may still take.
    bool overBudgetLeftOut = false;
};

QString filtered(const QString &html, Pictures &pictures);
void repairFont(QFont &font, int defaultPointSize);
}
