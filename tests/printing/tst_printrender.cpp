#include "AppSettings.h"
#include "Planets.h"
#include "Planet.h"
#include "FormatDateTime.h"
#include "AspectFinder.h"
#include "AspectDescriptionCommon.h"
#include "CREPageItem.h"
#include "ChartInputs.h"
#include "ChartItemWait.h"
#include "DefaultLayouts.h"
#include "GlobalOptions.h"
#include "LayoutCache.h"
#include "LayoutRenderer.h"
#include "PreviewPainter.h"
#include "PrintFiles.h"
#include "PrintLayouts.h"
#include "PrintedAngles.h"
#include "ProcessResources.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportPdf.h"
#include "ReportSamples.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"
#include "TextCapture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFontDatabase>
#include <QMutex>
#include <QPageLayout>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

#include <unistd.h>

using PrintLayouts::PageSpec;
Q_DECLARE_METATYPE(QList<PageSpec>)

using PrintFiles::contentOf;
using PrintFiles::pdfInfo;
using PrintFiles::pdfText;
using PrintFiles::writeBytes;

namespace {
// The positions a shipped layout's tables show.
enum Numbers { NoNumbers, PlanetTable, MoonTable, MonthlyTable };

QStringList readAsPrinted(QStringList drawn)
{
    for (QString &text : drawn)
        text = PrintedAngles::asRead(text);
    return drawn;
}
} // namespace


// Births and a moment of the main window in one zone, for the test over every printed number.
struct Sample
{
    PersonalData person;
    PersonalData partner;
    PersonalData local;
    // The birth fields as the page prints them, in the default date order.
    QString personBorn;
    QString partnerBorn;
    QString coordinates;
    QString localMoment;
};
Q_DECLARE_METATYPE(Sample)

// How a shipped layout comes to print a sample's persons: as shipped, from the main window's
// data; with "Other" ticked in the designer and nothing else changed while the main window
// showed them; with "Other" ticked and them typed in as the report's own while the main window
// showed someone else. The last two are saved and read back, and print while the main window
// shows someone else.
enum class OwnData { None, TickedOnly, TypedIn };
Q_DECLARE_METATYPE(OwnData)

namespace {

const char *const signNames[] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                                 "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
const char *const elements[] = {"Fire", "Earth", "Air", "Water"};
const char *const qualities[] = {"Cardinal", "Fixed", "Mutable"};

int signOf(double longitude)
{
    return int(std::floor(longitude / 30.0)) % 12;
}

// Unicode's symbol of the sign, as a PDF's text gives it.
QString signSymbol(int sign)
{
    return QString(QChar(0x2648 + sign));
}

// A regular expression that takes any of the texts, each literally.
QString anyOf(const QStringList &texts)
{
    QStringList escaped;
    for (const QString &text : texts)
        escaped << QRegularExpression::escape(text);
    return QStringLiteral("(?:") + escaped.join(QLatin1Char('|')) + QLatin1Char(')');
}

// An angle as printed (seconds cut off), read back from a PDF; either neighbour on a second's edge.
QString printedAngle(double degrees)
{
    return anyOf(readAsPrinted(PrintedAngles::full(degrees)));
}

// A longitude as sign symbol and the angle within the sign.
QString printedInSign(double longitude)
{
    const double edge = 0.05 / 3600.0;
    QStringList texts;
    for (double near : {longitude - edge, longitude, longitude + edge}) {
        const int sign = signOf(near);
        for (const QString &angle : readAsPrinted(PrintedAngles::full(near - 30.0 * sign)))
            texts << signSymbol(sign) + QLatin1Char(' ') + angle;
    }
    texts.removeDuplicates();
    return anyOf(texts);
}

// A cell of the monthly table, either neighbour on a minute's edge.
QString printedMonthCell(double longitude)
{
    const double edge = 0.05 / 3600.0;
    QStringList texts;
    for (double near : {longitude - edge, longitude, longitude + edge})
        texts << PrintedAngles::asRead(PrintedAngles::monthCell(near));
    texts.removeDuplicates();
    return anyOf(texts);
}

// The Placidus house (1-12) of a longitude among swetest's cusps.
int houseOf(double longitude, const SwetestReference::Moment &moment)
{
    for (int house = 1; house <= 12; ++house) {
        const double cusp = moment.houses.value(QStringLiteral("house %1").arg(house));
        const double next = moment.houses.value(QStringLiteral("house %1").arg(house % 12 + 1));
        const double width = std::fmod(next - cusp + 360.0, 360.0);
        if (std::fmod(longitude - cusp + 360.0, 360.0) < width)
            return house;
    }
    return 0;
}

// The sample's births and moment as the report data, with every point of the settings on.
void showSample(ReportChartData &data, const Sample &sample)
{
    data.setAppPersonalData(sample.person);
    data.setAppLocalData(sample.local);
    data.setAppPartners({sample.partner}, 0);
    data.setAppAstroSettings(ChartInputs::everyPoint());
    data.setAppDateTime(sample.local.dateTime());
}

// The sample's points at swetest's positions: the ten bodies, the nodes and Chiron-to-Lilith
// set of the settings, the Ascendant and the Midheaven.
QList<Planet> swetestPoints(const PersonalData &record)
{
    const SwetestReference::Moment moment = SwetestReference::at(record.utcDateTime(), record.latitude(), record.longitude());
    QList<Planet> points;
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 12}) {
        Planet point;
        point.id = id;
        point.longitude = moment.point(id).x();
        points << point;
    }
    for (const auto &angle : {qMakePair(int(PointId::Ascendant), QStringLiteral("Ascendant")), qMakePair(int(PointId::Midheaven), QStringLiteral("MC"))}) {
        Planet point;
        point.id = angle.first;
        point.longitude = moment.houses.value(angle.second);
        point.isBody = false;
        points << point;
    }
    return points;
}

// The aspects between the person's points and the partner's at swetest's positions, within the
// orbs of every aspect kind; empty when a pair lies within a second of arc of an orb's edge,
// where the printed answer could rightly go either way.
QList<Aspect> synastryAtSwetest(const Sample &sample, const AspectFinder &finder)
{
    const QList<Planet> person = swetestPoints(sample.person);
    const QList<Planet> partner = swetestPoints(sample.partner);
    for (const Planet &p : person)
        for (const Planet &q : partner)
            if (finder.clearance(p, q, true) <= 1.0 / 3600.0)
                return {};
    return finder.find(person, partner, true);
}

// The page's text with its blanks made single and a blank at either end, so that a text can be
// looked for as whole words.
QString renderedText(const QString &layout, ReportChartData *data, const QString &folder)
{
    const LayoutRenderer::Result rendered = LayoutRenderer::render(layout, data, folder + QStringLiteral("/cache/"));
    if (!rendered.complete) {
        qWarning() << "incomplete render of" << layout << rendered.error;
        return QString();
    }
    const QString pdf = folder + QLatin1Char('/') + QFileInfo(layout).baseName() + QStringLiteral(".pdf");
    QString error;
    const QPageLayout sheet(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
    if (!ReportPdf::write(pdf, rendered.pages, sheet, &error)) {
        qWarning() << error;
        return QString();
    }
    return QLatin1Char(' ') + pdfText(pdf).simplified() + QLatin1Char(' ');
}

} // namespace

// The page cache, the renderer that fills it, the preview drawn from it, the PDF written from it
// and the installation of the shipped layouts.
class TestPrintRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cacheNames();
    void cleaningKeepsOnlyListedLayouts();
    void renderedPages_data();
    void renderedPages();
    void timedOutItemIsNotCachedAndStopsItsWorker();
    void missingBirthDateIsNamed_data();
    void missingBirthDateIsNamed();
    void aspectTableOfTwoCharts();
    void unreadableLayoutRendersNothing_data();
    void unreadableLayoutRendersNothing();
    void layoutBeyondItsPicturesBoundRendersNothing();
    void pdfHasOnePagePerCachedPage();
    void pdfFailureKeepsTheOldFile();
    void paperByLocaleAndOrientation_data();
    void paperByLocaleAndOrientation();
    void pdfSuffix_data();
    void pdfSuffix();
    void previewSheets();
    void previewDrawsEachPage();
    void separateCopiesOfPlayedPagesReplay();
    void copiesMadeOnWorkersAtOnceReplay();
    void recordingEndsWhileTheWindowAnswers();
    void shippedLayoutsShowThePerson_data();
    void shippedLayoutsShowThePerson();
    void everyPrintedNumber_data();
    void everyPrintedNumber();
    void ownDataKeepsItsZones_data();
    void ownDataKeepsItsZones();
    void periodTablePrintsItsType_data();
    void periodTablePrintsItsType();
    void synastryAspectsAgreeWithSwetest_data();
    void synastryAspectsAgreeWithSwetest();
    void synastryGridAgreesWithSwetest_data();
    void synastryGridAgreesWithSwetest();
    void datesInTheUsersOrder_data();
    void transitPeriodsCarryLabels();
    void periodCaptionsInTheUsersOrder_data();
    void periodCaptionsInTheUsersOrder();
    void datesInTheUsersOrder();
    void installKeepsTheUsersLayouts();
    void installOncePerVersion();

private:
    QTemporaryDir dir;
};

void TestPrintRender::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    QVERIFY(dir.isValid());
    QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
}

void TestPrintRender::cacheNames()
{
    const QString layout = dir.filePath(QStringLiteral("names.qkl"));
    QVERIFY(PrintLayouts::writeSimple(layout));
    const QString time = QFileInfo(layout).lastModified().toString(QStringLiteral("hhmmssddMMyyyy"));
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash((layout + time).toUtf8(), QCryptographicHash::Md5).toHex());
    QCOMPARE(LayoutCache::key(layout), digest);
    QCOMPARE(LayoutCache::pageFile(QStringLiteral("/c/"), layout, 0), QStringLiteral("/c/") + digest);
    QCOMPARE(LayoutCache::pageFile(QStringLiteral("/c/"), layout, 2), QStringLiteral("/c/") + digest + QStringLiteral(".3"));
    QVERIFY(LayoutCache::key(QString()).isEmpty());

    // A newer file of the same path has other cache files.
    QFile file(layout);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(LayoutCache::key(layout) != digest);
}

void TestPrintRender::cleaningKeepsOnlyListedLayouts()
{
    const QString cache = dir.filePath(QStringLiteral("clean/"));
    QVERIFY(QDir().mkpath(cache + QStringLiteral("folder")));
    const QString kept = dir.filePath(QStringLiteral("kept.qkl"));
    const QString gone = dir.filePath(QStringLiteral("gone.qkl"));
    QVERIFY(PrintLayouts::writeSimple(kept));
    QVERIFY(PrintLayouts::writeSimple(gone));
    const QStringList keptFiles = {LayoutCache::pageFile(cache, kept, 0), LayoutCache::pageFile(cache, kept, 1)};
    const QStringList goneFiles = {LayoutCache::pageFile(cache, gone, 0), cache + QStringLiteral("stray.txt")};
    for (const QString &file : keptFiles + goneFiles)
        QVERIFY(writeBytes(file, "x"));
    LayoutCache::clean(cache, {kept});
    for (const QString &file : keptFiles)
        QVERIFY2(QFile::exists(file), qPrintable(file));
    for (const QString &file : goneFiles)
        QVERIFY2(!QFile::exists(file), qPrintable(file));
    QVERIFY(!QFileInfo::exists(cache + QStringLiteral("folder")));
    QCOMPARE(LayoutCache::pages(cache, kept), keptFiles);
}

void TestPrintRender::renderedPages_data()
{
    QTest::addColumn<QList<PageSpec>>("pages");
    QTest::addColumn<int>("expected");
    QTest::newRow("one page") << QList<PageSpec>{{{ItemText}}} << 1;
    QTest::newRow("three pages") << QList<PageSpec>{{{ItemText}}, {{ItemText}}, {{ItemText}}} << 3;
    QTest::newRow("an unprinted page left out")
        << QList<PageSpec>{{{ItemText}}, {{ItemText}, -1}, {{ItemText}}} << 2;
    QTest::newRow("no page after a bar code")
        << QList<PageSpec>{{{ItemText, ItemBarcode}}, {{ItemText}}} << 1;
    QTest::newRow("no page after a caption")
        << QList<PageSpec>{{{ItemText}}, {{ItemText, ItemCaption}}, {{ItemText}}} << 2;
}

// Each printed page is one SVG file of the page's size / 1.334 pixels, with the data filled in.
void TestPrintRender::renderedPages()
{
    QFETCH(QList<PageSpec>, pages);
    QFETCH(int, expected);
    const QString layout = dir.filePath(QStringLiteral("pages.qkl"));
    const QString cache = dir.filePath(QStringLiteral("pages-cache/"));
    QVERIFY(PrintLayouts::write(layout, pages));
    // A longer render of the same layout before leaves no page beyond the new last one.
    QVERIFY(QDir().mkpath(cache));
    for (int page = 0; page < 4; ++page)
        QVERIFY(writeBytes(LayoutCache::pageFile(cache, layout, page), "old"));

    ReportChartData data;
    const LayoutRenderer::Result result = LayoutRenderer::render(layout, &data, cache);
    QVERIFY2(result.rendered, qPrintable(result.error));
    QCOMPARE(result.pages.size(), expected);
    const QStringList files = LayoutCache::pages(cache, layout);
    QCOMPARE(files.size(), expected);
    for (const QString &file : files) {
        QSvgRenderer svg(file);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.defaultSize(), QSize(629, 890));
        QVERIFY(contentOf(file).contains(PrintLayouts::personName));
    }
}

// A graph of two million points cannot finish within its item's wait: the render says it is
// incomplete, is shown but not cached (an older cache of the layout goes too), and the
// abandoned calculation ends instead of running on for minutes.
void TestPrintRender::timedOutItemIsNotCachedAndStopsItsWorker()
{
    const QString layout = dir.filePath(QStringLiteral("slow.qkl"));
    const QString cache = dir.filePath(QStringLiteral("slow-cache/"));
    QVERIFY(PrintLayouts::writeItem(layout, ItemGraph, QStringLiteral("Graph"), [](ReportChartData &, CREPageItem *item) {
        item->intProperties[PropertyStep] = 0;
        item->pointsProperties[PropertyPoints] = 2000000;
        item->dateTimeProperties[PropertyStartDate] = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    }));
    QVERIFY(QDir().mkpath(cache));
    QVERIFY(writeBytes(LayoutCache::pageFile(cache, layout, 0), "an older render"));
    const int threadsBefore = ProcessResources::threadCount();
    ChartItemWait::setTimeScale(0.02);
    ReportChartData data;
    const LayoutRenderer::Result result = LayoutRenderer::render(layout, &data, cache);
    ChartItemWait::setTimeScale(1.0);
    QVERIFY(result.rendered);
    QVERIFY(!result.complete);
    QCOMPARE(result.pages.size(), 1);
    QVERIFY(LayoutCache::pages(cache, layout).isEmpty());
    // No more threads than before: a thread an earlier case left may end meanwhile too.
    QTRY_VERIFY_WITH_TIMEOUT(ProcessResources::threadCount() <= threadsBefore, 5000);
}

void TestPrintRender::missingBirthDateIsNamed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("natalType");
    QTest::addColumn<bool>("personHasDate");
    QTest::addColumn<QString>("note");
    QTest::newRow("natal wheel") << int(ItemChart) << "Chart" << 1 << false << "No birth date of the person";
    QTest::newRow("transit wheel") << int(ItemChart) << "Chart" << 3 << false << "No birth date of the person";
    QTest::newRow("synastry wheel, partner") << int(ItemChart) << "Chart" << 5 << true << "No birth date of the partner";
    QTest::newRow("aspect grid") << int(ItemGrid) << "Grid" << 1 << false << "No birth date of the person";
    QTest::newRow("planet table") << int(ItemPlanetTable) << "Table Planet Info" << 0 << false << "No birth date of the person";
    QTest::newRow("moon table") << int(ItemMoonTable) << "Table Moon Info" << 0 << false << "No birth date of the person";
    QTest::newRow("aspect table") << int(ItemAspectTable) << "Table Aspects" << 5 << true << "No birth date of the partner";
}

// A birth record without a date is not drawn at some moment of the program's choosing: the item
// names the record that lacks its date.
void TestPrintRender::missingBirthDateIsNamed()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(int, natalType);
    QFETCH(bool, personHasDate);
    QFETCH(QString, note);
    const QString layout = dir.filePath(QStringLiteral("undated.qkl"));
    const QString cache = dir.filePath(QStringLiteral("undated-cache/"));
    QVERIFY(PrintLayouts::writeItem(layout, type, key, [&](ReportChartData &data, CREPageItem *item) {
        item->intProperties[PropertyNatalType] = natalType;
        data.custom = true;
        data.setPersonalIndex(1);
        data.setPartnerIndex(0);
        const QDate dated(1990, 3, 14);
        data.setCustomPersonalData(ChartInputs::record(QStringLiteral("Person"), personHasDate ? dated : QDate(),
                                                       QTime(7, 45), 1.0f, 48.1, 11.6));
        data.setCustomLocalData(ChartInputs::record(QStringLiteral("Here"), dated, QTime(12, 0), 1.0f, 48.1, 11.6));
        data.setCustomPartnerData(ChartInputs::enabled(ChartInputs::record(QStringLiteral("Partner"), QDate(),
                                                                           QTime(9, 0), 1.0f, 48.1, 11.6)));
    }));
    ReportChartData data;
    const LayoutRenderer::Result result = LayoutRenderer::render(layout, &data, cache);
    QVERIFY2(result.rendered, qPrintable(result.error));
    const QString pdf = dir.filePath(QStringLiteral("undated.pdf"));
    QString error;
    QVERIFY2(ReportPdf::write(pdf, result.pages, &error), qPrintable(error));
    const QString text = pdfText(pdf).simplified();
    QVERIFY2(text.contains(note), qPrintable(text));
}

// The aspect table of a synastry lists the aspects between the two charts: it changes with the
// partner; the person's own aspects do not.
void TestPrintRender::aspectTableOfTwoCharts()
{
    const auto tableText = [this](int natalType, const QDate &partnerBirth) {
        const QString layout = dir.filePath(QStringLiteral("aspects.qkl"));
        const bool written = PrintLayouts::writeItem(layout, ItemAspectTable, QStringLiteral("Table Aspects"),
                                                     [&](ReportChartData &data, CREPageItem *item) {
            item->intProperties[PropertyNatalType] = natalType;
            item->font.setPixelSize(10);
            data.custom = true;
            data.setCustomAstroSettings(ChartInputs::everyPoint());
            data.setPersonalIndex(1);
            data.setPartnerIndex(0);
            data.setCustomPersonalData(ChartInputs::record(QStringLiteral("Person"), QDate(1815, 12, 10), QTime(13, 0),
                                                           0.0f, 51.5, -0.1));
            data.setCustomPartnerData(ChartInputs::enabled(ChartInputs::record(QStringLiteral("Partner"), partnerBirth,
                                                                               QTime(8, 0), 0.0f, 51.5, -0.1)));
        });
        ReportChartData data;
        const LayoutRenderer::Result result = LayoutRenderer::render(layout, &data, dir.filePath(QStringLiteral("aspects-cache/")));
        const QString pdf = dir.filePath(QStringLiteral("aspects.pdf"));
        QString error;
        if (!written || !result.complete || !ReportPdf::write(pdf, result.pages, &error)) {
            qWarning() << written << result.complete << result.error << error;
            return QString();
        }
        return pdfText(pdf).simplified();
    };
    const QString withOne = tableText(5, QDate(1791, 12, 26));
    const QString withOther = tableText(5, QDate(1960, 6, 1));
    QVERIFY(!withOne.isEmpty());
    QVERIFY2(withOne != withOther, qPrintable(withOne));
    const QString ownAspects = tableText(1, QDate(1791, 12, 26));
    QVERIFY(!ownAspects.isEmpty());
    QCOMPARE(tableText(1, QDate(1960, 6, 1)), ownAspects);
    QVERIFY(ownAspects != withOne);
}

void TestPrintRender::unreadableLayoutRendersNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a layout") << QByteArray("plain text, no layout") << true;
    QTest::newRow("cut short") << QByteArray("\0\0\0\x16KelmarithReportFile->\0", 26) << true;
}

void TestPrintRender::unreadableLayoutRendersNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    const QString layout = dir.filePath(QStringLiteral("bad.qkl"));
    const QString cache = dir.filePath(QStringLiteral("bad-cache/"));
    QFile::remove(layout);
    if (exists)
        QVERIFY(writeBytes(layout, bytes));
    ReportChartData data;
    const LayoutRenderer::Result result = LayoutRenderer::render(layout, &data, cache);
    QVERIFY(!result.rendered);
    QVERIFY(result.error.contains(layout));
    QVERIFY(QDir(cache).entryList(QDir::Files).isEmpty());
}

// Five pages, each with a background within the bound for one picture, but together beyond what
// a layout's pictures may take: the print page renders nothing and says why.
void TestPrintRender::layoutBeyondItsPicturesBoundRendersNothing()
{
    const QString layout = dir.filePath(QStringLiteral("large.qkl"));
    const QString cache = dir.filePath(QStringLiteral("large-cache/"));
    ReportResources resources = ReportSamples::resources();
    QVERIFY(writeBytes(layout, ReportSamples::layoutWithBackgrounds(&resources, 5, 4096)));
    ReportChartData data;
    const LayoutRenderer::Result result = LayoutRenderer::render(layout, &data, cache);
    QVERIFY(!result.rendered);
    QVERIFY2(result.error.contains(layout) && result.error.contains(QStringLiteral("pictures together would take more than 256 MB")),
             qPrintable(result.error));
    QVERIFY(QDir(cache).entryList(QDir::Files).isEmpty());
}

void TestPrintRender::pdfHasOnePagePerCachedPage()
{
    const QString layout = dir.filePath(QStringLiteral("two.qkl"));
    const QString cache = dir.filePath(QStringLiteral("two-cache/"));
    QVERIFY(PrintLayouts::write(layout, {{{ItemText}}, {{ItemText}}}));
    ReportChartData data;
    const LayoutRenderer::Result rendered = LayoutRenderer::render(layout, &data, cache);
    QVERIFY(rendered.rendered);
    const QString pdf = dir.filePath(QStringLiteral("two.pdf"));
    QString error;
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        const QPageLayout layoutOfPaper(QPageSize(paper), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
        QVERIFY2(ReportPdf::write(pdf, rendered.pages, layoutOfPaper, &error), qPrintable(error));
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        QVERIFY(pdfInfo(pdf, QStringLiteral("Page size")).contains(paper == QPageSize::A4 ? "(A4)" : "(letter)"));
        // The texts stay texts.
        QCOMPARE(pdfText(pdf).count(QString::fromUtf8(PrintLayouts::personName)), 2);
    }
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Kelmarith Report"));
}

void TestPrintRender::paperByLocaleAndOrientation_data()
{
    QTest::addColumn<QString>("lcPaper");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("paperName");
    QTest::newRow("en_US") << "" << "en_US.UTF-8" << "(letter)";
    QTest::newRow("en_GB") << "" << "en_GB.UTF-8" << "(A4)";
    QTest::newRow("de_DE") << "" << "de_DE" << "(A4)";
    QTest::newRow("en_GB, paper en_US") << "en_US.UTF-8" << "en_GB.UTF-8" << "(letter)";
    QTest::newRow("es_MX") << "" << "es_MX.UTF-8" << "(letter)";
}

// Without a printer the paper follows the user's locale settings for paper, whatever Qt's
// default locale; a page wider than tall goes on a sheet turned landscape.
void TestPrintRender::paperByLocaleAndOrientation()
{
    QFETCH(QString, lcPaper);
    QFETCH(QString, lang);
    QFETCH(QString, paperName);
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("a default printer chooses the paper");
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_PAPER"), qgetenv("LANG")};
    qputenv("LC_ALL", "C");
    qputenv("LC_PAPER", lcPaper.toLatin1());
    qputenv("LANG", lang.toLatin1());
    QLocale::setDefault(QLocale(paperName == QLatin1String("(A4)") ? "en_US" : "en_GB"));
    const QPageLayout paper = ReportPdf::defaultPaper();
    QLocale::setDefault(QLocale::c());
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_PAPER", saved[1]);
    qputenv("LANG", saved[2]);
    LayoutRenderer::Page portrait;
    portrait.size = QSize(629, 890);
    LayoutRenderer::Page landscape;
    landscape.size = QSize(890, 629);
    for (LayoutRenderer::Page *page : {&portrait, &landscape}) {
        QPainter painter(&page->picture);
        painter.fillRect(QRect(QPoint(0, 0), page->size), Qt::black);
    }
    const QString pdf = dir.filePath(QStringLiteral("paper.pdf"));
    QString error;
    QVERIFY2(ReportPdf::write(pdf, {portrait, landscape}, paper, &error), qPrintable(error));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), pdf});
    QVERIFY(info.waitForFinished(10000));
    const QString report = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpression sizeLine(QStringLiteral("Page +(\\d) size: +([\\d.]+) x ([\\d.]+) pts (\\S+)"));
    QList<QSizeF> sheets;
    auto match = sizeLine.globalMatch(report);
    while (match.hasNext()) {
        const QRegularExpressionMatch line = match.next();
        QCOMPARE(line.captured(4), paperName);
        sheets << QSizeF(line.captured(2).toDouble(), line.captured(3).toDouble());
    }
    QCOMPARE(sheets.size(), 2);
    QVERIFY2(sheets.at(0).width() < sheets.at(0).height(), qPrintable(report));
    QVERIFY2(sheets.at(1).width() > sheets.at(1).height(), qPrintable(report));
}

// A PDF that cannot be written whole leaves the file of that name as it was.
void TestPrintRender::pdfFailureKeepsTheOldFile()
{
    const QString pdf = dir.filePath(QStringLiteral("kept.pdf"));
    QVERIFY(writeBytes(pdf, "the user's own file"));
    QString error;
    QVERIFY(!ReportPdf::write(pdf, {LayoutRenderer::Page()}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!ReportPdf::write(pdf, {}, &error));
    QCOMPARE(contentOf(pdf), QByteArray("the user's own file"));

    // A folder that takes no new file.
    const QString layout = dir.filePath(QStringLiteral("ro.qkl"));
    const QString cache = dir.filePath(QStringLiteral("ro-cache/"));
    QVERIFY(PrintLayouts::writeSimple(layout));
    ReportChartData data;
    const LayoutRenderer::Result rendered = LayoutRenderer::render(layout, &data, cache);
    QVERIFY(rendered.rendered);
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    QVERIFY(writeBytes(locked + QStringLiteral("/old.pdf"), "old"));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool written = ReportPdf::write(locked + QStringLiteral("/old.pdf"), rendered.pages, &error);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() != 0) // root writes anyway
        QVERIFY(!written);
    if (!written)
        QCOMPARE(contentOf(locked + QStringLiteral("/old.pdf")), QByteArray("old"));
}

void TestPrintRender::pdfSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "/d/report" << "/d/report.pdf";
    QTest::newRow("pdf") << "/d/report.pdf" << "/d/report.pdf";
    QTest::newRow("upper case") << "/d/report.PDF" << "/d/report.PDF";
    QTest::newRow("other") << "/d/report.txt" << "/d/report.txt.pdf";
    QTest::newRow("pdf inside") << "/d/report.pdf.bak" << "/d/report.pdf.bak.pdf";
}

void TestPrintRender::pdfSuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(ReportPdf::withPdfSuffix(name), expected);
}

void TestPrintRender::previewSheets()
{
    // An A4 page in a 600 x 400 preview: fitted to the height and centred across.
    const QList<QRectF> one = PreviewPainter::sheets({QSizeF(629, 890)}, QRectF(0, 0, 600, 400), 8);
    QCOMPARE(one.size(), 1);
    QVERIFY(qAbs(one[0].width() - 282.7) < 0.1);
    QCOMPARE(one[0].height(), 400.0);
    QVERIFY(qAbs(one[0].center().x() - 300) < 1e-6);

    // Three pages side by side, too wide for the height: fitted to the width.
    const QList<QRectF> three = PreviewPainter::sheets({QSizeF(629, 890), QSizeF(629, 890), QSizeF(629, 890)}, QRectF(0, 0, 600, 400), 8);
    QCOMPARE(three.size(), 3);
    QVERIFY(qAbs(three[0].left()) < 1e-6 && qAbs(three[2].right() - 600) < 1e-6);
    QVERIFY(qAbs(three[1].left() - three[0].right() - 8) < 1e-6);
    QVERIFY(three[0].height() < 400 && qAbs(three[0].center().y() - 200) < 1e-6);
    QVERIFY(PreviewPainter::sheets({}, QRectF(0, 0, 600, 400), 8).isEmpty());
}

void TestPrintRender::previewDrawsEachPage()
{
    const QString layout = dir.filePath(QStringLiteral("preview.qkl"));
    const QString cache = dir.filePath(QStringLiteral("preview-cache/"));
    QVERIFY(PrintLayouts::write(layout, {{{ItemText}}, {{ItemText}}}));
    ReportChartData data;
    QVERIFY(LayoutRenderer::render(layout, &data, cache).rendered);
    QImage image(800, 500, QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    QPainter painter(&image);
    const QRectF area(0, 0, 800, 500);
    PreviewPainter::paint(&painter, LayoutCache::pages(cache, layout), area, 1.0);
    painter.end();
    const QList<QRectF> sheets = PreviewPainter::sheets({QSizeF(629, 890), QSizeF(629, 890)}, area, 8);
    for (const QRectF &sheet : sheets) {
        QCOMPARE(image.pixelColor(sheet.center().toPoint()), QColor(Qt::white));
        // The name near the top of each sheet.
        bool inked = false;
        for (int y = int(sheet.top() + 10); y < int(sheet.top() + sheet.height() * 0.12) && !inked; ++y)
            for (int x = int(sheet.left() + 5); x < int(sheet.center().x()) && !inked; ++x)
                inked = qGray(image.pixel(x, y)) < 128;
        QVERIFY(inked);
    }
    QCOMPARE(image.pixelColor(int(sheets[0].right() + 4), 250), QColor(Qt::darkGray));
}

// The preview and the cache writer take copies of a render's pages that the PDF writer may have
// played already: each copy replays, whole and without a warning, as its page.
void TestPrintRender::separateCopiesOfPlayedPagesReplay()
{
    const QString layout = dir.filePath(QStringLiteral("copies.qkl"));
    QVERIFY(PrintLayouts::write(layout, {{{ItemText}}, {{ItemText}}}));
    ReportChartData data;
    const LayoutRenderer::Result result = LayoutRenderer::record(layout, &data);
    QVERIFY(result.rendered);
    const auto drawn = [](const LayoutRenderer::Page &page) {
        QImage image(page.size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        LayoutRenderer::play(page.picture, &painter);
        return image;
    };
    QList<QImage> originals;
    for (const LayoutRenderer::Page &page : result.pages)
        originals << drawn(page);
    QStringList warnings;
    QtMessageHandler previous = nullptr;
    static QStringList *kept = nullptr;
    kept = &warnings;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            *kept << message;
    });
    const auto restore = qScopeGuard([&] { qInstallMessageHandler(previous); });
    const QList<LayoutRenderer::Page> copies = LayoutRenderer::separateCopies(result.pages);
    QCOMPARE(copies.size(), result.pages.size());
    for (int i = 0; i < copies.size(); ++i) {
        QCOMPARE(copies.at(i).size, result.pages.at(i).size);
        QVERIFY(drawn(copies.at(i)) == originals.at(i));
        // Once more, as a second worker would.
        QVERIFY(drawn(LayoutRenderer::separateCopies(copies).at(i)) == originals.at(i));
    }
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

// The preview, the cache writer and the PDF writer each copy the pages handed to them on their
// own thread, at the same time: every copy replays whole and without a warning, as its page.
void TestPrintRender::copiesMadeOnWorkersAtOnceReplay()
{
    const QString layout = dir.filePath(QStringLiteral("shared.qkl"));
    QVERIFY(PrintLayouts::write(layout, {{{ItemText}}, {{ItemText, ItemBarcode}}}));
    ReportChartData data;
    const LayoutRenderer::Result result = LayoutRenderer::record(layout, &data);
    QVERIFY(result.rendered);
    QCOMPARE(result.pages.size(), 2);
    const auto drawn = [](const LayoutRenderer::Page &page) {
        QImage image(page.size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        LayoutRenderer::play(page.picture, &painter);
        return image;
    };
    QList<QImage> originals;
    for (const LayoutRenderer::Page &copy : LayoutRenderer::separateCopies(result.pages))
        originals << drawn(copy);

    QStringList warnings;
    QtMessageHandler previous = nullptr;
    static QStringList *kept = nullptr;
    static QMutex keptLock;
    kept = &warnings;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            QMutexLocker lock(&keptLock);
            *kept << message;
        }
    });
    const auto restore = qScopeGuard([&] { qInstallMessageHandler(previous); });
    constexpr int workers = 6;
    constexpr int rounds = 20;
    std::vector<QList<QImage>> images(workers);
    QList<QThread *> threads;
    for (int w = 0; w < workers; ++w) {
        threads << QThread::create([&result, &images, &drawn, w] {
            for (int round = 0; round < rounds; ++round) {
                const QList<LayoutRenderer::Page> copies = LayoutRenderer::separateCopies(result.pages);
                if (round == rounds - 1) {
                    for (const LayoutRenderer::Page &copy : copies)
                        images[w] << drawn(copy);
                }
            }
        });
    }
    for (QThread *thread : qAsConst(threads))
        thread->start();
    for (QThread *thread : qAsConst(threads)) {
        QVERIFY(thread->wait(120000));
        delete thread;
    }
    for (const QList<QImage> &ofWorker : images) {
        QCOMPARE(ofWorker.size(), originals.size());
        for (int i = 0; i < originals.size(); ++i)
            QVERIFY(ofWorker.at(i) == originals.at(i));
    }
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

// A recording is ended on a worker while the window goes on answering, even for a page without
// a chart item to wait for: a call queued to the GUI thread before the render is answered before
// it returns (the end of a period table over decades took seconds on the GUI thread).
void TestPrintRender::recordingEndsWhileTheWindowAnswers()
{
    const QString layout = dir.filePath(QStringLiteral("answering.qkl"));
    QVERIFY(PrintLayouts::write(layout, {{{ItemText}}}));
    ReportChartData data;
    bool answered = false;
    QTimer::singleShot(0, [&answered] { answered = true; });
    const LayoutRenderer::Result result = LayoutRenderer::record(layout, &data);
    QVERIFY(result.rendered);
    QVERIFY(answered);
}

void TestPrintRender::shippedLayoutsShowThePerson_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<QDate>("today");
    const QStringList files = QDir(DefaultLayouts::folder()).entryList({QStringLiteral("*.qkl")}, QDir::Files, QDir::Name);
    QCOMPARE(files, QStringList({"Ephemeris.qkl", "Map.qkl", "Natal.qkl", "Synastry.qkl", "Transits.qkl"}));
    const auto row = [](const char *name) -> QTestData & {
        return QTest::newRow(name) << DefaultLayouts::folder() + QLatin1Char('/') + QLatin1String(name) + ".qkl";
    };
    // The birth in the user's date order (day first by default), with its time and offset.
    const QStringList person{"Ada Lovelace", "10 Dec 1815 13:00 UTC +0:00", "London"};
    const QDate today(2027, 1, 5);
    row("Ephemeris") << QStringList{"Ada Lovelace"} << int(MonthlyTable) << today;
    row("Map") << person << int(NoNumbers) << today;
    row("Natal") << person + QStringList{"Sagittarius"} << int(PlanetTable) << today;
    row("Synastry") << person + QStringList{"Charles Babbage", "26 Dec 1791 08:00 UTC +0:00", "Walworth"} << int(NoNumbers) << today;
    row("Transits") << person << int(MoonTable) << today;
    // The dated items follow the main window's moment.
    QTest::newRow("Ephemeris, June 2031") << DefaultLayouts::folder() + QStringLiteral("/Ephemeris.qkl")
                                          << QStringList{"Ada Lovelace"} << int(MonthlyTable) << QDate(2031, 6, 10);
    QTest::newRow("Transits, June 2031") << DefaultLayouts::folder() + QStringLiteral("/Transits.qkl") << person
                                         << int(MoonTable) << QDate(2031, 6, 10);
}

// Each shipped layout renders the main window's person (and partner) into a one-page PDF on A4
// and on Letter, whose tables hold swetest's positions: the planet table those of the birth, the
// Moon table the Moon of the local moment, the monthly table's first row those of its first day at 0:00 UTC.
void TestPrintRender::shippedLayoutsShowThePerson()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, words);
    QFETCH(int, numbers);
    QFETCH(QDate, today);
    const PersonalData person = ChartInputs::inCity(
        ChartInputs::record(QStringLiteral("Ada Lovelace"), QDate(1815, 12, 10), QTime(13, 0), 0.0f, 51.50853, -0.12574),
        QStringLiteral("London"), QStringLiteral("England"), QStringLiteral("United Kingdom"));
    const PersonalData local = ChartInputs::inCity(
        ChartInputs::record(QStringLiteral("Here"), today, QTime(9, 30), 1.0f, 48.8566, 2.3522),
        QStringLiteral("Paris"), QStringLiteral("Ile-de-France"), QStringLiteral("France"));
    const PersonalData partner = ChartInputs::enabled(ChartInputs::inCity(
        ChartInputs::record(QStringLiteral("Charles Babbage"), QDate(1791, 12, 26), QTime(8, 0), 0.0f, 51.49, -0.09),
        QStringLiteral("Walworth"), QStringLiteral("England"), QStringLiteral("United Kingdom")));
    ReportChartData data;
    data.setAppPersonalData(person);
    data.setAppLocalData(local);
    data.setAppPartners({partner}, 0);
    data.setAppAstroSettings(ChartInputs::everyPoint());
    data.setAppDateTime(local.dateTime());

    // Each entry: texts of which one must stand in the PDF as whole words.
    QList<QStringList> expectedAlternatives;
    if (numbers == PlanetTable) {
        const SwetestReference::Moment birth = SwetestReference::at(person.utcDateTime(), person.latitude(), person.longitude());
        for (int id = 0; id <= 9; ++id)
            expectedAlternatives << readAsPrinted(PrintedAngles::full(birth.point(id).x()));
    } else if (numbers == MoonTable) {
        const double moon = SwetestReference::at(local.utcDateTime(), local.latitude(), local.longitude()).point(1).x();
        for (const QString &angle : readAsPrinted(PrintedAngles::full(moon)))
            expectedAlternatives << QStringList(QStringLiteral("A.Position: ") + angle);
    } else if (numbers == MonthlyTable) {
        const QDate firstDay(today.year(), today.month(), 1);
        const SwetestReference::Moment first = SwetestReference::series(QDateTime(firstDay, QTime(0, 0), Qt::UTC), 1, 60).first();
        QString row = QStringLiteral("1 ") + QLocale::c().toString(firstDay, QStringLiteral("ddd"));
        for (int id = 0; id <= 9; ++id)
            row += QLatin1Char(' ') + PrintedAngles::monthCell(first.point(id).x());
        expectedAlternatives << QStringList(PrintedAngles::asRead(row));
    }
    for (const QString &word : words)
        expectedAlternatives << QStringList(word);

    const QString cache = dir.filePath(QStringLiteral("shipped-cache/"));
    const LayoutRenderer::Result rendered = LayoutRenderer::render(layout, &data, cache);
    QVERIFY2(rendered.rendered, qPrintable(rendered.error));
    QCOMPARE(rendered.pages.size(), layout.endsWith(QLatin1String("Transits.qkl")) ? 2 : 1);
    const QString pdf = dir.filePath(QFileInfo(layout).baseName() + QStringLiteral(".pdf"));
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        QString error;
        const QPageLayout sheet(QPageSize(paper), QPageLayout::Portrait, QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
        QVERIFY2(ReportPdf::write(pdf, rendered.pages, sheet, &error), qPrintable(error));
        // Whole words, so that 7°40' is not found inside 17°40'; a comma ends a word too.
        const QString text = QLatin1Char(' ') + pdfText(pdf).replace(QLatin1Char(','), QLatin1Char(' ')).simplified() + QLatin1Char(' ');
        // What the page shows is what its text says: no private-use characters of the glyph
        // font, but for the quintile, biquintile and septile, which Unicode lacks.
        const QRegularExpressionMatch privateUse =
            QRegularExpression(QStringLiteral("[\\x{E000}-\\x{F8FF}]")).match(QString(text).remove(QRegularExpression(QStringLiteral("[\\x{F520}\\x{F521}\\x{F533}]"))));
        QVERIFY2(!privateUse.hasMatch(), qPrintable(QStringLiteral("U+%1 in: ").arg(privateUse.captured().at(0).unicode(), 4, 16) + text));
        for (const QStringList &alternatives : qAsConst(expectedAlternatives)) {
            const bool found = std::any_of(alternatives.cbegin(), alternatives.cend(), [&](const QString &candidate) {
                return text.contains(QLatin1Char(' ') + candidate + QLatin1Char(' '));
            });
            QVERIFY2(found, qPrintable(alternatives.join(" or ") + " not in: " + text));
        }
    }
}

void TestPrintRender::ownDataKeepsItsZones_data()
{
    QTest::addColumn<Sample>("sample");
    QTest::addColumn<OwnData>("ownData");
    // Summer time at a half-hour zone, and a quarter-hour zone.
    Sample summer;
    summer.person = ChartInputs::inCity(
        ChartInputs::inZone(QDateTime(QDate(1992, 6, 15), QTime(14, 20)), QStringLiteral("America/St_Johns"), 0.0f, 47.5615, -52.7126),
        QStringLiteral("St. John's"), QStringLiteral("Newfoundland and Labrador"), QStringLiteral("Canada"));
    summer.person.name = QStringLiteral("Pat Kelly");
    summer.partner = ChartInputs::partnerInKathmandu();
    // A fixed offset for the place and moment of the report.
    summer.local = ChartInputs::record(QStringLiteral("Here"), QDate(2027, 1, 5), QTime(9, 30), -3.5f, 47.5615, -52.7126);
    summer.personBorn = QStringLiteral("15 Jun 1992 14:20 UTC -2:30");
    summer.partnerBorn = QStringLiteral("11 Feb 1990 06:05 UTC +5:45");
    summer.localMoment = QStringLiteral("05 Jan 2027 09:30 UTC -3:30");
    // Local mean time, before either zone's first rule: -3:30:52 and +5:41:16.
    Sample meanTime = summer;
    meanTime.person.date = QDate(1883, 6, 15);
    meanTime.partner.date = QDate(1915, 4, 2);
    meanTime.personBorn = QStringLiteral("15 Jun 1883 14:20 UTC -3:30:52");
    meanTime.partnerBorn = QStringLiteral("02 Apr 1915 06:05 UTC +5:41:16");
    const QList<QPair<const char *, Sample>> samples{{"summer time, quarter hour", summer}, {"local mean time", meanTime}};
    for (const auto &row : samples) {
        QTest::addRow("%s, as shipped", row.first) << row.second << OwnData::None;
        QTest::addRow("%s, Other ticked", row.first) << row.second << OwnData::TickedOnly;
        QTest::addRow("%s, own data typed in", row.first) << row.second << OwnData::TypedIn;
    }
}

// The shipped layouts print the persons of the sample with their births at the offsets of their
// zones (summer time, a quarter hour, local mean time), their places and the report's moment,
// and the positions of those moments against swetest, whether the persons come from the main
// window or are the report's own data, saved and read back; a report switched to its own data
// has the user's chart settings, so its aspect list is not empty.
void TestPrintRender::ownDataKeepsItsZones()
{
    QFETCH(Sample, sample);
    QFETCH(OwnData, ownData);
    const PersonalData someoneElse = ChartInputs::inCity(
        ChartInputs::record(QStringLiteral("Ada Lovelace"), QDate(1815, 12, 10), QTime(13, 0), 0.0f, 51.50853, -0.12574),
        QStringLiteral("London"), QStringLiteral("England"), QStringLiteral("United Kingdom"));
    const PersonalData elsewhere = ChartInputs::record(QStringLiteral("There"), QDate(2031, 3, 9), QTime(18, 0), 1.0f, 48.8566, 2.3522);
    const auto showing = [](ReportChartData &data, const PersonalData &person, const PersonalData &partner,
                            const PersonalData &local) {
        data.setAppPersonalData(person);
        data.setAppLocalData(local);
        data.setAppPartners({partner}, 0);
        data.setAppAstroSettings(ChartInputs::everyPoint());
        data.setAppDateTime(local.dateTime());
    };

    const QString folder = dir.filePath(QStringLiteral("own-zones"));
    QVERIFY(QDir().mkpath(folder));
    const SwetestReference::Moment birth = SwetestReference::at(sample.person.utcDateTime(), sample.person.latitude(), sample.person.longitude());
    // Without a moment of its own the report is of the main window's moment, at the report
    // place's offset.
    QString localMoment = sample.localMoment;
    QDateTime reportMoment = sample.local.utcDateTime();
    if (ownData != OwnData::None) {
        localMoment = QStringLiteral("09 Mar 2031 13:30 UTC -3:30");
        reportMoment = elsewhere.utcDateTime();
    }
    const double moon = SwetestReference::at(reportMoment, sample.local.latitude(), sample.local.longitude()).point(1).x();
    for (const QString &name : {QStringLiteral("Natal"), QStringLiteral("Synastry"), QStringLiteral("Transits")}) {
        QString layout = DefaultLayouts::folder() + QLatin1Char('/') + name + QStringLiteral(".qkl");
        if (ownData != OwnData::None) {
            // The designer: the layout read, "Other" ticked, perhaps the own data typed in, saved.
            ReportChartData designer;
            if (ownData == OwnData::TickedOnly)
                showing(designer, sample.person, sample.partner, sample.local);
            else
                showing(designer, someoneElse, someoneElse, elsewhere);
            ReportResources resources = ReportSamples::resources();
            ReportDocument document(&designer, &resources, true);
            QCOMPARE(ReportFile::loadFile(layout, document), 0);
            designer.custom = true;
            if (ownData == OwnData::TypedIn) {
                designer.setPersonalIndex(1);
                designer.setCustomPersonalData(sample.person);
                designer.setCustomLocalData(sample.local);
                designer.setPartnerIndex(1);
                designer.setCustomPartnerData(sample.partner);
                designer.setCustomAstroSettings(ChartInputs::everyPoint());
            }
            layout = folder + QLatin1Char('/') + name + QStringLiteral(".qkl");
            QCOMPARE(ReportFile::saveFile(layout, document), 0);
        }
        ReportChartData data;
        if (ownData == OwnData::None)
            showing(data, sample.person, sample.partner, sample.local);
        else
            showing(data, someoneElse, someoneElse, elsewhere);
        const LayoutRenderer::Result rendered = LayoutRenderer::render(layout, &data, folder + QStringLiteral("/cache/"));
        QVERIFY2(rendered.complete, qPrintable(rendered.error));
        const QString pdf = folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
        QString error;
        QVERIFY2(ReportPdf::write(pdf, rendered.pages, &error), qPrintable(error));
        const QString text = QLatin1Char(' ') + pdfText(pdf).replace(QLatin1Char(','), QLatin1Char(' ')).simplified() + QLatin1Char(' ');

        // A birth field may wrap before its offset.
        const auto born = [](const QString &text) {
            const int offset = text.lastIndexOf(QLatin1Char(' '));
            return QList<QStringList>{{text.left(offset)}, {text.mid(offset + 1)}};
        };
        QList<QStringList> expected{{sample.person.name}, {sample.person.city}};
        expected << born(sample.personBorn);
        if (name == QLatin1String("Natal")) {
            for (int id = 0; id <= 9; ++id)
                expected << readAsPrinted(PrintedAngles::full(birth.point(id).x()));
        } else if (name == QLatin1String("Synastry")) {
            expected << QStringList{sample.partner.name} << QStringList{sample.partner.city} << born(sample.partnerBorn);
        } else {
            expected << QStringList{localMoment};
            QStringList moonTexts;
            for (const QString &angle : readAsPrinted(PrintedAngles::full(moon)))
                moonTexts << QStringLiteral("A.Position: ") + angle;
            expected << moonTexts;
        }
        for (const QStringList &alternatives : qAsConst(expected)) {
            const bool found = std::any_of(alternatives.cbegin(), alternatives.cend(), [&](const QString &candidate) {
                return text.contains(QLatin1Char(' ') + candidate + QLatin1Char(' '));
            });
            QVERIFY2(found, qPrintable(name + ": " + alternatives.join(" or ") + " not in: " + text));
        }
        QVERIFY2(!text.contains(QStringLiteral(" User ")), qPrintable(name + ": " + text));
        if (name == QLatin1String("Synastry")) {
            const QRegularExpression aspectRow(QStringLiteral(": \\S?(?:Conjunct|Opposition|Trine|Square|Sextile) "));
            QVERIFY2(aspectRow.match(text).hasMatch(), qPrintable("no aspect in: " + text));
        }
    }
}

void TestPrintRender::periodTablePrintsItsType_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("charted"); // 0 the person's natal chart, 1 the partner's, -1 none
    const QString shipped = DefaultLayouts::folder() + QStringLiteral("/Transits.qkl");
    QTest::newRow("shipped Transits: the person's transits") << shipped << 0;
    // The shipped page with its table's type changed in the designer.
    const auto changed = [&](const char *name, int type, int data) {
        ReportChartData designer;
        ReportResources resources = ReportSamples::resources();
        ReportDocument document(&designer, &resources, true);
        if (ReportFile::loadFile(shipped, document) != 0)
            return QString();
        for (CREPageItem *frame : document.pageLists.first().last()->items) {
            if (frame->content && frame->content->type == ItemPeriodTable) {
                frame->content->intProperties[PropertyPeriodType] = type;
                frame->content->intProperties[PropertyPeriodData] = data;
            }
        }
        const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".qkl"));
        return ReportFile::saveFile(path, document) == 0 ? path : QString();
    };
    QTest::newRow("natal-transit, partner") << changed("periods-partner", 1, 1) << 1;
    QTest::newRow("common") << changed("periods-common", 0, 0) << -1;
}

// Each label a period table prints (moving point and aspect, at the middle of its bar) is an
// aspect that holds there at swetest's positions: between that moving point and the point of
// the band it stands in, taken from the natal chart the item's "Type" and "Type data" name, or
// moving like it for the common type. A table of the other type fails at most of its labels.
void TestPrintRender::periodTablePrintsItsType()
{
    QFETCH(QString, layout);
    QFETCH(int, charted);
    const QRectF item(40, 144, 760, 986); // the table on the shipped page, in the layout's units
    QVERIFY(!layout.isEmpty());
    const PersonalData person = ChartInputs::inZone(QDateTime(QDate(1992, 6, 15), QTime(14, 20)),
                                                    QStringLiteral("America/St_Johns"), 0.0f, 47.5615, -52.7126);
    const PersonalData partner = ChartInputs::enabled(ChartInputs::inZone(
        QDateTime(QDate(1990, 2, 11), QTime(6, 5)), QStringLiteral("Asia/Kathmandu"), 0.0f, 27.7172, 85.324));
    const PersonalData local = ChartInputs::record(QStringLiteral("Here"), QDate(2027, 1, 5), QTime(9, 30), -3.5f, 47.5615, -52.7126);
    ReportChartData data;
    data.setAppPersonalData(person);
    data.setAppLocalData(local);
    data.setAppPartners({partner}, 0);
    data.setAppAstroSettings(ChartInputs::everyPoint());
    data.setAppDateTime(local.dateTime());
    const LayoutRenderer::Result rendered = LayoutRenderer::record(layout, &data);
    QVERIFY2(rendered.complete, qPrintable(rendered.error));
    const LayoutRenderer::Page &page = rendered.pages.constLast();
    TextCapture capture(page.size);
    {
        QPainter painter(&capture);
        LayoutRenderer::play(page.picture, &painter);
    }

    // The table's geometry on the page (a cached page pixel is 1.334 of the layout's units): a
    // glyph column and a caption row 50 units deep, a column a day of January 2027, bands of
    // rows one for each point, each point's glyph in the middle of its band.
    const double unit = 1.334;
    const double header = 50;
    const QRectF grid((item.left() + header) / unit, (item.top() + header) / unit, (item.width() - header) / unit,
                      (item.height() - header) / unit);
    const QDate first(2027, 1, 1);
    const double dayWidth = grid.width() / first.daysInMonth();
    const QList<int> ids = ChartInputs::everyPoint().planetIds(false);
    QMap<QString, int> pointOfGlyph;
    for (int id : ids)
        pointOfGlyph.insert(Planets::glyph(id), id);
    const AspectDescriptionCommon definitions;
    const AspectFinder finder(definitions, true, true);
    QMap<QString, int> kindOfGlyph;
    for (int kind = 0; kind < finder.kindCount(); ++kind)
        kindOfGlyph.insert(finder.definition(kind).glyph, kind);
    QMap<double, int> bandGlyphs; // glyph centre y, point id
    struct Label { int moving; int kind; QPointF centre; };
    QList<Label> labels;
    for (const TextCapture::Text &text : capture.texts()) {
        if (text.centre.x() < grid.left() && pointOfGlyph.contains(text.text) && text.centre.y() > grid.top())
            bandGlyphs.insert(text.centre.y(), pointOfGlyph.value(text.text));
        const QStringList parts = text.text.split(QLatin1Char(' '));
        if (grid.contains(text.centre) && parts.size() == 2 && pointOfGlyph.contains(parts.at(0)) && kindOfGlyph.contains(parts.at(1)))
            labels << Label{pointOfGlyph.value(parts.at(0)), kindOfGlyph.value(parts.at(1)), text.centre};
    }
    QCOMPARE(bandGlyphs.values(), ids);
    QVERIFY2(labels.size() >= 20, qPrintable(QString::number(labels.size())));
    // Band edges from the glyphs' centres down from the grid's top.
    QList<double> bandTops{grid.top()};
    for (double centre : bandGlyphs.keys())
        bandTops << bandTops.last() + 2 * (centre - bandTops.last());

    // Hourly positions of the month at the report place's midnight (-3:30), and the natal chart.
    const QDateTime start(first, QTime(0, 0), Qt::OffsetFromUTC, -12600);
    const QList<SwetestReference::Moment> hours = SwetestReference::series(start.toUTC(), 24 * first.daysInMonth() + 1, 3600);
    SwetestReference::Moment natal;
    if (charted >= 0) {
        const PersonalData &chart = charted == 0 ? person : partner;
        natal = SwetestReference::at(chart.utcDateTime(), chart.latitude(), chart.longitude());
    }
    QStringList wrong;
    for (const Label &label : qAsConst(labels)) {
        int band = -1;
        for (int i = 0; i + 1 < bandTops.size(); ++i)
            if (label.centre.y() >= bandTops.at(i) && label.centre.y() < bandTops.at(i + 1))
                band = ids.at(i);
        const int hour = int(std::lround((label.centre.x() - grid.left()) / dayWidth * 24));
        if (band < 0 || hour < 0 || hour >= hours.size()) {
            wrong << QStringLiteral("label outside the grid at %1,%2").arg(label.centre.x()).arg(label.centre.y());
            continue;
        }
        const SwetestReference::Moment &now = hours.at(hour);
        const double fixed = charted >= 0 ? natal.point(band).x() : now.point(band).x();
        const double moving = now.point(label.moving).x();
        float orbs[64];
        finder.pairOrbs(band, label.moving, orbs);
        const double off = std::fabs(AspectFinder::distanceOf(float(fixed), float(moving)) - finder.definition(label.kind).angle);
        // The middle of a bar lies well inside its orb; an hour's motion of the Moon is half a degree.
        if (off > orbs[label.kind] + 1.0)
            wrong << QStringLiteral("%1 %2 %3 at hour %4: %5 degrees off, orb %6")
                         .arg(band).arg(finder.definition(label.kind).key).arg(label.moving).arg(hour).arg(off).arg(orbs[label.kind]);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(labels.size()) + " labels, wrong:\n" + wrong.join('\n')));
}

void TestPrintRender::everyPrintedNumber_data()
{
    QTest::addColumn<Sample>("sample");
    Sample london;
    london.person = ChartInputs::inCity(
        ChartInputs::record(QStringLiteral("Ada Lovelace"), QDate(1815, 12, 10), QTime(13, 0), 0.0f, 51.50853, -0.12574),
        QStringLiteral("London"), QStringLiteral("England"), QStringLiteral("United Kingdom"));
    london.partner = ChartInputs::enabled(ChartInputs::inCity(
        ChartInputs::record(QStringLiteral("Charles Babbage"), QDate(1791, 12, 26), QTime(8, 0), 0.0f, 51.49, -0.09),
        QStringLiteral("Walworth"), QStringLiteral("England"), QStringLiteral("United Kingdom")));
    london.local = ChartInputs::record(QStringLiteral("Here"), QDate(2027, 1, 5), QTime(9, 30), 0.0f, 51.50853, -0.12574);
    london.personBorn = QStringLiteral("10 Dec 1815 13:00 UTC +0:00");
    london.partnerBorn = QStringLiteral("26 Dec 1791 08:00 UTC +0:00");
    london.coordinates = QStringLiteral("51.50853 North 0.12574 West");
    london.localMoment = QStringLiteral("05 Jan 2027 09:30 UTC +0:00");
    QTest::newRow("UTC +0") << london;

    Sample kolkata;
    kolkata.person = ChartInputs::inCity(
        ChartInputs::record(QStringLiteral("Amrita Sen"), QDate(1969, 7, 20), QTime(22, 15), 5.5f, 22.5726, 88.3639),
        QStringLiteral("Kolkata"), QStringLiteral("West Bengal"), QStringLiteral("India"));
    kolkata.partner = ChartInputs::enabled(ChartInputs::inCity(
        ChartInputs::record(QStringLiteral("Ravi Rao"), QDate(1971, 2, 3), QTime(5, 50), 5.5f, 19.076, 72.8777),
        QStringLiteral("Mumbai"), QStringLiteral("Maharashtra"), QStringLiteral("India")));
    // Before 5:30 local time the UTC date is the day before.
    kolkata.local = ChartInputs::record(QStringLiteral("Here"), QDate(2027, 3, 1), QTime(3, 40), 5.5f, 28.6139, 77.2090);
    kolkata.personBorn = QStringLiteral("20 Jul 1969 22:15 UTC +5:30");
    kolkata.partnerBorn = QStringLiteral("03 Feb 1971 05:50 UTC +5:30");
    kolkata.coordinates = QStringLiteral("22.5726 North 88.3639 East");
    kolkata.localMoment = QStringLiteral("01 Mar 2027 03:40 UTC +5:30");
    QTest::newRow("UTC +5:30") << kolkata;
}

// Every number the shipped layouts print for a person, read from the PDF's text, against
// swetest: the birth fields, the natal table (positions, declinations, houses, motion, cusps),
// the Moon table of the main window's moment and the whole monthly ephemeris.
void TestPrintRender::everyPrintedNumber()
{
    QFETCH(Sample, sample);
    ReportChartData data;
    showSample(data, sample);
    const QString folder = dir.filePath(QStringLiteral("numbers"));
    QVERIFY(QDir().mkpath(folder));
    QHash<QString, QString> texts;
    for (const QString name : {"Natal", "Transits", "Synastry", "Ephemeris", "Map"}) {
        texts[name] = renderedText(DefaultLayouts::folder() + QLatin1Char('/') + name + QStringLiteral(".qkl"), &data, folder);
        QVERIFY2(!texts[name].isEmpty(), qPrintable(name));
    }
    const auto expect = [&](const QString &layout, const QString &pattern) {
        const QRegularExpression wanted(QStringLiteral("\\s") + pattern + QStringLiteral("\\s"));
        QVERIFY(wanted.isValid());
        QVERIFY2(wanted.match(texts.value(layout)).hasMatch(), qPrintable(layout + ": " + pattern + " not in:" + texts.value(layout)));
    };

    // Birth fields.
    const QString coordinates = QStringLiteral("Coordinates ") + QRegularExpression::escape(sample.coordinates);
    for (const QString layout : {"Natal", "Transits", "Map"}) {
        expect(layout, QStringLiteral("Born ") + QRegularExpression::escape(sample.personBorn));
        expect(layout, coordinates);
    }
    expect(QStringLiteral("Synastry"), QStringLiteral("Born ") + QRegularExpression::escape(sample.personBorn)
                                           + QStringLiteral(" Born ") + QRegularExpression::escape(sample.partnerBorn));

    // The moment of the transits, at the local data's offset.
    expect(QStringLiteral("Transits"), QStringLiteral("Moment ") + QRegularExpression::escape(sample.localMoment));

    // The natal table: one row per point, the house cusps beside it.
    const QDateTime birth = sample.person.utcDateTime();
    const SwetestReference::Moment natal = SwetestReference::at(birth, sample.person.latitude(), sample.person.longitude());
    const SwetestReference::Equatorial equatorial = SwetestReference::equatorialAt(birth);
    const QList<SwetestReference::Moment> motion = SwetestReference::series(birth.addSecs(-1800), 2, 3600);
    const double sun = natal.point(0).x();
    expect(QStringLiteral("Natal"), QStringLiteral("Sun sign ") + signSymbol(signOf(sun)) + QLatin1Char(' ') + signNames[signOf(sun)]);
    const QList<QPair<int, QString>> points = {{0, "Sun"},      {1, "Moon"},    {2, "Mercury"}, {3, "Venus"},
                                               {4, "Mars"},     {5, "Jupiter"}, {6, "Saturn"},  {7, "Uranus"},
                                               {8, "Neptune"},  {9, "Pluto"},   {10, "Ascending node"},
                                               {24, "Descending node"}, {12, "Lilith"}};
    for (const auto &point : points) {
        const double longitude = natal.point(point.first).x();
        const double declination = equatorial.points.value(point.first).y();
        const int sign = signOf(longitude);
        // The nodes' motion is the mean node's, always backwards.
        const double travelled = motion.at(1).point(point.first).x() - motion.at(0).point(point.first).x();
        const bool backwards = std::remainder(travelled, 360.0) < 0.0 && point.first != 10 && point.first != 24;
        expect(QStringLiteral("Natal"), QStringList{point.second, printedInSign(longitude), printedAngle(longitude),
                                                    printedAngle(declination), elements[sign % 4], qualities[sign % 3],
                                                    QString::number(houseOf(longitude, natal)),
                                                    backwards ? QStringLiteral("Retr") : QStringLiteral("No")}
                                            .join(QLatin1Char(' ')));
    }
    for (const auto &angle : {qMakePair(QStringLiteral("Ascendant"), QStringLiteral("Ascendant")),
                              qMakePair(QStringLiteral("Midheaven"), QStringLiteral("MC"))}) {
        const double longitude = natal.houses.value(angle.second);
        expect(QStringLiteral("Natal"), angle.first + QLatin1Char(' ') + printedInSign(longitude) + QLatin1Char(' ') + printedAngle(longitude));
    }
    for (int house = 1; house <= 12; ++house) {
        const double cusp = natal.houses.value(QStringLiteral("house %1").arg(house));
        expect(QStringLiteral("Natal"), QString::number(house) + QLatin1Char(' ') + printedInSign(cusp));
    }

    // The Moon table of the main window's moment.
    const SwetestReference::Moment now = SwetestReference::series(sample.local.utcDateTime(), 1, 60).first();
    const double moon = now.point(1).x();
    const double elongation = std::fmod(moon - now.point(0).x() + 360.0, 360.0);
    expect(QStringLiteral("Transits"), QStringLiteral("A.Position: ") + printedAngle(moon));
    expect(QStringLiteral("Transits"), QStringLiteral("Position: ") + printedInSign(moon));
    expect(QStringLiteral("Transits"), QString(QChar(0x2609)) + QLatin1Char('/') + QChar(0x263D) + QLatin1Char(' ') + printedAngle(elongation));
    const QStringList quarters{"1st", "2nd", "3rd", "4th"};
    expect(QStringLiteral("Transits"), QStringLiteral("Moon in %1 Quarter").arg(quarters.at(qMin(3, int(elongation / 90.0)))));
    const QRegularExpressionMatch phase = QRegularExpression(QStringLiteral(" Phase: (\\d+)% ")).match(texts.value("Transits"));
    QVERIFY(phase.hasMatch());
    // The lit part of the disc: the phase angle differs from the elongation by well under a degree.
    const double lit = 50.0 * (1.0 - std::cos(elongation * M_PI / 180.0));
    QVERIFY2(qAbs(phase.captured(1).toDouble() - lit) <= 1.0, qPrintable(phase.captured() + QString::number(lit)));

    // The monthly ephemeris of the main window's month, every day at 0:00 UTC.
    const QDate today = sample.local.dateTime().date();
    const QDate firstDay(today.year(), today.month(), 1);
    const QList<SwetestReference::Moment> days =
        SwetestReference::series(QDateTime(firstDay, QTime(0, 0), Qt::UTC), firstDay.daysInMonth(), 86400);
    for (int day = 0; day < days.size(); ++day) {
        QStringList row{QString::number(day + 1), QLocale::c().toString(firstDay.addDays(day), QStringLiteral("ddd"))};
        for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 12})
            row << printedMonthCell(days.at(day).point(id).x());
        expect(QStringLiteral("Ephemeris"), row.join(QLatin1Char(' ')));
    }
}

void TestPrintRender::synastryAspectsAgreeWithSwetest_data()
{
    everyPrintedNumber_data();
}

// The shipped Synastry layout's aspect list holds the aspects between the person's points and the
// partner's, and no other: the pairs within their orbs at swetest's positions of both births.
void TestPrintRender::synastryAspectsAgreeWithSwetest()
{
    QFETCH(Sample, sample);
    ReportChartData data;
    showSample(data, sample);
    const AstroSettings settings = ChartInputs::everyPoint();
    const QString folder = dir.filePath(QStringLiteral("synastry"));
    QVERIFY(QDir().mkpath(folder));
    QString text = renderedText(DefaultLayouts::folder() + QStringLiteral("/Synastry.qkl"), &data, folder);
    QVERIFY(!text.isEmpty());
    // The rows by their names: the glyphs before them go (those of Unicode and the font's own).
    text.remove(QRegularExpression(QStringLiteral("[\\p{So}\\p{Sm}\\p{Co}]")));

    const AspectDescriptionCommon definitions;
    const AspectFinder finder(definitions, settings.majorAspects, settings.minorAspects);
    const QList<Aspect> expected = synastryAtSwetest(sample, finder);
    QVERIFY2(expected.size() > 10, "no aspects, or a pair on an orb's edge: choose other births");

    // The glyphs of the Ascendant and the Midheaven are letters, which stay.
    const auto name = [](int id) {
        const QString letters = id == PointId::Ascendant || id == PointId::Midheaven ? Planets::glyph(id) : QString();
        return letters + capitalize(Planets::keyName(id));
    };
    const auto row = [&](int id1, int id2, const QString &aspectKey) {
        return name(id1) + QStringLiteral(", ") + name(id2) + QStringLiteral(": ") + capitalize(aspectKey);
    };
    for (const Aspect &aspect : expected) {
        const QString wanted = QLatin1Char(' ') + row(aspect.id1, aspect.id2, definitions.aspect(aspect.id).key) + QLatin1Char(' ');
        QVERIFY2(text.contains(wanted), qPrintable(wanted + " not in: " + text));
    }
    // No row beyond them: every printed "point, point: aspect" is one of the expected.
    QStringList names;
    for (const AspectDescription &definition : definitions.aspects())
        names << QRegularExpression::escape(capitalize(definition.key));
    const QRegularExpression printedRow(QStringLiteral(": (?:") + names.join(QLatin1Char('|')) + QStringLiteral(") "));
    int rows = 0;
    for (auto match = printedRow.globalMatch(text); match.hasNext(); match.next())
        ++rows;
    QCOMPARE(rows, expected.size());
}

void TestPrintRender::synastryGridAgreesWithSwetest_data()
{
    everyPrintedNumber_data();
}

// The shipped Synastry layout's aspect grid: a head of each of the person's points over its
// column and of the partner's beside its row, and in a cell the glyph of the aspect between the
// two within its orb at swetest's positions of both births; no other cell holds a glyph.
void TestPrintRender::synastryGridAgreesWithSwetest()
{
    QFETCH(Sample, sample);
    ReportChartData data;
    showSample(data, sample);
    const AstroSettings settings = ChartInputs::everyPoint();
    const LayoutRenderer::Result rendered = LayoutRenderer::record(DefaultLayouts::folder() + QStringLiteral("/Synastry.qkl"), &data);
    QVERIFY2(rendered.complete, qPrintable(rendered.error));
    const LayoutRenderer::Page &page = rendered.pages.constFirst();
    TextCapture capture(page.size);
    {
        QPainter painter(&capture);
        LayoutRenderer::play(page.picture, &painter);
    }
    // The grid's item on the page (in the layout's units; a cached page pixel is 1.334 of them).
    const double unit = 1.334;
    const QRectF grid(530 / unit, 760 / unit, 270 / unit, 270 / unit);
    QList<TextCapture::Text> inGrid;
    for (const TextCapture::Text &text : capture.texts())
        if (grid.contains(text.centre) && !text.text.trimmed().isEmpty())
            inGrid << text;

    const QList<Planet> points = swetestPoints(sample.person);
    const AspectDescriptionCommon definitions;
    QMap<QString, int> pointOfGlyph;
    for (const Planet &point : points)
        pointOfGlyph.insert(Planets::glyph(point.id), point.id);
    QSet<QString> aspectGlyphs;
    for (const AspectDescription &definition : definitions.aspects())
        aspectGlyphs.insert(definition.glyph);
    // The heads are the point glyphs of the top row and of the left column, one cell apart.
    QList<TextCapture::Text> heads;
    QList<TextCapture::Text> cells;
    for (const TextCapture::Text &text : qAsConst(inGrid)) {
        if (pointOfGlyph.contains(text.text))
            heads << text;
        else if (aspectGlyphs.contains(text.text))
            cells << text;
    }
    QVERIFY(!heads.isEmpty());
    double top = grid.bottom();
    double left = grid.right();
    for (const TextCapture::Text &head : qAsConst(heads)) {
        top = std::min(top, head.centre.y());
        left = std::min(left, head.centre.x());
    }
    QMap<double, int> columnHeads; // by x
    QMap<double, int> rowHeads;    // by y
    for (const TextCapture::Text &head : qAsConst(heads)) {
        if (head.centre.y() < top + 1)
            columnHeads.insert(head.centre.x(), pointOfGlyph.value(head.text));
        else if (head.centre.x() < left + 1)
            rowHeads.insert(head.centre.y(), pointOfGlyph.value(head.text));
    }
    QList<int> order;
    for (const Planet &point : points)
        order << point.id;
    // Columns the person's points, rows the partner's, in the settings' order.
    QCOMPARE(columnHeads.values(), order);
    QCOMPARE(rowHeads.values(), order);
    const double cell = (columnHeads.lastKey() - columnHeads.firstKey()) / (points.size() - 1);
    const auto nearest = [cell](const QMap<double, int> &heads, double at) {
        for (auto head = heads.cbegin(); head != heads.cend(); ++head)
            if (std::abs(head.key() - at) < cell / 2)
                return head.value();
        return -1;
    };

    const AspectFinder finder(definitions, settings.majorAspects, settings.minorAspects);
    const QList<Aspect> expectedAspects = synastryAtSwetest(sample, finder);
    QVERIFY2(expectedAspects.size() > 10, "no aspects, or a pair on an orb's edge: choose other births");
    // Person's point, partner's point and the aspect's glyph.
    QStringList expected;
    for (const Aspect &aspect : expectedAspects)
        expected << QStringLiteral("%1 %2 %3").arg(aspect.id1).arg(aspect.id2).arg(definitions.aspect(aspect.id).glyph);
    QStringList printed;
    for (const TextCapture::Text &text : qAsConst(cells))
        printed << QStringLiteral("%1 %2 %3")
                       .arg(nearest(columnHeads, text.centre.x()))
                       .arg(nearest(rowHeads, text.centre.y()))
                       .arg(text.text);
    expected.sort();
    printed.sort();
    QCOMPARE(printed, expected);
}

void TestPrintRender::datesInTheUsersOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("dayFormat");
    QTest::newRow("D.M.Y") << 0 << QStringLiteral("dd MMM yyyy");
    QTest::newRow("M-D-Y") << 3 << QStringLiteral("MMM dd, yyyy");
}

// Every date a shipped layout prints, the birth fields, the print date and the graph's day
// captions, is in the user's date order and one form: no date of another form stands beside them.
void TestPrintRender::datesInTheUsersOrder()
{
    QFETCH(int, order);
    QFETCH(QString, dayFormat);
    AppSettings::setIndexFormatDate(threadAppSettings(), order);
    const auto defaultOrder = qScopeGuard([] { AppSettings::setIndexFormatDate(threadAppSettings(), 0); });
    const PersonalData person = ChartInputs::record(QStringLiteral("Ada Lovelace"), QDate(1815, 12, 10), QTime(13, 0),
                                                    0.0f, 51.50853, -0.12574);
    const PersonalData local = ChartInputs::record(QStringLiteral("Here"), QDate(2027, 1, 5), QTime(9, 30), 0.0f, 51.5, -0.1);
    ReportChartData data;
    data.setAppPersonalData(person);
    data.setAppLocalData(local);
    data.setAppAstroSettings(ChartInputs::everyPoint());
    data.setAppDateTime(local.dateTime());
    const QString folder = dir.filePath(QStringLiteral("dates"));
    QVERIFY(QDir().mkpath(folder));
    const QString natal = renderedText(DefaultLayouts::folder() + QStringLiteral("/Natal.qkl"), &data, folder);
    const QString ephemeris = renderedText(DefaultLayouts::folder() + QStringLiteral("/Ephemeris.qkl"), &data, folder);
    QVERIFY(!natal.isEmpty() && !ephemeris.isEmpty());
    const QLocale c = QLocale::c();
    // Today at the report's place, whose clock stands at UTC: not the computer's today.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const QString printed = QStringLiteral("Printed ") + c.toString(today, dayFormat) + QLatin1Char(' ');
    QVERIFY2(natal.contains(QStringLiteral(" Born ") + c.toString(person.date, dayFormat) + QStringLiteral(" 13:00 UTC +0:00 ")), qPrintable(natal));
    for (const QString &text : {natal, ephemeris})
        QVERIFY2(text.contains(printed), qPrintable(printed + " not in: " + text));
    // The graph's captions: every few days of January 2027.
    int captions = 0;
    for (int day = 1; day <= 31; ++day)
        captions += ephemeris.contains(QLatin1Char(' ') + c.toString(QDate(2027, 1, day), dayFormat) + QLatin1Char(' ')) ? 1 : 0;
    QVERIFY2(captions >= 4, qPrintable(ephemeris));
    const QRegularExpression numericDate(QStringLiteral("\\b\\d{1,2}[./-]\\d{1,2}[./-]\\d{4}\\b"));
    for (const QString &text : {natal, ephemeris})
        QVERIFY2(!numericDate.match(text).hasMatch(), qPrintable(numericDate.match(text).captured() + " in: " + text));
}

// The shipped Transits layout's aspect periods are tall enough for their labels: the page of the
// table carries the label (transiting point and aspect) of many of its bars.
void TestPrintRender::transitPeriodsCarryLabels()
{
    ReportChartData data;
    const PersonalData local = ChartInputs::record(QStringLiteral("Here"), QDate(2027, 1, 5), QTime(9, 30), 1.0f, 48.8566, 2.3522);
    data.setAppPersonalData(ChartInputs::record(QStringLiteral("Ada Lovelace"), QDate(1992, 6, 15), QTime(13, 0), 0.0f,
                                                51.50853, -0.12574));
    data.setAppLocalData(local);
    data.setAppAstroSettings(ChartInputs::everyPoint());
    data.setAppDateTime(local.dateTime());
    const LayoutRenderer::Result rendered =
        LayoutRenderer::render(DefaultLayouts::folder() + QStringLiteral("/Transits.qkl"), &data, dir.filePath(QStringLiteral("labels-cache/")));
    QVERIFY2(rendered.complete, qPrintable(rendered.error));
    const QString pdf = dir.filePath(QStringLiteral("periods.pdf"));
    QString error;
    const QPageLayout sheet(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
    QVERIFY2(ReportPdf::write(pdf, {rendered.pages.constLast()}, sheet, &error), qPrintable(error));
    const QString text = pdfText(pdf);
    const QRegularExpression label(QStringLiteral("[\\x{2609}\\x{263D}\\x{263F}-\\x{2647}\\x{260A}\\x{260B}\\x{26B8}\\x{2BD3}] ?"
                                                  "[\\x{260C}\\x{260D}\\x{25B3}\\x{25A1}\\x{26B9}-\\x{26BC}\\x{2220}]"));
    int labels = 0;
    for (auto match = label.globalMatch(text); match.hasNext(); match.next())
        ++labels;
    QVERIFY2(labels >= 40, qPrintable(QString::number(labels) + " labels in: " + text));
}

void TestPrintRender::periodCaptionsInTheUsersOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("dayFormat");
    QTest::newRow("D.M.Y") << 0 << QStringLiteral("dd.MM");
    QTest::newRow("D-M-Y") << 1 << QStringLiteral("dd-MM");
    QTest::newRow("M.D.Y") << 2 << QStringLiteral("MM.dd");
    QTest::newRow("M-D-Y") << 3 << QStringLiteral("MM-dd");
}

// The day captions over the shipped Transits layout's aspect period table: day and month as
// numbers in the user's date order, with its separator, for the days of the report's month,
// left to right; the order chosen just before the render counts (the table is drawn on a worker).
void TestPrintRender::periodCaptionsInTheUsersOrder()
{
    QFETCH(int, order);
    QFETCH(QString, dayFormat);
    AppSettings::setIndexFormatDate(threadAppSettings(), order);
    const auto defaultOrder = qScopeGuard([] { AppSettings::setIndexFormatDate(threadAppSettings(), 0); });
    ReportChartData data;
    const PersonalData local = ChartInputs::record(QStringLiteral("Here"), QDate(2027, 1, 5), QTime(9, 30), 1.0f, 48.8566, 2.3522);
    data.setAppPersonalData(ChartInputs::record(QStringLiteral("Ada Lovelace"), QDate(1815, 12, 10), QTime(13, 0), 0.0f,
                                                51.50853, -0.12574));
    data.setAppLocalData(local);
    data.setAppAstroSettings(ChartInputs::everyPoint());
    data.setAppDateTime(local.dateTime());
    const LayoutRenderer::Result rendered = LayoutRenderer::record(DefaultLayouts::folder() + QStringLiteral("/Transits.qkl"), &data);
    QVERIFY2(rendered.complete, qPrintable(rendered.error));
    const LayoutRenderer::Page &page = rendered.pages.constLast();
    TextCapture capture(page.size);
    {
        QPainter painter(&capture);
        LayoutRenderer::play(page.picture, &painter);
    }
    QMap<double, QString> captions; // by x
    const QRegularExpression dayAndMonth(QStringLiteral("^\\d\\d[.-]\\d\\d$"));
    for (const TextCapture::Text &text : capture.texts())
        if (dayAndMonth.match(text.text).hasMatch())
            captions.insert(text.at.x(), text.text);
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days << QLocale::c().toString(QDate(2027, 1, day), dayFormat);
    QVERIFY2(captions.size() >= 8, qPrintable(QStringList(captions.values()).join(' ')));
    int last = -1;
    for (const QString &caption : captions) {
        const int day = days.indexOf(caption);
        QVERIFY2(day > last, qPrintable(caption + " among " + QStringList(captions.values()).join(' ')));
        last = day;
    }
}

// A shipped layout replaces the user's file of its name; the user's file, when it differs, is
// kept under a free name first.
void TestPrintRender::installKeepsTheUsersLayouts()
{
    const QString shipped = dir.filePath(QStringLiteral("shipped"));
    const QString users = dir.filePath(QStringLiteral("users"));
    QVERIFY(QDir().mkpath(shipped));
    QVERIFY(QDir().mkpath(users));
    QVERIFY(writeBytes(shipped + QStringLiteral("/Natal.qkl"), "new natal"));
    QVERIFY(writeBytes(shipped + QStringLiteral("/Map.qkl"), "new map"));
    QVERIFY(writeBytes(shipped + QStringLiteral("/notes.txt"), "not a layout"));
    QVERIFY(writeBytes(users + QStringLiteral("/Natal.qkl"), "my natal"));
    QVERIFY(writeBytes(users + QStringLiteral("/Natal backup.qkl"), "an older backup"));
    QVERIFY(writeBytes(users + QStringLiteral("/Map.qkl"), "new map"));
    QVERIFY(writeBytes(users + QStringLiteral("/Mine.qkl"), "mine"));

    bool ok = false;
    QStringList installed = DefaultLayouts::install(shipped, users, &ok);
    installed.sort();
    QVERIFY(ok);
    QCOMPARE(installed, QStringList({QStringLiteral("Map.qkl"), QStringLiteral("Natal.qkl")}));
    QCOMPARE(contentOf(users + QStringLiteral("/Natal.qkl")), QByteArray("new natal"));
    QCOMPARE(contentOf(users + QStringLiteral("/Natal backup2.qkl")), QByteArray("my natal"));
    QCOMPARE(contentOf(users + QStringLiteral("/Natal backup.qkl")), QByteArray("an older backup"));
    QCOMPARE(contentOf(users + QStringLiteral("/Mine.qkl")), QByteArray("mine"));
    QVERIFY(!QFile::exists(users + QStringLiteral("/Map backup.qkl"))); // the same file needs no copy
    QVERIFY(!QFile::exists(users + QStringLiteral("/notes.txt")));

    // A missing layout folder is made.
    const QString fresh = dir.filePath(QStringLiteral("fresh/Kelmarith"));
    QCOMPARE(DefaultLayouts::install(shipped, fresh, &ok).size(), 2);
    QVERIFY(ok);
}

void TestPrintRender::installOncePerVersion()
{
    const QString shipped = dir.filePath(QStringLiteral("versioned"));
    const QString users = dir.filePath(QStringLiteral("versioned-users"));
    QVERIFY(QDir().mkpath(shipped));
    QVERIFY(writeBytes(shipped + QStringLiteral("/Natal.qkl"), "natal"));
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QVERIFY(DefaultLayouts::installForNewVersion(settings, shipped, users));
    QCOMPARE(AppSettings::lastVersionWhereCopyDefaultChart(settings), GlobalOptions::versionProgram());
    QVERIFY(QFile::remove(users + QStringLiteral("/Natal.qkl")));
    // The same version again copies nothing.
    QVERIFY(!DefaultLayouts::installForNewVersion(settings, shipped, users));
    QVERIFY(!QFile::exists(users + QStringLiteral("/Natal.qkl")));
    // A copy that fails leaves the version unrecorded, so the next start tries again.
    AppSettings::setLastVersionWhereCopyDefaultChart(settings, QStringLiteral("1.0"));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("not-a-folder")), "x"));
    QVERIFY(DefaultLayouts::installForNewVersion(settings, shipped, dir.filePath(QStringLiteral("not-a-folder"))));
    QCOMPARE(AppSettings::lastVersionWhereCopyDefaultChart(settings), QStringLiteral("1.0"));
}

QTEST_MAIN(TestPrintRender)
#include "tst_printrender.moc"
