/*
 * Checks the rectangle arithmetic, item transforms and page placement of the report designer
 * against worked numbers. The first tests call the free geometry functions directly, the later
 * ones build items and pages and read back their rectangles, angles and lists. Most item tests
 * start from a frame with a content item, made by a shared helper, and then move, turn or refit
 * it. Slots ending in _data supply rows, and Qt Test runs the slot of the same name once for each
 * row. The test class has no fields, so no test depends on what another left behind.
 */
#include "CREPageItem.h"
#include "ReportGeometry.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportResources.h"
#include "TestEnvironment.h"

#include <QTest>

#include <cmath>
#include <memory>

namespace {
// The literal expectations below assume 840 x 1188: a 100 wide rectangle pushed past the right
// edge ends at x = 740, a 50 high one past the bottom at y = 1138. If the page constants change,
// these numbers have to be worked out again.
const QSizeF a4(ReportPage::a4Width, ReportPage::a4Height);

QPainterPath rectangle(double w, double h)
{
    QPainterPath path;
    path.addRect(0, 0, w, h);
    return path;
}

// A frame of w x h at (x, y) with a content item, as the editor places one.
std::unique_ptr<CREPageItem> frameAt(double x, double y, double w, double h)
{
    auto frame = std::make_unique<CREPageItem>(nullptr, true);
    frame->type = ItemFrame;
    // The content gets no parent and no smart pointer of its own. It belongs to the frame, whose
    // destruction deletes it, so a test must not delete it as well.
    frame->content = new CREPageItem(nullptr, true);
    frame->content->type = ItemCaption;
    frame->content->frame = frame.get();
    frame->setPath(rectangle(w, h));
    frame->setItemSize(w, h);
    frame->content->setItemSize(w, h);
    // The path starts at (0, 0) and the position goes into the transform alone. Tests that compare
    // the transform with a plain translation by (x, y) depend on this split.
    frame->moveBy(x, y);
    return frame;
}

// The tolerance is absolute, so a coordinate expected to be 0 may come out as a tiny remainder of
// a rotation or scaling. A NaN in either rectangle makes the comparison false.
bool near(const QRectF &a, const QRectF &b, double tolerance = 1e-9)
{
    return std::fabs(a.x() - b.x()) < tolerance && std::fabs(a.y() - b.y()) < tolerance
        && std::fabs(a.width() - b.width()) < tolerance && std::fabs(a.height() - b.height()) < tolerance;
}

// near() only returns a bool, so the failure messages need the coordinates spelled out.
QString text(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class TestReportGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot before the others and skips them all if it fails.
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    // A rectangle is shifted, not shrunk. In the last row the left correction adds 10 and the
    // right one subtracts 890 - 840 = 50, both measured on the given rectangle, so x goes from -10
    // to -50. Correcting one after the other would give -60.
    void clampInsidePage_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("inside") << QRectF(10, 20, 100, 50) << QRectF(10, 20, 100, 50);
        QTest::newRow("past the left") << QRectF(-30, 20, 100, 50) << QRectF(0, 20, 100, 50);
        QTest::newRow("past the right") << QRectF(800, 20, 100, 50) << QRectF(740, 20, 100, 50);
        QTest::newRow("past the bottom") << QRectF(10, 1150, 100, 50) << QRectF(10, 1138, 100, 50);
        QTest::newRow("past top and left") << QRectF(-5, -7, 100, 50) << QRectF(0, 0, 100, 50);
        // Wider than the page: both corrections of the axis.
        QTest::newRow("900 wide at -10") << QRectF(-10, 5, 900, 100) << QRectF(-50, 5, 900, 100);
    }
    void clampInsidePage()
    {
        QFETCH(QRectF, rect);
        QFETCH(QRectF, expected);
        QCOMPARE(clampRectInside(rect, a4), expected);
    }

    // The minimum side of 15 is applied first, then the page edge, then the ratio. Handle 4 with
    // (-5, 100, 10, 0) shows the order: the sides grow to 15 x 15 with the right side held at 5,
    // so x becomes -10. Cutting 10 at the page edge leaves a width of 5, and ratio 1 makes the
    // height 5. The result may therefore be smaller than the minimum.
    void clampWhileResizing_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("handle");
        // A ratio of 0 means that none is given, and the rectangle's own proportions are used when
        // the page edge cuts it. The rows must write 0.0, because Qt Test requires the type of
        // each value to match its column.
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("narrow, left handle keeps the right side") << QRectF(10, 10, 5, 40) << 0 << 0.0 << QRectF(0, 10, 15, 40);
        QTest::newRow("narrow, right handle keeps the left side") << QRectF(10, 10, 5, 40) << 3 << 0.0 << QRectF(10, 10, 15, 40);
        QTest::newRow("flat, top handle keeps the bottom") << QRectF(10, 100, 40, 5) << 1 << 0.0 << QRectF(10, 90, 40, 15);
        QTest::newRow("flat, bottom handle keeps the top") << QRectF(10, 100, 40, 5) << 6 << 0.0 << QRectF(10, 100, 40, 15);
        // The ratio comes after the minimum size: a height of 0 gives 15 x 15 and ratio 1.
        QTest::newRow("no height past the left") << QRectF(-5, 100, 10, 0) << 4 << 0.0 << QRectF(0, 100, 5, 5);
        QTest::newRow("past the left by 10, ratio 2") << QRectF(-10, 100, 200, 100) << 2 << 2.0 << QRectF(0, 100, 190, 95);
        // The corner opposite the handle stays fixed. Here the right side stays at 190 and the
        // bottom at 200: the width drops to 190, the height to 190 / 2 = 95, and the top moves to
        // 200 - 95 = 105.
        QTest::newRow("past the left with the top-left handle") << QRectF(-10, 100, 200, 100) << 0 << 2.0 << QRectF(0, 105, 190, 95);
        QTest::newRow("past the right with the top-right handle") << QRectF(700, 100, 200, 100) << 1 << 2.0 << QRectF(700, 130, 140, 70);
        // When the height is cut, the width follows: 90 high gives 90 * 2 = 180 wide, and with the
        // right side held at 300 the left moves to 120.
        QTest::newRow("past the top with the top-left handle") << QRectF(100, -10, 200, 100) << 0 << 2.0 << QRectF(120, 0, 180, 90);
        QTest::newRow("past the bottom, bottom-right handle") << QRectF(100, 1100, 200, 100) << 3 << 2.0 << QRectF(100, 1100, 176, 88);
        QTest::newRow("past the bottom, bottom-left handle") << QRectF(100, 1100, 200, 100) << 2 << 2.0 << QRectF(124, 1100, 176, 88);
    }
    void clampWhileResizing()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, handle);
        QFETCH(double, ratio);
        QFETCH(QRectF, expected);
        const QRectF result = clampResizeRect(rect, a4, handle, ratio);
        // Checked separately so that a ratio computed from a zero height shows up as a non-finite
        // size, not just as a mismatch.
        QVERIFY2(std::isfinite(result.width()) && std::isfinite(result.height()), qPrintable(text(result)));
        QVERIFY2(near(result, expected), qPrintable(text(result) + " != " + text(expected)));
    }

    void fittingAndRounding()
    {
        // Starting at -1 makes an offset that was not written visible, since the expected offsets
        // are 0 or more.
        int ox = -1;
        int oy = -1;
        // The smaller of the two scales wins, here the one of the height. The picture becomes
        // about 181 wide, and half of the remaining 75 gives the offset 37.
        QVERIFY(std::fabs(fitScale(840, 1188, 256, 256, &ox, &oy) - 256.0 / 1188) < 1e-12);
        QCOMPARE(QPoint(ox, oy), QPoint(37, 0));
        QCOMPARE(fitScale(100, 50, 400, 400, &ox, &oy), 4.0); // small pictures are enlarged
        QCOMPARE(QPoint(ox, oy), QPoint(0, 100));
        // A picture without pixels gives no scale and no offset, never a division by zero.
        QCOMPARE(fitScale(0, 0, 256, 256, &ox, &oy), 0.0);
        QCOMPARE(QPoint(ox, oy), QPoint(0, 0));
        // The offset pointers may be left out.
        QCOMPARE(fitScale(10, 0, 256, 256), 0.0);

        QVERIFY(std::fabs(roundToDecimals(2.345, 2) - 2.35) < 1e-12);
        QCOMPARE(roundToDecimals(1234, -2), 1200.0);
        // Halves round upwards, not away from zero: -2.5 gives -2, where std::round would give -3.
        // A negative number of decimals rounds to tens, hundreds and so on, as in the line above.
        QCOMPARE(roundToDecimals(-2.5, 0), -2.0);
        QCOMPARE(roundToDecimals(0.123456789, 5), 0.12346);
    }

    // The angle runs from ray a to ray b, so swapping the two turns 270 into 90. The result is a
    // whole number from 0 to 360 inclusive, and callers can't assume that it stays below 360. A
    // ray of no length gives 0.
    void anglesBetweenRays_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<int>("angle");
        QTest::newRow("same ray") << QPointF(10, 0) << QPointF(10, 0) << 0;
        QTest::newRow("a on the centre") << QPointF(0, 0) << QPointF(10, 0) << 0;
        QTest::newRow("quarter turn one way") << QPointF(10, 0) << QPointF(0, 10) << 270;
        QTest::newRow("quarter turn the other way") << QPointF(0, 10) << QPointF(10, 0) << 90;
        QTest::newRow("half turn") << QPointF(10, 0) << QPointF(-10, 0) << 180;
        // A raw difference of 359.6 degrees rounds up to 360.
        QTest::newRow("just short of a full turn")
            << QPointF(std::sin(-179.8 * M_PI / 180), std::cos(-179.8 * M_PI / 180))
            << QPointF(std::sin(179.8 * M_PI / 180), std::cos(179.8 * M_PI / 180)) << 360;
    }
    void anglesBetweenRays()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(int, angle);
        QCOMPARE(angleBetweenRays(QPointF(0, 0), a, b), angle);
    }

    void sizeTakesTheOtherSide()
    {
        CREPageItem item(nullptr, false);
        item.size = QSizeF(0, 40);
        QCOMPARE(item.itemSize(), QSizeF(40, 40));
        // Reading the size also stores the completed one: the missing side is taken from the other
        // and written back to the field.
        QCOMPARE(item.size, QSizeF(40, 40));
        item.setItemSize(0, 0);
        QCOMPARE(item.itemSize(), QSizeF(0, 0));
        item.setItemSize(25, 0);
        // The setter completes the size as well, without a call of itemSize() in between. Only
        // when both sides are 0 does the size stay empty.
        QCOMPARE(item.size, QSizeF(25, 25));
    }

    void moving()
    {
        auto frame = frameAt(100, 200, 120, 30);
        QCOMPARE(frame->boundingRect(), QRectF(100, 200, 120, 30));
        QCOMPARE(frame->pageRect(), QRectF(100, 200, 120, 30));
        frame->moveBy(-40, 15);
        QCOMPARE(frame->boundingRect(), QRectF(60, 215, 120, 30));

        // A frame scaled by a resize moves by page units, not by scaled ones.
        frame->applyRect(QRectF(0, 0, 240, 90), false);
        QCOMPARE(frame->boundingRect(), QRectF(0, 0, 240, 90));
        // The fit above left scales of 2 and 3 in the transform. A move made inside that scaling
        // would shift the frame by (20, 90) instead of (10, 30).
        frame->moveBy(10, 30);
        QVERIFY(near(frame->boundingRect(), QRectF(10, 30, 240, 90)));

        // A content item turned with its frame moves along the page axes all the same.
        auto turned = frameAt(0, 0, 100, 40);
        turned->rotate(90, true);
        // Refitting with true rebuilds the frame and puts the quarter turn into the content's
        // transform, which the move below needs.
        turned->applyRect(turned->boundingRect(), true);
        CREPageItem *content = turned->content;
        const QPointF before = content->transform.map(QPointF(0, 0));
        // Moved along its own turned axes, the content would shift by (3, 7) instead of (7, -3).
        content->moveBy(7, -3);
        const QPointF after = content->transform.map(QPointF(0, 0));
        QVERIFY(std::fabs(after.x() - before.x() - 7) < 1e-9 && std::fabs(after.y() - before.y() + 3) < 1e-9);
    }

    // The angle wraps only when it leaves the range 0 to 360: 350 + 30 = 380 becomes 20 and 10 -
    // 30 = -20 becomes 340, while 360 itself is kept.
    void rotating_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("turn");
        QTest::addColumn<double>("angle");
        QTest::newRow("past a full turn") << 350.0 << 30.0 << 20.0;
        QTest::newRow("below zero") << 10.0 << -30.0 << 340.0;
        QTest::newRow("exactly a full turn stays") << 360.0 << 0.0 << 360.0;
    }
    void rotating()
    {
        QFETCH(double, start);
        QFETCH(double, turn);
        QFETCH(double, angle);
        auto frame = frameAt(100, 100, 200, 100);
        frame->angle = start;
        frame->rotate(turn, true);
        QCOMPARE(frame->angle, angle);
        // Only the frame was given the start angle, so the content has to take over the frame's
        // resulting angle rather than add the turn to its own.
        QCOMPARE(frame->content->angle, angle);
    }

    void outlineTurnsAboutItsCentre()
    {
        auto frame = frameAt(100, 100, 200, 100);
        frame->rotate(90, true);
        // The outline turns in place: its centre stays, its sides swap.
        QVERIFY(near(frame->boundingRect(), QRectF(150, 50, 100, 200)));
        // The turn is stored in the path and the transform remains a pure translation. Code that
        // reads the rotation of a frame has to look at its angle, not at its transform.
        QCOMPARE(frame->transform, QTransform::fromTranslate(100, 100));
        frame->rotate(-90, false);
        QVERIFY(near(frame->boundingRect(), QRectF(100, 100, 200, 100)));
        QCOMPARE(frame->angle, 90.0); // without addToAngle the angle stays
    }

    // The angle snaps to a quarter turn, and one exactly halfway goes to the lower: 45 to 0, but
    // 316 to 0 by way of the full turn. At 90 and 270 the stored size has its sides swapped,
    // because it describes the item before turning.
    void rebuildingAtANewSize_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("snapped");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("45 snaps to 0") << 45.0 << 0.0 << QSizeF(300, 80);
        QTest::newRow("100 snaps to 90") << 100.0 << 90.0 << QSizeF(80, 300);
        QTest::newRow("135 snaps to 90") << 135.0 << 90.0 << QSizeF(80, 300);
        QTest::newRow("225 snaps to 180") << 225.0 << 180.0 << QSizeF(300, 80);
        QTest::newRow("315 snaps to 270") << 315.0 << 270.0 << QSizeF(80, 300);
        QTest::newRow("316 snaps to 0") << 316.0 << 0.0 << QSizeF(300, 80);
    }
    void rebuildingAtANewSize()
    {
        QFETCH(double, angle);
        QFETCH(double, snapped);
        QFETCH(QSizeF, size);
        auto frame = frameAt(0, 0, 50, 50);
        frame->angle = angle;
        const QRectF g(40, 60, 300, 80);
        frame->applyRect(g, true);
        QCOMPARE(frame->angle, snapped);
        QCOMPARE(frame->size, size);
        QCOMPARE(frame->content->size, size);
        QCOMPARE(frame->content->angle, snapped);
        // The turned outline has g's width and height, centred on the unturned rectangle.
        const QRectF outline = frame->path().boundingRect();
        QVERIFY(std::fabs(outline.width() - 300) < 1e-9 && std::fabs(outline.height() - 80) < 1e-9);
        // For a size of 80 x 300 the centre is x = 40, so the turned outline runs from -110 to 190
        // in the frame's own coordinates.
        QVERIFY(std::fabs(outline.center().x() - size.width() / 2) < 1e-9);
        // The content turns about the same centre.
        const QPointF c = outline.center();
        // A centre of rotation maps to itself. Turned by 90 degrees about its origin instead, the
        // content would send the centre (40, 150) to x = -150.
        QVERIFY(std::fabs(frame->content->transform.map(c).x() - c.x()) < 1e-9);
    }

    void fittingByScaleKeepsTheOutline()
    {
        auto frame = frameAt(10, 10, 100, 50);
        frame->rotate(30, true);
        const QPainterPath outline = frame->path();
        const QRectF g(200, 300, 50, 80);
        frame->applyRect(g, false);
        // With false the fit goes entirely into the transform: path and angle keep their values,
        // and the angle is not snapped to a quarter turn.
        QCOMPARE(frame->path(), outline);
        QCOMPARE(frame->angle, 30.0);
        QVERIFY(near(frame->boundingRect(), g));
        // Other items are not fitted.
        CREPageItem content(nullptr, false);
        content.type = ItemText;
        content.applyRect(g, false);
        QVERIFY(content.transform.isIdentity());
    }

    // The order of the result is fixed: the resize squares come first, with the same numbers as
    // the handles in the resize test, then the strip between the upper corners at 7, a further
    // square at 8, and the two field icons at 9 and 10.
    void handleRectangles()
    {
        ReportResources resources;
        resources.images[ReportResources::LeftFieldIcon] = QImage(16, 16, QImage::Format_ARGB32);
        resources.images[ReportResources::RightFieldIcon] = QImage(16, 12, QImage::Format_ARGB32);
        auto frame = frameAt(100, 100, 200, 50);
        frame->hideFieldIcons = false;
        const QVector<QRectF> rects = frame->handleRects(frame->boundingRect(), QTransform(), &resources);
        QCOMPARE(rects.size(), 11);
        QCOMPARE(rects.at(0), QRectF(90, 90, 16, 16));
        QCOMPARE(rects.at(3), QRectF(293, 143, 16, 16));
        // A middle square lies halfway between its corner squares: (90 + 293) / 2 = 191.5.
        QCOMPARE(rects.at(6), QRectF(191.5, 143, 16, 16));
        // The strip fills the gap between the corner squares, from 90 + 16 = 106 to 293.
        QCOMPARE(rects.at(7), QRectF(106, 98, 187, 24));
        QCOMPARE(rects.at(8), QRectF(304, 136, 15, 15));
        // Each icon keeps its image size and is centred halfway between the middle and a corner
        // square: (199.5 + 301) / 2 = 250.25, less half of 16, gives 242.25.
        QCOMPARE(rects.at(9), QRectF(242.25, 118.5, 16, 12));
        QCOMPARE(rects.at(10), QRectF(140.75, 116.5, 16, 16));

        // At zoom 2 the squares keep 16 device pixels: 8 page units.
        const QVector<QRectF> zoomed = frame->handleRects(frame->boundingRect(), QTransform::fromScale(2, 2), &resources);
        QCOMPARE(zoomed.at(0), QRectF(95, 95, 8, 8));

        // Field icons hidden, or a frame too small for them: empty rectangles.
        frame->hideFieldIcons = true;
        const QVector<QRectF> hidden = frame->handleRects(frame->boundingRect(), QTransform(), &resources);
        // The list keeps its length and the hidden icons stay as empty entries, so the indexes
        // don't shift.
        QCOMPARE(hidden.at(9), QRectF(0, 0, 0, 0));
        QCOMPARE(hidden.at(10), QRectF(0, 0, 0, 0));
    }

    void keepingItemsOnThePage_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("inside") << QRectF(10, 10, 100, 100) << a4 << QRectF(10, 10, 100, 100);
        QTest::newRow("past the right and the bottom") << QRectF(800, 1150, 100, 100) << a4 << QRectF(740, 1088, 100, 100);
        QTest::newRow("900 wide at -10 ends at -50") << QRectF(-10, 0, 900, 100) << a4 << QRectF(-50, 0, 900, 100);
        QTest::newRow("a smaller page") << QRectF(500, 700, 100, 100) << QSizeF(420, 594) << QRectF(320, 494, 100, 100);
    }
    void keepingItemsOnThePage()
    {
        QFETCH(QRectF, frame);
        QFETCH(QSizeF, page);
        QFETCH(QRectF, expected);
        ReportPage reportPage(nullptr);
        reportPage.items << frameAt(frame.x(), frame.y(), frame.width(), frame.height()).release();
        // Setting the page size also pulls the frames already in the list back inside, so the item
        // has to be added first. On the 420 x 594 page a 100 x 100 frame at (500, 700) moves to
        // (320, 494).
        reportPage.setPageSize(page);
        QCOMPARE(reportPage.size(), page);
        QCOMPARE(reportPage.paperSize(), page);
        QCOMPARE(reportPage.items.first()->pageRect(), expected);
    }

    void findingFramesUnderAPoint()
    {
        ReportPage page(nullptr);
        CREPageItem *lower = frameAt(100, 100, 200, 200).release();
        CREPageItem *upper = frameAt(150, 150, 200, 200).release();
        page.items << lower << upper;
        QList<CREPageItem *> found;
        QVERIFY(page.itemsAt(QPointF(200, 200), found));
        // Later items lie on top, and the hits are listed from the top down, the reverse of their
        // order in the page.
        QCOMPARE(found, (QList<CREPageItem *>{upper, lower}));
        QVERIFY(page.itemsAt(QPointF(120, 120), found));
        QCOMPARE(found, QList<CREPageItem *>{lower});
        QVERIFY(!page.itemsAt(QPointF(10, 10), found));
        // A miss empties the list, so hits from an earlier call don't remain in it.
        QVERIFY(found.isEmpty());

        upper->selected = true;
        // With false only selected frames are collected, with true all of them. The list is
        // replaced, not extended.
        page.frameItems(found, false);
        QCOMPARE(found, QList<CREPageItem *>{upper});
        page.frameItems(found, true);
        QCOMPARE(found.size(), 2);
        page.clearSelection();
        page.frameItems(found, false);
        QVERIFY(found.isEmpty());
    }

    void newItemsAndPages()
    {
        CREPageItem item(nullptr, true);
        QCOMPARE(item.font.pixelSize(), 11);
        QCOMPARE(item.font.family(), QString("Arial"));
        QCOMPARE(item.color, QColor(0, 0, 0, 255));
        QCOMPARE(item.penColor, QColor(0, 0, 0, 255));
        QCOMPARE(item.frameColor, QColor(0, 0, 0, 255));
        // An invalid colour means that no paint colour is set, which differs from black or
        // transparent.
        QVERIFY(!item.paintColor.isValid());
        QCOMPARE(item.alignment, 1);
        QCOMPARE(item.penWidth, 1.0);
        QCOMPARE(item.penStyle, 1);
        QCOMPARE(item.imageFit, 1);
        QVERIFY(item.spareFlag && !item.hideFieldIcons && !item.showCaption && !item.showText);
        QVERIFY(item.designMode);
        QCOMPARE(item.legacyGraph.angleEnd, 360);

        ReportPage page(nullptr);
        QCOMPARE(page.size(), a4);
        QCOMPARE(page.backgroundMode, ReportPage::noBackground);
        QCOMPARE(page.backgroundColor, QColor(255, 255, 255, 255));
        QCOMPARE(page.pageImages.size(), 1);
        QVERIFY(!page.thumbnail);
    }

    void deletingAFrameDeletesItsContentOnce()
    {
        auto frame = frameAt(0, 0, 10, 10);
        // QPointer becomes null when its object is destroyed, so the content's deletion can be
        // checked without touching freed memory.
        QPointer<CREPageItem> content = frame->content;
        frame.reset();
        QVERIFY(content.isNull());
        CREPageItem alone(nullptr, false); // no content: nothing else to delete
        QVERIFY(!alone.content);
    }
};

// This main creates a QCoreApplication only, so tests added here can't use widgets or pixmaps. The
// moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReportGeometry)
#include "tst_reportgeometry.moc"
