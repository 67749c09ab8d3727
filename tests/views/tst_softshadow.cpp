#include "SoftShadow.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// A shadow that tells whether it holds a node after each frame.
class WatchedShadow : public SoftShadow
{
public:
    bool holdsNode = false;

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override
    {
        QSGNode *node = SoftShadow::updatePaintNode(oldNode, data);
        holdsNode = node != nullptr;
        return node;
    }
};

// The largest difference of a channel between `shown` and `shadow` laid over white.
int differenceOverWhite(const QImage &shown, const QImage &shadow, QPoint *where)
{
    int most = 0;
    for (int y = 0; y < shadow.height(); ++y) {
        for (int x = 0; x < shadow.width(); ++x) {
            const QRgb over = shadow.pixel(x, y); // premultiplied
            const QRgb seen = shown.pixel(x, y);
            const int channels[3][2] = {{qRed(over), qRed(seen)}, {qGreen(over), qGreen(seen)}, {qBlue(over), qBlue(seen)}};
            for (const auto &channel : channels) {
                const int expected = channel[0] + 255 - qAlpha(over);
                const int difference = std::abs(expected - channel[1]);
                if (difference > most) {
                    most = difference;
                    *where = QPoint(x, y);
                }
            }
        }
    }
    return most;
}

} // namespace

// The shadows of boxes, buttons and the wheel's rim.
class TestSoftShadow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software); }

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

    // In a window, a shadow larger than its corners and edges need is drawn as a nine patch of
    // its smallest box; what shows is the shadow blurred at full size, pixel for pixel near
    // enough, with the patch made once for all the shadows of one look.
    void ninePatchShowsTheWholeShadow_data()
    {
        QTest::addColumn<qreal>("blur");
        QTest::addColumn<qreal>("corner");
        QTest::addColumn<qreal>("spread");
        QTest::addColumn<qreal>("ring");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("patched");
        // A dialog's frame, and a wide one no higher than its patch.
        QTest::newRow("dialog") << 20.0 << 30.0 << 0.2 << 0.0 << QSize(420, 260) << true;
        QTest::newRow("as high as its patch") << 10.0 << 10.0 << 0.0 << 0.0 << QSize(500, 67) << true;
        // A ring whose corners are tighter than it is wide: its hole has square corners.
        QTest::newRow("ring") << 8.0 << 4.0 << 0.5 << 12.0 << QSize(240, 150) << true;
        // A round button: all corners, blurred whole.
        QTest::newRow("round button") << 10.0 << 30.0 << 0.2 << 0.0 << QSize(80, 80) << false;
    }
    void ninePatchShowsTheWholeShadow()
    {
        QFETCH(qreal, blur);
        QFETCH(qreal, corner);
        QFETCH(qreal, spread);
        QFETCH(qreal, ring);
        QFETCH(QSize, size);
        QFETCH(bool, patched);
        // Drawn as the window draws it, into an image.
        QQuickRenderControl control;
        QQuickWindow window(&control);
        window.setColor(Qt::white);
        window.setGeometry(QRect(QPoint(0, 0), size));
        window.contentItem()->setSize(size);
        const auto makeShadow = [&](QQuickItem *parent) {
            auto *shadow = new SoftShadow(parent);
            shadow->setColor(QColor(20, 40, 60));
            shadow->setBlurRadius(blur);
            shadow->setCornerRadius(corner);
            shadow->setSpread(spread);
            shadow->setRingWidth(ring);
            return shadow;
        };
        SoftShadow *shadow = makeShadow(window.contentItem());
        shadow->setSize(size);
        control.initialize(nullptr);
        control.polishItems();
        control.sync();
        const QImage shown = control.grab();
        QCOMPARE(shown.size(), size);
        QCOMPARE(size.height() >= 2 * shadow->patchMargin(1) + 1, patched);

        QPoint where;
        const int difference = differenceOverWhite(shown, shadow->render(size, 1), &where);
        QVERIFY2(difference <= 2, qPrintable(QStringLiteral("%1 at %2, %3").arg(difference).arg(where.x()).arg(where.y())));

        // Another shadow of the same look, at another size, draws from the same patch.
        std::unique_ptr<SoftShadow> other(makeShadow(nullptr));
        QCOMPARE(other->patch(1).cacheKey(), shadow->patch(1).cacheKey());
        other->setColor(Qt::black);
        QVERIFY(other->patch(1).cacheKey() != shadow->patch(1).cacheKey());
    }

    // Round buttons alike share one blurred shadow: the bottom row's buttons blur once, not each
    // its own. Another look or size is blurred for itself, and the shared one is the same
    // picture render() makes; a shadow as large as the wheel's rim is not kept for others.
    void alikeSmallShadowsShareOneBlur()
    {
        const auto makeButtonShadow = [] {
            auto shadow = std::make_unique<SoftShadow>();
            shadow->setBlurRadius(10);
            shadow->setSpread(0.2);
            shadow->setCornerRadius(30);
            return shadow;
        };
        const QSize button(80, 80);
        const auto first = makeButtonShadow();
        const auto second = makeButtonShadow();
        QCOMPARE(second->whole(button, 1).cacheKey(), first->whole(button, 1).cacheKey());
        QCOMPARE(second->whole(button, 1), first->render(button, 1));
        QVERIFY(second->whole(button + QSize(2, 2), 1).cacheKey() != first->whole(button, 1).cacheKey());
        second->setColor(Qt::red);
        QVERIFY(second->whole(button, 1).cacheKey() != first->whole(button, 1).cacheKey());

        const QSize rim(800, 800);
        QVERIFY(second->whole(rim, 1).cacheKey() != second->whole(rim, 1).cacheKey());
    }

    // Hidden, itself or through a parent, the shadow holds no node whatever changes meanwhile
    // (every hidden dialog has a shadow); shown again, it draws anew.
    void hiddenShadowHoldsNoNode()
    {
        QQuickWindow window;
        window.resize(400, 400);
        QQuickItem dialog(window.contentItem());
        // A round one blurred whole, and a box drawn from its patch.
        for (const int side : {100, 300}) {
            WatchedShadow shadow;
            shadow.setParentItem(&dialog);
            shadow.setBlurRadius(10);
            shadow.setCornerRadius(side == 100 ? 50 : 10);
            const QSize size(side, side);
            shadow.setSize(size);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.grabWindow();
            QVERIFY(shadow.holdsNode);

            dialog.setVisible(false);
            shadow.setColor(Qt::red);
            window.grabWindow();
            QVERIFY(!shadow.holdsNode);
            shadow.setSize(size + QSize(10, 10));
            window.grabWindow();
            QVERIFY(!shadow.holdsNode);
            dialog.setVisible(true);
            window.grabWindow();
            QVERIFY(shadow.holdsNode);

            shadow.setVisible(false);
            shadow.setBlurRadius(4);
            window.grabWindow();
            QVERIFY(!shadow.holdsNode);
            shadow.setVisible(true);
            window.grabWindow();
            QVERIFY(shadow.holdsNode);
        }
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
