// Date-times read back from files: only zones the program itself knows (listed by tzdata.zi) and
// offsets within a day pass; Qt's own extras (POSIX rules, paths, fixed-offset ids, custom zones
// of any offset) and ids no tzdata has are corrupt data, and writing one fails the stream.
#include "StoredDateTime.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include <sys/stat.h>

namespace {

const QDate day(2020, 6, 1);
const QTime noon(12, 0);

QByteArray streamed(const QDateTime &dateTime)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << dateTime;
    return bytes;
}

// Qt writes a custom zone with its offset; reading it back makes a valid zone of that offset.
QByteArray customZone(qint32 offsetSeconds)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << day << noon << qint8(Qt::TimeZone) << QStringLiteral("OffsetFromUtc") << QStringLiteral("Mine")
        << offsetSeconds << QStringLiteral("Mine") << QStringLiteral("MN") << qint32(0) << QString();
    return bytes;
}

// "Europe/Berlin" becomes "Europe/Xerlin", which no tzdata has: Qt cannot even write that value.
QByteArray unknownZone()
{
    QByteArray bytes = streamed(QDateTime(day, noon, QTimeZone("Europe/Berlin")));
    const QByteArray berlin("\0B\0e\0r\0l\0i\0n", 12);
    const int at = bytes.indexOf(berlin);
    if (at < 0)
        qFatal("the stream does not hold the zone id as expected");
    bytes[at + 1] = 'X';
    return bytes;
}

// A zone id that claims more bytes than follow ("Europe/Be": 18 bytes).
QByteArray zoneIdOfLength(quint32 claimedBytes)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << day << noon << qint8(Qt::TimeZone) << claimedBytes;
    out.writeRawData("\0E\0u\0r\0o\0p\0e\0/\0B\0e", 18);
    return bytes;
}

} // namespace

class TestStoredDateTime : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void readBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sound");
        QTest::newRow("local time") << streamed(QDateTime(day, noon, Qt::LocalTime)) << true;
        QTest::newRow("UTC") << streamed(QDateTime(day, noon, Qt::UTC)) << true;
        QTest::newRow("offset +5:30") << streamed(QDateTime(day, noon, Qt::OffsetFromUTC, 19800)) << true;
        QTest::newRow("local mean time of Manila, -15:56") << streamed(QDateTime(day, noon, Qt::OffsetFromUTC, -57360)) << true;
        QTest::newRow("offset of a day") << streamed(QDateTime(day, noon, Qt::OffsetFromUTC, 86400)) << false;
        QTest::newRow("offset of 63 years") << streamed(QDateTime(day, noon, Qt::OffsetFromUTC, 2000000000)) << false;
        QTest::newRow("tzdata zone") << streamed(QDateTime(day, noon, QTimeZone("Europe/Berlin"))) << true;
        QTest::newRow("tzdata link") << streamed(QDateTime(day, noon, QTimeZone("UTC"))) << true;
        QTest::newRow("zone no tzdata has") << unknownZone() << false;
        QTest::newRow("POSIX rule") << streamed(QDateTime(day, noon, QTimeZone("XYZ+14:00,M3.2.0,M11.1.0"))) << false;
        QTest::newRow("path in the zone folder") << streamed(QDateTime(day, noon, QTimeZone("posix/Europe/Berlin"))) << false;
        QTest::newRow("fixed-offset id") << streamed(QDateTime(day, noon, QTimeZone("UTC+05:00"))) << false;
        QTest::newRow("custom zone of 63 years") << customZone(2000000000) << false;
        QTest::newRow("custom zone of an hour") << customZone(3600) << false;
    }
    void readBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sound);
        QDataStream in(bytes);
        const QDateTime read = StoredDateTime::read(in);
        QCOMPARE(in.status() == QDataStream::Ok, sound);
        QCOMPARE(read.isValid(), sound);
        QVERIFY(in.atEnd());
    }

    // A zone id claiming more bytes than the stream holds reads as nothing, and leaves the stream
    // as Qt's own read of the value does: at its end, past it.
    void zoneIdBeyondTheStream_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("two billion bytes") << zoneIdOfLength(0x7ffffffe);
        QTest::newRow("two bytes more") << zoneIdOfLength(20);
    }
    void zoneIdBeyondTheStream()
    {
        QFETCH(QByteArray, bytes);
        QDataStream in(bytes);
        const QDateTime read = StoredDateTime::read(in);
        QVERIFY(!read.isValid());
        QDataStream qtRead(bytes);
        QDateTime qtValue;
        qtRead >> qtValue;
        QCOMPARE(in.status(), qtRead.status());
        QCOMPARE(in.status(), QDataStream::ReadPastEnd);
        QVERIFY(in.atEnd());
    }

    // A zone id is a file name below the zone folder to Qt, which opens it while reading the value:
    // one that climbs out to a FIFO would block the reader for good. It is refused unopened.
    void zoneIdNamingAFileIsNeverOpened()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fifo = dir.filePath(QStringLiteral("zone"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << day << noon << qint8(Qt::TimeZone) << QStringLiteral("../../..") + fifo;
        QDataStream in(bytes);
        const QDateTime read = StoredDateTime::read(in);
        QCOMPARE(in.status(), QDataStream::ReadCorruptData);
        QVERIFY(!read.isValid());
        QVERIFY(in.atEnd());
    }

    // Whatever a caller hands in, the writer neither crashes (Qt does on a zone it cannot load) nor
    // writes a value no reader takes.
    void writeFailsOnDamaged_data() { readBack_data(); }
    void writeFailsOnDamaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sound);
        QDataStream in(bytes);
        QDateTime value;
        in >> value;
        QByteArray written;
        QDataStream out(&written, QIODevice::WriteOnly);
        StoredDateTime::write(out, value);
        QCOMPARE(out.status() == QDataStream::Ok, sound);
        QDataStream back(written);
        const QDateTime read = StoredDateTime::read(back);
        QCOMPARE(back.status(), QDataStream::Ok);
        QCOMPARE(read, sound ? value : QDateTime());
    }
};

QTEST_GUILESS_MAIN(TestStoredDateTime)
#include "tst_storeddatetime.moc"
