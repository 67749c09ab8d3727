#include "AspectDefaults.h"
#include "Calculation.h"
#include "CalculateNatalChart.h"
#include "ChartInputs.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "ImageProbes.h"
#include "NatalChartClasical.h"
#include "NatalChartFirst.h"
#include "NearestLetters.h"
#include "PainterLetter.h"
#include "Planets.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"
#include "WheelGeometry.h"
#include "ZodiacSign.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QThread>
#include <QtMath>
#include <QTest>

#include <functional>
#include <memory>

using ImageProbes::angleDifference;
using ImageProbes::colourDistance;
using ImageProbes::gradientAt;
using ImageProbes::hasColourNear;
using ImageProbes::pixelsNear;

namespace {

// Wheel of 800 pixels: diameter 700, glyph size 20, aspect circle 175, band 43.
const int side = 800;
const double centre = side / 2.0;
const QColor background(QStringLiteral("#404040"));
const QColor red(Qt::red);
const QColor white(Qt::white);
const QColor mcGreen(QStringLiteral("#04FF00"));
// The side of the wheel's square on the wheel page of a 1280x800 and of a 1920x1080 window.
const int wheelAt1280x800 = 671;
const int wheelAt1920x1080 = 949;

enum Alignment { AlignZodiac = 0, AlignAsc = 1 };
enum Style { Default = 0, Simple = 1 };

// Where a point of the wheel lands on the image: radius and arc angle (degrees,
// counter-clockwise from three o'clock) in wheel units, shrunk by the two-ring scale.
QPointF onImage(double radius, double arcAngle, double scale = 1.0)
{
    const double a = qDegreesToRadians(arcAngle);
    return QPointF(centre + radius * scale * qCos(a), centre - radius * scale * qSin(a));
}

// Arc angle of an image point seen from the centre, 0-360.
double arcAngleOf(const QPointF &point)
{
    const double a = qRadiansToDegrees(qAtan2(centre - point.y(), point.x() - centre));
    return a < 0 ? a + 360 : a;
}

std::unique_ptr<NatalCnartConstructor> makeWheel(int style, bool directDraw)
{
    if (style == Simple)
        return std::make_unique<NatalChartClasical>(directDraw);
    return std::make_unique<NatalChartFirst>(directDraw);
}

QImage paintWheel(NatalCnartConstructor &wheel, int size = side)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    wheel.setChartWidth(size);
    wheel.paint(&painter);
    return image;
}

Planet point(int id, double longitude, int level = 0, int retrograde = 0)
{
    Planet p;
    p.id = id;
    p.longitude = longitude;
    p.level = level;
    p.retrograde = retrograde;
    return p;
}

QList<double> equalCusps(double ascendant)
{
    QList<double> cusps;
    for (int i = 0; i < 12; ++i)
        cusps << std::fmod(ascendant + 30 * i, 360.0);
    return cusps;
}

NatalData chart(const QList<Planet> &points, double ascendant, double mc)
{
    NatalData data;
    data.planets = points;
    data.cusps = equalCusps(ascendant);
    data.ascendant = ascendant;
    data.mc = mc;
    return data;
}

Aspect aspect(int kind, int id1, double lon1, int id2, double lon2)
{
    Aspect a;
    static_cast<AspectDescription &>(a) = AspectDefaults::definitions().at(kind);
    a.id1 = id1;
    a.lon1 = lon1;
    a.id2 = id2;
    a.lon2 = lon2;
    return a;
}

QList<PainterLetter *> glyphItems(const NatalCnartConstructor &wheel)
{
    return wheel.findChildren<PainterLetter *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<PainterLetter *> itemsWhere(const NatalCnartConstructor &wheel, const std::function<bool(PainterLetter *)> &test)
{
    QList<PainterLetter *> found;
    for (PainterLetter *item : glyphItems(wheel))
        if (test(item))
            found << item;
    return found;
}

PainterLetter *pointItem(const NatalCnartConstructor &wheel, int id)
{
    const auto found = itemsWhere(wheel, [id](PainterLetter *item) {
        return item->id() == id && item->text() == Planets::glyph(id) && item->isVisible();
    });
    return found.isEmpty() ? nullptr : found.first();
}

QList<PainterLetter *> signItems(const NatalCnartConstructor &wheel)
{
    return itemsWhere(wheel, [](PainterLetter *item) {
        return item->id() >= 0 && item->text() == zodiacSignAt(item->id()).glyph;
    });
}

int visibleCount(const QList<PainterLetter *> &items)
{
    return int(std::count_if(items.begin(), items.end(), [](PainterLetter *item) { return item->isVisible(); }));
}


// A paint device that keeps what the wheel draws instead of pixels: every open polyline with
// its pen, and every text run with its bounding box, both in device coordinates.
class DrawingRecorder : public QPaintDevice
{
public:
    struct Polyline
    {
        QPolygonF points;
        QPen pen;
    };
    struct Text
    {
        QString text;
        QRectF box;
    };

    explicit DrawingRecorder(int size) : size(size), engine(this) {}
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&engine); }

    QList<Polyline> polylines;
    QList<Text> texts;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return size;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1000;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(DrawingRecorder *owner) : QPaintEngine(AllFeatures), owner(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                transform = state.transform();
            if (state.state() & DirtyPen)
                pen = state.pen();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &path) override
        {
            for (const QPolygonF &polygon : path.toSubpathPolygons())
                owner->polylines << Polyline{transform.map(polygon), pen};
        }
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
        {
            owner->polylines << Polyline{transform.map(QPolygonF(QVector<QPointF>(points, points + count))), pen};
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QRectF box = QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(p);
            owner->texts << Text{item.text(), transform.mapRect(box)};
        }

    private:
        DrawingRecorder *owner;
        QTransform transform;
        QPen pen;
    };

    int size;
    Engine engine;
};

// Whether a drawn polyline, as thick as its pen, touches a box.
bool strokeTouches(const DrawingRecorder::Polyline &line, const QRectF &box)
{
    QPainterPath path;
    path.addPolygon(line.points);
    QPainterPathStroker stroker;
    stroker.setWidth(line.pen.widthF());
    return stroker.createStroke(path).intersects(box);
}

const PersonalData person = ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData transits = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 0.0f, 51.5, -0.13);

} // namespace

class TestWheelPainter : public QObject
{
    Q_OBJECT

private:
    // The charts and aspects of the wheel's worker for a chart type, computed for real.
    static void compute(int type, QList<NatalData> &charts, QList<Aspect> &aspects)
    {
        AstroSettings settings;
        settings.majorAspects = true;
        settings.ascendant = settings.meridian = true;
        auto *worker = new CalculateNatalChart;
        QSignalSpy spy(worker, &CalculateNatalChart::result);
        auto *creator = new ThreadCreate(worker);
        worker->setAstroSettings(settings);
        worker->setTypeNatal(type);
        worker->setPersonalData(person);
        worker->setLocalData(transits);
        worker->setPartnerData(person);
        creator->start();
        QVERIFY(spy.wait(20000));
        charts = spy.first().at(0).value<QList<NatalData>>();
        aspects = spy.first().at(1).value<QList<Aspect>>();
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
        qRegisterMetaType<QList<NatalData>>();
        qRegisterMetaType<QList<Aspect>>();
    }

    void glyphItemGeometryAndPresses()
    {
        QQuickItem parent;
        PainterLetter item(QStringLiteral("0:1:Trine"), &parent);
        item.setItemGeometry(10.5f, 20.5f, 30.9f, 30.9f);
        QCOMPARE(item.size(), QSizeF(30, 30));
        QCOMPARE(item.position(), QPointF(10.5, 20.5));
        QVERIFY(qAbs(item.centre().x() - 25.95) < 1e-4 && qAbs(item.centre().y() - 35.95) < 1e-4);

        QSignalSpy textEvent(&item, qOverload<QPointF, QString>(&PainterLetter::startEvent));
        QSignalSpy intEvent(&item, qOverload<QPointF, int>(&PainterLetter::startEvent));
        QSignalSpy click(&item, &PainterLetter::mouseClick);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&item, &press);
        QVERIFY(press.isAccepted());
        QCOMPARE(intEvent.count(), 0);
        QCOMPARE(textEvent.count(), 1);
        QCOMPARE(textEvent.first().at(1).toString(), QStringLiteral("0:1:Trine"));
        QCOMPARE(click.count(), 1);
        QCOMPARE(click.first().at(0).toPointF(), QPointF(13.5, 24.5)); // press point in the parent

        // Id 0 is an id, not "none".
        PainterLetter sun(0, &parent);
        QSignalSpy sunEvent(&sun, qOverload<QPointF, int>(&PainterLetter::startEvent));
        QCoreApplication::sendEvent(&sun, &press);
        QCOMPARE(sunEvent.count(), 1);
        QCOMPARE(sunEvent.first().at(1).toInt(), 0);
    }

    // The Mc and Asc letters stand beside their arrowheads, never on them, whatever the
    // angle, on the screen's wheel sizes and on a printed page.
    void markerLabelsClearTheirArrows_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("directDraw");
        for (const int size : {520, 680, 900, 1800})
            for (const int align : {int(AlignZodiac), int(AlignAsc)})
                QTest::addRow("%s, %d px%s", align == AlignAsc ? "Align Asc" : "Align Zodiac", size,
                              size == 1800 ? ", print" : "")
                    << align << size << (size == 1800);
    }

    void markerLabelsClearTheirArrows()
    {
        QFETCH(int, align);
        QFETCH(int, size);
        QFETCH(bool, directDraw);
        for (double ascendant = 0; ascendant < 360; ascendant += 15) {
            for (const double mcFromAsc : {-125.0, -100.0, -90.0, -75.0, -60.0}) {
                const double mc = std::fmod(ascendant + mcFromAsc + 360, 360);
                auto wheel = makeWheel(Default, directDraw);
                wheel->setAlignNatal(align);
                wheel->setNatalData({chart({point(0, 40)}, ascendant, mc)});
                wheel->setChartWidth(size);
                DrawingRecorder recorder(size);
                QPainter painter(&recorder);
                wheel->paint(&painter);
                painter.end();

                int labels = 0;
                for (const auto &text : qAsConst(recorder.texts)) {
                    if (text.text != QLatin1String("Mc") && text.text != QLatin1String("Asc"))
                        continue;
                    ++labels;
                    const QColor colour = text.text == QLatin1String("Mc") ? mcGreen : red;
                    for (const auto &line : qAsConst(recorder.polylines)) {
                        // An arrowhead is the one three-point polyline in the marker's colour.
                        if (line.points.size() != 3 || line.pen.color() != colour)
                            continue;
                        QVERIFY2(!strokeTouches(line, text.box),
                                 qPrintable(QStringLiteral("%1 on its arrow at Asc %2, Mc %3")
                                                .arg(text.text)
                                                .arg(ascendant)
                                                .arg(mc)));
                    }
                    QVERIFY(QRectF(0, 0, size, size).contains(text.box));
                }
                QCOMPARE(labels, 2);
            }
        }
    }

    // Two rings shrink around the same centre; one ring is drawn at full size.
    void ringScale_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("rings");
        QTest::addColumn<double>("scale");
        QTest::newRow("one ring") << int(AlignAsc) << 1 << 1.0;
        QTest::newRow("two rings, Align Asc") << int(AlignAsc) << 2 << 1 / 1.509375;
        QTest::newRow("two rings, Align Zodiac") << int(AlignZodiac) << 2 << 1 / 1.33328;
    }

    void ringScale()
    {
        QFETCH(int, align);
        QFETCH(int, rings);
        QFETCH(double, scale);
        auto wheel = makeWheel(Default, true);
        if (rings == 2)
            wheel->loadSampleDouble();
        wheel->setAlignNatal(align);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        wheel->setChartWidth(side);
        wheel->paint(&painter);
        QCOMPARE(wheel->diameter(), 700.0);
        const QTransform transform = painter.worldTransform();
        QVERIFY2(qAbs(transform.m11() - scale) < 1e-4, qPrintable(QString::number(transform.m11())));
        // The wheel centre stays where it was.
        QVERIFY(QLineF(transform.map(QPointF(centre, centre)), QPointF(centre, centre)).length() < 1e-3);
    }

    // One ring of a computed chart: the Ascendant axis at nine o'clock, a house line on every
    // cusp, each glyph (item and painted text) at the angle of its longitude, the markers
    // outside the zodiac band of each alignment.
    void computedChart_data()
    {
        QTest::addColumn<int>("align");
        QTest::newRow("Align Zodiac") << int(AlignZodiac);
        QTest::newRow("Align Asc") << int(AlignAsc);
    }

    void computedChart()
    {
        QFETCH(int, align);
        QList<NatalData> charts;
        QList<Aspect> aspects;
        compute(GlobalEnums::Personal, charts, aspects);
        QCOMPARE(charts.size(), 1);
        const NatalData &natal = charts.first();
        const double asc = natal.ascendant;
        const auto arcAngle = [asc](double longitude) { return longitude + 180 - asc; };

        auto wheel = makeWheel(Default, false);
        wheel->setAlignNatal(align);
        wheel->setNatalData(charts);
        wheel->setAspects(aspects);
        const QImage image = paintWheel(*wheel);

        QVERIFY(hasColourNear(image, onImage(250, 180), red));
        QVERIFY(hasColourNear(image, onImage(250, 0), red));
        QVERIFY(hasColourNear(image, onImage(250, arcAngle(natal.mc)), mcGreen));

        // House lines run from the house band up to the zodiac band; no line a few degrees off.
        for (int i = 1; i < 12; ++i) {
            if (i == 9 || i == 6 || i == 3)
                continue; // under the axes
            const double a = arcAngle(natal.cusps.at(i));
            QVERIFY2(hasColourNear(image, onImage(290, a), white, 1), qPrintable(QString("cusp %1").arg(i + 1)));
            QVERIFY(!hasColourNear(image, onImage(290, a + 4), white, 1));
        }

        // The Ascendant marker outside the wheel points at nine o'clock.
        QVERIFY(hasColourNear(image, onImage(372, 180), red));
        QVERIFY(!hasColourNear(image, onImage(372, 175), red));

        // Point glyph items: centred on the angle of the longitude, inward by stacking level.
        const Planets planets;
        int bodies = 0;
        for (const Planet &p : natal.planets) {
            PainterLetter *item = pointItem(*wheel, p.id);
            QCOMPARE(item != nullptr, p.isBody);
            if (!item)
                continue;
            ++bodies;
            QVERIFY2(angleDifference(arcAngleOf(item->centre()), arcAngle(p.longitude)) < 0.05,
                     qPrintable(Planets::keyName(p.id)));
            const double depth = align == AlignAsc ? 307 - 175 : 306 - 175;
            QVERIFY(qAbs(QLineF(item->centre(), QPointF(centre, centre)).length() - ((4 - p.level) * depth / 5 + 175))
                    < 0.01);
        }
        QCOMPARE(bodies, 10);

        // Printed, the same glyphs are painted there in the point's colour.
        auto printed = makeWheel(Default, true);
        printed->setAlignNatal(align);
        printed->setNatalData(charts);
        const QImage page = paintWheel(*printed);
        for (const Planet &p : natal.planets) {
            if (!p.isBody)
                continue;
            const double depth = align == AlignAsc ? 132 : 131;
            QVERIFY2(pixelsNear(page, onImage((4 - p.level) * depth / 5 + 175, arcAngle(p.longitude)), 10,
                                planets.color(p.id))
                         > 5,
                     qPrintable(Planets::keyName(p.id)));
        }
        QVERIFY(glyphItems(*printed).isEmpty());
    }

    // The sign ring of each style: the "Default" gradients (band and rim) and filled houses,
    // the "Simple" outlines on a see-through ring; Aries starts where the Ascendant's
    // longitude puts it.
    void signRing_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("align");
        QTest::newRow("Default, Align Zodiac") << int(Default) << int(AlignZodiac);
        QTest::newRow("Default, Align Asc") << int(Default) << int(AlignAsc);
        QTest::newRow("Simple, Align Zodiac") << int(Simple) << int(AlignZodiac);
        QTest::newRow("Simple, Align Asc") << int(Simple) << int(AlignAsc);
    }

    void signRing()
    {
        QFETCH(int, style);
        QFETCH(int, align);
        const double asc = 77;
        auto wheel = makeWheel(style, false);
        wheel->setAlignNatal(align);
        wheel->setNatalData({chart({}, asc, asc - 90)});
        const QImage image = paintWheel(*wheel);

        const double inner = align == AlignAsc ? 307 : 306.25;
        const double width = align == AlignAsc ? 43 : 43.75;
        const QList<SignSegment> signs = defaultSignSegments();
        for (int k = 0; k < 12; ++k) {
            const double start = 180 + 30 * k - asc;
            const double middle = inner + width / 2;
            const QPointF gradientFrom = onImage(middle, start + 30);
            const QPointF gradientTo = onImage(middle, start);
            const QPointF band = onImage(inner + 0.3 * width, start + 8);
            const QPointF rim = onImage(inner + 0.96 * width, start + 8);
            const QString sign = QString("sign %1").arg(k);
            if (style == Default) {
                const QColor bandColour = gradientAt(band, gradientFrom, gradientTo, signs[k].colorA, signs[k].colorB);
                const QColor rimColour = gradientAt(rim, gradientFrom, gradientTo, signs[k].colorC, signs[k].colorB);
                QVERIFY2(colourDistance(image.pixelColor(band.toPoint()), bandColour) < 12, qPrintable(sign));
                QVERIFY2(colourDistance(image.pixelColor(rim.toPoint()), rimColour) < 12, qPrintable(sign));
            } else {
                QCOMPARE(image.pixelColor(band.toPoint()), background);
                QVERIFY2(hasColourNear(image, onImage(middle - 10, start), white, 1), qPrintable(sign));
            }
        }
        // The ring's sign items sit on their segments, Aries at the Ascendant's distance from 0.
        const auto items = signItems(*wheel);
        QCOMPARE(visibleCount(items), 12);
        for (PainterLetter *item : items) {
            const double expected = 180 + 30 * item->id() + 15 - asc;
            QVERIFY(angleDifference(arcAngleOf(item->centre()), expected) < 0.05);
        }

        // House band: filled navy in "Default", left open in "Simple".
        const QColor houseFill = style == Default ? QColor(QStringLiteral("#061D43")) : background;
        QCOMPARE(image.pixelColor(onImage(180, 180 + 5).toPoint()), houseFill);
    }

    // A wheel shrunk under 40 pixels has no room for glyphs: none of the items of the last
    // larger paint stays visible, and none catches a press; grown again, they come back.
    void tooSmallWheelLeavesNoGlyphItem()
    {
        auto wheel = makeWheel(Default, false);
        wheel->setNatalData({chart({point(0, 10), point(1, 100)}, 77, -13)});
        paintWheel(*wheel);
        QCOMPARE(visibleCount(signItems(*wheel)), 12);
        QVERIFY(pointItem(*wheel, 0));

        paintWheel(*wheel, 39);
        QCOMPARE(visibleCount(glyphItems(*wheel)), 0);

        paintWheel(*wheel, 40);
        QCOMPARE(visibleCount(signItems(*wheel)), 12);
        QVERIFY(pointItem(*wheel, 1));
    }

    // Two rings: "Align Asc" gives ring 1 its own zodiac band turned by its own Ascendant;
    // "Align Zodiac" turns it by ring 0's and draws its Ascendant axis where its own falls.
    void twoRings_data() { computedChart_data(); }

    void twoRings()
    {
        QFETCH(int, align);
        const double asc0 = 10;
        const double asc1 = 100;
        const QList<NatalData> charts{chart({point(0, 40)}, asc0, asc0 - 90), chart({point(0, 250)}, asc1, asc1 - 90)};
        auto wheel = makeWheel(Default, true);
        wheel->setAlignNatal(align);
        wheel->setNatalData(charts);
        const QImage image = paintWheel(*wheel);

        const SignSegment aries = defaultSignSegments().first();
        if (align == AlignAsc) {
            const double scale = 1 / 1.509375;
            // Ring 1 [350, 525], its zodiac band [482, 525]: Aries begins at 180 - asc1.
            const QPointF band = onImage(490, 180 - asc1 + 8, scale);
            const QColor expected = gradientAt(band, onImage(503.5, 180 - asc1 + 30, scale),
                                               onImage(503.5, 180 - asc1, scale), aries.colorA, aries.colorB);
            QVERIFY(colourDistance(image.pixelColor(band.toPoint()), expected) < 12);
            // One horizontal Ascendant axis crosses both rings.
            QVERIFY(hasColourNear(image, onImage(440, 180, scale), red));
            QVERIFY(!hasColourNear(image, onImage(440, asc1 + 180 - asc0, scale), red));
            // Ring 1's point is turned by its own Ascendant.
            QVERIFY(pixelsNear(image, onImage(0.8 * 132 + 350 - 10, 250 + 180 - asc1, scale), 8,
                               Planets().color(0))
                    > 5);
        } else {
            const double scale = 1 / 1.33328;
            QVERIFY(hasColourNear(image, onImage(370, asc1 + 180 - asc0, scale), red));
            QVERIFY(hasColourNear(image, onImage(250, 180, scale), red));
            // One zodiac band outside both rings [437.5, 481.25], turned by ring 0's Ascendant.
            const QPointF band = onImage(445, 180 - asc0 + 8, scale);
            const QColor expected = gradientAt(band, onImage(459.4, 180 - asc0 + 30, scale),
                                               onImage(459.4, 180 - asc0, scale), aries.colorA, aries.colorB);
            QVERIFY(colourDistance(image.pixelColor(band.toPoint()), expected) < 12);
            QVERIFY(pixelsNear(image, onImage(0.8 * 131 + 306 - 10, 250 + 180 - asc0, scale), 8,
                               Planets().color(0))
                    > 5);
        }
    }

    // Points closer than 5 degrees are stacked inward by their level, one fifth of the
    // ring's depth per step, so their glyphs do not cover each other.
    void stackingLevels()
    {
        auto wheel = makeWheel(Default, false);
        wheel->setAlignNatal(AlignAsc);
        wheel->setNatalData({chart({point(0, 100, 0), point(1, 102, 1), point(2, 103, 2)}, 0, 270)});
        paintWheel(*wheel);
        const QPointF c(centre, centre);
        const double depth = 307 - 175;
        for (int id = 0; id < 3; ++id) {
            const double radius = QLineF(pointItem(*wheel, id)->centre(), c).length();
            QVERIFY(qAbs(radius - ((4 - id) * depth / 5 + 175)) < 0.01);
        }
        const double apart = QLineF(pointItem(*wheel, 0)->centre(), pointItem(*wheel, 1)->centre()).length();
        QVERIFY(apart > 24);
    }


    // The partner's points, stacked as the calculation stacks them, leave the glyphs of two
    // points within a degree clear of each other: also beside a third point that is close to
    // only one of them, and on both sides of 0 degrees.
    void partnerGlyphsDoNotOverlap_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QList<double>>("longitudes");
        const QList<int> ids{0, 5, 7};
        QTest::newRow("Jupiter and Uranus within a degree, the Sun 4.5 before, Align Zodiac")
            << int(AlignZodiac) << ids << QList<double>{95.5, 100, 100.8};
        QTest::newRow("Jupiter and Uranus within a degree, the Sun 4.5 before, Align Asc")
            << int(AlignAsc) << ids << QList<double>{95.5, 100, 100.8};
        QTest::newRow("Jupiter and Uranus across 0, Align Asc") << int(AlignAsc) << ids
                                                                << QList<double>{200, 359.6, 0.3};
        QTest::newRow("all three across 0, Align Asc") << int(AlignAsc) << ids << QList<double>{357, 359.8, 0.5};
    }

    void partnerGlyphsDoNotOverlap()
    {
        QFETCH(int, align);
        QFETCH(QList<int>, ids);
        QFETCH(QList<double>, longitudes);
        QList<Planet> partner;
        for (int i = 0; i < ids.size(); ++i)
            partner << point(ids.at(i), longitudes.at(i), Calculation::stackingLevel(partner, longitudes.at(i)));
        const int size = 680;
        auto wheel = makeWheel(Default, true);
        wheel->setAlignNatal(align);
        wheel->setNatalData({chart({point(3, 250)}, 30, 300), chart(partner, 80, 350)});
        wheel->setChartWidth(size);
        DrawingRecorder recorder(size);
        QPainter painter(&recorder);
        wheel->paint(&painter);
        painter.end();

        QList<QRectF> glyphs;
        for (const auto &text : qAsConst(recorder.texts))
            for (const int id : qAsConst(ids))
                if (text.text == Planets::glyph(id))
                    glyphs << text.box;
        QCOMPARE(glyphs.size(), ids.size());
        for (int i = 0; i < glyphs.size(); ++i)
            for (int j = i + 1; j < glyphs.size(); ++j)
                QVERIFY2(!glyphs.at(i).intersects(glyphs.at(j)),
                         qPrintable(QStringLiteral("glyphs %1 and %2 overlap").arg(ids.at(i)).arg(ids.at(j))));
    }

    // Crowds of close points, stacked as the calculation stacks them: no two glyphs drawn meet,
    // printed or as the items on screen, at any slant of the wheel; a glyph moved aside has a line
    // in its colour from its degree's mark to its ink, and stays near its point; an item on
    // screen tells where its degree is marked. On the one ring
    // and on the partner's ring, for both alignments, at the wheel sizes of a 1280x800 and of a
    // 1920x1080 window.
    void crowdedGlyphsStayApart_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("ring");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<double>>("longitudes");
        const struct
        {
            const char *name;
            QList<double> longitudes;
        } crowds[] = {
            {"three within a degree across 0", {359.6, 0.1, 0.5}},
            {"three within a degree at a slant", {224.6, 225.0, 225.5}},
            {"three within a degree at the other slant", {135.1, 135.6, 136.0}},
            {"five in four degrees across 0", {357.5, 358.4, 359.3, 0.2, 1.1}},
            {"ten in twelve degrees", {40, 41.3, 42.5, 43.9, 45.2, 46.4, 47.6, 48.9, 50.3, 51.8}},
            {"two crowds facing across 0", {352, 353, 354.2, 5.5, 6.4, 7.5}},
            {"a chain of levels", {100, 104, 108, 112, 116, 120}},
        };
        for (const auto &crowd : crowds)
            for (const int align : {int(AlignZodiac), int(AlignAsc)})
                for (const int ring : {0, 1})
                    for (const int size : {wheelAt1280x800, wheelAt1920x1080})
                        QTest::addRow("%s, %s, %s, wheel %d", crowd.name, align == AlignZodiac ? "Align Zodiac" : "Align Asc",
                                      ring == 0 ? "one ring" : "partner ring", size)
                            << align << ring << size << crowd.longitudes;
    }

    void crowdedGlyphsStayApart()
    {
        QFETCH(int, align);
        QFETCH(int, ring);
        QFETCH(int, size);
        QFETCH(QList<double>, longitudes);
        QList<Planet> crowd;
        QList<int> ids;
        for (int i = 0; i < longitudes.size(); ++i) {
            crowd << point(i, longitudes.at(i), Calculation::stackingLevel(crowd, longitudes.at(i)));
            ids << i;
        }
        const double ascendant = ring == 0 ? 30 : 80;
        QList<NatalData> charts{chart(crowd, 30, 300)};
        if (ring == 1)
            charts = {chart({point(3, 250)}, 30, 300), chart(crowd, ascendant, 350)};
        const double turn = align == AlignAsc ? ascendant : 30;
        const auto overlapping = [&](const QList<QRectF> &boxes) {
            for (int i = 0; i < boxes.size(); ++i)
                for (int j = i + 1; j < boxes.size(); ++j)
                    if (boxes.at(i).intersects(boxes.at(j)))
                        return QStringLiteral("glyphs %1 and %2 meet").arg(ids.at(i)).arg(ids.at(j));
            return QString();
        };

        // Printed.
        auto printed = makeWheel(Default, true);
        printed->setAlignNatal(align);
        printed->setNatalData(charts);
        printed->setChartWidth(size);
        DrawingRecorder recorder(size);
        QPainter painter(&recorder);
        printed->paint(&painter);
        painter.end();
        // Of two glyphs of one id, the crowd's is the one farther out (on the partner's ring).
        const QPointF middle(size / 2.0, size / 2.0);
        const auto fromMiddle = [&](const QPointF &at) { return QLineF(at, middle).length(); };
        QList<QRectF> glyphs;
        for (const int id : qAsConst(ids)) {
            QList<QRectF> found;
            for (const auto &text : qAsConst(recorder.texts))
                if (text.text == Planets::glyph(id)
                    && (found.isEmpty() || fromMiddle(text.box.center()) > fromMiddle(found.first().center())))
                    found = {text.box};
            glyphs << found;
        }
        QCOMPARE(glyphs.size(), ids.size());
        const QString printedOverlap = overlapping(glyphs);
        QVERIFY2(printedOverlap.isEmpty(), qPrintable("printed: " + printedOverlap));

        const auto arcAngle = [&](const QPointF &at) { return qRadiansToDegrees(std::atan2(middle.y() - at.y(), at.x() - middle.x())); };
        for (int i = 0; i < ids.size(); ++i) {
            const double own = longitudes.at(i) + 180 - turn;
            const QRectF box = glyphs.at(i);
            QVERIFY2(angleDifference(arcAngle(box.center()), own) < 25,
                     qPrintable(QStringLiteral("glyph %1 far from its point").arg(ids.at(i))));
            // On its degree's line, or joined to it: a line in the point's colour from that
            // line to within a few pixels of the glyph.
            QPainterPath ray(middle);
            ray.lineTo(middle + QPointF(std::cos(qDegreesToRadians(own)), -std::sin(qDegreesToRadians(own))) * size);
            const bool onItsLine = QPainterPathStroker().createStroke(ray).intersects(box);
            const bool joined = std::any_of(recorder.polylines.begin(), recorder.polylines.end(), [&](const auto &line) {
                return line.points.size() == 2 && line.pen.color() == Planets().color(ids.at(i))
                    && angleDifference(arcAngle(line.points.first()), own) < 0.01
                    && box.adjusted(-4, -4, 4, 4).contains(line.points.last());
            });
            QVERIFY2(onItsLine || joined, qPrintable(QStringLiteral("glyph %1 off its degree with no line to it").arg(ids.at(i))));
        }

        // On screen: the ink each item paints, where it stands.
        auto screen = makeWheel(Default, false);
        screen->setAlignNatal(align);
        screen->setNatalData(charts);
        paintWheel(*screen, size);
        QList<QRectF> inks;
        for (const int id : qAsConst(ids)) {
            PainterLetter *item = nullptr;
            for (PainterLetter *found : itemsWhere(*screen, [&](PainterLetter *p) {
                     return p->id() == id && p->text() == Planets::glyph(id) && p->isVisible();
                 }))
                if (!item || fromMiddle(found->centre()) > fromMiddle(item->centre()))
                    item = found;
            QVERIFY(item);
            // The item tells where its point's degree is marked, wherever it stands itself.
            QVERIFY(angleDifference(arcAngle(item->mark()), longitudes.at(ids.indexOf(id)) + 180 - turn) < 1e-6);
            QImage image(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter itemPainter(&image);
            item->paint(&itemPainter);
            itemPainter.end();
            QRect ink;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) > 0)
                        ink |= QRect(x, y, 1, 1);
            QVERIFY(!ink.isEmpty());
            inks << QRectF(ink).translated(item->position());
        }
        const QString shownOverlap = overlapping(inks);
        QVERIFY2(shownOverlap.isEmpty(), qPrintable("on screen: " + shownOverlap));
    }

    // Of overlapping glyphs, a click means the nearest and those about as near, in the
    // order given; hidden items (glyphs not drawn) are never meant.
    void nearestGlyphs()
    {
        QQuickItem parent;
        const double unit = GlobalOptions::ppp();
        QList<PainterLetter *> items;
        for (int id = 0; id < 5; ++id)
            items << new PainterLetter(id, &parent);
        // 20 x 20 boxes; centres relative to the click at (100, 100):
        items[0]->setItemGeometry(100, 90, 20, 20);                              // 10 right
        items[1]->setItemGeometry(60, 90, 20, 20);                               // 30 left
        items[2]->setItemGeometry(90, 100, 20, 20);                              // 10 below: a tie
        items[3]->setItemGeometry(90, float(80 - unit * 0.5), 20, 20);         // within a unit of 10
        items[4]->setItemGeometry(90, float(80 - unit * 2), 20, 20);           // beyond
        const QPointF click(100, 100);
        QCOMPARE(nearestLetters(items, click), (QList<PainterLetter *>{items[0], items[2], items[3]}));
        items[0]->setVisible(false);
        QCOMPARE(nearestLetters(items, click), (QList<PainterLetter *>{items[2], items[3]}));
        QVERIFY(nearestLetters({}, click).isEmpty());
    }

    // The "R" beside a point: only for a point moving backwards (1), and only when asked for.
    void retrogradeMark_data()
    {
        QTest::addColumn<int>("retrograde");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("retrograde") << 1 << true << true;
        QTest::newRow("direct (0)") << 0 << true << false;
        QTest::newRow("other motion code (2)") << 2 << true << false;
        QTest::newRow("marks off") << 1 << false << false;
    }

    void retrogradeMark()
    {
        QFETCH(int, retrograde);
        QFETCH(bool, show);
        QFETCH(bool, drawn);
        // On screen the glyph is an item, so what the painter puts there is the mark alone.
        auto wheel = makeWheel(Default, false);
        wheel->setAlignNatal(AlignAsc);
        wheel->setShowRetrograde(show);
        wheel->setNatalData({chart({point(4, 130, 0, retrograde)}, 0, 270)});
        const QImage image = paintWheel(*wheel);
        const double arc = 130 + 180;
        const QPointF corner = onImage(0.8 * 132 + 175, arc);
        const QPointF markCentre = corner + QPointF(18, 18);
        QCOMPARE(pixelsNear(image, markCentre, 8, Planets().color(4)) > 3, drawn);
    }

    // Aspect lines in the aspect's colour, broken for the glyph at 0.2 of the line (0.8 for
    // adverse aspects) from the end further right; short lines and non-aspects unbroken.
    void aspectLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<bool>("withGlyph");
        QTest::newRow("trine") << int(AspectTrine) << 130.0 << true;
        QTest::newRow("square (adverse)") << int(AspectSquare) << 100.0 << true;
        QTest::newRow("too short for its glyph") << int(AspectSemiSextile) << 40.0 << false;
    }

    void aspectLines()
    {
        QFETCH(int, kind);
        QFETCH(double, lon2);
        QFETCH(bool, withGlyph);
        const Aspect a = aspect(kind, 0, 10, 1, lon2);
        for (const bool direct : {false, true}) {
            auto wheel = makeWheel(Simple, direct);
            wheel->setNatalData({chart({point(0, 10), point(1, lon2)}, 0, 270)});
            wheel->setAspects({a});
            const QImage image = paintWheel(*wheel);
            const QPointF p1 = onImage(175, 10 + 180);
            const QPointF p2 = onImage(175, lon2 + 180);
            QVERIFY(hasColourNear(image, (p1 + p2) / 2, a.color, 1));

            const QPointF from = p1.x() > p2.x() ? p1 : p2;
            const QPointF to = p1.x() > p2.x() ? p2 : p1;
            const QPointF glyphAt = from + (a.colorClass == 2 ? 0.8 : 0.2) * (to - from);
            const QList<PainterLetter *> items = itemsWhere(*wheel, [](PainterLetter *i) { return i->id() < 0; });
            if (!withGlyph) {
                QVERIFY(hasColourNear(image, glyphAt, a.color, 1));
                QVERIFY(items.isEmpty());
            } else if (direct) {
                QVERIFY(pixelsNear(image, glyphAt, 10, a.color) > 10);
            } else {
                // The glyph painted in the gap as its item stands, the item over it to take
                // presses; without ink of its own the gap shows no line.
                QVERIFY(pixelsNear(image, glyphAt, 10, a.color) > 10);
                QCOMPARE(items.size(), 1);
                QCOMPARE(items.first()->text(), a.glyph);
                QVERIFY(QLineF(items.first()->centre(), glyphAt).length() < 0.5);
                Aspect blank = a;
                blank.glyph.clear();
                wheel->setAspects({blank});
                QVERIFY(!hasColourNear(paintWheel(*wheel), glyphAt, a.color, 3));
            }
        }
    }

    // A click on a glyph item opens the tooltip of every glyph centred about as near:
    // the nearest first, then ring and point-id order.
    void clickOpensTooltip()
    {
        QQuickWindow window;
        window.resize(side, side);
        NatalChartFirst wheel(false, window.contentItem());
        wheel.setAlignNatal(AlignAsc);
        // Sun and Moon 10 degrees apart: their items overlap; Venus and Moon at one place.
        wheel.setNatalData({chart({point(0, 100), point(1, 110), point(3, 250), point(2, 250.0, 1)}, 0, 270)});
        wheel.setAspects({aspect(AspectTrine, 1, 110, 3, 250), aspect(AspectTrine, 1, 110, 2, 250)});
        paintWheel(wheel);
        QSignalSpy tooltip(&wheel, &NatalCnartConstructor::openToolTip);

        const auto clickAt = [&](const QPointF &at) {
            tooltip.clear();
            QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        };
        PainterLetter *sun = pointItem(wheel, 0);
        PainterLetter *moon = pointItem(wheel, 1);
        clickAt(sun->centre() + QPointF(-6, 4));
        QCOMPARE(tooltip.count(), 1);
        QCOMPARE(tooltip.first().at(0).toPointF(), sun->position());
        QCOMPARE(tooltip.first().at(1).toInt(), 1);
        QCOMPARE(tooltip.first().at(2).toString(), Planets::glyph(0) + " Sun");

        // Halfway between two items both are meant; the lower id first.
        clickAt((sun->centre() + moon->centre()) / 2);
        QCOMPARE(tooltip.count(), 1);
        QCOMPARE(tooltip.first().at(1).toInt(), 2);
        QCOMPARE(tooltip.first().at(2).toString(), Planets::glyph(0) + " Sun\n" + Planets::glyph(1) + " Moon");

        // Two trines drawn over each other make one line.
        const auto aspects = itemsWhere(wheel, [](PainterLetter *i) { return i->id() < 0; });
        QCOMPARE(aspects.size(), 2);
        clickAt(aspects.first()->centre());
        QCOMPARE(tooltip.count(), 1);
        QCOMPARE(tooltip.first().at(1).toInt(), 1);
        const QString trine = AspectDefaults::definitions().at(AspectTrine).name;
        QCOMPARE(tooltip.first().at(2).toString(), aspects.first()->text() + " " + trine);

        // A sign glyph names its sign.
        PainterLetter *aries = nullptr;
        for (PainterLetter *item : signItems(wheel))
            if (item->id() == 0)
                aries = item;
        clickAt(aries->centre());
        QCOMPARE(tooltip.count(), 1);
        QCOMPARE(tooltip.first().at(2).toString(), zodiacSignAt(0).glyph + " Aries");
    }

    // A glyph a paint no longer draws must not stay behind as a visible, clickable item.
    void undrawnGlyphsAreHidden()
    {
        QQuickWindow window;
        window.resize(side, side);
        NatalChartFirst wheel(false, window.contentItem());
        wheel.setAlignNatal(AlignAsc);
        // Between the charts: a conjunction, short when both rings turn alike (Align Zodiac)
        // and long while each ring turns by its own Ascendant (Align Asc).
        wheel.setNatalData({chart({point(0, 100)}, 0, 270), chart({point(1, 101)}, 90, 0)});
        wheel.setAspects({aspect(AspectConjunct, 0, 100, 1, 101)});
        paintWheel(wheel);

        const auto signs = signItems(wheel);
        QCOMPARE(visibleCount(signs), 24);
        const auto aspectItems = itemsWhere(wheel, [](PainterLetter *i) { return i->id() < 0; });
        QCOMPARE(visibleCount(aspectItems), 1);
        const QPointF aspectGlyph = aspectItems.first()->centre();
        int ring1Signs = 0;
        for (PainterLetter *item : signs)
            ring1Signs += QLineF(item->centre(), QPointF(centre, centre)).length() > 300;
        QCOMPARE(ring1Signs, 12);

        // One zodiac band serves both rings; the conjunction is too short for its glyph.
        wheel.setAlignNatal(AlignZodiac);
        paintWheel(wheel);
        QCOMPARE(visibleCount(signItems(wheel)), 12);
        QCOMPARE(visibleCount(aspectItems), 0);
        QSignalSpy tooltip(&wheel, &NatalCnartConstructor::openToolTip);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, aspectGlyph.toPoint());
        QCOMPARE(tooltip.count(), 0);

        // Back to the other alignment, everything shows again where it is drawn.
        wheel.setAlignNatal(AlignAsc);
        paintWheel(wheel);
        QCOMPARE(visibleCount(signItems(wheel)), 24);
        QCOMPARE(visibleCount(aspectItems), 1);
    }

    // The scene graph paints on its render thread while the GUI thread waits: the glyph items
    // are made and moved on the wheel's own thread afterwards, never on the render thread;
    // placements painted from data that has changed since are dropped.
    void paintOnRenderThread()
    {
        NatalChartFirst wheel(false);
        wheel.setAlignNatal(AlignAsc);
        wheel.setNatalData({chart({point(0, 100)}, 0, 270)});
        const auto paintElsewhere = [&wheel] {
            QThread *render = QThread::create([&wheel] { paintWheel(wheel); });
            render->start();
            QVERIFY(render->wait(10000));
            delete render;
        };
        paintElsewhere();
        QVERIFY(glyphItems(wheel).isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(glyphItems(wheel).size(), 12 + 1);
        for (PainterLetter *item : glyphItems(wheel)) {
            QCOMPARE(item->thread(), wheel.thread());
            QCOMPARE(item->parentItem(), &wheel);
        }
        const QPointF sunAt = pointItem(wheel, 0)->centre();

        paintElsewhere();
        wheel.setNatalData({chart({point(0, 200)}, 0, 270)});
        QCoreApplication::processEvents();
        QCOMPARE(pointItem(wheel, 0)->centre(), sunAt);
        paintWheel(wheel);
        QVERIFY(pointItem(wheel, 0)->centre() != sunAt);
    }

    // Items follow the data: a dropped ring, point or aspect takes its items with it.
    void itemsFollowData()
    {
        NatalChartFirst wheel(false);
        wheel.setAlignNatal(AlignAsc);
        wheel.setNatalData({chart({point(0, 100), point(1, 200)}, 0, 270), chart({point(0, 300)}, 90, 0)});
        wheel.setAspects({aspect(AspectOpposite, 0, 100, 0, 300)});
        paintWheel(wheel);
        QCOMPARE(glyphItems(wheel).size(), 24 + 3 + 1);

        wheel.setNatalData({});
        QCOMPARE(glyphItems(wheel).size(), 24 + 3 + 1);

        wheel.setNatalData({chart({point(0, 100)}, 0, 270)});
        wheel.setAspects({});
        QCOMPARE(glyphItems(wheel).size(), 12 + 1);
        paintWheel(wheel);
        QCOMPARE(glyphItems(wheel).size(), 12 + 1);
        QVERIFY(pointItem(wheel, 0));
    }
};

QTEST_MAIN(TestWheelPainter)
#include "tst_wheelpainter.moc"
