#include "CountedPaints.h"
#include "ShownPaintedItem.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// The least view: fills itself.
class FilledView : public ShownPaintedItem
{
public:
    using ShownPaintedItem::ShownPaintedItem;
    void paint(QPainter *painter) override { painter->fillRect(contentsBoundingRect(), Qt::darkGreen); }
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
};

QTEST_MAIN(TestShownPaintedItem)
#include "tst_shownpainteditem.moc"
