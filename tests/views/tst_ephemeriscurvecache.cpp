#include "EphemerisCurveCache.h"
#include "Planets.h"
#include "TestEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

constexpr int samples = 20;

// One flat curve at height y across x 0..380, a sample every 20 pixels: it crosses the whole
// graph area of layoutAt().
QList<EphemerisList> flatCurve()
{
    EphemerisList line;
    line.id = 0;
    for (int i = 0; i < samples; ++i)
        line.items.append(EphemerisItem());
    return {line};
}

EphemerisCurveCache::SamplePosition flatAt(double y)
{
    return [y](int, int sample) { return QPointF(sample * 20.0, y); };
}

EphemerisCurveCache::Layout layoutAt(qreal ratio)
{
    EphemerisCurveCache::Layout layout;
    layout.pixelRatio = ratio;
    layout.graph = QRectF(60.5, 7.25, 250, 140.5);
    layout.stepPx = 20;
    layout.generation = 1;
    return layout;
}

} // namespace

// The curve image of the on-screen graph: of the graph area's size, made when there is something
// to draw, kept across repaints, placed where the curves belong.
class TestEphemerisCurveCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
    }

    void imageCoversGraphAreaOnly_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        // 60.5..310.5 x 7.25..147.75, widened to whole device pixels.
        QTest::newRow("1x") << qreal(1) << QSize(251, 141);
        QTest::newRow("1.5x") << qreal(1.5) << QSize(376, 212);
        QTest::newRow("2x") << qreal(2) << QSize(500, 282);
    }
    void imageCoversGraphAreaOnly()
    {
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        EphemerisCurveCache cache;
        const QList<EphemerisList> series = flatCurve();
        // No segment yet: no image.
        cache.update(layoutAt(ratio), series, 1, flatAt(50));
        QVERIFY(cache.image().isNull());
        cache.update(layoutAt(ratio), series, samples, flatAt(50));
        QCOMPARE(cache.image().size(), pixels);
    }

    // A repaint of another layout (a scroll, a new fill) clears the image it has; only a new
    // graph size makes a new one.
    void imageKeptAcrossRepaints()
    {
        EphemerisCurveCache cache;
        const QList<EphemerisList> series = flatCurve();
        EphemerisCurveCache::Layout layout = layoutAt(1);
        cache.update(layout, series, samples, flatAt(50));
        const uchar *pixels = cache.image().constBits();
        layout.scroll = -40;
        cache.update(layout, series, samples, flatAt(60));
        layout.generation = 2;
        cache.update(layout, series, 5, flatAt(70));
        cache.update(layout, series, samples, flatAt(70));
        QCOMPARE(cache.image().constBits(), pixels);
        // The old curves are gone.
        const QColor colour = Planets().color(0);
        const auto curveAt = [&](int y) { return cache.image().pixelColor(100, y - 7) == colour; };
        QVERIFY(curveAt(70));
        QVERIFY(!curveAt(50));
        QVERIFY(!curveAt(60));

        layout.graph.setWidth(200);
        cache.update(layout, series, samples, flatAt(70));
        QCOMPARE(cache.image().width(), 201);
    }

    // Released (its graph left), the image goes; the next update draws the curves whole into a
    // new one, the same pixels as before.
    void releasedImageIsDrawnWholeAgain()
    {
        EphemerisCurveCache cache;
        const QList<EphemerisList> series = flatCurve();
        cache.update(layoutAt(1), series, samples, flatAt(50));
        const QImage before = cache.image().copy();
        cache.release();
        QVERIFY(cache.image().isNull());
        QImage item(400, 160, QImage::Format_ARGB32_Premultiplied);
        item.fill(Qt::black);
        {
            QPainter painter(&item);
            cache.paint(&painter, 0);
        }
        QCOMPARE(item.pixelColor(150, 50), QColor(Qt::black));
        cache.update(layoutAt(1), series, samples, flatAt(50));
        QCOMPARE(cache.image(), before);
    }

    // Painted into the item, the curve lies where its samples place it, reaches both ends of the
    // graph area and nothing outside; a drag moves it along.
    void paintedInPlace()
    {
        EphemerisCurveCache cache;
        cache.update(layoutAt(1), flatCurve(), samples, flatAt(80));
        const QColor colour = Planets().color(0);
        const auto paintAt = [&](qreal offsetX) {
            QImage item(400, 160, QImage::Format_ARGB32_Premultiplied);
            item.fill(Qt::black);
            QPainter painter(&item);
            cache.paint(&painter, offsetX);
            return item;
        };
        const QImage item = paintAt(0);
        for (int x : {62, 150, 308})
            QVERIFY2(item.pixelColor(x, 80) == colour, qPrintable(QString::number(x)));
        for (int x : {58, 313})
            QVERIFY2(item.pixelColor(x, 80) == QColor(Qt::black), qPrintable(QString::number(x)));
        QCOMPARE(item.pixelColor(150, 70), QColor(Qt::black));
        // Dragged 100 pixels to the right, what was drawn moves along; the gap it leaves stays
        // empty until the drag's end places the curves anew.
        const QImage dragged = paintAt(100);
        QCOMPARE(dragged.pixelColor(150, 80), QColor(Qt::black));
        QCOMPARE(dragged.pixelColor(165, 80), colour);
    }
};

QTEST_MAIN(TestEphemerisCurveCache)
#include "tst_ephemeriscurvecache.moc"
