#include "StoredColor.h"

bool StoredColor::read(QDataStream &stream, QColor &color)
{
    // Before data-stream version 7 a colour is a bare RGB value, and any value is a colour.
    if (stream.version() < QDataStream::Qt_4_0) {
        stream >> color;
        return stream.status() == QDataStream::Ok;
    }
    // The model as one signed byte, then alpha, three components and a padding field.
    qint8 model = 0;
    quint16 fields[5] = {};
    stream >> model;
    for (quint16 &field : fields)
        stream >> field;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (model < QColor::Invalid || model > QColor::ExtendedRgb) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    // Qt's own reader then makes the colour of the checked bytes.
    QByteArray checked;
    QDataStream out(&checked, QIODevice::WriteOnly);
    out.setVersion(stream.version());
    out.setByteOrder(stream.byteOrder());
    out << model;
    for (quint16 field : fields)
        out << field;
    QDataStream in(checked);
    in.setVersion(stream.version());
    in.setByteOrder(stream.byteOrder());
    in >> color;
    return true;
}
