#include "CountedPaints.h"
#include "ShownPaintedItem.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTest>

namespace {

// The least view: fills itself.
class FilledView : public ShownPaintedItem
{
public:
    using ShownPaintedItem::ShownPaintedItem;
    QColor colour = Qt::darkGreen;
    // Its left half only, when set: the rest shows what lies under the view.
    bool leftHalf = false;
    void paint(QPainter *painter) override
    {
        QRectF area = contentsBoundingRect();
        if (leftHalf)
            area.setWidth(area.width() / 2);
        painter->fillRect(area, colour);
    }
};

} // namespace

// The views of the main window's pages keep a scene-graph node, with its images of the view's
// size, only while they are shown: a page left behind holds no images and paints nothing.
class TestShownPaintedItem : public QObject
{
    Q_OBJECT

    QQuickWindow *window = nullptr;

private slots:
    void initTestCase()
    {
        // As on a machine without a graphics device: the backend that keeps two images a view.
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        window = new QQuickWindow;
        window->resize(300, 200);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanupTestCase() { delete window; }

    // Hidden through its page or itself, the view is not painted even when it asks to be; shown
    // again, it paints into a new node without asking, the old one having gone with its images.
    void hiddenViewLetsItsNodeGo_data()
    {
        QTest::addColumn<bool>("throughPage");
        QTest::newRow("page hidden") << true;
        QTest::newRow("view hidden") << false;
    }

    void hiddenViewLetsItsNodeGo()
    {
        QFETCH(bool, throughPage);
        QQuickItem page(window->contentItem());
        CountedPaints<FilledView> view;
        view.setParentItem(&page);
        view.setSize({200, 100});
        QQuickItem *hidden = throughPage ? &page : static_cast<QQuickItem *>(&view);
        CountedPaintsFrame::render(*window);
        QCOMPARE(view.paints, 1);

        hidden->setVisible(false);
        view.update();
        CountedPaintsFrame::render(*window);
        QCOMPARE(view.paints, 1);

        hidden->setVisible(true);
        CountedPaintsFrame::render(*window);
        QCOMPARE(view.paints, 2);
    }

    // The node shows the view's own picture, which each paint changes in place: the window
    // shows every paint, never an earlier one, where the view painted and, around it, what lies
    // under it; after a resize, and shown again after it was hidden, the same.
    void windowShowsEachPaint()
    {
        QQuickItem page(window->contentItem());
        FilledView view;
        view.setParentItem(&page);
        view.setPosition({20, 10});
        view.setSize({200, 100});
        page.setSize(window->size());
        // The page as the scene graph draws it (the offscreen platform grabs no window).
        const auto shown = [&](int x, int y) {
            const QSharedPointer<QQuickItemGrabResult> grab = page.grabToImage();
            if (!grab || !QTest::qWaitFor([&] { return !grab->image().isNull(); }, 5000))
                return QColor();
            return grab->image().pixelColor(x, y);
        };
        const QColor under = shown(250, 150);

        QCOMPARE(shown(30, 20), QColor(Qt::darkGreen));
        view.colour = Qt::red;
        view.update();
        QCOMPARE(shown(30, 20), QColor(Qt::red));
        QCOMPARE(shown(210, 100), QColor(Qt::red));

        view.leftHalf = true;
        view.colour = Qt::blue;
        view.update();
        QCOMPARE(shown(30, 20), QColor(Qt::blue));
        QCOMPARE(shown(210, 100), under);

        view.setSize({260, 150});
        QCOMPARE(shown(140, 150), QColor(Qt::blue));
        QCOMPARE(shown(160, 150), under);

        page.setVisible(false);
        QCOMPARE(shown(30, 20), under);
        view.colour = Qt::yellow;
        page.setVisible(true);
        QCOMPARE(shown(30, 20), QColor(Qt::yellow));
    }
};

QTEST_MAIN(TestShownPaintedItem)
#include "tst_shownpainteditem.moc"
