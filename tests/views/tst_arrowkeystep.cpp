#include "ArrowKeyStep.h"

#include <QTest>

// Where an arrow key leads among the parts of a view: along the row or column first, over gaps
// within it, to the nearest part aside only where the row or column ends, and nowhere past the
// last part that way.
class TestArrowKeyStep : public QObject
{
    Q_OBJECT
private:
    // A triangle of cells as the one-chart aspect grid draws it, with gaps: row r holds the
    // columns listed, each cell 10 wide and high.
    static QList<QRectF> triangle()
    {
        const QList<QList<int>> rows = {{0}, {0, 1}, {1, 2}, {0, 3}};
        QList<QRectF> cells;
        for (int r = 0; r < rows.size(); ++r)
            for (int c : rows.at(r))
                cells << QRectF(10 * c, 10 * r, 10, 10);
        return cells;
    }
    static int at(const QList<QRectF> &parts, int column, int row)
    {
        return parts.indexOf(QRectF(10 * column, 10 * row, 10, 10));
    }

private slots:
    void step_data()
    {
        QTest::addColumn<QPoint>("from"); // column, row
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("right along the row") << QPoint(0, 1) << int(Qt::Key_Right) << QPoint(1, 1);
        QTest::newRow("right over a gap in the row") << QPoint(0, 3) << int(Qt::Key_Right) << QPoint(3, 3);
        QTest::newRow("right past the row's end, nearest aside") << QPoint(1, 1) << int(Qt::Key_Right) << QPoint(2, 2);
        QTest::newRow("down the column") << QPoint(0, 0) << int(Qt::Key_Down) << QPoint(0, 1);
        QTest::newRow("down over a gap in the column") << QPoint(0, 1) << int(Qt::Key_Down) << QPoint(0, 3);
        QTest::newRow("up the column") << QPoint(1, 2) << int(Qt::Key_Up) << QPoint(1, 1);
        QTest::newRow("left along the row") << QPoint(2, 2) << int(Qt::Key_Left) << QPoint(1, 2);
        QTest::newRow("nothing further left") << QPoint(0, 3) << int(Qt::Key_Left) << QPoint(0, 3);
        QTest::newRow("nothing further up") << QPoint(0, 0) << int(Qt::Key_Up) << QPoint(0, 0);
        QTest::newRow("no arrow") << QPoint(1, 1) << int(Qt::Key_Tab) << QPoint(1, 1);
    }
    void step()
    {
        QFETCH(QPoint, from);
        QFETCH(int, key);
        QFETCH(QPoint, to);
        const QList<QRectF> cells = triangle();
        QCOMPARE(ArrowKeyStep::step(cells, at(cells, from.x(), from.y()), key), at(cells, to.x(), to.y()));
    }

    // Bars of unequal length in lines, as the period table draws them: Down takes the nearest
    // bar below that shares some of the days, however far its centre lies aside.
    void barsOfUnequalLength()
    {
        const QList<QRectF> bars = {QRectF(0, 0, 100, 10), QRectF(80, 10, 200, 10), QRectF(0, 20, 30, 10),
                                    QRectF(300, 10, 20, 10)};
        QCOMPARE(ArrowKeyStep::step(bars, 0, Qt::Key_Down), 1);
        QCOMPARE(ArrowKeyStep::step(bars, 1, Qt::Key_Right), 3);
        QCOMPARE(ArrowKeyStep::step(bars, 1, Qt::Key_Up), 0);
    }

    // The walk starts at the top part, the leftmost of the top ones; with no part, nowhere; an
    // index that is none of the parts (a bar gone with a new search) starts it again.
    void firstPart()
    {
        const QList<QRectF> cells = triangle();
        QCOMPARE(ArrowKeyStep::first(cells), at(cells, 0, 0));
        QCOMPARE(ArrowKeyStep::first({}), -1);
        QCOMPARE(ArrowKeyStep::step({}, 3, Qt::Key_Right), -1);
        QCOMPARE(ArrowKeyStep::step(cells, 40, Qt::Key_Down), at(cells, 0, 0));
        QVERIFY(ArrowKeyStep::isEnter(Qt::Key_Return) && ArrowKeyStep::isEnter(Qt::Key_Enter));
        QVERIFY(!ArrowKeyStep::isEnter(Qt::Key_Space));
    }
};

QTEST_APPLESS_MAIN(TestArrowKeyStep)
#include "tst_arrowkeystep.moc"
