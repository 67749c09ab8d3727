#include "AppSettings.h"
#include "CalculateAspectPeriodTable.h"
#include "ChartInputs.h"
#include "CivilTime.h"
#include "EventWait.h"
#include "FormatDateTime.h"
#include "InfoControl.h"
#include "LayoutCatalogue.h"
#include "LayoutFiles.h"
#include "Mediator.h"
#include "ParserInfoText.h"
#include "Planet.h"
#include "ReadingControl.h"
#include "ReadingExport.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QWidget>
#include <QSignalSpy>
#include <QRegularExpressionMatchIterator>
#include <QRegularExpression>
#include <QBuffer>
#include <QTimer>
#include <QTest>

using ChartInputs::enabled;
using ChartInputs::inCity;
using ChartInputs::record;

namespace {

// Receives the files the controller asks the desktop to open.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

QString pdfText(const QString &path, int page = 0)
{
    QStringList arguments{"-layout"};
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    QProcess process;
    process.start("pdftotext", arguments << path << "-");
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pictureTag(int height)
{
    QImage image(10, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"10\" height=\"%2\">")
        .arg(QString::fromLatin1(bytes.toBase64()))
        .arg(height);
}

} // namespace

class TestInfoControl : public QObject
{
    Q_OBJECT

    QTemporaryDir out;
    OpenedFiles opened;

    // Closes the error box the controller shows, once it is up; counts it.
    int closedBoxes = 0;
    void closeNextBox()
    {
        QTimer::singleShot(50, this, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                ++closedBoxes;
                box->close();
            } else {
                closeNextBox();
            }
        });
    }

    bool exported(InfoControl *control, const QString &path, int format)
    {
        control->saveReportTo(path, format);
        if (!control->isSaveData())
            return false;
        return EventWait::until([&] { return !control->isSaveData(); }, 30000);
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        TestEnvironment::setComputerZone("Asia/Tokyo");
        // The exported files stay for a look when asked for.
        out.setAutoRemove(!qEnvironmentVariableIsSet("KELMARITH_KEEP_EXPORTS"));
        QDesktopServices::setUrlHandler("file", &opened, "open");
        // One layout with a picture of its own for the Sun in its sign, far larger than it is shown.
        LayoutSetting layout;
        layout.name = QStringLiteral("Pictured");
        LayoutCatalogue::makeDefaultLayout(layout);
        QImage picture(2600, 2600, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        for (LayoutField &field : layout.natalFields) {
            if (field.id == 1)
                field.images[0] = picture;
        }
        QVERIFY(LayoutFiles::writeLayoutFiles({layout}).isEmpty());
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

    // Each edge of a range is its own day's start at the present place, at that moment's offset:
    // a fixed offset, ranges across both changes of British summer time, and a day after which
    // Asuncion skips midnight (its first moment is then 01:00). "Now" is the present instant as
    // the place's clock reads it then, wherever the chart moment lies.
    void forecastRange_data()
    {
        QTest::addColumn<PersonalData>("local");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        const PersonalData fixed = record("here", {2024, 1, 31}, {15, 20}, -3.0f, -23.55, -46.63);
        const QDateTime present({2026, 12, 14}, {6, 0}, Qt::OffsetFromUTC, -3 * 3600);
        const QDateTime midnight({2024, 1, 31}, {0, 0}, Qt::OffsetFromUTC, -3 * 3600);
        QTest::newRow("now") << fixed << 0 << present << present;
        QTest::newRow("day") << fixed << 1 << midnight << midnight.addDays(1);
        QTest::newRow("week") << fixed << 2 << midnight << QDateTime({2024, 2, 7}, {0, 0}, Qt::OffsetFromUTC, -3 * 3600);
        QTest::newRow("month") << fixed << 3 << midnight << QDateTime({2024, 2, 29}, {0, 0}, Qt::OffsetFromUTC, -3 * 3600);
        const auto inZone = [](const QString &zone, const QDate &date) {
            return ChartInputs::inZone(QDateTime(date, QTime(12, 0)), zone, 0.0f, 51.5, -0.13);
        };
        const auto at = [](const QDate &date, int hour, int offsetHours) {
            return QDateTime(date, QTime(hour, 0), Qt::OffsetFromUTC, offsetHours * 3600);
        };
        QTest::newRow("London week into winter time")
            << inZone("Europe/London", {2024, 10, 25}) << 2 << at({2024, 10, 25}, 0, 1) << at({2024, 11, 1}, 0, 0);
        QTest::newRow("London month into summer time")
            << inZone("Europe/London", {2024, 3, 25}) << 3 << at({2024, 3, 25}, 0, 0) << at({2024, 4, 25}, 0, 1);
        QTest::newRow("London now in winter, the chart in summer time")
            << inZone("Europe/London", {2026, 7, 14}) << 0 << at({2026, 12, 14}, 9, 0) << at({2026, 12, 14}, 9, 0);
        QTest::newRow("Asuncion day before a skipped midnight")
            << inZone("America/Asuncion", {2023, 9, 30}) << 1 << at({2023, 9, 30}, 0, -4) << at({2023, 10, 1}, 1, -3);
    }

    void forecastRange()
    {
        QFETCH(PersonalData, local);
        QFETCH(int, period);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QDateTime from;
        QDateTime to;
        InfoControl::forecastRange(local, period, QDateTime({2026, 12, 14}, {9, 0}, Qt::UTC), &from, &to);
        QCOMPARE(from, begin);
        QCOMPARE(to, end);
        QCOMPARE(from.offsetFromUtc(), begin.offsetFromUtc());
        QCOMPARE(to.offsetFromUtc(), end.offsetFromUtc());
    }

    // A forecast week across the end of British summer time, asked while the chart moment lies in
    // summer time: every period's dates read as the London clock read them at each instant, as a
    // separate search over the same instants and the system's own zone rules give them.
    void forecastDatesAtTheirOwnOffsets()
    {
        InfoControl *control = ReadingControl::withLayouts();
        control->setIndexAstrologer(0);
        const PersonalData person = record("Zoe", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.4);
        const PersonalData london =
            ChartInputs::inZone(QDateTime({2024, 10, 25}, {12, 0}), "Europe/London", 0.0f, 51.5072, -0.1276);
        control->setIndexForecastPeriod(2);
        control->updateData(person, london, PersonalData(), UpdateAll);
        control->startCalculate();
        QVERIFY(EventWait::until([&] {
            return control->textGenerator()->runningThreads() == 0 && control->infoForecast().contains("Transits");
        }, 60000));
        const QString forecast = control->infoForecast();

        const QTimeZone zone("Europe/London");
        const auto shown = [&](const QDateTime &instant) {
            return formatDateTime(instant.toOffsetFromUtc(zone.offsetFromUtc(instant)), DateTimeMin);
        };
        QList<AspectPeriod> periods;
        auto *worker = new CalculateAspectPeriodTable;
        auto *runner = new ThreadCreate(worker);
        bool done = false;
        connect(worker, &CalculateAspectPeriodTable::result, this,
                [&](const QList<AspectPeriod> &found, const QMap<int, int> &, quint64) {
                    periods = found;
                    done = true;
                });
        AstroSettings settings;
        settings.majorAspects = true;
        worker->setAstroSettings(settings);
        worker->setPersonalData(person);
        worker->setLocalData(london);
        worker->setParameters(QDateTime({2024, 10, 24}, {23, 0}, Qt::UTC), QDateTime({2024, 11, 1}, {0, 0}, Qt::UTC),
                              1, 1, 0);
        runner->start();
        QVERIFY(EventWait::until([&] { return done; }, 60000));

        int afterTheChange = 0;
        for (const AspectPeriod &period : qAsConst(periods)) {
            // The default layout leaves out the nodes and Lilith.
            if (period.id1 > PointId::Pluto || period.id2 > PointId::Pluto)
                continue;
            const QString first = shown(period.begin);
            const QString last = shown(period.end);
            const QString dates = first == last ? first : first + " - " + last;
            QVERIFY2(forecast.contains(dates), qPrintable(period.name + ": " + dates));
            afterTheChange += period.end > QDateTime({2024, 10, 27}, {1, 0}, Qt::UTC) ? 1 : 0;
        }
        QVERIFY(afterTheChange > 0);
        control->setIndexForecastPeriod(0);
        InfoControl::release();
    }

    // The forecast is headed by what it is of: "now" by the present moment as the place's clock
    // reads it, not by the chart moment the wheel was moved to; a week by its first day; a month
    // by the days it covers.
    void forecastHeadingNamesItsOwnMoment()
    {
        InfoControl *control = ReadingControl::withLayouts();
        control->setIndexAstrologer(0);
        const PersonalData person = record("Zoe", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.4);
        const PersonalData london =
            ChartInputs::inZone(QDateTime({2026, 7, 14}, {12, 0}), "Europe/London", 0.0f, 51.5072, -0.1276);
        const QString chartMoment = formatDateTime(london.dateTime(), DateTimeSec);
        const auto forecastOf = [&](int period, const PersonalData &place) {
            control->setIndexForecastPeriod(period);
            control->updateData(person, place, PersonalData(), UpdateAll);
            control->startCalculate();
            EventWait::until([&] {
                return control->textGenerator()->runningThreads() == 0 && control->infoForecast().contains("Transits");
            }, 60000);
            return control->infoForecast();
        };

        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QString now = forecastOf(0, london);
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QVERIFY(now.contains("Transits"));
        QVERIFY2(!now.contains(chartMoment), qPrintable(chartMoment));
        bool named = false;
        for (QDateTime instant = before.addSecs(-1); instant <= after.addSecs(1); instant = instant.addSecs(1))
            named = named || now.contains(person.name + QChar(0x2069) + ", " + formatDateTime(CivilTime::localTime(london, instant), DateTimeSec));
        QVERIFY2(named, qPrintable(now.left(600)));

        const QString week = forecastOf(2, london);
        QVERIFY(!week.contains(chartMoment));
        QVERIFY(week.contains(person.name + QChar(0x2069) + ", " + formatDateTime(london.dateTime(), DateOnly) + "<"));

        // A month by the calendar month it is, or by its first and last day where it runs into
        // the next month.
        const QString month = forecastOf(3, london);
        QVERIFY(!month.contains(chartMoment));
        const QString monthSpan = formatDateTime(london.dateTime(), DateOnly) + " - "
            + formatDateTime(QDateTime({2026, 8, 13}, {12, 0}), DateOnly);
        QVERIFY2(month.contains(person.name + QChar(0x2069) + ", " + monthSpan + "<"), qPrintable(month.left(600)));
        const PersonalData firstOfMarch =
            ChartInputs::inZone(QDateTime({2031, 3, 1}, {12, 0}), "Europe/London", 0.0f, 51.5072, -0.1276);
        const QString march = forecastOf(3, firstOfMarch);
        QVERIFY2(march.contains(person.name + QChar(0x2069) + ", March 2031<"), qPrintable(march.left(600)));
        control->setIndexForecastPeriod(0);
        InfoControl::release();
    }

    // Choices: the report type and layout are stored, the period is not but recalculates.
    void choices()
    {
        InfoControl *control = ReadingControl::withLayouts();
        QCOMPARE(control->listAstrologer(), (QStringList{"Default", "Pictured"}));
        QSignalSpy typeChanged(control, &InfoControl::indexTypeReportChanged);
        QSignalSpy forecastChanged(control, &InfoControl::infoForecastChanged);
        control->setIndexTypeReport(3);
        QCOMPARE(typeChanged.count(), 1);
        QCOMPARE(forecastChanged.count(), 0);
        AppSettings *settings = AppSettings::instance();
        QCOMPARE(AppSettings::indexTypeReport(*settings), 3);
        control->setIndexTypeReport(3);
        QCOMPARE(typeChanged.count(), 1);

        QSignalSpy periodChanged(control, &InfoControl::indexForecastPeriodChanged);
        control->setIndexForecastPeriod(2);
        control->setIndexForecastPeriod(2);
        QCOMPARE(periodChanged.count(), 1);
        control->setIndexForecastPeriod(0);

        control->setIndexAstrologer(1);
        QCOMPARE(AppSettings::indexInfoPlanet(*settings), 1);
        control->setIndexAstrologer(5);
        QCOMPARE(control->indexAstrologer(), 1);
        control->setIndexTypeReport(0);
        AppSettings::release();
        InfoControl::release();
        QCOMPARE(InfoControl::useCount(), 0);
    }

    // The page's calculation, end to end, and both exports of its readings.
    void readingsAndExports()
    {
        InfoControl *control = ReadingControl::withLayouts();
        QCOMPARE(control->indexAstrologer(), 1);
        const PersonalData person =
            inCity(record(QStringLiteral("Zoë Ångström"), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.4), "Berlin", "Berlin", "Germany");
        const PersonalData partner = enabled(record("Ben", {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.0));
        const PersonalData local = record("here", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
        control->updateData(person, local, partner, UpdateAspect);
        control->updateData(person, local, partner, UpdateAll);
        QSignalSpy finished(control, &InfoControl::parserFinished);
        control->startCalculate();
        QVERIFY(EventWait::until([&] {
            return control->textGenerator()->runningThreads() == 0 && control->infoKelmarith().contains("<b><i>Sun in")
                && control->infoForecast().contains("Transits") && control->infoSynastry().contains("Compatibility");
        }, 60000));
        QVERIFY(finished.count() >= 1);
        QVERIFY(control->infoKelmarith().contains("Zoë Ångström"));

        // HTML: UTF-8 with a charset, pictures as data URIs, the text whole.
        const QString htmlPath = out.filePath("reading.html");
        QVERIFY(exported(control, htmlPath, ReadingExport::Html));
        QCOMPARE(opened.urls.value(0), QUrl::fromLocalFile(htmlPath));
        QFile html(htmlPath);
        QVERIFY(html.open(QIODevice::ReadOnly));
        QVERIFY(html.read(30).startsWith("<html><meta charset=\"utf-8\">"));
        QProcess parser;
        parser.start("python3", {"-c", R"(
import html.parser, sys
class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.images = []; self.text = []
    def handle_starttag(self, tag, attrs):
        if tag == "img": self.images.append(dict(attrs).get("src", ""))
    def handle_data(self, data): self.text.append(data)
reader = Reader()
reader.feed(open(sys.argv[1], encoding="utf-8").read())
print(len(reader.images), all(s.startswith("data:image/png;base64,") for s in reader.images))
print(" ".join(reader.text))
)", htmlPath});
        QVERIFY(parser.waitForFinished(30000));
        const QString parsed = QString::fromUtf8(parser.readAllStandardOutput());
        QVERIFY2(parsed.startsWith("1 True"), qPrintable(parsed.left(40)));
        QVERIFY(parsed.contains("Zoë Ångström"));
        QVERIFY(parsed.contains("Kelmarith birthday chart"));
        QVERIFY(parsed.contains("Compatibility, Synastry"));

        // PDF of the natal reading: its headings and a section's words.
        control->setIndexTypeReport(1);
        const QString pdfPath = out.filePath("reading.pdf");
        QVERIFY(exported(control, pdfPath, ReadingExport::Pdf));
        QCOMPARE(opened.urls.value(1), QUrl::fromLocalFile(pdfPath));
        const QString text = pdfText(pdfPath);
        QVERIFY(text.contains("Kelmarith birthday chart"));
        QVERIFY(text.contains("Zoë Ångström"));
        QVERIFY(text.contains("Sun in zodiac"));
        QVERIFY(!text.contains("Transits"));
        QVERIFY(text.count('\f') >= 2);
        QProcess render;
        render.start("pdftoppm", {"-f", "1", "-l", "1", "-r", "40", "-png", pdfPath, out.filePath("page")});
        QVERIFY(render.waitForFinished(30000));
        const QStringList pages = QDir(out.path()).entryList({"page-*.png"});
        QCOMPARE(pages.size(), 1);
        const QImage page(out.filePath(pages.first()));
        QVERIFY(!page.isNull());
        QVERIFY(page.pixel(page.width() / 2, 2) == qRgb(255, 255, 255));

        // A file that cannot be written: an error box, nothing opened, the message gone.
        closeNextBox();
        QVERIFY(exported(control, "/proc/no/such/reading.html", ReadingExport::Html));
        QCOMPARE(closedBoxes, 1);
        QCOMPARE(opened.urls.size(), 2);
        QVERIFY(!control->isSaveData());
        // Neither format: no export, no message.
        control->saveReportTo(out.filePath("reading.txt"), 0);
        QVERIFY(!control->isSaveData());
        InfoControl::release();
    }

    // The layout's picture is made once, off the window's thread, at the size the reading shows
    // it: new periods and choosing the layout again show it without making it again.
    void layoutPictureMadeOnceAtItsShownSize()
    {
        InfoControl *control = ReadingControl::withLayouts();
        control->setIndexAstrologer(1);
        control->setIndexForecastPeriod(0);
        const PersonalData person = record("Zoe", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.4);
        const PersonalData local = record("here", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
        control->updateData(person, local, PersonalData(), UpdateAll);
        const QRegularExpression layoutPicture(
            QStringLiteral("<img src = \"data:image/png;base64,([^\"]*)\" height=\"(\\d+)\" width=\"(\\d+)\" "
                           "style=\"padding-left: 15px;\" align=\"right\"/>"));
        const auto readingsDone = [&](bool pictured) {
            return EventWait::until([&] {
                return control->textGenerator()->runningThreads() == 0 && control->infoKelmarith().contains("Sun in")
                    && control->infoForecast().contains("Transits")
                    && layoutPicture.match(control->infoKelmarith()).hasMatch() == pictured;
            }, 60000);
        };
        control->startCalculate();
        QVERIFY(readingsDone(true));
        const QRegularExpressionMatch tag = layoutPicture.match(control->infoKelmarith());
        const QImage carried = QImage::fromData(QByteArray::fromBase64(tag.captured(1).toLatin1()), "PNG");
        QCOMPARE(carried.size(), QSize(tag.captured(3).toInt(), tag.captured(2).toInt()));
        QVERIFY(carried.width() <= 2600 / 2);

        for (int period : {1, 2, 3, 0}) {
            control->setIndexForecastPeriod(period);
            QVERIFY(readingsDone(true));
        }
        control->setIndexAstrologer(0);
        QVERIFY(readingsDone(false));
        control->setIndexAstrologer(1);
        QVERIFY(readingsDone(true));
        const LayoutPictureCache &pictures = control->textGenerator()->layoutPictures();
        QCOMPARE(pictures.madeCount(), 1);
        QCOMPARE(pictures.madeOnMainThread(), 0);
        InfoControl::release();
    }

    // A name holding markup is text in every reading and in both exports; a reading with
    // nothing in it is not exported at all but told why.
    void markupInNamesAndEmptyExports()
    {
        const QString hostile = QStringLiteral("Eve <img src=x onerror=alert(1)><script>alert(2)</script><u>Smith");
        InfoControl *control = ReadingControl::withLayouts();
        control->setIndexAstrologer(0);
        const PersonalData person = inCity(record(hostile, {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.4), hostile, hostile, hostile);
        const PersonalData partner = enabled(record(hostile, {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.0));
        const PersonalData local = record("here", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
        control->updateData(person, local, partner, UpdateAll);
        control->startCalculate();
        QVERIFY(EventWait::until([&] {
            return control->textGenerator()->runningThreads() == 0 && control->infoKelmarith().contains("Sun in")
                && control->infoForecast().contains("Transits") && control->infoSynastry().contains("Compatibility");
        }, 60000));
        for (const QString &reading : {control->infoKelmarith(), control->infoForecast(), control->infoSynastry()}) {
            QVERIFY(reading.contains("Eve &lt;img src=x onerror=alert(1)&gt;&lt;script&gt;"));
            QVERIFY(!reading.contains("<script") && !reading.contains("<img src=x") && !reading.contains("<u>"));
        }

        control->setIndexTypeReport(0);
        const QString htmlPath = out.filePath("hostile.html");
        QVERIFY(exported(control, htmlPath, ReadingExport::Html));
        QFile html(htmlPath);
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(html.readAll());
        // The natal, forecast and synastry headings all name the person.
        QVERIFY(written.count("Eve &lt;img src=x onerror=alert(1)&gt;&lt;script&gt;alert(2)&lt;/script&gt;&lt;u&gt;Smith") >= 3);
        QVERIFY(!written.contains("<script") && !written.contains("<img src=x") && !written.contains("<u>"));
        // The markers the PDF pages are cut by are no part of the file.
        QVERIFY(!written.contains("SEPORATOR") && !written.contains("<!--PARAGRAPH") && !written.contains("<!--SUBTITLE"));

        const QString pdfPath = out.filePath("hostile.pdf");
        QVERIFY(exported(control, pdfPath, ReadingExport::Pdf));
        const QString text = pdfText(pdfPath);
        QVERIFY2(text.contains(hostile.left(40)), qPrintable(text.left(400)));

        // No partner: the synastry reading is empty, and nothing is written or opened.
        control->updateData(person, local, PersonalData(), UpdateAll);
        control->startCalculate();
        QVERIFY(EventWait::until([&] {
            return control->textGenerator()->runningThreads() == 0 && control->infoForecast().contains("Transits");
        }, 60000));
        QCOMPARE(control->infoSynastry(), QString());
        control->setIndexTypeReport(3);
        const int openedBefore = opened.urls.size();
        const int boxesBefore = closedBoxes;
        closeNextBox();
        for (int format : {int(ReadingExport::Pdf), int(ReadingExport::Html)}) {
            const QString path = out.filePath(format == ReadingExport::Pdf ? "empty.pdf" : "empty.html");
            if (format == ReadingExport::Html)
                closeNextBox();
            QVERIFY(exported(control, path, format));
            QVERIFY(!QFileInfo::exists(path));
        }
        QTRY_COMPARE(closedBoxes, boxesBefore + 2);
        QCOMPARE(opened.urls.size(), openedBefore);
        control->setIndexTypeReport(0);
        InfoControl::release();
    }

    // Reading PDFs are on the paper of the locale.
    void pdfPaper_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("paper");
        QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates) << "612 x 792 pts (letter)";
        QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany) << "595 x 842 pts (A4)";
    }
    void pdfPaper()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, paper);
        const QLocale before;
        QLocale::setDefault(locale);
        const QString path = out.filePath("paper.pdf");
        QString error;
        const bool written = ReadingExport::writePdf(path, "<!--SEPORATOR_BLOCK-->Words", &error);
        QLocale::setDefault(before);
        QVERIFY(written);
        QProcess info;
        info.start("pdfinfo", {path});
        QVERIFY(info.waitForFinished(30000));
        const QString printed = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(printed.contains(QRegularExpression("Page size: +" + QRegularExpression::escape(paper))), qPrintable(printed));
    }

    // A person change: the forecast is made of the new person's periods only. The natal reading
    // comes long before a month of periods, and no forecast may stand under the new name
    // before them.
    void personChangeShowsOnlyTheNewForecast()
    {
        InfoControl *control = ReadingControl::withLayouts();
        const PersonalData first = record(QStringLiteral("First"), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.4);
        const PersonalData second = record(QStringLiteral("Second"), {1962, 1, 9}, {3, 10}, -3.0f, -23.55, -46.63);
        const PersonalData local = record("here", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
        auto settled = [&] {
            return EventWait::until([&] {
                return control->textGenerator()->runningThreads() == 0 && control->infoForecast().contains("Transits");
            }, 60000);
        };
        control->setIndexForecastPeriod(3);
        control->updateData(first, local, PersonalData(), UpdateAll);
        control->startCalculate();
        QVERIFY(settled());
        const QString firstForecast = control->infoForecast();

        QStringList shown;
        connect(control, &InfoControl::infoForecastChanged, this, [&] { shown << control->infoForecast(); });
        control->updateData(second, local, PersonalData(), UpdateAll);
        control->startCalculate();
        QVERIFY(settled());
        const QString secondForecast = control->infoForecast();
        QVERIFY(secondForecast.contains("Second"));
        QVERIFY(secondForecast != QString(firstForecast).replace("First", "Second"));
        for (const QString &forecast : qAsConst(shown))
            QVERIFY2(forecast.isEmpty() || forecast == secondForecast, qPrintable(forecast.left(300)));
        disconnect(control, &InfoControl::infoForecastChanged, this, nullptr);
        control->setIndexForecastPeriod(0);
        InfoControl::release();
    }

    // A block that ends below 60 % of its page sends the next block to a new page; a part
    // followed by a paragraph part breaks only in the last tenth.
    void pageBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pageOfMarker");
        const QString block = "<!--SEPORATOR_BLOCK-->";
        const QString part = "<!--SEPORATOR-->";
        QTest::newRow("block at 70 %") << block + pictureTag(500) + block + "MARKER" << 2;
        QTest::newRow("block at 50 %") << block + pictureTag(350) + block + "MARKER" << 1;
        QTest::newRow("part at 95 % before a paragraph") << block + pictureTag(680) + part + "<!--PARAGRAPH-->MARKER" << 2;
        QTest::newRow("part at 85 % before a paragraph") << block + pictureTag(610) + part + "<!--PARAGRAPH-->MARKER" << 1;
        QTest::newRow("part at 80 % before a subtitle") << block + pictureTag(570) + part + "<!--SUBTITLE-->MARKER" << 2;
    }

    void pageBreaks()
    {
        QFETCH(QString, text);
        QFETCH(int, pageOfMarker);
        const QString path = out.filePath("breaks.pdf");
        QString error;
        QVERIFY(ReadingExport::writePdf(path, text, &error));
        QVERIFY(pdfText(path, pageOfMarker).contains("MARKER"));
    }

    // Every line of a reading is printed once: a line that meets a page break stands on one
    // page only, in the text of the PDF as on paper. Each word is numbered, so a repeated or
    // lost line shows as a number found twice or not at all.
    void everyLineOnce_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("paragraphWords");
        QTest::newRow("body text") << QString() << 60;
        QTest::newRow("long paragraphs") << QString() << 900;
        QTest::newRow("large type") << "font-size:17pt" << 45;
        QTest::newRow("small type") << "font-size:7pt" << 120;
    }
    void everyLineOnce()
    {
        QFETCH(QString, style);
        QFETCH(int, paragraphWords);
        const int words = 6000;
        QString text;
        for (int word = 0; word < words; ++word) {
            if (word % paragraphWords == 0)
                text += (word > 0 ? "</p>" : "") + QStringLiteral("<!--SEPORATOR_BLOCK--><p style=\"%1\">").arg(style);
            text += QStringLiteral("w%1 ").arg(word, 5, 10, QChar('0'));
        }
        text += "</p>";
        const QString path = out.filePath("lines.pdf");
        QString error;
        QVERIFY(ReadingExport::writePdf(path, text, &error));
        QProcess process;
        process.start("pdftotext", {path, "-"});
        QVERIFY(process.waitForFinished(30000));
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY(printed.count('\f') >= 3);
        QVector<int> seen(words, 0);
        QRegularExpressionMatchIterator found = QRegularExpression("w(\\d{5})").globalMatch(printed);
        while (found.hasNext()) {
            const int word = found.next().captured(1).toInt();
            QVERIFY(word < words);
            ++seen[word];
        }
        for (int word = 0; word < words; ++word)
            QVERIFY2(seen.at(word) == 1, qPrintable(QStringLiteral("w%1 printed %2 times").arg(word).arg(seen.at(word))));
    }

    // The chosen layout is kept by its file's name: a layout file put into the folder outside the
    // program moves the others in the list at the next start, never the choice. A store of an
    // older version, which holds only the position, is read once and holds the name from then on.
    void layoutChoiceKeptByFileName()
    {
        QCOMPARE(InfoControl::useCount(), 0);
        const QString folder = LayoutFiles::folder();
        const QString suffix = LayoutFiles::suffix();
        const QString pictured = folder + "Pictured" + suffix;
        const QStringList added{"Mine", "Added", "Before"};
        const auto addOutside = [&](const QString &name) { return QFile::copy(pictured, folder + name + suffix); };
        const auto chosenAtStart = [] {
            InfoControl *control = ReadingControl::withLayouts();
            const QString chosen = control->listAstrologer().value(control->indexAstrologer());
            InfoControl::release();
            return chosen;
        };
        AppSettings *settings = AppSettings::instance();

        QVERIFY(addOutside("Mine"));
        InfoControl *control = ReadingControl::withLayouts();
        QCOMPARE(control->listAstrologer(), (QStringList{"Default", "Mine", "Pictured"}));
        control->setIndexAstrologer(1);
        InfoControl::release();
        QVERIFY(addOutside("Added"));
        QCOMPARE(chosenAtStart(), QString("Mine"));
        QCOMPARE(AppSettings::readingLayoutFile(*settings), "Mine" + suffix);

        // An older version's store: "Pictured" by its place in the list, the name not yet there.
        settings->remove("settings/readingLayoutFile");
        AppSettings::setIndexInfoPlanet(*settings, 3);
        QCOMPARE(chosenAtStart(), QString("Pictured"));
        QCOMPARE(AppSettings::readingLayoutFile(*settings), "Pictured" + suffix);
        QVERIFY(addOutside("Before"));
        QCOMPARE(chosenAtStart(), QString("Pictured"));

        // The built-in layout is stored as such, and a chosen layout whose file is gone gives way
        // to it.
        control = ReadingControl::withLayouts();
        control->setIndexAstrologer(0);
        InfoControl::release();
        QCOMPARE(AppSettings::readingLayoutFile(*settings), QString());
        QCOMPARE(chosenAtStart(), QString("Default"));
        control = ReadingControl::withLayouts();
        control->setIndexAstrologer(control->listAstrologer().indexOf("Mine"));
        InfoControl::release();
        QVERIFY(QFile::remove(folder + "Mine" + suffix));
        QCOMPARE(chosenAtStart(), QString("Default"));

        for (const QString &name : added)
            QFile::remove(folder + name + suffix);
        AppSettings::release();
    }
};

QTEST_MAIN(TestInfoControl)
#include "tst_infocontrol.moc"
