// The picture replacer: the thumbnail, Default, Ok and Cancel against the caller's picture, a
// file that cannot be read, and pictures too large to decode whole.
#include "AddressSpaceLimit.h"
#include "BoundedPictureReader.h"
#include "CImagePreview.h"
#include "CInfoDlg.h"
#include "CInfoDlgWin.h"
#include "CStyleManager.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QImage filledImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 20));
    return image;
}

// Answers the next modal box, whenever it opens while `owner` lives, with `answer`.
void answerNextBox(QObject *owner, const std::function<void(CInfoDlgWin *)> &answer)
{
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto *box = qobject_cast<CInfoDlgWin *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(box);
        }
    });
    poll->start(10);
}

// A BMP file that states its size and holds no pixels.
QByteArray bmpHeader(int width, int height)
{
    QByteArray bytes(54, '\0');
    const auto put = [&bytes](int at, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, quint32(width), 4);
    put(22, quint32(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return bytes;
}

// A black RGB picture in PNG, written without ever holding its pixels: the zlib stream of its
// rows (all zero bytes) is one fixed-code deflate block of a zero and copies of 258 zeros, so a
// picture of gigabytes as pixels takes a few megabytes as a file.
QByteArray blackPng(quint32 width, quint32 height, bool withPixels = true)
{
    quint32 crcTable[256];
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
    const auto crc = [&crcTable](const QByteArray &bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (const char byte : bytes)
            c = crcTable[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
        return c ^ 0xFFFFFFFFu;
    };
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(value >> (24 - 8 * i));
        return bytes;
    };
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray typed = QByteArray(type) + data;
        return bigEndian(quint32(data.size())) + typed + bigEndian(crc(typed));
    };

    QByteArray deflated;
    quint64 bitBuffer = 0;
    int bitCount = 0;
    const auto putBits = [&](quint32 value, int count) { // least significant bit first
        bitBuffer |= quint64(value) << bitCount;
        bitCount += count;
        while (bitCount >= 8) {
            deflated.append(char(bitBuffer & 0xFF));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    const auto putCode = [&](quint32 code, int length) { // Huffman codes go most significant bit first
        for (int bit = length - 1; bit >= 0; --bit)
            putBits((code >> bit) & 1, 1);
    };
    const quint64 total = withPixels ? quint64(height) * (1 + quint64(width) * 3) : 1;
    deflated.append(char(0x78));
    deflated.append(char(0x01));
    putBits(1, 1); // the last block
    putBits(1, 2); // fixed codes
    putCode(0x30, 8); // literal 0
    quint64 left = total - 1;
    for (; left >= 258; left -= 258) {
        putCode(0xC5, 8); // length 258
        putCode(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        putCode(0x30, 8);
    putCode(0, 7); // end of block
    if (bitCount > 0)
        putBits(0, 8 - bitCount);
    // Adler-32 of zeros: the first sum stays 1, the second adds it once a byte.
    deflated += bigEndian(quint32((total % 65521) << 16 | 1));

    QByteArray header = bigEndian(width) + bigEndian(height);
    header.append(char(8)); // bits per channel
    header.append(char(2)); // RGB
    header.append(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", deflated) + chunk("IEND", {});
}

} // namespace

class TestImagePreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void nullPictureShowsDefault();
    void thumbnailKeepsAspect();
    void defaultThenOkOrCancel_data();
    void defaultThenOkOrCancel();
    void unreadableFileKeepsWorkingCopy();
    void hugePictureIsDecodedSmall();
    void boundsOfTheReader_data();
    void boundsOfTheReader();

private:
    std::unique_ptr<CStyleManager> style;
    QTemporaryDir folder;
};

void TestImagePreview::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    style = std::make_unique<CStyleManager>(QString());
}

void TestImagePreview::nullPictureShowsDefault()
{
    QImage picture;
    CImagePreview dialog(style.get(), &picture, nullptr);
    QCOMPARE(dialog.label->text(), QStringLiteral("Default"));
    QCOMPARE(dialog.size(), QSize(400, 320));
    QCOMPARE(dialog.m_pOk->styleSheet(), style->currentSheet(StyleSheetCatalogue::GeneralSheet));
    QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
}

void TestImagePreview::thumbnailKeepsAspect()
{
    QImage picture = filledImage(1000, 250);
    CImagePreview dialog(style.get(), &picture, nullptr);
    QCOMPARE(dialog.label->pixmap(Qt::ReturnByValue).size(), QSize(126, 31));
    dialog.show();
    // Centred across, 30 pixels above the middle.
    QCOMPARE(dialog.label->x(), (dialog.width() - dialog.label->width()) / 2);
    QCOMPARE(dialog.label->y(), (dialog.height() - dialog.label->height()) / 2 - 30);
}

void TestImagePreview::defaultThenOkOrCancel_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Default, Ok") << true;
    QTest::newRow("Default, Cancel") << false;
}

void TestImagePreview::defaultThenOkOrCancel()
{
    QFETCH(bool, ok);
    QImage picture = filledImage(40, 30);
    auto *dialog = new CImagePreview(style.get(), &picture, nullptr);
    QTimer::singleShot(0, [dialog, ok] {
        dialog->m_pDef->click();
        QCOMPARE(dialog->label->text(), QStringLiteral("Default"));
        (ok ? dialog->m_pOk : dialog->m_pCancel)->click();
    });
    dialog->exec();
    delete dialog;
    QCOMPARE(picture.isNull(), ok);
}

// The failed file leaves the picture that was there, says so, and Ok hands that picture back.
void TestImagePreview::unreadableFileKeepsWorkingCopy()
{
    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const QString good = folder.filePath(QStringLiteral("good.png"));
    QVERIFY(filledImage(64, 64).save(good));

    QImage picture = filledImage(40, 30);
    CImagePreview dialog(style.get(), &picture, nullptr);
    dialog.show();
    QSignalSpy read(&dialog, &CImagePreview::pictureRead);
    dialog.loadPicture(good);
    QVERIFY(read.wait(10000));
    QCOMPARE(dialog.label->pixmap(Qt::ReturnByValue).size(), QSize(126, 126));

    QString message;
    answerNextBox(&dialog, [&message](CInfoDlgWin *box) {
        message = box->body()->winText->text();
        box->body()->m_pOk->click();
    });
    dialog.loadPicture(broken);
    QVERIFY(read.wait(10000));
    QVERIFY2(message.contains(broken), qPrintable(message));
    QCOMPARE(dialog.label->pixmap(Qt::ReturnByValue).size(), QSize(126, 126));
    dialog.m_pOk->click();
    QCOMPARE(picture.size(), QSize(64, 64));
}

// A picture of 20000 x 20000 pixels in a file of a few megabytes: read at the size it is used,
// within a few megabytes, while the window goes on answering.
void TestImagePreview::hugePictureIsDecodedSmall()
{
    const QString huge = folder.filePath(QStringLiteral("huge.png"));
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(blackPng(20000, 20000));
    }
    QImage picture;
    CImagePreview dialog(style.get(), &picture, nullptr);
    dialog.show();
    QSignalSpy read(&dialog, &CImagePreview::pictureRead);
    QString message;
    answerNextBox(&dialog, [&message](CInfoDlgWin *box) {
        message = box->body()->winText->text();
        box->body()->m_pOk->click();
    });
    {
        // Decoded whole, the picture takes 1.6 GB as 32-bit pixels.
        AddressSpaceLimit limit(400 * 1024 * 1024);
        dialog.loadPicture(huge);
        // Back at once: the reading goes on elsewhere, and Ok waits for it.
        QVERIFY(!dialog.m_pOk->isEnabled());
        QVERIFY(read.wait(60000));
    }
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QVERIFY(dialog.m_pOk->isEnabled());
    dialog.m_pOk->click();
    QCOMPARE(picture.size(), QSize(1024, 1024));
    QCOMPARE(picture.pixelColor(512, 512), QColor(Qt::black));
}

void TestImagePreview::boundsOfTheReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // BMP decodes only whole: its stated pixels are what a decode holds.
    QTest::newRow("BMP beyond the decoded bound") << bmpHeader(10000, 10000) << "10000 x 10000 pixels";
    // The size alone (the picture's rows are not there) is refused before any decoding.
    QTest::newRow("beyond the stated bound") << blackPng(40000, 30000, false) << "40000 x 30000 pixels";
    QTest::newRow("no picture") << QByteArray("not a picture") << "could not be read";
}

void TestImagePreview::boundsOfTheReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = folder.filePath(QStringLiteral("stated.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    AddressSpaceLimit limit(400 * 1024 * 1024);
    const BoundedPictureReader::Result result = BoundedPictureReader::read(path, 1024);
    QVERIFY(result.image.isNull());
    QVERIFY2(result.reason.contains(reason) && result.reason.contains(path), qPrintable(result.reason));
}

QTEST_MAIN(TestImagePreview)
#include "tst_imagepreview.moc"
