/*
 * Checks how report pages are painted, mostly by placing one item on a 400 x 300 page and
 * rendering it at one pixel per unit. Typical tests build the page with element(), then either
 * paint it into an image through render() and measure pixels, or paint it onto a text-capturing
 * device and compare strings and boxes. The options from designer() and printing() pick between
 * the view with editing aids and the paper output. The picture resources, glyph font and time zone
 * set up in initTestCase() are shared, so it has to run first. EndProbe serves one separate test,
 * which ends a painter on another thread.
 */
#include "AppSettings.h"
#include "BarcodeType.h"
#include "CREPageItem.h"
#include "ChartInputs.h"
#include "ChartItemDrawing.h"
#include "ReportChartData.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportPaintOptions.h"
#include "ReportSamples.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"
#include "TextCapture.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRegularExpression>
#include <QPaintEngine>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QTextOption>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
// Both the fill of a blank image and the default background that ink() ignores, so a test counts
// as ink only what differs from pure white.
const QColor paper(255, 255, 255);

// A paint device whose end notes the thread it ran on and waits there, up to half a minute,
// until the GUI thread has answered a call (the signal of `answered`), then gives the answer set.
class EndProbe : public QPaintDevice
{
public:
    // Released from the GUI thread and acquired inside the engine's end(), so it carries the proof
    // that events were still handled while the painter was ending.
    QSemaphore answered;
    // What the engine's end() returns; set to false to act out a device that fails to finish.
    bool endAnswer = true;
    // Stays null until end() has run, so a null value after the call means the painter was never
    // ended.
    QThread *endThread = nullptr;
    bool sawAnswer = false;

    QPaintEngine *paintEngine() const override { return &engine; }

protected:
    // The painter asks for these values when it begins: a 100 x 100 device of 32 bits at 96 dpi.
    // Whatever is not listed, such as the size in millimetres, is answered with 0.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 100;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        // Qt reads this metric as a fixed-point number, so a ratio of 1 is given as the scale
        // factor itself.
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    // The smallest engine a painter accepts: it draws nothing and reports a successful begin, so
    // the time and result of a painting session come from end() alone.
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(EndProbe *probe) : probe(probe) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override
        {
            probe->endThread = QThread::currentThread();
            // The wait is bounded: if the GUI thread is blocked, nobody releases the semaphore,
            // the acquire gives up after 30,000 ms and sawAnswer stays false, so the test fails
            // instead of hanging.
            probe->sawAnswer = probe->answered.tryAcquire(1, 30000);
            return probe->endAnswer;
        }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        // Marks the engine as a custom one, so that Qt does not take it for one of its built-in
        // engines.
        Type type() const override { return User; }

    private:
        EndProbe *probe;
    };
    // Mutable because paintEngine() is const but has to hand out a pointer through which the
    // painter changes the engine. The engine only stores `this` while the probe is being built,
    // and as a member it lives exactly as long as the probe.
    mutable Engine engine{this};
};
// The expected colour of the outline drawn round a frame while designing; shadeOf() measures
// antialiased pixels against it.
const QColor handleGrey(180, 180, 180);

// Default options stand for the designer view; tests switch off boundaries or set a grid on the
// returned copy.
ReportPaintOptions designer()
{
    ReportPaintOptions options;
    return options;
}

// Differs from designer() in the printing flag alone, so a difference between two renders of one
// page comes from that flag.
ReportPaintOptions printing()
{
    ReportPaintOptions options;
    options.printing = true;
    return options;
}

// The fill matters because a new QImage holds undefined pixels, which ink() would otherwise count.
QImage blank(int w, int h, const QColor &colour = paper)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The rectangle of pixels that differ from the background; null when there are none.
QRect ink(const QImage &image, const QColor &background = paper)
{
    // A null rectangle united with a pixel gives that pixel's rectangle, so the first differing
    // pixel starts the bounds. With pixels at (2, 3) and (5, 4) the result is (2, 3, 4 x 2).
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison is exact, so even the faintest antialiased edge pixel widens the
            // bounds. Expected rectangles therefore include partly covered rows and columns.
            if (image.pixelColor(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// How far a pixel is from the paper towards a colour: 0 paper, 1 the colour itself; -1 when it
// is no blend of the two (another hue).
double shadeOf(const QColor &pixel, const QColor &colour)
{
    // Each channel runs from 255 on paper down to the colour's own value, so all of them must have
    // gone the same share of the way in a true blend. Grey 180 seen as 217 gives 38 / 75, about
    // 0.5.
    const int channels[3][2] = {{pixel.red(), colour.red()}, {pixel.green(), colour.green()}, {pixel.blue(), colour.blue()}};
    double share = -1;
    for (const auto &c : channels) {
        // A channel that is full in the colour equals the paper's, so it says nothing about the
        // share and would divide by zero. For pure white every channel is skipped and the result
        // stays -1.
        if (c[1] == 255)
            continue;
        const double s = (255.0 - c[0]) / (255.0 - c[1]);
        // Rounding to whole channel values shifts the shares slightly, so they may differ by 0.05;
        // anything more means another hue.
        if (share >= 0 && std::fabs(s - share) > 0.05)
            return -1;
        share = qMax(share, s);
    }
    return share;
}

// Darkness summed down a column: about the width in pixels of a black horizontal line crossed.
double darknessDown(const QImage &image, int x, int top, int bottom)
{
    // Coverage is summed instead of counting dark pixels, so a one-pixel line split half and half
    // over two rows still adds up to about 1. The row `bottom` itself is not included.
    double sum = 0;
    for (int y = top; y < bottom; ++y)
        sum += (255 - image.pixelColor(x, y).lightness()) / 255.0;
    return sum;
}

// Used in failure messages, where a bare comparison would not show which rectangle was painted.
QString rectText(const QRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The page's frames painted at one pixel per unit.
QImage render(ReportPage &page, const ReportPaintOptions &options, const ReportResources &resources, int w = 400,
              int h = 300)
{
    // The image is filled with paper first, so whatever the page leaves untouched is not seen as
    // ink by the callers.
    QImage image = blank(w, h);
    QPainter painter(&image);
    page.paint(&painter, &options, &resources, false);
    return image;
}

// Text drawn straight onto an image, as a reference for what an item must show.
QImage referenceText(int w, int h, const QRectF &rect, const QString &text, const QFont &font, int flags,
                     const QPointF &at = QPointF())
{
    // Tests compare this image with a painted item pixel by pixel, so the render hints, pen and
    // font have to match what the item uses; a difference in smoothing alone would make the images
    // unequal.
    QImage image = blank(w, h);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Moves the origin to the item's corner, so `rect` is given in the item's own coordinates.
    painter.translate(at);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawText(rect, flags, text);
    return image;
}

// The texts a page paints, in the pieces the painter draws.
QList<TextCapture::Text> paintedTexts(ReportPage &page, const ReportPaintOptions &options,
                                      const ReportResources &resources)
{
    // Has the size of the images from render(), so boxes found here can be compared with the same
    // page coordinates.
    TextCapture capture(QSize(400, 300));
    QPainter painter(&capture);
    page.paint(&painter, &options, &resources, false);
    // The painter is ended before the texts are read, so the capture is complete and no longer
    // being painted on.
    painter.end();
    return capture.texts();
}

// The painted pieces joined into lines (pieces on one baseline, left to right), top line first.
QStringList paintedLines(QList<TextCapture::Text> texts)
{
    // One line may be painted in several pieces and in any order, so the pieces are sorted by
    // baseline and then by x before they are joined.
    std::sort(texts.begin(), texts.end(), [](const TextCapture::Text &a, const TextCapture::Text &b) {
        return qFuzzyCompare(a.at.y(), b.at.y()) ? a.at.x() < b.at.x() : a.at.y() < b.at.y();
    });
    QStringList lines;
    qreal baseline = -1e9;
    for (const TextCapture::Text &text : texts) {
        // A new line starts whenever the baseline changes; the empty check opens the first one
        // whatever its position. Pieces are joined as painted, without adding spaces.
        if (lines.isEmpty() || !qFuzzyCompare(text.at.y(), baseline))
            lines.append(QString());
        lines.last() += text.text;
        baseline = text.at.y();
    }
    return lines;
}

// The pieces that reach out of `frame`, named with their boxes.
QStringList piecesOutside(const QList<TextCapture::Text> &texts, const QRectF &frame)
{
    // Half a unit of overhang on each side is accepted, which leaves room for rounded text boxes
    // but not for a piece cut by the edge.
    QStringList outside;
    for (const TextCapture::Text &text : texts)
        if (!frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(text.box))
            outside << QStringLiteral("\"%1\" at (%2, %3, %4 x %5)")
                           .arg(text.text.left(20))
                           .arg(text.box.x())
                           .arg(text.box.y())
                           .arg(text.box.width())
                           .arg(text.box.height());
    return outside;
}

// Line breaks swallow or move spaces, so wrapped text is compared without them. The no-break space
// is listed by itself because \s is not relied on to match it.
QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}]")));
}
} // namespace

// Holds the Qt Test slots. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row and fetches its columns with QFETCH.
class TestReportPainting : public QObject
{
    Q_OBJECT

    ReportResources resources;
    // Stays as constructed, with no person set, for tests whose items do not depend on chart
    // values. Tests about people build their own ReportChartData and leave this one alone.
    ReportChartData data;

    // A page of 400 x 300 with one element; the content item is returned.
    CREPageItem *element(ReportPage &page, int type, double x, double y, double w, double h)
    {
        // Sets the page size on every call, so a test that wants another size has to set it again
        // after calling this.
        page.setPageSize(QSizeF(400, 300));
        CREPageItem *content = ReportSamples::addFrame(&page, type, x, y, w, h);
        content->font = QFont(QStringLiteral("Arial"));
        // A size in pixels makes text measures independent of the screen's resolution; expected
        // widths such as 0.8 x 16 per letter build on it.
        content->font.setPixelSize(16);
        return content;
    }

private slots:
    void initTestCase()
    {
        // Comes before the settings are cleared, so that the clearing cannot touch the settings of
        // the person running the tests.
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // A fixed computer zone keeps the expected date texts the same on every machine;
        // dataFields() changes it briefly and returns to this one.
        TestEnvironment::setComputerZone("Europe/Berlin");
        // The zodiac reference images draw their glyphs from this font by family name, so it has
        // to be registered before they are painted.
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
        resources = ReportSamples::resources();
    }

    void pageBackgroundAndGrid()
    {
        ReportPage page(&resources);
        page.setPageSize(QSizeF(400, 300));
        ReportPaintOptions options = designer();
        // A new page draws nothing without the paper: no background, no grid.
        const QColor under(10, 20, 30);
        // Starts from a dark colour instead of white, since a page that wrongly painted white
        // paper could not be told from one that paints nothing.
        QImage image = blank(400, 300, under);
        QPainter painter(&image);
        page.paint(&painter, &options, &resources, false);
        painter.end();
        QVERIFY(ink(image, under).isNull());

        // A picture mode without a picture fills with the colour.
        page.backgroundColor = QColor(0, 0, 255);
        page.backgroundMode = 2;
        QCOMPARE(render(page, options, resources).pixelColor(200, 150), QColor(0, 0, 255));
        // Stretched over the page.
        page.backgroundImage = QImage(2, 2, QImage::Format_ARGB32);
        // Three green pixels and a red one at the lower right show both scale and direction:
        // stretched to 400 x 300, each source pixel covers 200 x 150, so (50, 50) is green and
        // (350, 250) red.
        page.backgroundImage.fill(Qt::green);
        page.backgroundImage.setPixelColor(1, 1, Qt::red);
        QImage stretched = render(page, options, resources);
        QCOMPARE(stretched.pixelColor(50, 50), QColor(Qt::green));
        QCOMPARE(stretched.pixelColor(350, 250), QColor(Qt::red));
        // At its natural size at the origin.
        page.backgroundMode = 1;
        // Unscaled, the picture covers only pixels (0, 0) to (1, 1), so the red one is found at
        // (1, 1) and (50, 50) is bare paper.
        QImage natural = render(page, options, resources);
        QCOMPARE(natural.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(natural.pixelColor(50, 50), paper);

        // Grid lines at every step; a step of exactly 1 draws none.
        page.backgroundMode = ReportPage::noBackground;
        options.gridStepX = options.gridStepY = 20;
        QImage grid = render(page, options, resources);
        // With a step of 20, x = 100 lies on a vertical line while y = 7 is off every horizontal
        // one; the next check swaps the roles, and (7, 7) lies on neither.
        QCOMPARE(grid.pixelColor(100, 7), QColor(222, 222, 222));
        QCOMPARE(grid.pixelColor(7, 40), QColor(222, 222, 222));
        QCOMPARE(grid.pixelColor(7, 7), paper);
        options.gridStepX = options.gridStepY = 1;
        QVERIFY(ink(render(page, options, resources)).isNull());
    }

    void thumbnails()
    {
        ReportPage portrait(&resources);
        portrait.renderThumbnail(false);
        // The longer side is 256 and the other follows the page's proportions. For 1188 x 840
        // units further down that is 256 x 840 / 1188 = 181.01, so 181.
        QCOMPARE(portrait.thumbnail->size(), QSize(181, 256));
        // Items that refer to a page hold this raw pointer as their thumbnail, so a repaint or a
        // new page size must refill the same object and not replace it.
        QImage *kept = portrait.thumbnail;
        portrait.renderThumbnail(true);
        QCOMPARE(portrait.thumbnail, kept); // the same picture object, for page references
        portrait.setPageSize(QSizeF(1188, 840));
        portrait.renderThumbnail(false);
        QCOMPARE(portrait.thumbnail, kept);
        QCOMPARE(kept->size(), QSize(256, 181));
    }

    void frameOutlines()
    {
        ReportPage page(&data, &resources, true);
        CREPageItem *content = element(page, ItemCaption, 50, 50, 100, 40);
        // Without text the outline is the only thing left to paint, so ink() measures it alone.
        content->text.clear();
        // Designing with boundaries: a grey outline.
        ReportPaintOptions options = designer();
        options.thumbnail = true; // no field icon
        // The one-unit line on the outline is antialiased over the two pixel rows it straddles.
        QImage image = render(page, options, resources);
        // The line covers half a unit on both sides of the edges at 50 and 150, so it touches
        // columns 49 to 150, which is 102 pixels, and rows 49 to 90, which is 42.
        QCOMPARE(ink(image), QRect(49, 49, 102, 42));
        QVERIFY(shadeOf(image.pixelColor(100, 50), handleGrey) > 0.4);
        // A line one unit wide shares its full coverage between the two rows, so their shades must
        // add up to about 1 however it is split.
        QVERIFY(std::fabs(shadeOf(image.pixelColor(100, 49), handleGrey) + shadeOf(image.pixelColor(100, 50), handleGrey) - 1) < 0.1);
        // Printed: none.
        QVERIFY(ink(render(page, printing(), resources)).isNull());
        // Boundaries off in the designer: none.
        options.showBoundaries = false;
        QVERIFY(ink(render(page, options, resources)).isNull());
        // A solid frame line shows in every mode, in the frame colour.
        content->frameLine = 1;
        content->frameColor = QColor(200, 0, 0);
        // Samples the bottom edge at y = 50 + 40 on paper; the next check samples the left edge at
        // x = 50 in the designer with boundaries off.
        QVERIFY(shadeOf(render(page, printing(), resources).pixelColor(100, 90), QColor(200, 0, 0)) > 0.4);
        QVERIFY(shadeOf(render(page, options, resources).pixelColor(50, 70), QColor(200, 0, 0)) > 0.4);
    }

    void contentIsClippedExceptShapes()
    {
        ReportPage page(&data, &resources, true);
        CREPageItem *picture = element(page, ItemImage, 50, 50, 100, 40);
        picture->image = QImage(4, 4, QImage::Format_ARGB32);
        picture->image.fill(Qt::blue);
        picture->size = QSizeF(200, 100); // larger than its frame
        // The ink equals the frame's rectangle exactly, though the picture is twice as wide and
        // more than twice as high.
        QCOMPARE(ink(render(page, printing(), resources)), QRect(50, 50, 100, 40));

        // A shape's border spills over the outline.
        ReportPage shapes(&data, &resources, true);
        CREPageItem *shape = element(shapes, ItemShape, 50, 50, 100, 40);
        shape->frame->content->setPath(shape->frame->path());
        shape->color = QColor(0, 200, 0);
        shape->penWidth = 10;
        shape->penColor = QColor(0, 0, 200);
        const QImage image = render(shapes, printing(), resources);
        QCOMPARE(image.pixelColor(100, 70), QColor(0, 200, 0));
        // A pen of 10 centred on the edge at y = 50 reaches from 45 to 55, so row 46 lies outside
        // the frame and is still painted. The whole ink grows by 5 on each side, from 100 x 40 to
        // 110 x 50.
        QCOMPARE(image.pixelColor(100, 46), QColor(0, 0, 200));
        QCOMPARE(ink(image), QRect(45, 45, 110, 50));
    }

    void shapeBorderWidths_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("pixels");
        // Fractions are cut off, but a width above zero never falls below one pixel: 0.5 gives 1,
        // 2.7 gives 2, and 0 means no border.
        QTest::newRow("0.5 draws one pixel") << 0.5 << 1;
        QTest::newRow("0 draws none") << 0.0 << 0;
        QTest::newRow("2.7 draws two") << 2.7 << 2;
    }
    void shapeBorderWidths()
    {
        QFETCH(double, width);
        QFETCH(int, pixels);
        ReportPage page(&data, &resources, true);
        CREPageItem *shape = element(page, ItemShape, 50, 50, 100, 40);
        shape->setPath(shape->frame->path());
        // A fill in the paper's colour leaves the border as the only ink that darknessDown() can
        // find.
        shape->color = Qt::white;
        shape->penWidth = width;
        shape->penColor = Qt::black;
        const QImage image = render(page, printing(), resources);
        // The ink across the top edge in the middle of the shape, antialiased or not.
        QCOMPARE(qRound(darknessDown(image, 100, 40, 60)), pixels);
    }

    void captions()
    {
        ReportPage page(&data, &resources, true);
        CREPageItem *caption = element(page, ItemCaption, 100, 100, 200, 40);
        caption->text = QStringLiteral("FULL NAME");
        ReportPaintOptions options = designer();
        options.showBoundaries = false;
        const QImage designing = render(page, options, resources);
        // The field icon at the item's origin, the text 18 units in.
        QCOMPARE(designing.pixelColor(100, 100), resources.images[ReportResources::DataFieldIcon].pixelColor(0, 0));
        QVERIFY2(ink(designing.copy(114, 100, 4, 40)).isNull(), "nothing between the icon and the text");
        const QImage printed = render(page, printing(), resources);
        // On paper there is no icon and the text starts one unit inside the item at x = 100; the
        // range up to 103 allows for the empty space before the first letter.
        const QRect text = ink(printed);
        QVERIFY2(text.left() >= 101 && text.left() <= 103, qPrintable(rectText(text)));
        // The copy starts at x = 118, so adding 118 turns its ink back into page coordinates. The
        // designer's text starts 18 units in and the printed one 1 unit in, hence the shift of 17.
        QCOMPARE(ink(designing.copy(118, 100, 182, 40)).left() + 118 - 17, text.left());
    }

    void dataFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("dateOrder");
        QTest::addColumn<QString>("expected");
        // The number is the user's date order: 0 gives the day first, while 2 and 3 give the month
        // first.
        QTest::newRow("name") << "#full_name" << 0 << "Ada Example";
        QTest::newRow("birth date") << "#birthdate" << 0 << "07 Mar 1985 10:30 UTC +1:00";
        QTest::newRow("place") << "#city_name" << 0 << "Lyon, Auvergne-Rhone-Alpes, France";
        QTest::newRow("coordinates") << "#city_coordinate" << 0 << "45.76 North 4.84 East";
        QTest::newRow("partner's name") << "#partner_full_name" << 0 << "Bo Partner";
        QTest::newRow("partner's birth date") << "#partner_birthdate" << 0 << "31 Dec 1999 23:00 UTC +2:00";
        // The partner's record carries coordinates but no city, so the expected text is empty and
        // the field must paint nothing, not even its caption.
        QTest::newRow("partner's place") << "#partner_city_name" << 0 << "";
        QTest::newRow("partner's coordinates") << "#partner_city_coordinate" << 0 << "33.9 South 18.4 East";
        // Today at the report's place, which lies a day ahead of the computer.
        QTest::newRow("today") << "#print_date" << 0 << "";
        // The report's moment, given in UTC, at the local data's offset.
        QTest::newRow("chart moment") << "#chart_moment" << 0 << "01 Mar 2027 03:40 UTC +5:30";
        // Every date follows the user's date order (month first here).
        QTest::newRow("birth date, month first") << "#birthdate" << 2 << "Mar 07, 1985 10:30 UTC +1:00";
        QTest::newRow("today, month first") << "#print_date" << 3 << "";
        QTest::newRow("chart moment, month first") << "#chart_moment" << 3 << "Mar 01, 2027 03:40 UTC +5:30";
    }
    void dataFields()
    {
        QFETCH(QString, key);
        QFETCH(int, dateOrder);
        QFETCH(QString, expected);
        AppSettings::setIndexFormatDate(threadAppSettings(), dateOrder);
        // A failing QCOMPARE returns from the slot at once, so the order is put back by a guard;
        // otherwise later rows and tests would inherit it.
        const auto defaultOrder = qScopeGuard([] { AppSettings::setIndexFormatDate(threadAppSettings(), 0); });
        const bool today = key == QLatin1String("#print_date");
        // For today's date the report's place is 14 hours ahead of UTC, otherwise 5.5. The latter
        // turns 28 February 22:10 UTC into 1 March 03:40, so the expected text also crosses a day
        // and a month.
        const PersonalData here = ChartInputs::record("Here", QDate(2027, 1, 5), QTime(12, 0), today ? 14.0f : 5.5f, 28.61, 77.21);
        if (today) {
            static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
            // The expected date is worked out when the test runs, by shifting the present UTC time
            // by the same 14 hours, since the row cannot know it.
            const QDate date = QDateTime::currentDateTimeUtc().addSecs(14 * 3600).date();
            const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            expected = dateOrder < 2 ? QStringLiteral("%1 %2 %3").arg(day, months[date.month() - 1]).arg(date.year())
                                     : QStringLiteral("%1 %2, %3").arg(months[date.month() - 1], day).arg(date.year());
            // This zone is 11 hours behind UTC and the report's place 14 ahead. The 25 hours
            // between them guarantee different dates at any moment, so using the computer's own
            // date would always show.
            TestEnvironment::setComputerZone("Pacific/Pago_Pago");
        }
        ReportChartData chart;
        chart.setAppPersonalData(ChartInputs::inCity(ChartInputs::record("Ada Example", QDate(1985, 3, 7), QTime(10, 30), 1,
                                                                         45.76, 4.84),
                                                     "Lyon", "Auvergne-Rhone-Alpes", "France"));
        chart.setAppPartners({ChartInputs::record("Bo Partner", QDate(1999, 12, 31), QTime(23, 0), 2, -33.9, 18.4)}, 0);
        chart.setAppLocalData(here);
        chart.setAppDateTime(QDateTime(QDate(2027, 2, 28), QTime(22, 10), Qt::UTC));
        ReportPage page(&chart, &resources, false);
        CREPageItem *field = element(page, ItemText, 20, 20, 360, 60);
        field->key = key;
        // A caption is set on purpose: for a known key the value alone may appear, and a caption
        // painted with it would break the comparison.
        field->showCaption = true;
        field->text = QStringLiteral("CAPTION");
        field->alignment = Qt::AlignLeft | Qt::AlignVCenter;
        const QImage image = render(page, printing(), resources);
        // Put back before any check, because a failing check leaves the slot and would leave the
        // other zone in force for the tests that follow.
        if (today)
            TestEnvironment::setComputerZone("Europe/Berlin");
        QFont font = field->font;
        // The reference has to use the same smoothing preference as the painted field, as the two
        // images are compared exactly.
        font.setStyleStrategy(QFont::PreferAntialias);
        // The text box is the item's 360 units less one at each side; translating by (20, 20) puts
        // it where element() placed the item.
        const QImage reference = referenceText(400, 300, QRectF(1, 0, 358, 60), expected, font,
                                               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QPointF(20, 20));
        // Compared first because a failure here prints both rectangles, while the exact comparison
        // below only says that the images differ.
        QCOMPARE(ink(image), ink(reference));
        QVERIFY(image == reference);
    }

    // A value too long for its box (a name of 2,000 characters) shows the lines the box holds,
    // the last ended with "…": every piece inside the box, what shows the value's start.
    void longValuesEndInAnEllipsis_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("alignment");
        // 16 letters repeated 125 times make 2,000 characters without a single space, so the text
        // can only be broken inside the word. The other name has spaces: 106 times 19 is 2,014,
        // cut to 2,000.
        const QString oneWord = QStringLiteral("Adalovelacebyron").repeated(125);
        const QString words = QStringLiteral("Ada Lovelace Byron ").repeated(106).left(2000);
        QTest::newRow("one word, centred") << oneWord << QSizeF(360, 60) << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("words, centred") << words << QSizeF(360, 60) << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("words, one line high") << words << QSizeF(200, 22) << int(Qt::AlignHCenter | Qt::AlignVCenter);
        QTest::newRow("words, at the bottom") << words << QSizeF(300, 50) << int(Qt::AlignRight | Qt::AlignBottom);
        // These lines are short, so only their number is too large for the box; the ellipsis must
        // appear for lost lines as well as for lost width.
        QTest::newRow("lines of their own") << QStringLiteral("Ada\nLovelace\nByron\nKing\nNoel") << QSizeF(300, 40)
                                            << int(Qt::AlignLeft | Qt::AlignTop);
    }
    void longValuesEndInAnEllipsis()
    {
        QFETCH(QString, name);
        QFETCH(QSizeF, size);
        QFETCH(int, alignment);
        ReportChartData chart;
        chart.setAppPersonalData(ChartInputs::record(name, QDate(1985, 3, 7), QTime(10, 30), 1, 45.76, 4.84));
        ReportPage page(&chart, &resources, false);
        CREPageItem *field = element(page, ItemText, 20, 20, size.width(), size.height());
        field->key = QStringLiteral("#full_name");
        field->alignment = alignment;
        const QList<TextCapture::Text> texts = paintedTexts(page, printing(), resources);
        // Guards the later call of last(), which is not allowed on an empty list.
        QVERIFY(!texts.isEmpty());
        const QStringList outside = piecesOutside(texts, QRectF(QPointF(20, 20), size));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));
        const QStringList lines = paintedLines(texts);
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last().right(20)));
        // Chopping the last character removes the ellipsis, so what remains must be a plain
        // beginning of the name with nothing skipped or repeated.
        const QString shown = withoutSpaces(lines.join(QString())).chopped(1);
        QVERIFY2(withoutSpaces(name).startsWith(shown), qPrintable(shown.left(40)));
        // As many lines as the box holds.
        QCOMPARE(lines.size(), qMax(1, int(size.height() / QFontMetricsF(field->font).height())));
    }

    // A birth in local mean time prints its offset to the second; a line too short for the
    // whole date breaks before "UTC", never between it and the offset.
    void birthOffsetStaysWithUtc()
    {
        ReportChartData chart;
        // An offset in hours: -75 / 3600 is 75 seconds behind UTC, which prints as -0:01:15.
        chart.setAppPersonalData(
            ChartInputs::record(QStringLiteral("Ada"), QDate(1985, 3, 7), QTime(10, 30), -75.0f / 3600, 45.76, 4.84));
        // Room for the date, its time and "UTC", not for the offset after them.
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(16);
        // Measured with the font that element() gives the item. The width has room for "UTC" and
        // the start of the offset but not for all of "-0:01:15", so a plain word wrap would leave
        // "UTC" on the first line. The 2 makes up for the inset of one unit at each side.
        const qreal width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("07 Mar 1985 10:30 UTC -0:0")) + 2;
        ReportPage page(&chart, &resources, false);
        CREPageItem *born = element(page, ItemText, 20, 20, width, 60);
        born->key = QStringLiteral("#birthdate");
        born->alignment = Qt::AlignLeft | Qt::AlignTop;
        const QStringList lines = paintedLines(paintedTexts(page, printing(), resources));
        // The count is checked before the lines are indexed, and the message shows how the text
        // was really split.
        QVERIFY2(lines.size() == 2, qPrintable(lines.join(QStringLiteral(" | "))));
        QCOMPARE(withoutSpaces(lines.at(0)), QStringLiteral("07Mar198510:30"));
        QCOMPARE(withoutSpaces(lines.at(1)), QStringLiteral("UTC-0:01:15"));
    }

    void aPersonWithoutADateShowsNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("birth date") << "#birthdate";
        QTest::newRow("zodiac") << "#zodiac";
    }
    void aPersonWithoutADateShowsNothing()
    {
        QFETCH(QString, key);
        ReportChartData chart;
        // An invalid QDate stands for a person without a birth date, although a time and a place
        // are given.
        PersonalData person = ChartInputs::record("No date", QDate(), QTime(12, 0), 0, 10, 10);
        chart.setAppPersonalData(person);
        ReportPage page(&chart, &resources, false);
        CREPageItem *field = element(page, ItemText, 20, 20, 300, 60);
        field->key = key;
        // With a caption available, the blank result shows that a known field without a value does
        // not fall back to its caption.
        field->showCaption = true;
        field->text = QStringLiteral("CAPTION");
        QVERIFY(ink(render(page, printing(), resources)).isNull());
    }

    void sunSignAsSwetestHasIt_data()
    {
        QTest::addColumn<QDateTime>("civil");
        // Either side of the March equinox of 1985 (20 March, 16:14 UT), in a zone of +5:30.
        QTest::newRow("Pisces before the equinox") << QDateTime(QDate(1985, 3, 20), QTime(21, 0), Qt::OffsetFromUTC, 19800);
        QTest::newRow("Aries after it") << QDateTime(QDate(1985, 3, 20), QTime(22, 0), Qt::OffsetFromUTC, 19800);
        // Midnight in this zone is 18:30 UT on 31 December 1969, so the moment lies before the
        // Unix epoch and counts as negative seconds.
        QTest::newRow("Capricorn") << QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 19800);
        QTest::newRow("Leo") << QDateTime(QDate(2024, 8, 1), QTime(12, 0), Qt::OffsetFromUTC, 19800);
    }
    void sunSignAsSwetestHasIt()
    {
        QFETCH(QDateTime, civil);
        // The position in the list is the sign's number and also the offset of its glyph from
        // 0xF500, so the order must not change.
        static const QStringList names = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra",
                                          "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
        const double longitude = SwetestReference::series(civil.toUTC(), 1, 1).first().point(0).x();
        // Each sign takes 30 degrees from Aries at 0: a longitude of 359.9 gives 11, Pisces, and
        // 0.1 gives 0, Aries.
        const int sign = int(std::floor(longitude / 30));

        ReportChartData chart;
        // The record gets the civil date and time with an offset of 5.5 hours, the same as in the
        // rows; with any other offset it would describe another moment than the reference.
        chart.setAppPersonalData(ChartInputs::record("Person", civil.date(), civil.time(), 5.5f, 28.6, 77.2));
        ReportPage page(&chart, &resources, false);
        CREPageItem *field = element(page, ItemText, 20, 20, 360, 60);
        field->key = QStringLiteral("#zodiac");
        field->alignment = Qt::AlignLeft;
        const QImage image = render(page, printing(), resources);

        // The glyph of the sign in the glyph font, 1.4 sizes wide and 0.15 sizes down, then the name.
        auto expected = [&](int index) {
            QImage reference = blank(400, 300);
            QPainter painter(&reference);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.translate(20, 20);
            painter.setPen(QPen(Qt::black, 1));
            QFont glyphFont(QStringLiteral("KelmarithFont"));
            glyphFont.setPixelSize(16);
            painter.setFont(glyphFont);
            painter.drawText(QRectF(0, 16 * 0.15, 16 * 1.4, 60), QString(QChar(0xF500 + index)), QTextOption(Qt::AlignHCenter));
            QFont nameFont(QStringLiteral("Arial"));
            nameFont.setPixelSize(16);
            nameFont.setStyleStrategy(QFont::PreferAntialias);
            painter.setFont(nameFont);
            // The name's box starts after the glyph's 22.4 units and is 0.8 x 16 wide for each
            // letter, so "Leo" gets 38.4. Drawing here in the same order and with the same fonts
            // lets the images match exactly.
            painter.drawText(QRectF(16 * 1.4, 0, names.at(index).size() * 0.8 * 16, 60), names.at(index), QTextOption());
            return reference;
        };
        QVERIFY2(image == expected(sign), qPrintable(names.at(sign)));
        // The next sign must give another picture, otherwise a match would prove little. The
        // remainder takes Pisces, 11, round to Aries, 0.
        QVERIFY(image != expected((sign + 1) % 12));

        // The partner's field reads the partner.
        chart.setAppPartners({ChartInputs::record("Partner", civil.date(), civil.time(), 5.5f, 0, 0)}, 0);
        field->key = QStringLiteral("#partner_zodiac");
        QVERIFY(render(page, printing(), resources) == expected(sign));
    }

    void zodiacBlockPlacement_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        // Name "Pisces": 6 x 0.8 x 16 = 76.8 wide after a glyph of 22.4: 99.2 in all.
        QTest::newRow("left") << 0x1 << 20 << 20 + 100;
        QTest::newRow("left, vertically centred") << 0x81 << 20 << 20 + 100;
        // The block of 99.2 units, taken as 100, ends 2 units before the item's right edge: 20 +
        // 358 = 378, so it starts at 278.
        QTest::newRow("right ends at w - 2") << 0x2 << 20 + 358 - 100 << 20 + 358;
        // Half of what is left over, (358 - 99.2) / 2 = 129.4, is the distance from the item's
        // left edge to the block.
        QTest::newRow("centre") << 0x4 << 20 + 129 << 20 + 229;
        QTest::newRow("centre, vertically centred") << 0x84 << 20 + 129 << 20 + 229;
    }
    void zodiacBlockPlacement()
    {
        QFETCH(int, alignment);
        QFETCH(int, left);
        QFETCH(int, right);
        ReportChartData chart;
        chart.setAppPersonalData(ChartInputs::record("Person", QDate(1985, 3, 7), QTime(12, 0), 0, 0, 0));
        ReportPage page(&chart, &resources, false);
        CREPageItem *field = element(page, ItemText, 20, 20, 360, 60);
        field->key = QStringLiteral("#zodiac");
        field->alignment = alignment;
        const QRect drawn = ink(render(page, printing(), resources));
        // The ink starts a little inside the block, because the glyph is centred in its 22.4
        // units.
        QVERIFY2(drawn.left() >= left && drawn.left() <= left + 8, qPrintable(rectText(drawn)));
        // The name's box is wider than its letters, so the ink may end up to 40 units before the
        // block does, but never beyond it.
        QVERIFY2(drawn.right() <= right && drawn.right() >= right - 40, qPrintable(rectText(drawn)));
    }

    void pointSizesArePaintedAsPixelsAndKept()
    {
        ReportChartData chart;
        chart.setAppPersonalData(ChartInputs::record("Ada Example", QDate(1985, 3, 7), QTime(10, 30), 1, 45, 4));
        ReportPage page(&chart, &resources, false);
        CREPageItem *field = element(page, ItemText, 20, 20, 360, 60);
        field->key = QStringLiteral("#full_name");
        // Replaces the pixel font from element() by one in points, where pixelSize() answers -1;
        // the checks below show that painting leaves that font as it was.
        field->font = QFont(QStringLiteral("Arial"), 12);
        const QImage image = render(page, printing(), resources);
        QCOMPARE(field->font.pointSize(), 12);
        QCOMPARE(field->font.pixelSize(), -1);
        QCOMPARE(field->paintColor, page.backgroundColor);
        QFont pixels(QStringLiteral("Arial"));
        // The number of points is taken over as a number of pixels, so 12 points are painted 12
        // pixels high whatever the device's resolution.
        pixels.setPixelSize(12);
        pixels.setStyleStrategy(QFont::PreferAntialias);
        QVERIFY(image == referenceText(400, 300, QRectF(1, 0, 358, 60), "Ada Example", pixels,
                                       Qt::AlignLeft | Qt::TextWordWrap, QPointF(20, 20)));
    }

    void captionAndTextTogether()
    {
        ReportPage page(&data, &resources, false);
        CREPageItem *field = element(page, ItemText, 20, 20, 300, 60);
        // A key that names no data field leaves the item's own text to be painted, so the two
        // switches can be watched alone.
        field->key = QStringLiteral("#unknown");
        field->text = QStringLiteral("Twice");
        field->showCaption = true;
        field->showText = false;
        const QImage once = render(page, printing(), resources);
        field->showText = true;
        const QImage twice = render(page, printing(), resources);
        QCOMPARE(ink(twice), ink(once));
        QVERIFY(twice != once); // drawn twice at the same place: darker edges
        field->showCaption = false;
        // With one switch on the picture is the same whichever it is; only both together paint the
        // text a second time.
        QVERIFY(render(page, printing(), resources) == once);
    }

    void centredLabel()
    {
        ReportPage page(&data, &resources, false);
        CREPageItem *label = element(page, ItemLabel, 100, 100, 200, 100);
        label->text = QStringLiteral("Centre");
        const QRect drawn = ink(render(page, printing(), resources));
        // The item reaches from (100, 100) to (300, 200), so its centre is (200, 150). The
        // tolerance is for letters whose ink is not centred in their line box.
        QVERIFY2(std::abs(drawn.center().x() - 200) <= 2 && std::abs(drawn.center().y() - 150) <= 3, qPrintable(rectText(drawn)));
    }

    // Qt's raster engine draws the glyphs of a small font from images made at the transformed size;
    // under a shear or a frame squeezed flat those images grow long and thin, and Qt's glyph
    // rendering wrote past its buffers: a layout holding such a frame ended the program.
    void squeezedAndShearedFramesArePainted_data()
    {
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QRect>("band");
        // The label's own size, where a damaged file gives it one without area.
        QTest::addColumn<QSizeF>("size");
        const QSizeF asMade(200, 100);
        // The transform places the label's own coordinates on the page: its height of 100 shrinks
        // to 3.33 units from y = 140, so the ink has to stay within rows 139 to 144.
        QTest::newRow("squeezed flat") << QTransform(30, 0, 0, 0.0333, -3000, 140) << 63 << QRect(0, 139, 400, 6) << asMade;
        QTest::newRow("sheared") << QTransform(1, 0, -0.999, 0.01, 120, 140) << 63 << QRect(0, 139, 400, 4) << asMade;
        // An empty band means that no position is checked; such a row passes when painting comes
        // to its end.
        QTest::newRow("sheared far") << QTransform(0.215476, 0, -1000, 0.215476, 100, 100) << 14 << QRect() << asMade;
        QTest::newRow("flattened") << QTransform(300, 0, 0, 0, 0, 150) << 14 << QRect() << asMade;
        QTest::newRow("squeezed, no area") << QTransform(30, 0, 0, 0.0333, 0, 140) << 14 << QRect() << QSizeF(-3e157, 10);
    }

    void squeezedAndShearedFramesArePainted()
    {
        ReportPage page(&data, &resources, false);
        CREPageItem *label = element(page, ItemLabel, 100, 100, 200, 100);
        label->text = QStringLiteral("Centre");
        QFETCH(QTransform, transform);
        QFETCH(int, pixels);
        QFETCH(QRect, band);
        QFETCH(QSizeF, size);
        label->font.setPixelSize(pixels);
        // Set directly on the frame, so it takes the place of the position given by element().
        label->frame->transform = transform;
        // Comes after element(), which has already given the item the regular 200 x 100; only the
        // row without area really changes it.
        label->size = size;
        const QRect drawn = ink(render(page, printing(), resources));
        // Where the frame is on the page, its text shows there and nowhere else.
        if (!band.isNull())
            QVERIFY2(!drawn.isNull() && band.contains(drawn), qPrintable(rectText(drawn)));
    }

    void picturesTurnWithTheirFrame()
    {
        ReportPage page(&data, &resources, false);
        CREPageItem *picture = element(page, ItemImage, 100, 100, 100, 50);
        picture->image = QImage(2, 1, QImage::Format_ARGB32);
        picture->image.setPixelColor(0, 0, Qt::red);
        picture->image.setPixelColor(1, 0, Qt::blue);
        QImage image = render(page, printing(), resources);
        // Each of the two source pixels fills half of the frame, so the colours tell left from
        // right and later show the direction of the turn.
        QCOMPARE(image.pixelColor(110, 125), QColor(Qt::red));
        QCOMPARE(image.pixelColor(190, 125), QColor(Qt::blue));

        // A quarter turn, rebuilt at the turned size: the outline stays centred on the unturned
        // rectangle at (125, 75), so the picture stands in (150, 50, 50, 100), red on top.
        picture->frame->rotate(90, true);
        picture->frame->applyRect(picture->frame->boundingRect(), true);
        image = render(page, printing(), resources);
        // The unturned 100 x 50 rectangle at (125, 75) has its centre at (175, 100). Turned about
        // it, the picture is 50 wide and 100 high and starts at (150, 50).
        QCOMPARE(ink(image), QRect(150, 50, 50, 100));
        QCOMPARE(image.pixelColor(175, 60), QColor(Qt::red));
        QCOMPARE(image.pixelColor(175, 140), QColor(Qt::blue));
    }

    void fittedPlaceholders_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("left");
        // The 40 x 20 placeholder fitted into 300 x 60: 120 x 60 at the top.
        QTest::newRow("left") << 0x1 << 50;
        // The height limits the scale to 60 / 20 = 3, which makes the picture 120 wide and leaves
        // 180 free: half of it goes to the left when centred, all of it when aligned right.
        QTest::newRow("centre") << 0x4 << 50 + 90;
        QTest::newRow("right") << 0x2 << 50 + 180;
        QTest::newRow("centre, vertically centred") << 0x84 << 50 + 90;
        QTest::newRow("no horizontal flag") << 0x80 << 50;
    }
    void fittedPlaceholders()
    {
        QFETCH(int, alignment);
        QFETCH(int, left);
        ReportPage page(&data, &resources, false);
        CREPageItem *placeholder = element(page, ItemImageStrip, 50, 50, 300, 60);
        placeholder->alignment = alignment;
        ReportPaintOptions options = designer();
        options.showBoundaries = false;
        const QRect drawn = ink(render(page, options, resources));
        QCOMPARE(drawn, QRect(left, 50, 120, 60));
        // Printed, the second placeholder form draws nothing.
        QVERIFY(ink(render(page, printing(), resources)).isNull());
    }

    void barcodeItems_data()
    {
        QTest::addColumn<int>("barcodeType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QRect>("drawn"); // null: nothing
        // A version-1 QR Code (210 x 210 pixels) fitted to the item's height of 60, at the top.
        QTest::newRow("QR Code, left") << 0 << "KELMARITH" << 0x1 << QRect(50, 50, 60, 60);
        // The square code is 60 wide in an item of 300, so 240 units stay free, and centring puts
        // 120 of them before it.
        QTest::newRow("QR Code, centred") << 0 << "KELMARITH" << 0x4 << QRect(50 + 120, 50, 60, 60);
        QTest::newRow("QR Code, right") << 0 << "KELMARITH" << 0x2 << QRect(50 + 240, 50, 60, 60);
        QTest::newRow("empty text") << 0 << "" << 0x1 << QRect();
        // Text that cannot be encoded and a type that does not exist are treated like empty text:
        // nothing is painted, and ink() returns the null rectangle these rows expect.
        QTest::newRow("EAN 13 of too few digits") << 5 << "123" << 0x1 << QRect();
        QTest::newRow("unknown symbology") << 11 << "123" << 0x1 << QRect();
    }
    void barcodeItems()
    {
        QFETCH(int, barcodeType);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(QRect, drawn);
        ReportPage page(&data, &resources, false);
        CREPageItem *code = element(page, ItemBarcode, 50, 50, 300, 60);
        code->barcodeType = barcodeType;
        code->text = text;
        code->alignment = alignment;
        code->color = Qt::darkBlue;
        const QImage printed = render(page, printing(), resources);
        QCOMPARE(ink(printed), drawn);
        if (!drawn.isNull())
            QCOMPARE(printed.pixelColor(drawn.topLeft() + QPoint(1, 1)), QColor(Qt::darkBlue));
    }

    // A linear code keeps its proportions: Code 128 of ABC (141 x 150) in 60 units of height,
    // the bars (131 rows) and their captions.
    void linearBarcodeItem()
    {
        ReportPage page(&data, &resources, false);
        CREPageItem *code = element(page, ItemBarcode, 50, 50, 300, 60);
        code->barcodeType = 2;
        code->text = QStringLiteral("ABC");
        const QRect drawn = ink(render(page, printing(), resources));
        QCOMPARE(drawn.topLeft(), QPoint(50, 50));
        // The scale is 60 / 150 = 0.4, so 141 pixels become 56.4. The bars alone would be 131 x
        // 0.4 = 52.4 high, so ink well below that shows that the captions are there too.
        QVERIFY2(drawn.width() > 50 && drawn.width() <= 56 && drawn.height() > 52 && drawn.height() <= 60, qPrintable(rectText(drawn)));
    }

    // A bar code whose modules would print under a quarter millimetre is marked in the designer
    // (red outline and note) and printed as it is, unmarked.
    void barcodeTooNarrowToScan_data()
    {
        QTest::addColumn<int>("barcodeType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("marked");
        // Code 128 of 11 characters: 156 modules, 317 x 150 pixels.
        QTest::newRow("Code 128 in a text field's box") << 2 << "KELMARITH-1" << QSizeF(120, 25) << true;
        // The height limits the scale to 100 / 150, so 317 pixels become 211 units for 156
        // modules, 1.35 each. At a quarter millimetre to the unit, that is just above 0.33 mm.
        QTest::newRow("Code 128, 0.33 mm modules") << 2 << "KELMARITH-1" << QSizeF(340, 100) << false;
        // QR Code of 21 modules, 210 x 210 pixels.
        QTest::newRow("QR Code, 0.30 mm modules") << 0 << "KELMARITH" << QSizeF(25, 25) << false;
        // 15 units for 21 modules make 0.71 units, or 0.18 mm, below the limit; the 25 units of
        // the row before give 1.19 units, or 0.30 mm.
        QTest::newRow("QR Code, 0.18 mm modules") << 0 << "KELMARITH" << QSizeF(15, 15) << true;
        // Without a code there is nothing to scan, so even a tiny item gets no mark.
        QTest::newRow("nothing drawn") << 2 << "" << QSizeF(20, 10) << false;
    }
    void barcodeTooNarrowToScan()
    {
        QFETCH(int, barcodeType);
        QFETCH(QString, text);
        QFETCH(QSizeF, size);
        QFETCH(bool, marked);
        ReportPage page(&data, &resources, false);
        CREPageItem *code = element(page, ItemBarcode, 50, 50, size.width(), size.height());
        code->barcodeType = barcodeType;
        code->text = text;
        // Keeps the code itself clear of the red that is counted below.
        code->color = Qt::darkBlue;
        // Counts only pixels of the pure marking colour; blended edge pixels are ignored, so the
        // tests ask whether there are any and not how many.
        const auto redPixels = [](const QImage &image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y) == QColor(0xC0, 0, 0) ? 1 : 0;
            return count;
        };
        ReportPaintOptions options = designer();
        options.showBoundaries = false;
        QCOMPARE(redPixels(render(page, options, resources)) > 0, marked);
        QCOMPARE(redPixels(render(page, printing(), resources)), 0);
    }

    // The designer's note on a bar code too narrow to scan fits its item: whole where the item
    // has room for it at a readable size, else the lines the item holds ended with "…"; never
    // cut by the item's edges.
    void tooNarrowNoteFitsItsItem_data()
    {
        QTest::addColumn<int>("barcodeType");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("whole");
        QTest::newRow("Code 128 in a text field's box") << 2 << QSizeF(120, 25) << true;
        QTest::newRow("Code 128, short and narrow") << 2 << QSizeF(60, 20) << true;
        // The item is wide but only 12 units high, so the note has to fit on a single line.
        QTest::newRow("Code 128, one line high") << 2 << QSizeF(200, 12) << true;
        QTest::newRow("QR Code, 0.18 mm modules") << 0 << QSizeF(15, 15) << false;
        QTest::newRow("QR Code, 0.24 mm modules") << 0 << QSizeF(20, 20) << false;
    }
    void tooNarrowNoteFitsItsItem()
    {
        QFETCH(int, barcodeType);
        QFETCH(QSizeF, size);
        QFETCH(bool, whole);
        ReportPage page(&data, &resources, false);
        CREPageItem *code = element(page, ItemBarcode, 50, 50, size.width(), size.height());
        code->barcodeType = barcodeType;
        code->text = QStringLiteral("KELMARITH-1");
        ReportPaintOptions options = designer();
        options.showBoundaries = false;
        const QList<TextCapture::Text> texts = paintedTexts(page, options, resources);
        QVERIFY(!texts.isEmpty());
        const QStringList outside = piecesOutside(texts, QRectF(QPointF(50, 50), size));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));
        // The expected note is stripped of spaces like the painted one, because its line breaks
        // depend on the size of the item.
        const QString note = withoutSpaces(QStringLiteral("Too narrow to scan: widen the item"));
        const QString shown = withoutSpaces(paintedLines(texts).join(QString()));
        if (whole) {
            QCOMPARE(shown, note);
        } else {
            // Here the note cannot fit, so it must end in an ellipsis, and what stands before that
            // must be the note's own beginning.
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY2(note.startsWith(shown.chopped(1)), qPrintable(shown));
        }
    }

    // A check digit typed with an EAN or UPC code that the symbol prints another of is named in
    // the designer, as the digit printed instead; never on paper.
    void barcodeWithAnotherCheckDigit_data()
    {
        QTest::addColumn<int>("barcodeType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note");
        const QString seven = QStringLiteral("Wrong check digit: 7 is printed");
        // For 590123412345 the digits weighted 1 and 3 in turn add up to 83, and 7 completes them
        // to 90; the typed 8 is therefore wrong and 7 is named.
        QTest::newRow("EAN-13, wrong") << int(BarcodeEan13) << "5901234123458" << seven;
        QTest::newRow("EAN-13, right") << int(BarcodeEan13) << "5901234123457" << "";
        QTest::newRow("EAN-13, none typed") << int(BarcodeEan13) << "590123412345" << "";
        // The length tells what was typed: 15 digits are 12, a check digit and an add-on of two,
        // 18 the same with an add-on of five, and 14 are 12 and an add-on of two without a check
        // digit.
        QTest::newRow("EAN-13, wrong before a two-digit add-on") << int(BarcodeEan13) << "590123412345012" << seven;
        QTest::newRow("EAN-13, wrong before a five-digit add-on") << int(BarcodeEan13) << "590123412345312345" << seven;
        QTest::newRow("EAN-13 with a two-digit add-on, none typed") << int(BarcodeEan13) << "59012341234512" << "";
        // EAN-8 weights its seven digits 3 and 1 in turn: 9638507 adds up to 86, so 4 is printed.
        QTest::newRow("EAN-8, wrong") << int(BarcodeEan8) << "96385075" << "Wrong check digit: 4 is printed";
        QTest::newRow("EAN-8, right") << int(BarcodeEan8) << "96385074" << "";
        // UPC-A weights the first digit 3 and the next 1: 03600029145 adds up to 58, so 2 is
        // printed.
        QTest::newRow("UPC-A, wrong") << int(BarcodeUpcA) << "036000291453" << "Wrong check digit: 2 is printed";
        QTest::newRow("UPC-A, right") << int(BarcodeUpcA) << "036000291452" << "";
        // The same digits as in the first row, but this symbology has no check digit that the user
        // types, so no note may appear.
        QTest::newRow("Code 128 keeps every digit") << int(BarcodeCode128) << "5901234123458" << "";
    }
    void barcodeWithAnotherCheckDigit()
    {
        QFETCH(int, barcodeType);
        QFETCH(QString, text);
        QFETCH(QString, note);
        ReportPage page(&data, &resources, false);
        CREPageItem *code = element(page, ItemBarcode, 20, 20, 360, 200);
        code->barcodeType = barcodeType;
        code->text = text;
        // Keeps only texts that speak of a check digit, so the digits printed below the bars do
        // not disturb the comparison.
        const auto notes = [&page, this](const ReportPaintOptions &options) {
            TextCapture capture(QSize(400, 300));
            QPainter painter(&capture);
            page.paint(&painter, &options, &resources, false);
            painter.end();
            return capture.allTexts().filter(QStringLiteral("check digit"));
        };
        // No note is expected as an empty list, which differs from a list holding one empty
        // string.
        QCOMPARE(notes(designer()), note.isEmpty() ? QStringList() : QStringList{note});
        QCOMPARE(notes(printing()), QStringList());
    }

    void numberedPlaceholder()
    {
        ReportPage page(&data, &resources, false);
        CREPageItem *placeholder = element(page, ItemListImage, 50, 50, 300, 60);
        // The index counts from 0 while the number painted counts from 1, so 4 is shown as 5.
        placeholder->listIndex = 4;
        placeholder->imageFit = 0;
        ReportPaintOptions options = designer();
        options.showBoundaries = false;
        const QImage designing = render(page, options, resources);
        QCOMPARE(designing.pixelColor(50, 50), resources.images[ReportResources::PlaceholderPicture].pixelColor(0, 0));
        // The picture of 40 x 20 ends at row 69, so ink below row 75 can only come from the larger
        // number.
        QVERIFY(ink(designing).bottom() > 75); // the number "5" in 36 points, over and below the picture
        // Printed: the natural-size picture, no number.
        const QImage printed = render(page, printing(), resources);
        QCOMPARE(ink(printed), QRect(50, 50, 40, 20));
    }

    void pageReferences()
    {
        // Declared before the page that refers to it and therefore destroyed after it, so the raw
        // pointers set below stay valid as long as `page` exists.
        ReportPage shared(&data, &resources, false);
        shared.setPageSize(QSizeF(200, 100));
        CREPageItem *inside = element(shared, ItemShape, 0, 0, 20, 20);
        // element() has just made the page 400 x 300; the size is set back so that it equals the
        // referring item's 200 x 100 and the content is shown unscaled.
        shared.setPageSize(QSizeF(200, 100));
        inside->setPath(inside->frame->path());
        inside->color = QColor(0, 150, 0);
        inside->penWidth = 0;
        // Painted after the shape is complete, because the thumbnail is a picture of the page at
        // this moment and does not follow later changes.
        shared.renderThumbnail(false);

        ReportPage page(&data, &resources, false);
        CREPageItem *reference = element(page, ItemPageRef, 100, 100, 200, 100);
        reference->refPage = &shared;
        reference->refThumbnail = shared.thumbnail;
        reference->orderNumber = 2;
        // Printed: the shared page itself inside the item.
        const QImage printed = render(page, printing(), resources);
        QCOMPARE(printed.pixelColor(110, 110), QColor(0, 150, 0));
        // Only the green square of 20 x 20 makes ink, moved to the item's corner; the rest of the
        // shared page leaves no trace.
        QCOMPARE(ink(printed), QRect(100, 100, 20, 20));
        // Designing: its thumbnail faded, "#3" and a rectangle.
        ReportPaintOptions options = designer();
        options.showBoundaries = false;
        const QImage designing = render(page, options, resources);
        const QColor faded = designing.pixelColor(110, 110);
        // Fading blends the green (0, 150, 0) with the white paper, which raises red from 0 and
        // green above 150.
        QVERIFY2(faded.green() > 150 && faded.red() > 40, qPrintable(faded.name()));
        // The rectangle's top edge, half of it inside the frame's clip.
        QVERIFY(darknessDown(designing, 250, 95, 105) > 0.25);
        // Without its page, printing shows nothing.
        reference->refPage = nullptr;
        QVERIFY(ink(render(page, printing(), resources)).isNull());
    }

    // A page's recording is ended on the drawing thread while the GUI thread goes on answering
    // (the end of a period table over decades takes seconds); its answer is the end's.
    void recordingEndsWhileTheWindowAnswers_data()
    {
        QTest::addColumn<bool>("endAnswer");
        QTest::newRow("ended") << true;
        QTest::newRow("failed") << false;
    }
    void recordingEndsWhileTheWindowAnswers()
    {
        QFETCH(bool, endAnswer);
        EndProbe probe;
        probe.endAnswer = endAnswer;
        QPainter painter;
        QVERIFY(painter.begin(&probe));
        // A timer of 0 ms fires only when the GUI thread returns to its event loop. The semaphore
        // is therefore released only if endOffThread() goes on handling events while it waits for
        // the other thread.
        QTimer::singleShot(0, [&probe] { probe.answered.release(); });
        QCOMPARE(ChartItemDrawing::endOffThread(&painter), endAnswer);
        // Read only after endOffThread() has returned, when the other thread is done with end()
        // and its writes to the probe.
        QVERIFY(probe.endThread);
        QVERIFY(probe.endThread != QThread::currentThread());
        QVERIFY(probe.sawAnswer);
        // The painter counts as ended in both rows, also when the device reported a failure.
        QVERIFY(!painter.isActive());
    }

    void painterStateIsKept()
    {
        ReportPage page(&data, &resources, false);
        CREPageItem *field = element(page, ItemText, 20, 20, 200, 60);
        field->key = QStringLiteral("#full_name");
        QImage image = blank(400, 300);
        QPainter painter(&image);
        // Each value differs from a new painter's default, so a state that is merely reset, and
        // not restored, would be noticed.
        painter.translate(3, 4);
        painter.setClipRect(QRect(0, 0, 390, 290));
        painter.setPen(QPen(Qt::red, 3));
        painter.setBrush(Qt::yellow);
        painter.setOpacity(0.5);
        const QTransform transform = painter.transform();
        const QFont font = painter.font();
        ReportPaintOptions options = designer();
        // Calls the frame itself and not the page, so the check covers what a frame does to a
        // painter it was handed.
        field->frame->paint(&painter, &options, &resources, Qt::white);
        QCOMPARE(painter.transform(), transform);
        // Clip bounds are given in the painter's current coordinates, so they match the rectangle
        // set above only if the clip and the translation are both back in place.
        QCOMPARE(painter.clipBoundingRect(), QRectF(0, 0, 390, 290));
        QCOMPARE(painter.pen(), QPen(Qt::red, 3));
        QCOMPARE(painter.brush(), QBrush(Qt::yellow));
        QCOMPARE(painter.opacity(), 0.5);
        QCOMPARE(painter.font(), font);
    }
};

// Creates the application object that fonts and painting need and then runs the slots in the order
// they are declared, with initTestCase() first. The moc output is included below because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestReportPainting)
#include "tst_reportpainting.moc"
