#include "AppSettings.h"
#include "AspectGrid.h"
#include "AspectPeriodTable.h"
#include "AstroSettingsObjectCommon.h"
#include "CalculateAspectGrid.h"
#include "CalculateAspectPeriodTable.h"
#include "ChartInputs.h"
#include "CivilMoment.h"
#include "ControlPersonalData.h"
#include "ControlWidgetAspect.h"
#include "ControlWidgetWheel.h"
#include "EphemerisChartQml.h"
#include "EphemerisTable.h"
#include "EventWait.h"
#include "FormatDateTime.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "MainWindowFixture.h"
#include "Mediator.h"
#include "MessageCollector.h"
#include "PainterLetter.h"
#include "Planets.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"
#include "UserDataSamples.h"
#include "ZodiacSign.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

// A tour of the main window as a new user takes it: each page opened cold (its first visit after
// the start), what it shows checked against a separate worker run or swetest at the page's own
// moment, then again after a visit elsewhere and after a change of the user's data. Every
// warning fails the step that caused it. ctest runs the suite under several computer zones (TZ),
// some of which skip a midnight; nothing on any page may follow the computer's zone.
namespace {

// The present place observes summer time, the person another zone's, the partner a fixed offset.
const PersonalData person =
    ChartInputs::inCity(ChartInputs::inZone(QDateTime(QDate(1985, 6, 20), QTime(8, 15)), "America/Santiago", 0.0f,
                                            -33.4489, -70.6693),
                        "Santiago", "Region", "Chile");
const PersonalData partner = ChartInputs::enabled(ChartInputs::inCity(
    ChartInputs::record("Sam", QDate(1980, 5, 17), QTime(14, 30), 10.0f, -33.8688, 151.2093), "Sydney", "NSW",
    "Australia"));

PersonalData london()
{
    PersonalData here = UserDataSamples::presentPlace("London", "51.5072", "0.1276", "Europe/London");
    here.date = QDate(2024, 7, 15);
    here.time = QTime(12, 0);
    return here;
}

// The user's own chart settings: more than the ten planets a fresh settings object has.
AstroSettings userSettings()
{
    AstroSettings settings;
    settings.majorAspects = true;
    settings.lilith = true;
    settings.ascendingNode = true;
    return settings;
}

const QString degreeMark = QString(QChar(ushort(0xF526)));

QString cellOf(double longitude)
{
    const int sign = int(std::floor(longitude / 30.0));
    const double degree = longitude - 30.0 * sign;
    const qint64 minutes = qint64(std::floor(degree * 60.0));
    return QStringLiteral("%1 %2%3%4'").arg(zodiacSignAt(sign).glyph).arg(minutes / 60).arg(degreeMark).arg(minutes % 60);
}

// A reference this close to a minute's boundary may print either side of it.
QStringList cellCandidates(double longitude)
{
    const double boundary = 0.005 / 3600.0;
    QStringList texts{cellOf(std::fmod(longitude - boundary + 360.0, 360.0)), cellOf(longitude),
                      cellOf(std::fmod(longitude + boundary, 360.0))};
    texts.removeDuplicates();
    return texts;
}

// What a grid shows: its point ids and its aspects, comparable across runs.
QStringList gridContent(const QList<Planet> &points, const QList<Aspect> &aspects)
{
    QStringList content;
    for (const Planet &point : points)
        content << QStringLiteral("point %1").arg(point.id);
    for (const Aspect &aspect : aspects)
        content << AspectGrid::aspectKey(aspect);
    content.sort();
    return content;
}

QStringList gridWorkerRun(const PersonalData &personal, const PersonalData &local, const PersonalData &partnerData,
                          int type, const AstroSettings &settings)
{
    auto *worker = new CalculateAspectGrid;
    auto *creator = new ThreadCreate(worker);
    QStringList content;
    bool done = false;
    QObject receiver;
    QObject::connect(worker, &CalculateAspectGrid::result, &receiver,
                     [&](const QList<Planet> &points, const QList<Aspect> &aspects, quint64) {
                         content = gridContent(points, aspects);
                         done = true;
                     });
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setPartnerData(partnerData);
    worker->setTypeNatal(type);
    worker->setAstroSettings(settings);
    creator->start();
    EventWait::until([&] { return done; }, 60000);
    return content;
}

// A period as comparable text: the pair, the aspect and its instants.
QString periodText(const AspectPeriod &period)
{
    return QStringLiteral("%1-%2 %3 %4 - %5")
        .arg(period.id1)
        .arg(period.id2)
        .arg(period.name, period.begin.toUTC().toString(Qt::ISODate), period.end.toUTC().toString(Qt::ISODate));
}

QStringList periodWorkerRun(const QDateTime &start, const QDateTime &end, int step, int table,
                            const PersonalData &local, const AstroSettings &settings)
{
    auto *worker = new CalculateAspectPeriodTable;
    auto *creator = new ThreadCreate(worker);
    QStringList texts;
    bool done = false;
    QObject receiver;
    QObject::connect(worker, &CalculateAspectPeriodTable::result, &receiver,
                     [&](const QList<AspectPeriod> &periods, const QMap<int, int> &, quint64) {
                         for (const AspectPeriod &period : periods)
                             texts << periodText(period);
                         done = true;
                     });
    worker->setPersonalData(person);
    worker->setLocalData(local);
    worker->setPartnerData(partner);
    worker->setAstroSettings(settings);
    worker->setParameters(start, end, step, table, 0);
    creator->start();
    EventWait::until([&] { return done; }, 120000);
    texts.sort();
    return texts;
}

// The offset the present place's clock has at an instant.
int londonOffsetAt(const QDateTime &instant)
{
    const QDateTime utc = instant.toUTC();
    // British summer time: from 01:00 UTC on the last Sunday of March to 01:00 UTC on the last
    // Sunday of October.
    const auto lastSunday = [](int year, int month) {
        QDate day(year, month, QDate(year, month, 1).daysInMonth());
        while (day.dayOfWeek() != Qt::Sunday)
            day = day.addDays(-1);
        return QDateTime(day, QTime(1, 0), Qt::UTC);
    };
    const int year = utc.date().year();
    return utc >= lastSunday(year, 3) && utc < lastSunday(year, 10) ? 3600 : 0;
}

} // namespace

class TestTour : public QObject
{
    Q_OBJECT

    MainWindowFixture window;
    Mediator *mediator = nullptr;
    QElapsedTimer clock;
    // What the Mediator's last broadcast carried: the records every page computes from.
    PersonalData shownPerson;
    PersonalData shownLocal;
    PersonalData shownPartner;

    // The present as the present place's clock reads it.
    QDateTime present() const { return CivilMoment::of(shownLocal, QDateTime::currentDateTimeUtc()); }

    QObject *object(const char *name, QObject *under = nullptr) const
    {
        QObject *found = (under ? under : window.root())->findChild<QObject *>(name);
        if (!found)
            qFatal("no object %s", name);
        return found;
    }
    QQuickItem *item(const char *name, QObject *under = nullptr) const
    {
        return qobject_cast<QQuickItem *>(object(name, under));
    }
    ControlPersonalData *data() const { return qobject_cast<ControlPersonalData *>(window.context("cPersData")); }
    void goTo(const char *button)
    {
        QVERIFY2(window.click(item(button)), button);
        QTest::qWait(50);
    }
    bool isMade(const char *page) const { return item(page)->property("made").toBool(); }

    EphemerisTable *table() const { return qobject_cast<EphemerisTable *>(object("ephemerisTable")); }
    EphemerisChartQml *graph() const { return qobject_cast<EphemerisChartQml *>(object("ephemerisChart")); }
    AspectGrid *grid() const { return qobject_cast<AspectGrid *>(object("aspectsPageGrid")); }
    ControlWidgetAspect *aspectControl() const { return qobject_cast<ControlWidgetAspect *>(object("aspectControl")); }
    AspectPeriodTable *periodTable() const { return qobject_cast<AspectPeriodTable *>(object("periodTable")); }

    // Every cell of the monthly table against swetest at the table's midnights and offset, the
    // columns those of the user's chart settings.
    void verifyTableCells(const QDate &month)
    {
        EphemerisTable *shown = table();
        QVERIFY(EventWait::until(
            [&] { return shown->rowCount() == month.daysInMonth() && shown->dateList().first().date() == month; },
            30000));
        const QList<int> ids = mediator->astroSettings(QString()).planetIds(false);
        QCOMPARE(shown->columnCount(), ids.size());
        const int offset = int(std::lround(shown->utc() * 3600.0));
        const QDateTime first = QDateTime(month, QTime(0, 0), Qt::OffsetFromUTC, offset).toUTC();
        const QList<SwetestReference::Moment> reference = SwetestReference::series(first, shown->rowCount(), 86400);
        for (int row = 0; row < shown->rowCount(); ++row) {
            QCOMPARE(shown->dateList().at(row).toUTC(), reference.at(row).ut);
            for (int column = 0; column < shown->columnCount(); ++column) {
                const int id = shown->ephemerisList().at(column).id;
                const QString text = shown->cellText(row + 1, column + 1);
                const QStringList expected = cellCandidates(reference.at(row).point(id).x());
                QVERIFY2(expected.contains(text), qPrintable(QStringLiteral("day %1 point %2: %3 not in %4")
                                                                 .arg(row + 1)
                                                                 .arg(id)
                                                                 .arg(text, expected.join(" | "))));
            }
        }
    }

    // The grid of the aspects page against a worker run for the page's moment and chart type.
    void verifyGrid()
    {
        AspectGrid *shown = grid();
        const QDateTime moment = aspectControl()->dateAspectGrid();
        QCOMPARE(shown->currentDate(), moment.toString(dateTimeFormat(DateTimeSec)));
        QCOMPARE(item("gridDate")->property("value").toString(), moment.toString(dateTimeFormat(DateTimeSec)));
        PersonalData local = shownLocal;
        local.date = moment.date();
        local.time = moment.time();
        const QStringList expected = gridWorkerRun(shownPerson, local, shownPartner,
                                                   shown->typePlanetPosition(), mediator->astroSettings(QString()));
        QVERIFY(!expected.isEmpty());
        QVERIFY(EventWait::until([&] { return gridContent(shown->points(), shown->aspects()) == expected; }, 20000));
        // And it stays so: no later request of another moment wins.
        QTest::qWait(300);
        QCOMPARE(gridContent(shown->points(), shown->aspects()), expected);
    }

    // Runs the page's period search for a range and waits for its bars.
    void calculatePeriods(const QString &start, const QString &end, int type)
    {
        item("periodStart")->setProperty("value", start);
        item("periodEnd")->setProperty("value", end);
        item("periodType")->setProperty("currentIndex", type);
        item("periodStep")->setProperty("currentIndex", 2);
        QSignalSpy finished(periodTable(), &AspectPeriodTable::stopCalculate);
        QVERIFY(QMetaObject::invokeMethod(object("periodCalculate"), "clicked"));
        QVERIFY(!item("periodIncorrectSettings")->isVisible());
        QVERIFY(EventWait::until([&] { return finished.count() > 0; }, 120000));
        QVERIFY(EventWait::until([&] { return !periodTable()->barItems().isEmpty(); }, 10000));
    }

    // The wheel's chart moment, typed and shown as on the wheel page.
    void showOnWheel(const QString &moment)
    {
        goTo("buttonWheel");
        auto *wheel = qobject_cast<ControlWidgetWheel *>(object("wheelControl"));
        wheel->setProperty("currentDate", moment);
        wheel->showDatePos();
    }

private slots:
    void initTestCase()
    {
        clock.start();
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        qInfo("computer zone: %s", qgetenv("TZ").isEmpty() ? "(TZ unset)" : qgetenv("TZ").constData());
        {
            const std::unique_ptr<QSettings> settings = constructAppSettings();
            AppSettings::setPrevMajorVersionProgram(*settings, GlobalOptions::majorVersion());
            AppSettings::setAstroSettings(*settings, QStringLiteral("natalChart"), userSettings());
            ControlPersonalData entered;
            UserDataSamples::enter(entered, london(), person, {partner});
        }
        MessageCollector::install();
        mediator = Mediator::instance();
        connect(mediator, &Mediator::dataUpdate, this,
                [this](const PersonalData &personal, const PersonalData &local, const PersonalData &partnerRecord) {
                    shownPerson = personal;
                    shownLocal = local;
                    shownPartner = partnerRecord;
                });
        QVERIFY(window.open(QSize(1280, 800)));
        window.hideStartMessages();
        QVERIFY(shownLocal.dateTime().isValid());
    }

    void cleanupTestCase()
    {
        Mediator::release();
        window.close();
        MessageCollector::uninstall();
        qInfo("tour took %lld ms", clock.elapsed());
    }

    void init() { MessageCollector::collected.clear(); }

    // No step of the tour may cause a warning (a QML error shows up only as one).
    void cleanup()
    {
        QStringList warnings = MessageCollector::collected;
        // The offscreen platform opens pop-up windows without taking mouse and keyboard.
        warnings.removeAll(QStringLiteral("This plugin does not support grabbing the mouse"));
        warnings.removeAll(QStringLiteral("This plugin does not support grabbing the keyboard"));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // First open: this month at the present place, in the user's chart settings, every cell as
    // swetest has it; then a month whose first midnight some computer zones skip, and back to
    // the current month by the page's button.
    void ephemerisTableOnFirstOpen()
    {
        QVERIFY(!isMade("pageEphemerisTable"));
        goTo("buttonEphemerisTable");
        const QDate today = present().date();
        QCOMPARE(table()->year(), today.year());
        QCOMPARE(table()->month(), today.month());
        verifyTableCells(QDate(today.year(), today.month(), 1));

        object("spinYear")->setProperty("value", 2023);
        object("spinMonth")->setProperty("value", 10);
        verifyTableCells(QDate(2023, 10, 1));

        QVERIFY(QMetaObject::invokeMethod(object("buttonCurrentDate"), "clicked"));
        QCOMPARE(table()->month(), today.month());
        verifyTableCells(QDate(today.year(), today.month(), 1));
    }

    // First open: the graph starts today at the present place and draws a curve for each point.
    void ephemerisGraphOnFirstOpen()
    {
        QVERIFY(!isMade("pageEphemerisChart"));
        goTo("buttonEphemerisGraph");
        EphemerisChartQml *shown = graph();
        const QDate today = present().date();
        QVERIFY(EventWait::until([&] { return shown->isMove() && shown->moments().size() > 10; }, 30000));
        QCOMPARE(shown->moments().first().date(), today);
        QVERIFY(shown->lineCount() > 0);
        for (int i = 0; i < shown->lineCount(); ++i)
            QCOMPARE(shown->linePoints(i).size(), shown->moments().size());
        QCOMPARE(item("editDateStart")->property("value").toString(), today.toString(dateFormat()));
        QVERIFY(item("editDateEnd")->property("value").toString() != today.toString(dateFormat()));
    }

    // First open with no stored grid moment: the present as the present place's clock reads it,
    // and the grid as a worker computes it for that moment.
    void aspectsGridOnFirstOpen()
    {
        QVERIFY(!isMade("pageAspects"));
        goTo("buttonAspects");
        const QDateTime now = present();
        const QDateTime shown = aspectControl()->dateAspectGrid();
        const QDateTime asWallClock(now.date(), now.time(), Qt::UTC);
        QVERIFY2(qAbs(shown.secsTo(asWallClock)) < 120,
                 qPrintable(shown.toString(Qt::ISODate) + " for " + now.toString(Qt::ISODate)));
        verifyGrid();
    }

    // The grid keeps the page's own moment through a visit to another page, and through a change
    // of the user's data, which it takes.
    void aspectsGridKeepsItsMoment()
    {
        item("gridDate")->setProperty("value", "01.01.2000 12:00:00");
        QVERIFY(QMetaObject::invokeMethod(object("gridShow"), "clicked"));
        verifyGrid();
        goTo("buttonWheel");
        goTo("buttonAspects");
        QCOMPARE(item("gridDate")->property("value").toString(), QStringLiteral("01.01.2000 12:00:00"));
        verifyGrid();

        PersonalData moved = person;
        moved.time = QTime(20, 45);
        data()->setPersData(moved.toVariantMap());
        data()->updateData();
        QVERIFY(EventWait::until([&] { return shownPerson.time == moved.time; }));
        verifyGrid();
    }

    // The grid's chart follows the "type" box at once, without a new search of the table.
    void aspectsGridFollowsTheTypeBox()
    {
        QObject *typeBox = object("periodType");
        for (const int type : {0, 1}) {
            typeBox->setProperty("currentIndex", type);
            QVERIFY(QMetaObject::invokeMethod(typeBox, "activated", Q_ARG(int, type)));
            QCOMPARE(int(grid()->typePlanetPosition()),
                     type == 0 ? int(GlobalEnums::Current) : int(GlobalEnums::PersonalTransit));
            verifyGrid();
        }
    }

    // A range across the present place's change from summer time, searched while the chart
    // moment lies in its summer: every begin and end carries the offset of its own instant, and
    // the periods are those of a worker run over the same days' midnights as instants.
    void aspectPeriodsAtTheirOwnOffsets()
    {
        showOnWheel(QStringLiteral("15.07.2024 12:00:00"));
        QCOMPARE(shownLocal.dateTime().offsetFromUtc(), 3600);
        goTo("buttonAspects");
        calculatePeriods("25.10.2024", "29.10.2024", 0);
        const QList<AspectPeriod> periods = periodTable()->aspectPeriods();
        QStringList shown;
        for (const AspectPeriod &period : periods) {
            QCOMPARE(period.begin.offsetFromUtc(), londonOffsetAt(period.begin));
            QCOMPARE(period.end.offsetFromUtc(), londonOffsetAt(period.end));
            shown << periodText(period);
        }
        shown.sort();
        const QStringList expected =
            periodWorkerRun(QDateTime(QDate(2024, 10, 24), QTime(23, 0), Qt::UTC),
                            QDateTime(QDate(2024, 10, 30), QTime(0, 0), Qt::UTC), 15, 0, shownLocal,
                            mediator->astroSettings(QString()));
        QCOMPARE(shown, expected);
    }

    // Ranges that start on a day whose midnight some computer zones skip give their periods in
    // every zone.
    void aspectPeriodsWhereMidnightIsSkipped_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("Asuncion, October 2023") << "01.10.2023" << "03.10.2023";
        QTest::newRow("Santiago, September 2024") << "08.09.2024" << "10.09.2024";
    }
    void aspectPeriodsWhereMidnightIsSkipped()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        calculatePeriods(start, end, 0);
        QCOMPARE(item("periodCaptions")->property("dateStart").toString(), start);
    }

    // Every chart type draws its rings: one Sun glyph per chart it shows.
    void wheelInEveryChartType()
    {
        goTo("buttonWheel");
        auto *wheel = qobject_cast<ControlWidgetWheel *>(object("wheelControl"));
        const QList<int> rings{1, 1, 1, 2, 2, 2};
        for (int type = 0; type < rings.size(); ++type) {
            QVERIFY(QMetaObject::invokeMethod(object("typeCombo"), "activated", Q_ARG(int, type)));
            QCOMPARE(wheel->indexTypeNatal(), type);
            const auto suns = [&] {
                int count = 0;
                for (PainterLetter *letter : item("natalChart")->findChildren<PainterLetter *>())
                    count += letter->isVisible() && letter->id() == 0 && letter->text() == Planets::glyph(0) ? 1 : 0;
                return count;
            };
            QVERIFY2(EventWait::until([&] { return suns() == rings.at(type); }, 20000),
                     qPrintable(QStringLiteral("type %1: %2 Suns").arg(type).arg(suns())));
        }
    }

    // The map opens on the chart moment.
    void mapOnFirstOpen()
    {
        QVERIFY(!isMade("pageMap"));
        goTo("buttonMap");
        const QDateTime moment = shownLocal.dateTime();
        QTRY_COMPARE(object("projectionOnMap")->property("dateTime").toString(),
                     moment.toString(dateTimeFormat(DateTimeMin)));
    }

    // The readings open with a text, and show it again after another page.
    void readingsOnFirstOpen()
    {
        QVERIFY(!isMade("pageInfo"));
        goTo("buttonReport");
        const auto text = [this] { return object("readingText")->property("text").toString(); };
        QVERIFY(EventWait::until([&] { return text().contains("Transits"); }, 60000));
        goTo("buttonMap");
        goTo("buttonReport");
        QVERIFY(EventWait::until([&] { return text().contains("Transits"); }, 60000));
    }

    // The chart page opens with the shipped layouts to choose from.
    void printPageOnFirstOpen()
    {
        QVERIFY(!isMade("pagePrint"));
        goTo("buttonChart");
        QTRY_VERIFY(object("layoutBox")->property("count").toInt() > 0);
    }

    // The data panels open over the pages: chart settings, the person form with its city
    // chooser, the partners, and the own cities.
    void dataPanelsOpen()
    {
        goTo("buttonWheel");
        for (const char *page : {"astroSettingPage", "partnersPage", "personalPage"}) {
            QVERIFY(QMetaObject::invokeMethod(object(page), "show"));
            QTRY_VERIFY2(item(page)->isVisible(), page);
        }
        QQuickItem *form = item("personForm", item("personalPage"));
        QCOMPARE(item("nameInput", form)->property("text").toString(), person.name);
        QVERIFY(QMetaObject::invokeMethod(form, "showLocationSetting"));
        QQuickItem *chooser = nullptr;
        QVERIFY(EventWait::until([&] {
            chooser = form->findChild<QQuickItem *>("cityChooser");
            return chooser && chooser->isVisible();
        }));
        // It opens on the person's place.
        QTRY_COMPARE(item("infoPlace", chooser)->property("text").toString(), person.region + ", " + person.country);
        QCOMPARE(item("infoLatitude", chooser)->property("text").toString(), QStringLiteral("33.4489 South"));
        QVERIFY(window.click(item("ownCitiesButton", chooser)));
        QTRY_VERIFY(item("ownCityPage", chooser)->isVisible());

        // Closed again, as the user leaves them, so that the next step finds the pages' menu.
        QVERIFY(QMetaObject::invokeMethod(item("ownCityPage", chooser), "hide"));
        QVERIFY(QMetaObject::invokeMethod(chooser, "hide"));
        for (const char *page : {"personalPage", "partnersPage", "astroSettingPage"}) {
            QVERIFY(QMetaObject::invokeMethod(object(page), "hide"));
            QTRY_VERIFY2(!item(page)->isVisible(), page);
        }
    }

    // After the other pages and a change of the user's chart settings, the table, the graph and
    // the grid show the new settings at their own moments.
    void pagesAfterADataChange()
    {
        AstroSettings fewer = userSettings();
        fewer.lilith = false;
        {
            const std::unique_ptr<QSettings> settings = constructAppSettings();
            AppSettings::setAstroSettings(*settings, QStringLiteral("natalChart"), fewer);
        }
        // As the settings page's Ok leaves them: stored, read back, announced.
        auto *chartSettings = qobject_cast<AstroSettingsObjectCommon *>(window.context("cAstroSettings"));
        QVERIFY(QMetaObject::invokeMethod(chartSettings, "revert"));
        emit chartSettings->dataChanged(fewer);
        QVERIFY(mediator->astroSettings(QString()) == fewer);

        goTo("buttonEphemerisTable");
        verifyTableCells(QDate(table()->year(), table()->month(), 1));
        goTo("buttonEphemerisGraph");
        QVERIFY(EventWait::until([&] { return graph()->isMove() && graph()->moments().size() > 10; }, 30000));
        goTo("buttonAspects");
        verifyGrid();
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestTour test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tour.moc"
