#pragma once

#include <QFont>
#include <QString>

// What a reading layout read from a file may bring into a reading. Its texts are rich-text
// documents, as the layout editors write them; a layout someone sent may hold anything, and the
// reading shows them in the window and exports them as HTML. So each text is taken apart and
// written anew with only the markup the rich-text engine knows: no script or other active
// element, no event attribute, and no address of anything outside: a picture only from the
// resource bundle or a data: address (the layout's own pictures travel in the file beside the
// texts), a link only to a place in the same text, no style that loads from an address. A data:
// picture is shown decoded whole: it is kept only when its header gives a size within the bounds
// of the layout's own pictures (a side, and the text's pictures together in memory). Text,
// paragraphs and the editors' own formatting stay as they were. A font keeps a family name
// without the characters that would end the style it is written into, and gets the given point
// size when its own is no finite positive number.
// Pure functions, any thread.
namespace LayoutMarkupFilter {
QString filtered(const QString &html);
void repairFont(QFont &font, int defaultPointSize);
}
