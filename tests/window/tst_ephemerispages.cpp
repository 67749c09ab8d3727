#include "EphemerisChartQml.h"
#include "EphemerisTable.h"
#include "MainWindowFixture.h"
#include "MessageCollector.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QTest>

// The two ephemeris pages of the main window as a user reads them: the monthly table scrolled
// both ways, and the graph's "Precise" fill while the user goes to another page and back.
class TestEphemerisPages : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    QQuickItem *item(const char *name) const { return m_window.item(name); }
    bool showPage(int page) const
    {
        return QMetaObject::invokeMethod(item("mainForm"), "showPage", Q_ARG(QVariant, page));
    }
    // What the table item paints at its size in the window, with the scroll position the
    // page's flickable gave it.
    static QImage paintedTable(EphemerisTable *table)
    {
        QImage image(table->size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        table->paint(&painter);
        return image;
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // A first start: the present place is Caracas, whose clocks kept local mean time until 1890.
        QDir(dataLocation()).removeRecursively();
        TestEnvironment::setComputerZone("America/Caracas");
        QVERIFY(m_window.open(QSize(1280, 800)));
        m_window.hideStartMessages();
        MessageCollector::install();
    }
    void cleanupTestCase()
    {
        MessageCollector::uninstall();
        m_window.close();
    }
    void init() { MessageCollector::collected.clear(); }
    void cleanup() { QVERIFY2(MessageCollector::collected.isEmpty(), qPrintable(MessageCollector::collected.join('\n'))); }

    // A month of every point does not fit at 1280 x 800: the bars say so, and while the body
    // scrolls under them the header row and the day column stay where they are.
    void tableKeepsHeaderAndDaysWhileScrolling()
    {
        QVERIFY(showPage(2));
        QTRY_VERIFY(item("ephemerisTable"));
        auto *table = qobject_cast<EphemerisTable *>(item("ephemerisTable"));
        QVERIFY(table);
        QVERIFY(m_window.click(item("buttonCurrentDate")));
        QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() >= 28, MainWindowFixture::patienceMs);
        QQuickItem *area = item("ephemerisTableArea");
        QVERIFY(area);
        QTRY_VERIFY(area->property("contentHeight").toReal() > area->height());
        QVERIFY(area->property("contentWidth").toReal() > area->width());
        QQuickItem *vertical = item("ephemerisTableVerticalBar");
        QQuickItem *horizontal = item("ephemerisTableHorizontalBar");
        QVERIFY(vertical && horizontal);
        QTRY_VERIFY(vertical->isVisible() && horizontal->isVisible());
        // Still there after the overlay bars' usual two seconds (a disappearance has no sign to
        // wait for).
        QTest::qWait(2500);
        QVERIFY(vertical->isVisible() && horizontal->isVisible());

        const int cellWidth = int(table->cellWidth());
        const int cellHeight = int(table->cellHeight());
        const QRect box(0, 0, int(table->width()), int(table->height()));
        const int inner = box.width() - int(vertical->width()) - 1;
        const QRect header(box.left(), box.top(), inner, cellHeight - 1);
        const QRect days(box.left(), box.top() + cellHeight + 1, cellWidth - 1,
                         box.height() - cellHeight - int(horizontal->height()) - 2);
        const QRect body(box.left() + cellWidth + 1, box.top() + cellHeight + 1, inner - cellWidth - 1, days.height());

        const QImage unscrolled = paintedTable(table);
        area->setProperty("contentY", 6 * cellHeight);
        const QImage down = paintedTable(table);
        QVERIFY(down.copy(body) != unscrolled.copy(body));
        QVERIFY(down.copy(header) == unscrolled.copy(header));

        area->setProperty("contentX", 3 * cellWidth);
        const QImage across = paintedTable(table);
        QVERIFY(across.copy(body) != down.copy(body));
        QVERIFY(across.copy(header) != down.copy(header));
        QVERIFY(across.copy(days) == down.copy(days));
        // The corner holds "Day" whichever way the table went.
        const QRect corner(box.left(), box.top(), cellWidth - 1, cellHeight - 1);
        QVERIFY(across.copy(corner) == unscrolled.copy(corner));
        area->setProperty("contentX", 0);
        area->setProperty("contentY", 0);
    }

    // The offset a page computes with is shown whole beside its boxes, as the person forms show
    // it: the boxes hold quarters only, and "UTC -4" for Caracas's -4:27:44 hid 27 minutes.
    void offsetsShownToTheSecond_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("shown");
        // tzdata: Caracas -4:27:44 local mean time until 1890, then -4:27:40 until 1912.
        QTest::newRow("local mean time") << 1889 << 6 << "UTC -4:27:44";
        QTest::newRow("Caracas mean time") << 1900 << 6 << "UTC -4:27:40";
        QTest::newRow("whole hours") << 2024 << 6 << "UTC -4:00";
        QTest::newRow("half hour") << 2010 << 6 << "UTC -4:30";
    }
    void offsetsShownToTheSecond()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, shown);
        QVERIFY(showPage(2));
        QTRY_VERIFY(item("ephemerisTable"));
        auto *table = qobject_cast<EphemerisTable *>(item("ephemerisTable"));
        QVERIFY(table);
        item("spinYear")->setProperty("value", year);
        item("spinMonth")->setProperty("value", month);
        QTRY_COMPARE(table->year() * 100 + table->month(), year * 100 + month);
        QQuickItem *tableText = item("tableOffsetText");
        QVERIFY(tableText && tableText->isVisible());
        QTRY_COMPARE(tableText->property("text").toString(), shown);

        // The graph at the offset the table took, as a pick or the place's range gives it.
        QVERIFY(showPage(3));
        QTRY_VERIFY(item("ephemerisChart"));
        auto *chart = qobject_cast<EphemerisChartQml *>(item("ephemerisChart"));
        QVERIFY(chart);
        chart->setUtc(table->utc());
        QQuickItem *graphText = item("graphOffsetText");
        QVERIFY(graphText && graphText->isVisible());
        QTRY_COMPARE(graphText->property("text").toString(), shown);
    }

    // "Precise" and away at once: the fill waits while the page is not shown, then on the
    // page's return ends with every sample, one step apart, none twice and none missing.
    void preciseFillWaitsWhileThePageIsAway()
    {
        QVERIFY(showPage(3));
        QTRY_VERIFY(item("ephemerisChart"));
        auto *chart = qobject_cast<EphemerisChartQml *>(item("ephemerisChart"));
        QVERIFY(chart);
        // The first fill has ended.
        QTRY_VERIFY(chart->isMove() && !chart->moments().isEmpty());

        const QList<QDateTime> coarse = chart->moments();
        QVERIFY(m_window.click(item("buttonPrecise")));
        QVERIFY(showPage(0));
        // The new fill starts once the coarse fill's worker has ended (later on a busy machine);
        // the run under way as the page is left still comes in, then the fill waits.
        QTRY_VERIFY(chart->moments() != coarse);
        QTRY_VERIFY(chart->isWaitingForPage());
        const int atLeaving = chart->moments().size();
        // What must not happen has no sign to wait for: a sample would come within a worker
        // run's time, which this wait gives it.
        QTest::qWait(1500);
        QCOMPARE(chart->moments().size(), atLeaving);
        QVERIFY(!chart->isMove());

        QVERIFY(showPage(3));
        QTRY_VERIFY_WITH_TIMEOUT(chart->isMove(), 60000);
        const QList<QDateTime> moments = chart->moments();
        QCOMPARE(chart->stepPixels(), 1);
        QVERIFY2(moments.size() >= chart->rectGraph().width(),
                 qPrintable(QString("%1 samples for %2 pixels").arg(moments.size()).arg(chart->rectGraph().width())));
        const qint64 step = moments.at(0).secsTo(moments.at(1));
        QVERIFY(step > 0);
        for (int i = 1; i < moments.size(); ++i)
            QCOMPARE(moments.at(i - 1).secsTo(moments.at(i)), step);
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestEphemerisPages test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ephemerispages.moc"
