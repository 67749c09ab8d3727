#include "CountedPaints.h"
#include "SoftShadow.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

// The shadows of boxes, buttons and the wheel's rim.
class TestSoftShadow : public QObject
{
    Q_OBJECT

private slots:
    // A filled box of 160 x 80 inside a 200 x 120 item (blur 20): solid inside, fading outwards
    // from about half strength at the edge, nothing at the item's corners.
    void boxFadesOutFromItsEdge()
    {
        SoftShadow shadow;
        shadow.setBlurRadius(20);
        shadow.setColor(QColor(10, 20, 30));
        const QImage image = shadow.render(QSize(200, 120), 1.0);
        QCOMPARE(image.size(), QSize(200, 120));

        QCOMPARE(alphaAt(image, 100, 60), 255);
        QCOMPARE(QColor(image.pixel(100, 60)).rgb(), QColor(10, 20, 30).rgb());
        const int edge = alphaAt(image, 20, 60);
        QVERIFY2(edge > 90 && edge < 165, qPrintable(QString::number(edge)));
        int previous = 256;
        for (int x = 30; x >= 0; x -= 3) {
            const int alpha = alphaAt(image, x, 60);
            QVERIFY2(alpha <= previous, qPrintable(QStringLiteral("x %1: %2 after %3").arg(x).arg(alpha).arg(previous)));
            previous = alpha;
        }
        QCOMPARE(alphaAt(image, 0, 60), 0);
        QCOMPARE(alphaAt(image, 0, 0), 0);
        QCOMPARE(alphaAt(image, 199, 119), 0);
    }

    // A spread shadow is firmer at the shape's edge.
    void spreadDarkensTheEdge()
    {
        SoftShadow plain;
        plain.setBlurRadius(20);
        SoftShadow spread;
        spread.setBlurRadius(20);
        spread.setSpread(0.5);
        QVERIFY(alphaAt(spread.render(QSize(200, 120), 1.0), 15, 60)
                > alphaAt(plain.render(QSize(200, 120), 1.0), 15, 60) + 30);
    }

    // The wheel's rim: a circle's ring casts the shadow, the middle stays clear, and the round
    // corners leave the item's corners empty.
    void ringLeavesTheMiddleClear()
    {
        SoftShadow rim;
        rim.setBlurRadius(8);
        rim.setCornerRadius(100);
        rim.setRingWidth(12);
        const QImage image = rim.render(QSize(216, 216), 1.0);
        QCOMPARE(alphaAt(image, 108, 108), 0);
        QVERIFY(alphaAt(image, 8 + 6, 108) > 200);
        QCOMPARE(alphaAt(image, 20, 20), 0);
    }

    // Sizes a page may give while it is laid out, and hostile values of the look.
    void degenerateSizesPaintNothing()
    {
        SoftShadow shadow;
        shadow.setBlurRadius(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(shadow.blurRadius(), 0.0);
        shadow.setBlurRadius(30);
        shadow.setRingWidth(-4);
        QCOMPARE(shadow.ringWidth(), 0.0);
        const QImage small = shadow.render(QSize(50, 50), 1.0);
        QCOMPARE(alphaAt(small, 25, 25), 0);
        QVERIFY(shadow.render(QSize(0, 10), 1.0).isNull());
    }

    // Hidden, itself or through a parent, the shadow is not painted, whatever changes meanwhile
    // (every hidden dialog has a shadow); shown again, it paints anew.
    void hiddenShadowIsNotPainted()
    {
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        QQuickWindow window;
        window.resize(200, 200);
        QQuickItem dialog(window.contentItem());
        CountedPaints<SoftShadow> shadow;
        shadow.setParentItem(&dialog);
        shadow.setSize({100, 100});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CountedPaintsFrame::render(window);
        QCOMPARE(shadow.paints, 1);

        dialog.setVisible(false);
        shadow.setColor(Qt::red);
        CountedPaintsFrame::render(window);
        QCOMPARE(shadow.paints, 1);
        dialog.setVisible(true);
        CountedPaintsFrame::render(window);
        QCOMPARE(shadow.paints, 2);

        shadow.setVisible(false);
        shadow.setBlurRadius(4);
        CountedPaintsFrame::render(window);
        QCOMPARE(shadow.paints, 2);
        shadow.setVisible(true);
        CountedPaintsFrame::render(window);
        QCOMPARE(shadow.paints, 3);
    }

    // A device ratio of 2 draws the same shadow with twice the pixels.
    void highDensityScalesTheBlur()
    {
        SoftShadow shadow;
        shadow.setBlurRadius(20);
        const QImage one = shadow.render(QSize(200, 120), 1.0);
        const QImage two = shadow.render(QSize(400, 240), 2.0);
        QCOMPARE(two.devicePixelRatio(), 2.0);
        QVERIFY(qAbs(alphaAt(one, 10, 60) - alphaAt(two, 20, 120)) < 12);
    }
};

QTEST_MAIN(TestSoftShadow)
#include "tst_softshadow.moc"
