// The page editor driven offscreen: its document and view (zoom, scrolling, grid, snapping,
// adding, stacking, deleting, painting) and the pointer, keys and drops that select, move,
// resize and rotate frames.
#include "CInfoDlg.h"
#include "CInfoDlgWin.h"
#include "CREPageItem.h"
#include "CReportPE.h"
#include "CStyleManager.h"
#include "ImageProbes.h"
#include "PointerEvents.h"
#include "ReportDocument.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportPaintOptions.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Answers the next question box with Yes (true) or No.
void answerNextQuestion(bool yes, bool *asked)
{
    // Arm this before the call that opens the box: the box runs its own event loop, and the zero
    // timer fires inside it. If no box is up when the timer fires, nothing is clicked and asked
    // keeps its value. The lambda writes through asked, so that flag has to outlive the timer.
    QTimer::singleShot(0, [yes, asked] {
        auto *box = qobject_cast<CInfoDlgWin *>(QApplication::activeModalWidget());
        if (!box)
            return;
        *asked = true;
        (yes ? box->body()->m_pOk : box->body()->m_pCancel)->click();
    });
}

// A frame of w x h at (x, y), added as the designer adds a field.
CREPageItem *addFrame(CReportPE &editor, double x, double y, double w, double h, int contentType = ItemText)
{
    // addFieldItem takes a viewport pixel, so the page point is rounded here. With the page origin
    // at (85, 10) and zoom 0.75, (33, 47) maps to (109.75, 45.25) and becomes pixel (110, 45),
    // which is page point (33.33, 46.67).
    const QPoint at = editor.viewTransform().map(QPointF(x, y)).toPoint();
    CREPageItem *content = editor.addFieldItem(QStringLiteral("F"), at, QSize(int(w), int(h)));
    // The field is created as a caption and gets its type only now. The type decides how the frame
    // resizes later, so tests pass the one they need.
    content->type = contentType;
    // The field lands on the page point under a whole viewport pixel; put it exactly at (x, y).
    CREPageItem *frame = content->frame;
    const QRectF r = frame->boundingRect();
    // Moves by the difference between the wanted and the actual corner, which also undoes any
    // shift that addFieldItem made to keep the field on the page.
    frame->moveBy(x - r.x(), y - r.y());
    return frame;
}

// Rounds to three decimals, so that the noise left by repeated transforms does not fail an exact
// comparison while a real offset still does.
QRectF rounded(const QRectF &r)
{
    return QRectF(std::round(r.x() * 1000) / 1000, std::round(r.y() * 1000) / 1000,
                  std::round(r.width() * 1000) / 1000, std::round(r.height() * 1000) / 1000);
}

} // namespace

// Each test gets a new editor from init() and drives it in page units through press, moveTo and
// release. Those turn page points into viewport pixels with the view's current transform, so tests
// stay valid after scrolling or zooming.
class TestPageEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newDocument();
    void zoomLimits();
    void pageOriginAndScrollRanges();
    void gridSnapAndBoundaries();
    void snapping_data();
    void snapping();
    void addedItemsArePlacedOnThePage();
    void imagesAreReducedAndFitted();
    void stackingOrder();
    void deleteAsksAndRenumbersReferences();
    void paintShowsPageOnDarkField();
    void clickSelectsTopmostAndFades();
    void moveSnapsAndStaysOnPage();
    void resize_data();
    void resize();
    void rotateFollowsPointer();
    void rotationStaysOnThePage();
    void leavingEndsDrag();
    void deleteKeyIdleOnly();
    void panContentWithZeroScale();
    void flatOutlineMoves();
    void drops();

private:
    // Rounding to a whole pixel can shift a point by up to half a pixel per axis, which is 0.67
    // page units at zoom 0.75. Tests therefore allow a tolerance or rely on snapping to absorb it.
    QPoint toView(const QPointF &p) const { return editor->viewTransform().map(p).toPoint(); }
    // Leaves the button down: the editor stays in its drag mode until release() or a leave event
    // ends it.
    void press(const QPointF &page) { QTest::mousePress(editor->viewport(), Qt::LeftButton, {}, toView(page)); }
    void moveTo(const QPointF &page) { PointerEvents::move(editor->viewport(), toView(page)); }
    void release(const QPointF &page) { QTest::mouseRelease(editor->viewport(), Qt::LeftButton, {}, toView(page)); }
    // Selected without a click, which would snap the frame to the grid.
    void select(CREPageItem *frame) { frame->selected = true; }

    // Declared before the editor because members are destroyed in reverse order, and the editor is
    // built on a plain pointer to this style.
    std::unique_ptr<CStyleManager> style;
    std::unique_ptr<CReportPE> editor;
};

void TestPageEditor::initTestCase()
{
    // Comes before the style manager is built, so that no program object exists until the home
    // check has been made.
    TestEnvironment::requireIsolatedHome();
    style = std::make_unique<CStyleManager>(QString());
}

// Qt Test runs this before every test function and again for every data row, so no selection, zoom
// or flag carries over.
void TestPageEditor::init()
{
    editor = std::make_unique<CReportPE>(nullptr, style.get(), 1);
    // The pixel numbers in these tests count on a viewport of exactly 800 x 600. A frame or a
    // visible scroll bar would take some of that away and shift the centred page.
    editor->setFrameShape(QFrame::NoFrame);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->resize(800, 600);
    editor->show();
    // Painting and fading need a window that is really shown, so wait until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    QCOMPARE(editor->viewport()->size(), QSize(800, 600));
}

// Also runs after a failed test. Frame pointers taken from the editor must not be used past this
// point.
void TestPageEditor::cleanup()
{
    editor.reset();
}

void TestPageEditor::newDocument()
{
    // Disturbs three kinds of state, namely items, a document flag and the zoom, so that the
    // checks below prove a reset and not just the defaults of a new editor.
    addFrame(*editor, 100, 100, 50, 50);
    editor->document().gridFlag = 0;
    editor->OnZoomIn();
    editor->newDocument();
    const ReportDocument &d = editor->document();
    QCOMPARE(d.pageLists.size(), 1);
    // pageLists is a list of lists: one outer entry that holds one page.
    QCOMPARE(d.pageLists.first().size(), 1);
    QCOMPARE(d.currentPage->size(), QSizeF(840, 1188));
    QCOMPARE(d.currentPage->name, QStringLiteral("Untitled"));
    QVERIFY(d.currentPage->items.isEmpty());
    QCOMPARE(d.reportName, QStringLiteral("New report"));
    QCOMPARE(d.gridFlag, 1);
    QCOMPARE(d.snapFlag, 1);
    QVERIFY(d.showBoundaries);
    QCOMPARE(d.gridStepX, 10.0);
    QCOMPARE(editor->zoom(), 0.75);
    // The paint options carry their own grid step: 20 for drawing, while the document snaps by 10.
    // A painted line therefore marks every second snap position.
    QCOMPARE(editor->paintOptions()->gridStepX, 20.0);
}

void TestPageEditor::zoomLimits()
{
    // Each step multiplies by 1.1: 0.75 becomes 0.825, then 0.9075.
    editor->OnZoomIn();
    QCOMPARE(editor->zoom(), 0.75 * 1.1);
    editor->OnZoomIn();
    QVERIFY(qFuzzyCompare(editor->zoom(), 0.9075));
    // Nine more steps already pass 2.0 (0.9075 x 1.1^9 is about 2.14), so the rest of the twenty
    // run against the upper limit and must leave the zoom there.
    for (int i = 0; i < 20; ++i)
        editor->OnZoomIn();
    QCOMPARE(editor->zoom(), 2.0);
    // More steps than the way from 2.0 down to 0.2 takes, so the lower limit is held as well.
    for (int i = 0; i < 40; ++i)
        editor->OnZoomOut();
    QCOMPARE(editor->zoom(), 0.2);
    editor->OnZoomNormal();
    QCOMPARE(editor->zoom(), 0.75);
}

// An A4 page at 0.75 is 630 x 891 pixels plus the margins: centred across an 800 x 600 view,
// scrolled along it.
void TestPageEditor::pageOriginAndScrollRanges()
{
    // 630 pixels fit into 800, so there is nothing to scroll sideways, and the origin's x is (800
    // - 630) / 2 = 85.
    QCOMPARE(editor->horizontalScrollBar()->maximum(), 0);
    // 891 pixels plus a margin of 10 above and below make 911; less the 600 visible, 311 are left
    // to scroll.
    QCOMPARE(editor->verticalScrollBar()->maximum(), 311);
    // A page step is half the viewport height.
    QCOMPARE(editor->verticalScrollBar()->pageStep(), 300);
    QCOMPARE(editor->pageOrigin(), QPointF(85, 10));
    editor->verticalScrollBar()->setValue(100);
    // Scrolling by 100 takes 100 off the origin's y: 10 - 100 = -90. Sideways nothing changes.
    QCOMPARE(editor->pageOrigin(), QPointF(85, -90));
    QCOMPARE(editor->viewTransform().map(QPointF(100, 200)), QPointF(85 + 75, -90 + 150));
}

void TestPageEditor::gridSnapAndBoundaries()
{
    // The toggle has to change two places together: the document's flag and the step the painter
    // reads. A step of 0 stands for no grid.
    editor->OnGrid();
    QCOMPARE(editor->document().gridFlag, 0);
    QCOMPARE(editor->paintOptions()->gridStepX, 0.0);
    QCOMPARE(editor->paintOptions()->gridStepY, 0.0);
    editor->OnGrid();
    QCOMPARE(editor->paintOptions()->gridStepY, 20.0);
    editor->OnSnap();
    QCOMPARE(editor->document().snapFlag, 0);
    editor->OnSnap();
    QCOMPARE(editor->document().snapFlag, 1);
    // Boundaries start switched on, so one toggle hides them, again in both the document and the
    // paint options.
    editor->OnBoundaries();
    QVERIFY(!editor->document().showBoundaries);
    QVERIFY(!editor->paintOptions()->showBoundaries);
}

void TestPageEditor::snapping_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("snap");
    QTest::addColumn<double>("expected");
    // The step is 10. Halves go towards larger values, as floor(v / 10 + 0.5) would give: 15
    // becomes 20.
    QTest::newRow("half goes up") << 15.0 << 1 << 20.0;
    QTest::newRow("below half") << 14.9 << 1 << 10.0;
    // Shows the difference from std::round, which takes halves away from zero and would turn -5
    // into -10. Rounding upwards keeps the behaviour the same on both sides of zero.
    QTest::newRow("-5") << -5.0 << 1 << 0.0;
    QTest::newRow("-6") << -6.0 << 1 << -10.0;
    // With snapping off the value comes back unchanged, not rounded to whole units.
    QTest::newRow("off") << 14.9 << 0 << 14.9;
}

void TestPageEditor::snapping()
{
    QFETCH(double, value);
    QFETCH(int, snap);
    QFETCH(double, expected);
    // The same number goes in for x and y, so one row checks both axes.
    QCOMPARE(editor->snapToGrid(value, value, snap), QPointF(expected, expected));
}

void TestPageEditor::addedItemsArePlacedOnThePage()
{
    // A field 120 wide placed at 800 would reach 920 on a page 840 wide, so it has to be pushed
    // left.
    const QPoint at = toView(QPointF(800, 300));
    CREPageItem *content = editor->addFieldItem(QStringLiteral("Name"), at, QSize(120, 25));
    QVERIFY(content);
    // addFieldItem returns the content, not the frame. The two point at each other, and it is the
    // frame that stands in the page's item list.
    CREPageItem *frame = content->frame;
    QCOMPARE(frame->type, int(ItemFrame));
    QCOMPARE(frame->content, content);
    QVERIFY(frame->hideFieldIcons);
    QVERIFY(!frame->selected);
    QCOMPARE(content->type, int(ItemCaption));
    QCOMPARE(content->text, QStringLiteral("Name"));
    // 840 - 120 - 1 = 719: the pushed field stops one unit short of the right edge.
    QCOMPARE(frame->boundingRect().x(), 719.0);
    QCOMPARE(frame->boundingRect().size(), QSizeF(120, 25));
    // A new frame goes to the end of the list, which is the top of the stack.
    QCOMPARE(editor->currentPage()->items.last(), frame);

    // Without a page nothing is added.
    editor->clearDocument();
    QVERIFY(!editor->addFieldItem(QStringLiteral("x"), at, QSize(10, 10)));
    QImage image(10, 10, QImage::Format_ARGB32);
    QVERIFY(!editor->addImageItem(&image, at));
}

void TestPageEditor::imagesAreReducedAndFitted()
{
    // Both sides are halved, so the 2:1 shape is kept.
    QImage large(2048, 1024, QImage::Format_ARGB32);
    large.fill(Qt::red);
    CREPageItem *content = editor->addImageItem(&large, toView(QPointF(0, 0)));
    QVERIFY(content);
    // The reduction is done on the caller's own image through the pointer, so a caller that still
    // needs the full picture has to keep a copy.
    QCOMPARE(large.size(), QSize(1024, 512));
    QCOMPARE(content->type, int(ItemImage));
    QCOMPARE(content->image.size(), QSize(1024, 512));

    QImage small(100, 100, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    content = editor->addImageItem(&small, toView(QPointF(10, 10)));
    // The frame does not take the image's pixel size: 100 x 100 pixels get a frame of 210 x 210
    // page units.
    QCOMPARE(content->frame->boundingRect().size(), QSizeF(210, 210));

    // A null image and a null pointer are both refused with a null result, so callers must check
    // what they get back.
    QImage none;
    QVERIFY(!editor->addImageItem(&none, QPoint(10, 10)));
    QVERIFY(!editor->addImageItem(nullptr, QPoint(10, 10)));
}

void TestPageEditor::stackingOrder()
{
    CREPageItem *a = addFrame(*editor, 10, 10, 50, 50);
    CREPageItem *b = addFrame(*editor, 100, 10, 50, 50);
    CREPageItem *c = addFrame(*editor, 200, 10, 50, 50);
    CREPageItem *d = addFrame(*editor, 300, 10, 50, 50);
    // A reference to the live list: the assignment further down puts the editor's own order back,
    // using the same four items.
    QVector<CREPageItem *> &items = editor->currentPage()->items;
    editor->moveToBackSelItems(); // nothing selected: nothing moves
    QCOMPARE(items, (QVector<CREPageItem *>{a, b, c, d}));
    b->selected = d->selected = true;
    editor->moveToBackSelItems();
    // Selected items are taken in list order and each is put at the head: first b, then d ahead of
    // it. Their order among themselves is therefore reversed.
    QCOMPARE(items, (QVector<CREPageItem *>{d, b, a, c}));
    items = {a, b, c, d};
    editor->moveToFrontSelItems();
    // Towards the front each one goes to the end in turn, b and then d, so here the selected items
    // keep their order.
    QCOMPARE(items, (QVector<CREPageItem *>{a, c, b, d}));
}

void TestPageEditor::deleteAsksAndRenumbersReferences()
{
    bool asked = false;
    // Armed although no question is expected: if one did appear, it would be answered and recorded
    // instead of blocking the test.
    answerNextQuestion(true, &asked);
    editor->deleteSelected();
    QVERIFY(!asked); // nothing selected: nothing asked
    // Lets the unused timer run out while no box is open. Left pending, it could fire later and
    // answer the next question with Yes.
    QTest::qWait(10);

    CREPageItem *r0 = addFrame(*editor, 10, 10, 50, 50, ItemPageRef);
    CREPageItem *gone = addFrame(*editor, 100, 10, 50, 50, ItemPageRef);
    CREPageItem *r2 = addFrame(*editor, 200, 10, 50, 50, ItemPageRef);
    // The numbers are set by hand so that the middle one is deleted: 0 stays, and 2 has to move
    // down to 1 to close the gap.
    r0->content->orderNumber = 0;
    gone->content->orderNumber = 1;
    r2->content->orderNumber = 2;
    gone->selected = true;

    // Answering No must leave all three frames in place.
    answerNextQuestion(false, &asked);
    editor->deleteSelected();
    QVERIFY(asked);
    QCOMPARE(editor->currentPage()->items.size(), 3);

    // Created after the refused attempt, so only the signal of the real deletion is counted.
    QSignalSpy changed(editor.get(), &CReportPE::selectionChanged);
    asked = false;
    answerNextQuestion(true, &asked);
    editor->deleteSelected();
    QVERIFY(asked);
    QCOMPARE(editor->currentPage()->items, (QVector<CREPageItem *>{r0, r2}));
    QCOMPARE(r0->content->orderNumber, 0);
    QCOMPARE(r2->content->orderNumber, 1);
    QCOMPARE(changed.count(), 1);
}

void TestPageEditor::paintShowsPageOnDarkField()
{
    CREPageItem *frame = addFrame(*editor, 100, 100, 200, 100);
    frame->selected = true;
    const QImage shot = editor->viewport()->grab().toImage();
    // x = 20 lies left of the page, which starts at 85, so this pixel belongs to the field around
    // the paper.
    QCOMPARE(QColor(shot.pixel(20, 300)), style->tintColor(QColor(0x20, 0x20, 0x20)));
    // Paper between grid lines, a grid line 20 units in, and the selection frame's grey.
    QCOMPARE(QColor(shot.pixel(toView(QPointF(30, 30)))), QColor(Qt::white));
    const int row = toView(QPointF(30, 30)).y();
    int greyPixels = 0;
    // Runs from pixel 94 to 106, around the grid line at 85 + 20 x 0.75 = 100. The page edge and
    // the next line at 40 units are outside the range, and white paper fails the < 250 test, so a
    // sharp line counts exactly once.
    for (int x = toView(QPointF(12, 30)).x(); x <= toView(QPointF(28, 30)).x(); ++x)
        greyPixels += qRed(shot.pixel(x, row)) < 250 && qRed(shot.pixel(x, row)) > 200 ? 1 : 0;
    QCOMPARE(greyPixels, 1); // the grid line 20 units in
    // The selection frame is drawn just outside the item. (100, 100) maps to (160, 85), so the
    // probe sits near (178, 83), along the top edge.
    const QPoint frameCorner = toView(QPointF(100, 100)) - QPoint(2, 2);
    QVERIFY(ImageProbes::pixelsNear(shot, frameCorner + QPoint(20, 0), 1, QColor(180, 180, 180), 6) > 0);
}

void TestPageEditor::clickSelectsTopmostAndFades()
{
    CREPageItem *lower = addFrame(*editor, 100, 100, 200, 200);
    CREPageItem *upper = addFrame(*editor, 150, 150, 200, 200);
    QSignalSpy changed(editor.get(), &CReportPE::selectionChanged);
    // (200, 200) lies inside both frames. The upper one was added later, stands after the other in
    // the list, and gets the click.
    press(QPointF(200, 200));
    QVERIFY(upper->selected);
    QVERIFY(!lower->selected);
    QCOMPARE(changed.count(), 1);
    // Check this straight after the press: paints use the fade up, and no event loop has run yet
    // to deliver one.
    QCOMPARE(editor->fades().size(), 1);
    QVERIFY(editor->fades().first().appearing);
    QCOMPARE(editor->fades().first().count, 5);
    release(QPointF(200, 200));
    // QTRY_VERIFY keeps processing events while it waits, which is what lets the fade finish.
    QTRY_VERIFY(editor->fades().isEmpty()); // five paints 30 ms apart

    // A press on empty paper clears the selection, signals once (the item grid is built once
    // per press), and fades the frame out.
    changed.clear();
    // The upper frame ends at 350 in both directions, so this point hits neither.
    press(QPointF(700, 1000));
    release(QPointF(700, 1000));
    QVERIFY(!upper->selected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(editor->fades().size(), 1);
    QVERIFY(!editor->fades().first().appearing);
    QTRY_VERIFY(editor->fades().isEmpty());
}

void TestPageEditor::moveSnapsAndStaysOnPage()
{
    // Deliberately off the grid, so that snapping shows on both axes.
    CREPageItem *frame = addFrame(*editor, 33, 47, 100, 60);
    select(frame);
    QVERIFY(frame->selected);
    const QPointF grip(60, 80);
    press(grip);
    QCOMPARE(editor->mode(), CReportPE::Move);
    moveTo(grip + QPointF(12, 0));
    // 33 + 12 = 45 rounds up to 50, and 47 goes to 50 as well, although the pointer did not move
    // vertically.
    QCOMPARE(rounded(frame->boundingRect()).topLeft(), QPointF(50, 50));
    moveTo(grip + QPointF(2000, 0));
    release(grip + QPointF(2000, 0));
    // The frame stops with its right edge on the page's, at x = 740 for a width of 100, however
    // far the pointer goes.
    QCOMPARE(rounded(frame->boundingRect()).right(), 840.0);
    QCOMPARE(editor->mode(), CReportPE::Idle);
}

void TestPageEditor::resize_data()
{
    QTest::addColumn<int>("contentType");
    // Handles 0 to 3 are corners and 4 to 7 are sides. The rows show 1 as top right, 3 as bottom
    // right, 4 as left, 5 as right and 6 as bottom. Handle 8 rotates.
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("step");
    QTest::addColumn<QRectF>("expected");
    // Frames of 200 x 100 at (300, 300), snapping off.
    QTest::newRow("proportional corner 3") << int(ItemLabel) << 3 << QPointF(20, 0) << QRectF(300, 300, 220, 110);
    // The corner opposite the handle stays put: the bottom edge remains at 400, so a height of 110
    // moves the top to 290.
    QTest::newRow("proportional corner 1") << int(ItemLabel) << 1 << QPointF(20, 0) << QRectF(300, 290, 220, 110);
    // A side handle changes one dimension even on a proportional item, and the 30 units of
    // vertical movement are ignored.
    QTest::newRow("proportional side 5") << int(ItemLabel) << 5 << QPointF(40, 30) << QRectF(300, 300, 240, 100);
    QTest::newRow("refit corner 3 free") << int(ItemText) << 3 << QPointF(20, 50) << QRectF(300, 300, 220, 150);
    // 100 - 200 would turn the height negative; it is held at 15 instead, with the top edge fixed.
    QTest::newRow("refit bottom to minimum") << int(ItemChart) << 6 << QPointF(0, -200) << QRectF(300, 300, 200, 15);
    // The right edge stays at 500, so both x and the width change.
    QTest::newRow("refit left side") << int(ItemImage) << 4 << QPointF(-100, 0) << QRectF(200, 300, 300, 100);
}

void TestPageEditor::resize()
{
    QFETCH(int, contentType);
    QFETCH(int, handle);
    QFETCH(QPointF, step);
    QFETCH(QRectF, expected);
    // Snapping is on in a new document, so one toggle turns it off. With it on, the sizes would
    // jump to the grid.
    editor->OnSnap();
    CREPageItem *frame = addFrame(*editor, 300, 300, 200, 100, contentType);
    select(frame);
    // The rectangles are in page units. Take them before the press, because they move with the
    // frame.
    const QVector<QRectF> handles = frame->handleRects(frame->boundingRect(), editor->viewTransform(), editor->resources());
    const QPointF grip = handles.at(handle).center();
    press(grip);
    QCOMPARE(editor->mode(), contentType == ItemLabel ? CReportPE::ResizeProportional : CReportPE::ResizeRefit);
    // The stop halfway catches a resize that adds each pointer offset to the previous result: 10
    // and then 20 would give 30 instead of 20.
    moveTo(grip + step / 2);
    moveTo(grip + step);
    release(grip + step);
    // Pointer positions are whole viewport pixels: compare to a pixel's size in page units.
    const QRectF r = frame->boundingRect();
    // At zoom 0.75 this is 2 page units.
    const double pixel = 1.5 / editor->zoom();
    QVERIFY2(std::fabs(r.x() - expected.x()) < pixel && std::fabs(r.y() - expected.y()) < pixel
                 && std::fabs(r.width() - expected.width()) < pixel && std::fabs(r.height() - expected.height()) < pixel,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    // The ratio does not depend on where the pointer was rounded to, so it can be held to a much
    // tighter limit.
    if (contentType == ItemLabel && handle <= 3)
        QVERIFY(std::fabs(r.width() / r.height() - 2.0) < 1e-9);
}

void TestPageEditor::rotateFollowsPointer()
{
    CREPageItem *frame = addFrame(*editor, 300, 300, 200, 100);
    select(frame);
    const QPointF centre = frame->boundingRect().center();
    const QVector<QRectF> handles = frame->handleRects(frame->boundingRect(), editor->viewTransform(), editor->resources());
    const QPointF grip = handles.at(8).center();
    press(grip);
    QCOMPARE(editor->mode(), CReportPE::Rotate);
    // A quarter turn clockwise on the screen around the centre.
    const QPointF arm = grip - centre;
    // (x, y) becomes (-y, x), which is clockwise because y grows downwards: an arm pointing up,
    // (0, -100), turns into (100, 0), pointing right.
    const QPointF turned = centre + QPointF(-arm.y(), arm.x());
    moveTo(turned);
    QCOMPARE(frame->angle, 0.0); // only the release stores the angle
    // The outline already follows during the drag: the 200 x 100 frame now has a box 100 wide.
    QVERIFY(std::fabs(frame->boundingRect().width() - 100) < 1.0);
    release(turned);
    // Whole pixels limit how exactly the pointer can describe an angle, hence the tolerance of one
    // degree.
    QVERIFY2(std::fabs(frame->angle - 90) <= 1.0, qPrintable(QString::number(frame->angle)));
    QVERIFY(std::fabs(frame->boundingRect().height() - 200) < 1.0);
    QVERIFY((frame->boundingRect().center() - centre).manhattanLength() < 1.0);
}

// A turned frame stays on the page: near the top edge it is pushed down; one that would not fit
// at the new angle keeps its last angle that did.
void TestPageEditor::rotationStaysOnThePage()
{
    struct Case
    {
        QSizeF page;
        QRectF frame;
        // Tells whether the frame may end at 90 degrees.
        bool fits;
    };
    // In the first case the centre is at y = 40, so 600 units upright would start at -260. In the
    // second it is at 1130 and would reach 1430 on a page 1188 high. In the third, 1000 units
    // cannot fit into a height of 840, so no shift helps.
    const Case cases[] = {
        {QSizeF(840, 1188), QRectF(100, 10, 600, 60), true},  // turned, it would stick out above
        {QSizeF(840, 1188), QRectF(100, 1100, 600, 60), true}, // below
        {QSizeF(1188, 840), QRectF(50, 300, 1000, 60), false}, // turned, taller than the page
    };
    for (const Case &each : cases) {
        // Starts each case with an empty page, before the page size is changed.
        editor->newDocument();
        editor->currentPage()->setPageSize(each.page);
        CREPageItem *frame = addFrame(*editor, each.frame.x(), each.frame.y(), each.frame.width(), each.frame.height());
        select(frame);
        const QPointF centre = frame->boundingRect().center();
        const QVector<QRectF> handles = frame->handleRects(frame->boundingRect(), editor->viewTransform(), editor->resources());
        const QPointF grip = handles.at(8).center();
        const QPointF arm = grip - centre;
        const QPointF turned = centre + QPointF(-arm.y(), arm.x());
        press(grip);
        moveTo(turned);
        release(turned);
        const QRectF r = frame->boundingRect();
        // The small margin only covers floating-point error at the page edges.
        QVERIFY2(r.top() >= -1e-6 && r.left() >= -1e-6 && r.right() <= each.page.width() + 1e-6
                     && r.bottom() <= each.page.height() + 1e-6,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        // Checks both ways: where the turned frame cannot fit, ending near 90 degrees is a failure
        // too.
        QCOMPARE(std::fabs(frame->angle - 90) <= 1.0, each.fits);
    }
}

void TestPageEditor::leavingEndsDrag()
{
    CREPageItem *frame = addFrame(*editor, 100, 100, 100, 100);
    select(frame);
    press(QPointF(150, 150));
    moveTo(QPointF(250, 150));
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once, so the mode can be read on the next line. No release follows:
    // leaving the viewport alone has to end the drag.
    QApplication::sendEvent(editor->viewport(), &leave);
    QCOMPARE(editor->mode(), CReportPE::Idle);
    QCOMPARE(editor->viewport()->cursor().shape(), Qt::ArrowCursor);
    // The frame stays where the last move put it, 100 units to the right, and does not jump back.
    QCOMPARE(rounded(frame->boundingRect()).topLeft(), QPointF(200, 100));
}

void TestPageEditor::deleteKeyIdleOnly()
{
    CREPageItem *frame = addFrame(*editor, 100, 100, 100, 100);
    select(frame);
    bool asked = false;
    press(QPointF(150, 150));
    answerNextQuestion(true, &asked);
    QTest::keyClick(editor.get(), Qt::Key_Delete);
    // Gives the timer time to run while no box is up, so it cannot answer the question expected
    // further down.
    QTest::qWait(20);
    QVERIFY(!asked);
    // Back to idle, which is when the delete keys work again.
    release(QPointF(150, 150));
    QCOMPARE(editor->currentPage()->items.size(), 1);

    answerNextQuestion(true, &asked);
    // Backspace deletes just as Delete does, after the same question.
    QTest::keyClick(editor.get(), Qt::Key_Backspace);
    QVERIFY(asked);
    QVERIFY(editor->currentPage()->items.isEmpty());
}

// A frame read from a file without field-icon hiding pans its content; a transform with a zero
// scale there must not make the content's position infinite.
void TestPageEditor::panContentWithZeroScale()
{
    CREPageItem *frame = addFrame(*editor, 100, 100, 100, 100);
    // addFieldItem sets this flag; clearing it is what makes a drag pan the content instead of
    // moving the frame.
    frame->hideFieldIcons = false;
    select(frame);
    press(QPointF(150, 150));
    QCOMPARE(editor->mode(), CReportPE::PanContent);
    const QTransform kept = frame->transform;
    // The horizontal scale becomes 0 in the middle of the drag while the position is kept.
    // Dividing the pointer's step by that scale would give infinity.
    frame->transform = QTransform(0, 0, 0, 1, kept.dx(), kept.dy());
    moveTo(QPointF(170, 160));
    release(QPointF(170, 160));
    const QTransform &content = frame->content->transform;
    QVERIFY(std::isfinite(content.dx()) && std::isfinite(content.dy()));
    // The content moves by the pointer's step of (20, 10), taken without scaling; 2 units allow
    // for pixel rounding.
    QVERIFY(std::fabs(content.dx() - 20) < 2 && std::fabs(content.dy() - 10) < 2);
}

// A frame read from a file whose outline is a line (no height) is moved, not scaled to infinity.
void TestPageEditor::flatOutlineMoves()
{
    CREPageItem *frame = addFrame(*editor, 100, 100, 100, 100);
    // The path is in the frame's own coordinates; the frame's transform still places it at (100,
    // 100).
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(100, 0);
    frame->setPath(line);
    select(frame);
    const QVector<QRectF> handles = frame->handleRects(frame->boundingRect(), editor->viewTransform(), editor->resources());
    press(handles.at(7).center());
    // Handle 7 would normally resize, but a new height divided by an old height of 0 has no finite
    // result, so the press starts a move.
    QCOMPARE(editor->mode(), CReportPE::Move);
    moveTo(handles.at(7).center() + QPointF(50, 30));
    release(handles.at(7).center() + QPointF(50, 30));
    const QTransform &t = frame->transform;
    QVERIFY(std::isfinite(t.m11()) && std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy()));
    // 100 + 50 and 100 + 30. Snapping is on and hides the half pixel in 30 x 0.75 = 22.5.
    QCOMPARE(rounded(frame->boundingRect()).topLeft(), QPointF(150, 130));
}

void TestPageEditor::drops()
{
    QSignalSpy dropped(editor.get(), &CReportPE::itemDropped);
    QMimeData text;
    text.setText(QStringLiteral("plain"));
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &refused);
    QVERIFY(!refused.isAccepted());

    QMimeData entry;
    // The type that Qt's item models give their drag data. The payload here is not a real entry,
    // so acceptance rests on the type alone.
    entry.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray("x"));
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &entry, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    // Even a drop offered as a move is taken as a copy, so the tree keeps its entry.
    QDropEvent drop(QPoint(120, 130), Qt::CopyAction | Qt::MoveAction, &entry, Qt::LeftButton, Qt::ShiftModifier);
    // With a move accepted, the source view would remove the dragged row.
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(editor->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(dropped.count(), 1);
    // The signal carries the drop point in viewport pixels, not page units.
    QCOMPARE(dropped.first().first().toPoint(), QPoint(120, 130));
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(TestPageEditor)
#include "tst_pageeditor.moc"
