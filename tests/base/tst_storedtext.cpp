/*
 * Checks StoredText::read against QString's own stream operator over sound, cut and damaged
 * streams. For each row readWith runs one reader on a fresh stream, then reads one more byte, so
 * that a difference in where or in what state the stream is left shows up as well. The expected
 * results come from running Qt's reader on the same bytes and are not written down in the rows.
 * The last test looks at StoredText::read alone and measures how much it asks of the device when a
 * length is far too large.
 */
#include "StoredText.h"
#include "PreparedReadStream.h"

#include <QBuffer>
#include <QTest>

// Texts read back from streams of any bytes: whatever the bytes, the text, the stream's state and
// the place it reads on from are those of Qt's own reader, which the records were written for.
class TestStoredText : public QObject {
    Q_OBJECT

    struct Outcome {
        QString text;
        // Kept apart from the text because QString compares a null string equal to an empty one.
        bool isNull = false;
        QDataStream::Status status = QDataStream::Ok;
        qint64 position = 0;
        // Stays 0 when no byte is left to read.
        quint8 next = 0;
    };

    // Reads a text from bytes (the stream set up as given, a text of "before" in it already) and
    // then one byte more, with the reader given.
    template <typename Reader>
    static Outcome readWith(const QByteArray &bytes, QDataStream::ByteOrder order, int version, bool failedBefore,
                            Reader reader)
    {
        PreparedReadStream read(bytes, order, version, failedBefore);
        Outcome outcome;
        // The target holds text beforehand, so a reader that gives up without clearing it is
        // noticed.
        outcome.text = QStringLiteral("left over");
        reader(read.stream, outcome.text);
        outcome.isNull = outcome.text.isNull();
        // Must be taken before the extra byte is read, which would move it on by one.
        outcome.position = read.buffer.pos();
        read.stream >> outcome.next;
        // Taken after the extra byte, so it also covers whether the stream could still be read
        // from.
        outcome.status = read.stream.status();
        return outcome;
    }

    static QByteArray text(const QString &value, QDataStream::ByteOrder order = QDataStream::BigEndian)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(order);
        out << value;
        return bytes;
    }

    // A bare length field. The byte order must match the row's, or the reader sees a different
    // number.
    static QByteArray length(quint32 value, QDataStream::ByteOrder order = QDataStream::BigEndian)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(order);
        out << value;
        return bytes;
    }

private slots:
    void readsAsQtDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("failedBefore");
        const int big = QDataStream::BigEndian;
        const int little = QDataStream::LittleEndian;
        const int current = QDataStream::Qt_5_15;
        const QByteArray tail("\x07\x08", 2);
        // Four bytes of length and twelve of text put the position at 16, and the next byte read
        // is 7.
        QTest::newRow("text then a byte") << text(QStringLiteral("Zürich")) + tail << big << current << false;
        QTest::newRow("little endian") << text(QStringLiteral("Kathmandu"), QDataStream::LittleEndian) + tail << little
                                       << current << false;
        // An empty text is stored with length 0, a null one with 0xffffffff. The isNull comparison
        // keeps these two rows apart.
        QTest::newRow("empty text") << text(QLatin1String("")) + tail << big << current << false;
        QTest::newRow("null text") << text(QString()) + tail << big << current << false;
        // Six bytes are claimed and four follow, the smallest overrun an even length can have
        // here.
        QTest::newRow("length one byte past the end") << length(6) + QByteArray("abcd") << big << current << false;
        QTest::newRow("length of a gigabyte") << length(0x40000000) + QByteArray("abcdef") << big << current << false;
        // One below the null marker 0xffffffff, so it must be taken as a length. Held in a signed
        // 32-bit int it would be -2.
        QTest::newRow("largest even length") << length(0xfffffffe) + tail << big << current << false;
        // Stored as 00 00 10 00. Read in the wrong order it would be 4096 instead of 1048576.
        QTest::newRow("little-endian length past the end")
            << length(0x00100000, QDataStream::LittleEndian) + tail << little << current << false;
        QTest::newRow("odd length past the end") << length(0x7fffffff) + tail << big << current << false;
        // Enough bytes follow, but three bytes are no UTF-16 text. Qt rejects the length without
        // touching the text, so the next byte is 'a'.
        QTest::newRow("odd length that fits") << length(3) + QByteArray("abcdef") << big << current << false;
        QTest::newRow("length cut short") << QByteArray("\x00\x00", 2) << big << current << false;
        QTest::newRow("nothing left") << QByteArray() << big << current << false;
        // In this version a text is stored in single bytes, so the odd length 3 is valid. The
        // literal is split after \x03 because "abc" would otherwise be read as more hex digits of
        // that escape.
        QTest::newRow("oldest format") << QByteArray("\x00\x00\x00\x03" "abc\x00" "\x09", 9) << big << int(QDataStream::Qt_1_0)
                                       << false;
        // QDataStream keeps its first error, so the status cannot tell what happened in this read;
        // text, position and next byte have to.
        QTest::newRow("stream failed already") << length(0x40000000) + tail << big << current << true;
        QTest::newRow("stream failed already, text fits") << text(QStringLiteral("Asunción")) + tail << big << current
                                                          << true;
        QTest::newRow("stream failed already, odd length") << length(0x7fffffff) + tail << big << current << true;
    }
    void readsAsQtDoes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, order);
        QFETCH(int, version);
        QFETCH(bool, failedBefore);
        const auto byteOrder = QDataStream::ByteOrder(order);
        const Outcome ours = readWith(bytes, byteOrder, version, failedBefore, StoredText::read);
        const Outcome qts = readWith(bytes, byteOrder, version, failedBefore,
                                     [](QDataStream &stream, QString &text) -> QDataStream & { return stream >> text; });
        QCOMPARE(ours.text, qts.text);
        QCOMPARE(ours.isNull, qts.isNull);
        QCOMPARE(ours.status, qts.status);
        QCOMPARE(ours.position, qts.position);
        QCOMPARE(ours.next, qts.next);
    }

    // The point of the reader: a length that says far more than the stream holds is refused
    // before room for it is reserved and filled (Qt asks its device for a megacharacter at once),
    // also in a record whose stream failed earlier and reads on.
    void refusesAnOverlongTextBeforeReservingRoom_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("good stream") << int(QDataStream::Ok) << int(QDataStream::ReadPastEnd);
        // The status stays the earlier one, even though this read runs past the end as well.
        QTest::newRow("stream failed already") << int(QDataStream::ReadCorruptData) << int(QDataStream::ReadCorruptData);
    }
    void refusesAnOverlongTextBeforeReservingRoom()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        // The length claims 2147483646 bytes while 100 follow.
        QByteArray data = length(0x7ffffffe) + QByteArray(100, 'a');
        LargestReadBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        stream.setStatus(QDataStream::Status(before));
        QString text;
        StoredText::read(stream, text);
        QCOMPARE(int(stream.status()), after);
        QVERIFY(text.isNull());
        // The 100 bytes present are passed over, so a later read cannot take them for the next
        // field.
        QVERIFY(buffer.atEnd());
        // The buffer holds 104 bytes in all, so a larger request than this could only come from
        // the claimed length.
        QVERIFY2(buffer.largestRead <= 16 * 1024, QByteArray::number(buffer.largestRead));
    }
};

QTEST_MAIN(TestStoredText)
#include "tst_storedtext.moc"
