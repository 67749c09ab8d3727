/*
 * Checks StoredFont::read against QFont's own stream operator by giving both the same bytes and
 * comparing what comes out. Each data row supplies the bytes, the byte order, the stream version
 * and whether the stream has failed before. For each reader readWith prepares a fresh stream, runs
 * the reader once and gathers the results in an Outcome. One test compares fonts, status and
 * position over whole, cut and odd streams; the other takes text lengths far beyond the data,
 * where the size of the device reads counts as well.
 */
#include "StoredFont.h"
#include "PreparedReadStream.h"

#include <QBuffer>
#include <QTest>

// Fonts read back from streams of any bytes: a font that reads is the one Qt's own reader gives,
// and a stored text length that runs past the end is found before room for it is reserved.
class TestStoredFont : public QObject {
    Q_OBJECT

    struct Outcome {
        QFont font;
        QDataStream::Status status = QDataStream::Ok;
        qint64 position = 0;
        // The largest read the buffer recorded; it shows whether a claimed text length was turned
        // into a request to the device.
        qint64 largestRead = 0;
    };

    // Reads a font from bytes with the reader given, the stream set up as given.
    template <typename Reader>
    static Outcome readWith(const QByteArray &bytes, QDataStream::ByteOrder order, int version, bool failedBefore,
                            const QFont &before, Reader reader)
    {
        PreparedReadStream read(bytes, order, version, failedBefore);
        Outcome outcome;
        // Set before the read, so that a font the reader left alone can be told from one it
        // replaced.
        outcome.font = before;
        reader(read.stream, outcome.font);
        outcome.status = read.stream.status();
        outcome.position = read.buffer.pos();
        outcome.largestRead = read.buffer.largestRead;
        return outcome;
    }

    static QFont sampleFont()
    {
        // The family has nine characters, 18 bytes in the stream. The "null family" row skips
        // exactly that many, so a different family needs a different count there.
        QFont font(QStringLiteral("Noto Sans"), 11, QFont::Bold, true);
        font.setStyleName(QStringLiteral("Condensed"));
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        return font;
    }

    static QByteArray fontBytes(const QFont &font, int version, QDataStream::ByteOrder order = QDataStream::BigEndian)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Order and version must be set before the font is written, and the row must give the
        // reader the same two: the version decides which fields the stream holds.
        out.setByteOrder(order);
        out.setVersion(version);
        out << font;
        return bytes;
    }

    static QByteArray text(const QString &value)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << value;
        return bytes;
    }

    // Four bytes where a text's length is expected, so that a row can claim any length whatever
    // follows it.
    static QByteArray length(quint32 value)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << value;
        return bytes;
    }

    // Shared by both data functions. Rows must stream their values in this order, and the byte
    // order travels as an int, which the tests cast back.
    static void addColumns()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("failedBefore");
    }

private slots:
    void readsAsQtDoes_data()
    {
        addColumns();
        const int big = QDataStream::BigEndian;
        const int current = QDataStream::Qt_5_6;
        const QByteArray whole = fontBytes(sampleFont(), current);
        // The extra byte 7 must stay unread: the compared position shows whether a reader stops
        // where the font ends.
        QTest::newRow("whole font") << whole + "\x07" << big << current << false;
        QTest::newRow("little endian") << fontBytes(sampleFont(), current, QDataStream::LittleEndian)
                                       << int(QDataStream::LittleEndian) << current << false;
        QTest::newRow("cut after the texts") << whole.left(whole.size() - 12) << big << current << false;
        // The size is given because a plain literal would end at its first zero byte. Two bytes
        // are half of a length field.
        QTest::newRow("length cut short") << QByteArray("\x00\x00", 2) << big << current << false;
        QTest::newRow("nothing left") << QByteArray() << big << current << false;
        // 0xffffffff is how Qt stores a null string. It replaces the family's length and its 18
        // bytes, so the style name follows directly.
        QTest::newRow("null family") << length(0xffffffff) + whole.mid(4 + 2 * 9) << big << current << false;
        // A UTF-16 text cannot have an odd number of bytes. Qt marks the stream corrupt after the
        // length alone and reads on, so the style name is taken from the start of the whole font.
        QTest::newRow("odd family length") << length(0x7fffffff) + whole << big << current << false;
        QTest::newRow("stream failed already") << whole << big << current << true;
        QTest::newRow("one text before Qt 5.4") << fontBytes(sampleFont(), QDataStream::Qt_5_0) << big
                                                << int(QDataStream::Qt_5_0) << false;
        QTest::newRow("families after Qt 5.13") << fontBytes(sampleFont(), QDataStream::Qt_5_15) << big
                                                << int(QDataStream::Qt_5_15) << false;
    }
    void readsAsQtDoes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, order);
        QFETCH(int, version);
        QFETCH(bool, failedBefore);
        const auto byteOrder = QDataStream::ByteOrder(order);
        // The two runs share only the bytes: each gets its own stream and an empty font, so the
        // first cannot influence the second.
        const Outcome ours = readWith(bytes, byteOrder, version, failedBefore, QFont(), StoredFont::read);
        const Outcome qts = readWith(bytes, byteOrder, version, failedBefore, QFont(),
                                     [](QDataStream &stream, QFont &font) { stream >> font; });
        QCOMPARE(ours.font, qts.font);
        QCOMPARE(ours.font.family(), qts.font.family());
        QCOMPARE(ours.font.styleName(), qts.font.styleName());
        QCOMPARE(int(ours.status), int(qts.status));
        QCOMPARE(ours.position, qts.position);
    }

    // A family or style name whose length says far more than the stream holds ends the stream
    // as Qt's reader does, without asking the device for room for it; the font stays as it was.
    void refusesAnOverlongTextBeforeReservingRoom_data()
    {
        addColumns();
        const int big = QDataStream::BigEndian;
        const int current = QDataStream::Qt_5_6;
        const QByteArray rest = fontBytes(sampleFont(), current);
        // 0x7ffffffe is even, so it is not turned away as an odd length; only comparing it with
        // the bytes left can refuse it.
        QTest::newRow("family") << length(0x7ffffffe) + rest << big << current << false;
        QTest::newRow("style name") << text(QStringLiteral("Noto Sans")) + length(0x40000000) + rest << big << current
                                    << false;
        // A null family is no failure, so the reader must go on to the style name and check that
        // length too.
        QTest::newRow("style name after a null family")
            << length(0xffffffff) + length(0x40000000) + rest << big << current << false;
        QTest::newRow("style name after an odd family length")
            << length(0x7fffffff) + length(0x40000000) + rest << big << current << false;
        QTest::newRow("family of a stream failed already") << length(0x7ffffffe) + rest << big << current << true;
        QTest::newRow("family before Qt 5.4") << length(0x7ffffffe) + rest << big << int(QDataStream::Qt_5_0) << false;
    }
    void refusesAnOverlongTextBeforeReservingRoom()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, order);
        QFETCH(int, version);
        QFETCH(bool, failedBefore);
        const auto byteOrder = QDataStream::ByteOrder(order);
        const QFont before = sampleFont();
        const Outcome ours = readWith(bytes, byteOrder, version, failedBefore, before, StoredFont::read);
        const Outcome qts = readWith(bytes, byteOrder, version, failedBefore, before,
                                     [](QDataStream &stream, QFont &font) { stream >> font; });
        QCOMPARE(int(ours.status), int(qts.status));
        QCOMPARE(ours.position, qts.position);
        // A refused text uses up the rest of the stream, although the claimed length was never
        // read.
        QCOMPARE(ours.position, qint64(bytes.size()));
        // Only the status and position are held against Qt's here. The font is held against the
        // one passed in, since a half-read font must not replace it.
        QCOMPARE(ours.font, before);
        QVERIFY2(ours.largestRead <= 16 * 1024, QByteArray::number(ours.largestRead));
    }
};

// QFont needs a GUI application object, so the main function without one would not do here.
QTEST_MAIN(TestStoredFont)
#include "tst_storedfont.moc"
