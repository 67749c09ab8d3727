/*
 * Checks the two report panels, the Moon summary and the aspect list, together with the frame
 * layout they are placed by. The panels calculate in the background: a test sets the print size,
 * hands over chart data, waits for calcFinish, and only then reads the values or paints into an
 * image. The results are compared with independent sources: the Swiss Ephemeris library, swetest,
 * and a separately started aspect worker. Painting is judged by counting dark pixels, or by
 * capturing the texts drawn and their positions. The empty state between a request and its result
 * is checked as well.
 */
#include "CalculateAspectGrid.h"
#include "ChartInputs.h"
#include "EventWait.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "LibraryPositions.h"
#include "ReportTableFrame.h"
#include "SwetestReference.h"
#include "TableAspectInfo.h"
#include "TableMoonInfo.h"
#include "TestEnvironment.h"
#include "TextCapture.h"
#include "ThreadCreate.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <swephexp.h>

#include <cmath>

namespace {

// Illumination in whole percent straight from the library.
int libraryIllumination(const QDateTime &ut)
{
    // swe_pheno_ut fills up to 20 doubles, so the array must not be shorter. Element 1 is the lit
    // fraction of the disc, from 0 to 1.
    double attributes[20] = {};
    char error[AS_MAXCH] = {};
    swe_pheno_ut(LibraryPositions::julianDay(ut), SE_MOON, SEFLG_TRUEPOS, attributes, error);
    // Adding 0.5 before the floor rounds to the nearest percent: 0.456 gives 45.6, then 46.1, then
    // 46.
    return int(std::floor(attributes[1] * 100.0 + 0.5));
}

// The present moment and place as the report hands them over: the Moon is computed at this moment.
PersonalData presentAt(const QDateTime &ut)
{
    // The offset of -12600 seconds must equal the -3.5 hours given to the record below, or the
    // chart would describe another moment. The date can change too: 2024-01-11 00:00 UTC becomes
    // 2024-01-10 20:30.
    const QDateTime civil = ut.toOffsetFromUtc(-3 * 3600 - 1800);
    return ChartInputs::record("Here", civil.date(), civil.time(), -3.5f, 47.5615, -52.7126);
}

const PersonalData person = ChartInputs::record("Pat", {1977, 8, 14}, {6, 30, 15}, -3.5f, 47.5615, -52.7126);

// Count of pixels darker than mid grey inside a rectangle of the image.
int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    // Clipping keeps the pixel reads inside the image. The bottom and right of a QRect are its
    // last row and column, hence the <= in both loops.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

// A template, so that either panel can be painted through its own paint(). The white fill matters:
// darkPixels then counts only what the panel itself drew.
template<typename Table>
QImage painted(Table &table, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    table.paint(&painter);
    return image;
}

// The inside of the inner frame, a pixel clear of its lines.
QRect textArea(const QRectF &frame, double margin)
{
    // With a margin of 5 each side moves in by 7, so the frame (1, 48, 398, 204) leaves the area
    // (8, 55, 384, 190).
    return frame.adjusted(margin + 2, margin + 2, -margin - 2, -margin - 2).toRect();
}

} // namespace

// Qt Test runs initTestCase first. A slot whose name ends in _data supplies rows, and its partner
// then runs once for each row.
class TestReportTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // Nothing of the panel may follow the computer's own zone.
        TestEnvironment::setComputerZone("Asia/Kolkata");
        // addApplicationFont returns -1 when the font cannot be loaded, so a missing file stops
        // the run here and not in a later painting test.
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
    }

    void layoutCentresTheFrame_data()
    {
        QTest::addColumn<QSizeF>("available");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cell");
        QTest::addColumn<QRectF>("frame");
        // The cell is the smaller of what width and height allow, after one pixel and one margin
        // on each side: (400 - 2 - 10) / 10 = 38.8 against (300 - 2 - 10) / 5 = 57.6. The frame is
        // then 10 * 38.8 + 10 = 398 wide and 5 * 38.8 + 10 = 204 high, centred at x = 1, y = 48.
        QTest::newRow("moon panel") << QSizeF(400, 300) << 5 << 10 << 38.8 << QRectF(1, 48, 398, 204);
        QTest::newRow("ten aspects") << QSizeF(600, 300) << 10 << 20 << 28.8 << QRectF(7, 1, 586, 298);
        QTest::newRow("25 sample rows") << QSizeF(600, 300) << 25 << 20 << 11.52 << QRectF(179.8, 1, 240.4, 298);
        // With no rows only the width limits the cell, (600 - 12) / 20 = 29.4, and the frame's
        // height is just the two margins, 10.
        QTest::newRow("no aspects") << QSizeF(600, 300) << 0 << 20 << 29.4 << QRectF(1, 145, 598, 10);
        // Too small for the margins: no negative cells, the frame shrinks to the margins.
        QTest::newRow("tiny") << QSizeF(8, 8) << 5 << 10 << 0.0 << QRectF(-1, -1, 10, 10);
    }
    void layoutCentresTheFrame()
    {
        QFETCH(QSizeF, available);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(double, cell);
        QFETCH(QRectF, frame);
        const ReportTableFrame::Layout placed =
            ReportTableFrame::layout(float(available.width()), float(available.height()), rows, columns, 5);
        // The layout takes floats, which cannot hold a value such as 28.8 exactly, so cell and
        // frame are compared within a tolerance.
        QVERIFY2(std::abs(placed.cell - cell) < 1e-4, qPrintable(QString::number(placed.cell)));
        for (const auto &[got, want] : {std::pair{placed.frame.x(), frame.x()}, {placed.frame.y(), frame.y()},
                                        {placed.frame.width(), frame.width()}, {placed.frame.height(), frame.height()}})
            QVERIFY2(std::abs(got - want) < 1e-3, qPrintable(QString("%1 instead of %2").arg(got).arg(want)));
    }

    void quarterFollowsTheElongation_data()
    {
        QTest::addColumn<double>("elongation");
        QTest::addColumn<QString>("quarter");
        QTest::newRow("just after new") << 0.5 << "1st";
        // Each upper limit belongs to the quarter it closes: exactly 90 is still the 1st and 90.5
        // already the 2nd.
        QTest::newRow("first quarter") << 90.0 << "1st";
        QTest::newRow("waxing gibbous") << 90.5 << "2nd";
        QTest::newRow("full") << 180.0 << "2nd";
        QTest::newRow("waning gibbous") << 180.5 << "3rd";
        QTest::newRow("last quarter") << 270.0 << "3rd";
        // Little light, yet waning: an illumination rule called this the 1st quarter.
        QTest::newRow("waning crescent") << 350.0 << "4th";
        QTest::newRow("new") << 360.0 << "4th";
    }
    void quarterFollowsTheElongation()
    {
        QFETCH(double, elongation);
        QFETCH(QString, quarter);
        QCOMPARE(TableMoonInfo::quarter(elongation), quarter);
    }

    // Five moments of one lunation against the library and swetest.
    void moonPanelAgreesWithReference_data()
    {
        QTest::addColumn<QDateTime>("ut");
        QTest::newRow("hours before new") << QDateTime({2024, 1, 11}, {0, 0}, Qt::UTC);
        QTest::newRow("crescent") << QDateTime({2024, 1, 14}, {12, 0}, Qt::UTC);
        QTest::newRow("after first quarter") << QDateTime({2024, 1, 18}, {12, 0}, Qt::UTC);
        QTest::newRow("after full") << QDateTime({2024, 1, 26}, {6, 0}, Qt::UTC);
        QTest::newRow("after last quarter") << QDateTime({2024, 2, 3}, {12, 0}, Qt::UTC);
    }
    void moonPanelAgreesWithReference()
    {
        QFETCH(QDateTime, ut);
        TableMoonInfo panel(true);
        panel.setPrintSize(400, 300);
        // The spy has to exist before the request, otherwise an early calcFinish would go
        // uncounted and the wait would time out.
        QSignalSpy finished(&panel, &TableMoonInfo::calcFinish);
        panel.setReportData(person, presentAt(ut));
        QVERIFY(finished.wait(10000));

        const SwetestReference::Moment reference = SwetestReference::series(ut, 1, 0).first();
        const double moon = reference.point(1).x();
        // Adding 360 keeps fmod's operand from going negative: Moon at 10 and Sun at 350 give 20,
        // not -340.
        double elongation = std::fmod(moon - reference.point(0).x() + 360.0, 360.0);
        // An exact new moon counts as 360, the end of the 4th quarter, in line with the "new" row
        // of the quarter test.
        if (elongation == 0)
            elongation = 360;
        const MoonInfo info = panel.moonInfo();
        // Both angles are in degrees, so the factor 3600 makes the limit one arc second.
        QVERIFY2(std::abs(info.elongation - elongation) * 3600 < 1, qPrintable(QString::number(info.elongation)));
        QVERIFY(std::abs(info.longitude - moon) * 3600 < 1);
        QCOMPARE(info.illumination, libraryIllumination(ut));

        const QString expectedQuarter = elongation <= 90 ? "1st" : elongation <= 180 ? "2nd" : elongation <= 270 ? "3rd" : "4th";
        const QStringList lines = panel.lines();
        QCOMPARE(lines.value(0), QString("Moon in %1 Quarter").arg(expectedQuarter));
        QCOMPARE(lines.value(1), QString("Phase: %1%").arg(libraryIllumination(ut)));
    }

    // Asked for the report's data, the panel shows nothing invented: no sample, no Moon at 0 Aries.
    void moonPanelWithoutResultPaintsAnEmptyFrame()
    {
        TableMoonInfo preview(false);
        preview.setPrintSize(400, 300);
        QVERIFY(preview.hasMoonData());
        QCOMPARE(preview.lines().value(0), QString("Moon in 1st Quarter"));
        const double margin = 5 * GlobalOptions::ppp();
        QVERIFY(darkPixels(painted(preview, {400, 300}), textArea(preview.frameRect(), margin)) > 50);

        TableMoonInfo report(true);
        report.setPrintSize(400, 300);
        report.setReportData(person, presentAt(QDateTime({2024, 1, 14}, {12, 0}, Qt::UTC)));
        // Nothing waits for calcFinish here, so the panel is caught between the request and its
        // result.
        QVERIFY(!report.hasMoonData());
        const QImage image = painted(report, {400, 300});
        QCOMPARE(darkPixels(image, textArea(report.frameRect(), margin)), 0);
        // The frame itself is there.
        const QRectF frame = report.frameRect();
        // A strip one pixel wide and two high at the middle of the top edge. Two rows allow for
        // the line falling on either side of the rounded coordinate.
        QVERIFY(darkPixels(image, QRect(int(frame.center().x()), int(frame.top()), 1, 2)) > 0);
    }

    // Two requests: the later one's data stays, whatever order the results come in.
    void newestMoonRequestWins()
    {
        TableMoonInfo panel(true);
        panel.setPrintSize(400, 300);
        QSignalSpy finished(&panel, &TableMoonInfo::calcFinish);
        const QDateTime first({2024, 1, 14}, {12, 0}, Qt::UTC);
        const QDateTime second({2024, 1, 26}, {6, 0}, Qt::UTC);
        panel.setReportData(person, presentAt(first));
        panel.setReportData(person, presentAt(second));
        QVERIFY(finished.wait(10000));
        // The extra wait gives the superseded first request time to report. A count still at 1
        // shows that its result was dropped without a signal.
        QTest::qWait(300);
        QCOMPARE(finished.count(), 1);
        // The moments lie almost twelve days apart, in which the Moon travels about 155 degrees,
        // so this tolerance cannot confuse them.
        QVERIFY(std::abs(panel.moonInfo().longitude - LibraryPositions::ecliptic(1, second).x()) < 1e-3);
    }

    void aspectListHoldsTheWorkersAspectsInOrder()
    {
        const AstroSettings settings = ChartInputs::everyPoint();
        TableAspectInfo list;
        list.setPrintSize(600, 300);
        QCOMPARE(list.aspects().size(), 25);
        QSignalSpy finished(&list, &TableAspectInfo::calcFinish);
        list.setReportData(person, PersonalData(), settings, GlobalEnums::Personal);
        // The sample rows are gone at once: a result that never comes leaves an empty frame.
        QVERIFY(list.aspects().isEmpty());
        // No rows leaves only the margin of 5 above and below, as in the layout test's "no
        // aspects" row.
        QVERIFY(std::abs(list.frameRect().height() - 10 * GlobalOptions::ppp()) < 1e-3);
        QVERIFY(finished.wait(10000));

        auto *worker = new CalculateAspectGrid;
        QList<Aspect> expected;
        bool received = false;
        // Passing this as context runs the lambda in the test's own thread, so a result sent from
        // another thread arrives only while the event loop turns, which the wait below provides.
        connect(worker, &CalculateAspectGrid::result, this, [&](QList<Planet>, QList<Aspect> aspects, quint64) {
            expected = aspects;
            received = true;
        });
        auto *runner = new ThreadCreate(worker);
        // The worker gets the same inputs as the panel, all of them before its thread starts.
        worker->setTypeNatal(GlobalEnums::Personal);
        worker->setPersonalData(person);
        worker->setAstroSettings(settings);
        runner->start();
        QVERIFY(EventWait::until([&received] { return received; }));

        const QList<Aspect> shown = list.aspects();
        // Without a minimum, two empty lists would count as agreement.
        QVERIFY(shown.size() > 5);
        QCOMPARE(shown.size(), expected.size());
        for (int row = 0; row < shown.size(); ++row) {
            QCOMPARE(shown.at(row).id, expected.at(row).id);
            QCOMPARE(shown.at(row).id1, expected.at(row).id1);
            QCOMPARE(shown.at(row).id2, expected.at(row).id2);
        }
        const double margin = 5 * GlobalOptions::ppp();
        QVERIFY(darkPixels(painted(list, {600, 300}), textArea(list.frameRect(), margin)) > 100);
    }

    // The aspects between two charts are many: they run down several columns instead of
    // shrinking to unreadable type, every row whole inside the frame, none over another.
    void longAspectListsRunInColumns()
    {
        const QSize size(470, 370);
        TableAspectInfo list;
        list.setPrintSize(size.width(), size.height());
        QSignalSpy finished(&list, &TableAspectInfo::calcFinish);
        const PersonalData partner = ChartInputs::enabled(ChartInputs::record("Partner", {1971, 2, 3}, {5, 50}, 5.5f, 19.08, 72.88));
        list.setReportData(person, partner, ChartInputs::everyPoint(), GlobalEnums::PersonalPartner);
        QVERIFY(finished.wait(10000));
        const int rows = list.aspects().size();
        QVERIFY2(rows > 40, qPrintable(QString::number(rows)));
        const double margin = 5 * GlobalOptions::ppp();
        // One column would give each row (370 - 2 - 2 margins) / rows.
        QVERIFY2(list.cellHeight() > 1.5 * (size.height() - 2 - 2 * margin) / rows, qPrintable(QString::number(list.cellHeight())));
        TextCapture printed(size);
        QPainter painter(&printed);
        list.paint(&painter);
        painter.end();
        const QList<TextCapture::Text> texts = printed.texts();
        // Each row is drawn as one text, so a dropped or split row shows up in this count.
        QCOMPARE(texts.size(), rows);
        const QRectF frame = list.frameRect();
        for (int a = 0; a < texts.size(); ++a) {
            const TextCapture::Text &text = texts.at(a);
            // The right end mirrors the left one about the centre: a text starting at 20 and
            // centred on 50 ends at 80.
            const double right = 2 * text.centre.x() - text.at.x();
            QVERIFY2(frame.contains(text.at) && right <= frame.right(), qPrintable(text.text));
            for (int b = 0; b < a; ++b) {
                const TextCapture::Text &other = texts.at(b);
                const double otherRight = 2 * other.centre.x() - other.at.x();
                // Two rows may share a height only if one ends before the other begins. Otherwise
                // they must be a full cell apart, less 0.01 for rounding.
                const bool sideBySide = right <= other.at.x() || otherRight <= text.at.x();
                QVERIFY2(sideBySide || std::abs(text.at.y() - other.at.y()) >= list.cellHeight() - 0.01,
                         qPrintable(text.text + " over " + other.text));
            }
        }
    }

    void aspectRowNamesPointsAndAspect_data()
    {
        QTest::addColumn<int>("aspectId");
        QTest::addColumn<QString>("name");
        QTest::newRow("conjunct") << 0 << "Conjunct";
        QTest::newRow("semi-square") << 5 << "Semi-square";
    }
    void aspectRowNamesPointsAndAspect()
    {
        QFETCH(int, aspectId);
        QFETCH(QString, name);
        Aspect aspect;
        aspect.id = aspectId;
        aspect.id1 = 0;
        aspect.id2 = 1;
        // A plain letter stands in for the glyph, so the expected ending can be spelled out: ":
        // gConjunct" for aspect 0.
        aspect.glyph = "g";
        const TableAspectInfo list;
        const QString text = list.rowText(aspect);
        QVERIFY2(text.endsWith(": g" + name), qPrintable(text));
        QVERIFY2(text.contains("Sun, ") && text.contains("Moon: "), qPrintable(text));
    }
};

QTEST_MAIN(TestReportTables)
#include "tst_reporttables.moc"
