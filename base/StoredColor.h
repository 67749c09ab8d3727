#pragma once

#include <QColor>
#include <QDataStream>

// A colour read back from a stream. Qt's reader takes the stored colour model as it stands, and
// a model outside Qt's list is undefined behaviour wherever the colour is then copied or asked for
// its model; so the model is checked before Qt reads the colour. Stateless; any thread.
namespace StoredColor {
// Reads one colour; a model that is none of Qt's sets the stream's status to corrupt and leaves
// color as it was. Returns whether the stream is still good.
bool read(QDataStream &stream, QColor &color);
}
