#include "MappedImage.h"
#include "PreparedImage.h"
#include "ThreadsAfterFirstFrame.h"

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QSize>
#include <QTest>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// Whether the page holding the address is mapped into the process: mincore fails with ENOMEM
// for an address outside every mapping.
bool isMapped(const void *address)
{
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    void *start = reinterpret_cast<void *>(reinterpret_cast<quintptr>(address) & ~(page - 1));
    unsigned char resident = 0;
    if (mincore(start, page, &resident) == 0)
        return true;
    return errno != ENOMEM;
}

// Whether every page of the image's pixels is resident: written once, none faults on the
// first paint.
bool allPagesResident(const QImage &image)
{
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<quintptr>(image.constBits()) & ~(page - 1);
    const auto end = reinterpret_cast<quintptr>(image.constBits()) + quintptr(image.sizeInBytes());
    std::vector<unsigned char> resident((end - first + page - 1) / page);
    if (mincore(reinterpret_cast<void *>(first), end - first, resident.data()) != 0)
        return false;
    return std::all_of(resident.begin(), resident.end(), [](unsigned char flags) { return (flags & 1) != 0; });
}

bool isTransparent(const QImage &image)
{
    const uchar *bits = image.constBits();
    return std::all_of(bits, bits + image.sizeInBytes(), [](uchar byte) { return byte == 0; });
}

} // namespace

// The images the live wheel takes turns with: their pages go back to the system as soon as the
// last copy (the scene's texture among them) lets go, whatever the heap allocator would keep.
class TestMappedImage : public QObject
{
    Q_OBJECT

private slots:
    void startsTransparentAndPaints_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("wheel") << QSize(833, 833) << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("whole huge pages and a tail") << QSize(1920, 1081) << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("exactly one huge page") << QSize(1024, 512) << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("one pixel") << QSize(1, 1) << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("odd lines of three bytes") << QSize(5, 3) << QImage::Format_RGB888;
    }

    void startsTransparentAndPaints()
    {
        QFETCH(QSize, pixels);
        QFETCH(QImage::Format, format);
        QImage image = mappedImage(pixels, format);
        QCOMPARE(image.size(), pixels);
        QCOMPARE(image.format(), format);
        // Lines as QImage lays them out itself, so that painting and copying treat it alike.
        QCOMPARE(image.bytesPerLine(), QImage(pixels, format).bytesPerLine());
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                QCOMPARE(image.pixel(x, y), format == QImage::Format_RGB888 ? qRgb(0, 0, 0) : 0u);
        const uchar *pixelsBefore = image.constBits();
        {
            QPainter painter(&image);
            painter.fillRect(QRect(QPoint(0, 0), pixels), Qt::red);
        }
        // Painted in place, not into a copy.
        QCOMPARE(image.constBits(), pixelsBefore);
        QCOMPARE(image.pixel(pixels.width() - 1, pixels.height() - 1), qRgb(255, 0, 0));
    }

    // An image that holds a whole huge page starts on a huge page boundary, so that the system
    // may back it with huge pages; a smaller one is placed where the system puts it.
    void largeImagesStartOnAHugePage_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("wheel") << QSize(833, 833);
        QTest::newRow("exactly one huge page") << QSize(1024, 512);
        QTest::newRow("window") << QSize(1920, 1080);
    }
    void largeImagesStartOnAHugePage()
    {
        QFETCH(QSize, pixels);
        constexpr quintptr hugePage = quintptr(2) << 20;
        // Several at once, so that one aligned by chance shows nothing.
        std::vector<QImage> images;
        for (int i = 0; i < 4; ++i) {
            images.push_back(mappedImage(pixels, QImage::Format_ARGB32_Premultiplied));
            QVERIFY(!images.back().isNull());
            QCOMPARE(reinterpret_cast<quintptr>(images.back().constBits()) % hugePage, quintptr(0));
        }
    }

    void pagesGoBackWithTheLastCopy()
    {
        for (int round = 0; round < 3; ++round) {
            QImage image = mappedImage(QSize(833, 833), QImage::Format_ARGB32_Premultiplied);
            QVERIFY(!image.isNull());
            const uchar *first = image.constBits();
            const uchar *last = first + image.sizeInBytes() - 1;
            QImage shown = image;
            image = QImage();
            QVERIFY(isMapped(first));
            QVERIFY(isMapped(last));
            QCOMPARE(shown.constBits(), first);
            shown = QImage();
            QVERIFY(!isMapped(first));
            QVERIFY(!isMapped(last));
        }
    }

    // An image made ahead is handed out once, of the size and format asked for, transparent and
    // with every page written, whether taken at once (its pages then written by the taker too)
    // or after the worker is done; one of another size or format is not handed out, nor one
    // let go.
    void preparedAhead_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<bool>("beforeFirstFrame");
        QTest::newRow("taken at once") << 0 << false;
        QTest::newRow("taken when made") << 300 << false;
        // The writer waits for the first frame: take() writes every page itself.
        QTest::newRow("taken before the first frame") << 300 << true;
    }

    void preparedAhead()
    {
        QFETCH(int, waitMs);
        QFETCH(bool, beforeFirstFrame);
        const QSize wheel(871, 871);
        PreparedImage prepared;
        if (beforeFirstFrame)
            ThreadsAfterFirstFrame::hold();
        prepared.prepare(wheel, QImage::Format_ARGB32_Premultiplied);
        QTest::qWait(waitMs);
        QImage image = prepared.take(wheel, QImage::Format_ARGB32_Premultiplied);
        // The writer of a taken image, started late, finds nothing left to write.
        ThreadsAfterFirstFrame::release();
        QVERIFY(!image.isNull());
        // The only holder of its pixels: painting into it copies nothing.
        const uchar *pixels = image.constBits();
        QCOMPARE(const_cast<const uchar *>(image.bits()), pixels);
        QCOMPARE(image.size(), wheel);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        // Taken at once, the last pages the worker claimed may still be in its hands a moment.
        QTRY_VERIFY_WITH_TIMEOUT(allPagesResident(image), 2000);
        QVERIFY(isTransparent(image));
        QVERIFY(prepared.take(wheel, QImage::Format_ARGB32_Premultiplied).isNull());

        // A new size replaces the one being made; a size or format not prepared gets nothing.
        prepared.prepare(QSize(300, 200), QImage::Format_ARGB32_Premultiplied);
        prepared.prepare(QSize(200, 300), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(prepared.take(QSize(300, 200), QImage::Format_ARGB32_Premultiplied).isNull());
        QVERIFY(prepared.take(QSize(200, 300), QImage::Format_RGB32).isNull());
        QCOMPARE(prepared.take(QSize(200, 300), QImage::Format_ARGB32_Premultiplied).size(), QSize(200, 300));

        prepared.prepare(wheel, QImage::Format_ARGB32_Premultiplied);
        prepared.prepare(QSize(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(prepared.take(wheel, QImage::Format_ARGB32_Premultiplied).isNull());
    }

    // Taken at once and let go at once, again and again: the worker may still be writing its
    // last pages, which must stay mapped until it is done.
    void takenAndDroppedAtOnce()
    {
        for (int round = 0; round < 200; ++round) {
            PreparedImage prepared;
            prepared.prepare(QSize(871, 871), QImage::Format_ARGB32_Premultiplied);
            QVERIFY(!prepared.take(QSize(871, 871), QImage::Format_ARGB32_Premultiplied).isNull());
        }
    }

    // An image prepared and let go before the first frame: its writer, let go later, must
    // touch nothing of it.
    void droppedBeforeTheFirstFrame()
    {
        ThreadsAfterFirstFrame::hold();
        for (int round = 0; round < 20; ++round) {
            PreparedImage prepared;
            prepared.prepare(QSize(871, 871), QImage::Format_ARGB32_Premultiplied);
            prepared.prepare(QSize(300, 300), QImage::Format_ARGB32_Premultiplied);
        }
        ThreadsAfterFirstFrame::release();
    }

    void nothingToMap()
    {
        QVERIFY(mappedImage(QSize(0, 10), QImage::Format_ARGB32_Premultiplied).isNull());
        QVERIFY(mappedImage(QSize(-1, -1), QImage::Format_ARGB32_Premultiplied).isNull());
        QVERIFY(mappedImage(QSize(10, 10), QImage::Format_Invalid).isNull());
    }
};

QTEST_MAIN(TestMappedImage)
#include "tst_mappedimage.moc"
