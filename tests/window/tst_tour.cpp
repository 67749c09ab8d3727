#include "AppSettings.h"
#include "AspectGrid.h"
#include "AspectPeriodTable.h"
#include "AstroSettingsObjectCommon.h"
#include "CalculateAspectGrid.h"
#include "CalculateAspectPeriodTable.h"
#include "ChartInputs.h"
#include "CityData.h"
#include "CivilTime.h"
#include "ControlPersonalData.h"
#include "ControlWidgetAspect.h"
#include "ContrastRatio.h"
#include "ControlWidgetWheel.h"
#include "DefaultLayouts.h"
#include "EphemerisChartQml.h"
#include "EphemerisTable.h"
#include "EventWait.h"
#include "FormatDateTime.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "ImageProbes.h"
#include "LayoutCache.h"
#include "MainWindowFixture.h"
#include "MapGeometry.h"
#include "Mediator.h"
#include "MessageCollector.h"
#include "OwnCities.h"
#include "PainterLetter.h"
#include "Paths.h"
#include "Planet.h"
#include "Planets.h"
#include "PrintView.h"
#include "ProjectionOnMap.h"
#include "ReturnDatePlanets.h"
#include "ReportFolder.h"
#include "SheetTexts.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"
#include "UserDataFile.h"
#include "UserDataSamples.h"
#include "ZoneChoice.h"
#include "ZodiacSign.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QSet>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

// A tour of the main window as a new user takes it: each page opened cold (its first visit after
// the start), what it shows checked against a separate worker run or swetest at the page's own
// moment, then again after a visit elsewhere and after a change of the user's data. Every
// warning fails the step that caused it. ctest runs the suite under several computer zones (TZ),
// some of which skip a midnight; nothing on any page may follow the computer's zone.
namespace {

// The present place observes summer time, the person another zone's, the partner a fixed offset.
PersonalData named(PersonalData record, const QString &name)
{
    record.name = name;
    return record;
}
const PersonalData person = named(
    ChartInputs::inCity(ChartInputs::inZone(QDateTime(QDate(1985, 6, 20), QTime(8, 15)), "America/Santiago", 0.0f,
                                            -33.4489, -70.6693),
                        "Santiago", "Region", "Chile"),
    QStringLiteral("Ana Oyarzun"));

// The user's own cities before the tour: one with a region, one without.
CityData ownCity(const QString &name, const QString &region, const QString &country, const QString &latitude,
                 const QString &longitude, const QString &zone)
{
    CityData city;
    city.setCity(name);
    city.setRegion(region);
    city.setCountry(country);
    city.setLatitude(latitude);
    city.setLongitude(longitude);
    city.setTimeZone(zone);
    return city;
}
QList<CityData> ownCitiesBefore()
{
    return {ownCity("Valparaiso", "Valparaiso Region", "Chile", "-33.0472", "-71.6127", "America/Santiago"),
            ownCity("Pokhara", QString(), "Nepal", "28.2096", "83.9856", "Asia/Kathmandu")};
}

QString ownCitiesFile() { return dataLocation() + QStringLiteral("/owncity.cast"); }

// A city as its row on the own-city page shows it: the name, then region and country.
QString rowText(const QString &city, const QString &region, const QString &country)
{
    return city + " | " + (region.isEmpty() ? country : region + ", " + country);
}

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
                            const PersonalData &personal, const PersonalData &local, const PersonalData &partnerData,
                            const AstroSettings &settings)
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
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setPartnerData(partnerData);
    worker->setAstroSettings(settings);
    worker->setParameters(start, end, step, table, 0);
    creator->start();
    EventWait::until([&] { return done; }, 120000);
    texts.sort();
    return texts;
}

// The items under an item by the visual tree, where delegates of a list stand.
QList<QQuickItem *> descendants(QQuickItem *item)
{
    QList<QQuickItem *> all;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        all << child << descendants(child);
    return all;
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
    QDateTime present() const { return CivilTime::localTime(shownLocal, QDateTime::currentDateTimeUtc()); }

    QObject *object(const char *name, QObject *under = nullptr) const
    {
        QObject *found = (under ? under : window.root())->findChild<QObject *>(name);
        if (!found)
            qFatal("no object %s", name);
        return found;
    }
    QQuickItem *item(const char *name, QObject *under = nullptr) const { return window.item(name, under); }
    ControlPersonalData *data() const { return qobject_cast<ControlPersonalData *>(window.context("cPersData")); }
    void goTo(const char *button)
    {
        static const QHash<QString, const char *> pageOfButton = {
            {"buttonWheel", "pageWheel"}, {"buttonForecast", "pageInfo"}, {"buttonAspects", "pageAspects"},
            {"buttonEphemerisTable", "pageEphemerisTable"}, {"buttonEphemerisGraph", "pageEphemerisChart"},
            {"buttonMap", "pageMap"}, {"buttonChart", "pagePrint"}};
        QVERIFY2(window.click(item(button)), button);
        QQuickItem *page = item(pageOfButton.value(button));
        QVERIFY2(EventWait::until([page] { return page->property("current").toBool(); }, MainWindowFixture::patienceMs),
                 button);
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
        const QList<int> ids = mediator->astroSettings(QString()).planetIds(false);
        // The month's rows with the columns of the settings in force: an answer to an earlier
        // request may hold the month with the settings before a change.
        EventWait::until(
            [&] {
                return shown->rowCount() == month.daysInMonth() && shown->dateList().first().date() == month
                       && shown->columnCount() == ids.size();
            },
            MainWindowFixture::patienceMs);
        QCOMPARE(shown->rowCount(), month.daysInMonth());
        QCOMPARE(shown->dateList().first().date(), month);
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
        QVERIFY(EventWait::until([&] { return gridContent(shown->points(), shown->aspects()) == expected; }, MainWindowFixture::patienceMs));
        // And it stays so: no later request of another moment wins. What must not happen has no
        // sign to wait for; a stale answer would land within a worker run's time, so a short
        // wait gives it its chance.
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
        QVERIFY(EventWait::until([&] { return !periodTable()->barItems().isEmpty(); }, MainWindowFixture::patienceMs));
    }

    // The wheel's chart moment, typed and shown as on the wheel page.
    void showOnWheel(const QString &moment)
    {
        goTo("buttonWheel");
        auto *wheel = qobject_cast<ControlWidgetWheel *>(object("wheelControl"));
        wheel->setProperty("currentDate", moment);
        wheel->showDatePos();
    }

    // The forecast shown for the person and the chart moment last broadcast: for the page's
    // period (a week from the chart moment's day), the dates of every period of Sun to Pluto as
    // the present place's clock read them, by a separate search over the same days' midnights
    // and the system's zone rules.
    void verifyForecast()
    {
        const auto text = [this] { return object("readingText")->property("text").toString(); };
        QVERIFY(EventWait::until([&] { return text().contains("Transits") && text().contains(shownPerson.name); }, 60000));
        const QTimeZone zone(shownLocal.timeZone.toUtf8());
        const auto midnight = [&](const QDate &day) { return QDateTime(day, QTime(0, 0), zone).toUTC(); };
        const auto shown = [&](const QDateTime &instant) {
            return formatDateTime(instant.toOffsetFromUtc(zone.offsetFromUtc(instant)), DateTimeMin);
        };
        QList<AspectPeriod> periods;
        auto *worker = new CalculateAspectPeriodTable;
        auto *runner = new ThreadCreate(worker);
        bool done = false;
        QObject receiver;
        connect(worker, &CalculateAspectPeriodTable::result, &receiver,
                [&](const QList<AspectPeriod> &found, const QMap<int, int> &, quint64) {
                    periods = found;
                    done = true;
                });
        AstroSettings readingSettings;
        readingSettings.majorAspects = true;
        worker->setAstroSettings(readingSettings);
        worker->setPersonalData(shownPerson);
        worker->setLocalData(shownLocal);
        worker->setParameters(midnight(shownLocal.date), midnight(shownLocal.date.addDays(7)), 1, 1, 0);
        runner->start();
        QVERIFY(EventWait::until([&] { return done; }, 60000));
        QStringList expected;
        for (const AspectPeriod &period : qAsConst(periods)) {
            if (period.id1 > PointId::Pluto || period.id2 > PointId::Pluto)
                continue;
            const QString first = shown(period.begin);
            const QString last = shown(period.end);
            expected << (first == last ? first : first + " - " + last);
        }
        QVERIFY(!expected.isEmpty());
        const auto missing = [&] {
            const QString reading = text();
            for (const QString &dates : qAsConst(expected))
                if (!reading.contains(dates))
                    return dates;
            return QString();
        };
        QVERIFY2(EventWait::until([&] { return missing().isEmpty(); }, 30000), qPrintable(missing()));
    }

    // The period table's search of 25-29 October 2024 (London leaves summer time on the 27th)
    // for a table type: each begin and end at the offset of its own instant, the periods those
    // of a separate worker run over the same instants for the records last broadcast.
    void verifyPeriodsAcrossTheChange(int type)
    {
        calculatePeriods("25.10.2024", "29.10.2024", type);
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
                            QDateTime(QDate(2024, 10, 30), QTime(0, 0), Qt::UTC), 15, type, shownPerson, shownLocal,
                            shownPartner, mediator->astroSettings(QString()));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(shown, expected);
    }

    // The graph's curves against swetest at its first samples' instants: the planets' longitudes,
    // the curves those of the user's chart settings.
    void verifyGraph()
    {
        EphemerisChartQml *shown = graph();
        QVERIFY2(EventWait::until([&] { return shown->isMove() && shown->moments().size() > 10; }, 30000),
                 qPrintable(QStringLiteral("move %1 samples %2 active %3").arg(shown->isMove()).arg(shown->moments().size()).arg(shown->isActive())));
        const QList<QDateTime> moments = shown->moments();
        const QList<EphemerisList> curves = shown->ephemerisList();
        QList<int> ids;
        for (const EphemerisList &curve : curves)
            ids << curve.id;
        QCOMPARE(ids, mediator->astroSettings(QString()).planetIds(false));
        const qint64 step = moments.at(0).secsTo(moments.at(1));
        const QList<SwetestReference::Moment> reference = SwetestReference::series(moments.first().toUTC(), 3, step);
        for (int i = 0; i < reference.size(); ++i) {
            QCOMPARE(moments.at(i).toUTC(), reference.at(i).ut);
            for (const EphemerisList &curve : curves) {
                if (curve.id > PointId::Pluto)
                    continue;
                const double apart = std::fmod(std::fabs(curve.items.at(i).longitude - reference.at(i).point(curve.id).x()), 360.0);
                QVERIFY2(std::min(apart, 360.0 - apart) < 1.0 / 3600.0,
                         qPrintable(QStringLiteral("sample %1 point %2 off by %3\"").arg(i).arg(curve.id).arg(apart * 3600.0)));
            }
        }
    }

    // The map at the chart moment: the date it names, and every point of the chart settings
    // standing where swetest puts it in the zenith (the longitude where it culminates, its
    // declination as latitude), its glyph drawn there; the horizon lines pass through those points.
    void verifyMap()
    {
        auto *map = qobject_cast<ProjectionOnMap *>(object("projectionOnMap"));
        const QDateTime moment = shownLocal.dateTime();
        QTRY_COMPARE(map->dateTimeText(), moment.toString(dateTimeFormat(DateTimeMin)));
        QList<int> ids = mediator->astroSettings(QString()).planetIds(false);
        std::sort(ids.begin(), ids.end());
        QVERIFY2(EventWait::until([&] { return map->mapPoints().keys() == ids; }, MainWindowFixture::patienceMs),
                 qPrintable(QStringLiteral("%1 points").arg(map->mapPoints().size())));
        const SwetestReference::Equatorial reference = SwetestReference::equatorialAt(moment.toUTC());
        // The date is named as the moment is asked for; its points come with the answer.
        const auto inPlace = [&] {
            const QMap<int, QPointF> shown = map->mapPoints();
            for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
                const QPointF equatorial = reference.points.value(it.key());
                const double longitude = std::remainder(equatorial.x() - reference.siderealDegrees, 360.0);
                if (std::fabs(std::remainder(it->x() - 180.0 - longitude, 360.0)) >= 1.0 / 3600.0
                    || std::fabs(it->y() - equatorial.y()) >= 1.0 / 3600.0)
                    return false;
            }
            return shown.keys() == ids;
        };
        EventWait::until(inPlace, MainWindowFixture::patienceMs);
        const QMap<int, QPointF> points = map->mapPoints();
        for (auto it = points.cbegin(); it != points.cend(); ++it) {
            const QPointF equatorial = reference.points.value(it.key());
            const double longitude = std::remainder(equatorial.x() - reference.siderealDegrees, 360.0);
            const double apartLongitude = std::fabs(std::remainder(it->x() - 180.0 - longitude, 360.0));
            const double apartLatitude = std::fabs(it->y() - equatorial.y());
            QVERIFY2(apartLongitude < 1.0 / 3600.0 && apartLatitude < 1.0 / 3600.0,
                     qPrintable(QStringLiteral("point %1 off by %2\" in longitude, %3\" in latitude")
                                    .arg(it.key()).arg(apartLongitude * 3600.0).arg(apartLatitude * 3600.0)));
        }
        QCOMPARE(map->horizonLines().keys(), ids);
        // Each glyph where its point lies on the map as last painted.
        const auto misplaced = [&] {
            for (auto it = points.cbegin(); it != points.cend(); ++it) {
                PainterLetter *glyph = map->glyphItems().value(it.key());
                if (!glyph || !glyph->isVisible()
                    || QLineF(glyph->centre(), MapGeometry::toPixels(map->mapRect(), *it)).length() > 0.5)
                    return it.key();
            }
            return -1;
        };
        QVERIFY2(EventWait::until([&] { return misplaced() < 0; }, MainWindowFixture::patienceMs),
                 qPrintable(QStringLiteral("glyph of point %1").arg(misplaced())));
    }

    PrintView *printView() const { return qobject_cast<PrintView *>(object("printView")); }

    // The chosen layout's preview as the page holds it: a sheet rendered for the person last
    // broadcast (their name among its texts), drawn on the page as ink on a white sheet.
    void verifyPrintPreview()
    {
        PrintView *print = printView();
        QStringList texts;
        const auto rendered = [&] {
            if (print->isBusy() || print->previewPages().isEmpty())
                return false;
            texts = sheetTexts(print->previewPages().first());
            return texts.contains(shownPerson.name);
        };
        QVERIFY2(EventWait::until(rendered, 120000),
                 qPrintable(shownPerson.name + " not among the sheet's texts: " + texts.mid(0, 20).join(" / ")));

        // What the page paints: a white sheet (the shipped layouts are white) with ink on it.
        const auto inkOnSheet = [&] {
            QImage shot(QSizeF(print->width(), print->height()).toSize(), QImage::Format_RGB32);
            shot.fill(QColor(40, 40, 40));
            QPainter painter(&shot);
            print->paint(&painter);
            painter.end();
            QRect sheet;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixel(x, y) == qRgb(255, 255, 255))
                        sheet |= QRect(x, y, 1, 1);
            if (sheet.width() < shot.width() / 4 || sheet.height() < shot.height() / 2)
                return 0;
            int ink = 0;
            for (int y = sheet.top(); y <= sheet.bottom(); ++y)
                for (int x = sheet.left(); x <= sheet.right(); ++x)
                    ink += ImageProbes::colourDistance(shot.pixelColor(x, y), Qt::white) > 128 ? 1 : 0;
            return ink;
        };
        QVERIFY2(EventWait::until([&] { return inkOnSheet() > 500; }, MainWindowFixture::patienceMs),
                 qPrintable(QStringLiteral("%1 ink pixels on the sheet").arg(inkOnSheet())));
    }

    // The rows the own-city page lists, in their order.
    QStringList ownCityRows(QQuickItem *page) const
    {
        QMap<int, QString> rows;
        for (QQuickItem *row : descendants(item("ownCityList", page))) {
            if (row->metaObject()->indexOfProperty("idItem") < 0 || !row->property("isEdit").toBool())
                continue;
            rows.insert(row->property("idItem").toInt(),
                        row->property("city").toString() + " | " + row->property("country").toString());
        }
        return rows.values();
    }

    QQuickItem *ownCityRow(QQuickItem *page, int index) const
    {
        for (QQuickItem *row : descendants(item("ownCityList", page)))
            if (row->metaObject()->indexOfProperty("idItem") >= 0 && row->property("isEdit").toBool()
                && row->property("idItem").toInt() == index)
                return row;
        return nullptr;
    }

    static QStringList storedOwnCityRows(QList<CityData> *stored = nullptr)
    {
        bool sound = false;
        const QList<CityData> cities = OwnCities::read(ownCitiesFile(), &sound);
        QStringList rows;
        for (const CityData &city : cities)
            rows << rowText(city.city(), city.region(), city.country());
        if (stored)
            *stored = cities;
        return sound ? rows : QStringList{QStringLiteral("unsound file")};
    }

    // The Ok of the dialog that shows now within an item.
    QQuickItem *visibleOk(QQuickItem *within) const
    {
        for (QQuickItem *button : within->findChildren<QQuickItem *>("shellOk"))
            if (button->isVisible())
                return button;
        return nullptr;
    }

    // The own cities as the stored file has them; a city added and another edited through the
    // page's form, and the file holding both, with their zones, after the page's Ok.
    void verifyOwnCities(QQuickItem *chooser, const QString &visit)
    {
        QQuickItem *page = item("ownCityPage", chooser);
        QTRY_COMPARE(ownCityRows(page), storedOwnCityRows());

        QVERIFY(window.click(item("addOwnCity", page)));
        QQuickItem *form = item("editCityForm", page);
        QTRY_VERIFY(form->isVisible());
        const QString added = QStringLiteral("Bandipur ") + visit;
        item("cityNameField", form)->setProperty("text", added);
        item("regionField", form)->setProperty("text", QStringLiteral("Gandaki"));
        item("countryField", form)->setProperty("text", QStringLiteral("Nepal"));
        item("latitudeField", form)->setProperty("text", QStringLiteral("27.9365"));
        item("longitudeField", form)->setProperty("text", QStringLiteral("84.4071"));
        item("longitudeSide", form)->setProperty("currentIndex", 1); // east
        QVERIFY(ZoneChoice::choose(item("zoneCombo", form), QStringLiteral("Asia/Kathmandu")));
        QVERIFY(window.click(visibleOk(form)));
        QTRY_VERIFY(!form->isVisible());

        // The first row renamed through its edit button's form.
        QStringList expected = storedOwnCityRows();
        expected << rowText(added, QStringLiteral("Gandaki"), QStringLiteral("Nepal"));
        QTRY_COMPARE(ownCityRows(page), expected);
        QQuickItem *first = ownCityRow(page, 0);
        QVERIFY(first);
        QVERIFY(QMetaObject::invokeMethod(first, "edit"));
        QTRY_VERIFY(form->isVisible());
        const QString renamed = item("cityNameField", form)->property("text").toString() + " " + visit;
        item("cityNameField", form)->setProperty("text", renamed);
        QVERIFY(window.click(visibleOk(form)));
        QTRY_VERIFY(!form->isVisible());
        expected.first() = renamed + expected.first().mid(expected.first().indexOf(" | "));
        QTRY_COMPARE(ownCityRows(page), expected);

        QVERIFY(window.click(visibleOk(page)));
        QTRY_VERIFY(!page->isVisible());
        QList<CityData> stored;
        QCOMPARE(storedOwnCityRows(&stored), expected);
        QCOMPARE(stored.last().timeZone(), QStringLiteral("Asia/Kathmandu"));
        QCOMPARE(stored.last().latitude(), QStringLiteral("27.9365"));
        QCOMPARE(stored.last().longitude(), QStringLiteral("84.4071"));
    }

    // The longitude each point glyph of a one-chart wheel stands for, read from the drawn glyphs:
    // the sign glyphs stand evenly round the centre at their signs' middles, so their mean is
    // the centre, Aries' glyph marks 15 degrees and Taurus' the direction of the zodiac; a point
    // glyph's mark is where its degree is marked (a glyph of a crowd may stand aside of it).
    QMap<int, double> wheelGlyphLongitudes() const
    {
        QMap<int, QPointF> signs;
        QMap<int, QPointF> points;
        for (PainterLetter *letter : item("natalChart")->findChildren<PainterLetter *>()) {
            if (!letter->isVisible() || letter->id() < 0)
                continue;
            if (letter->id() < 12 && letter->text() == zodiacSignAt(letter->id()).glyph)
                signs.insert(letter->id(), letter->centre());
            else if (letter->text() == Planets::glyph(letter->id()))
                points.insert(letter->id(), letter->mark());
        }
        if (signs.size() != 12)
            return {};
        QPointF centre;
        for (const QPointF &at : qAsConst(signs))
            centre += at / 12.0;
        const auto angleOf = [&](const QPointF &at) {
            return std::atan2(at.y() - centre.y(), at.x() - centre.x()) * 180.0 / M_PI;
        };
        const double aries = angleOf(signs.value(0));
        const double direction = std::remainder(angleOf(signs.value(1)) - aries, 360.0) > 0 ? 1.0 : -1.0;
        QMap<int, double> longitudes;
        for (auto it = points.cbegin(); it != points.cend(); ++it)
            longitudes.insert(it.key(), std::fmod(15.0 + direction * (angleOf(*it) - aries) + 720.0, 360.0));
        return longitudes;
    }

    // The glyphs of a one-chart wheel where swetest puts their points at the record's moment,
    // within an arc-second (the glyphs are placed in fractions of a pixel); the points those of
    // the chart settings.
    void verifyWheelGlyphs(const PersonalData &record)
    {
        const SwetestReference::Moment reference = SwetestReference::at(record.utcDateTime(), record.latitude(),
                                                                        record.longitude());
        QList<int> ids = mediator->astroSettings(QString()).planetIds(false);
        std::sort(ids.begin(), ids.end());
        QString worst;
        const auto agrees = [&] {
            const QMap<int, double> shown = wheelGlyphLongitudes();
            if (shown.keys() != ids) {
                worst = QStringLiteral("%1 point glyphs").arg(shown.size());
                return false;
            }
            for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
                const double apart = ImageProbes::angleDifference(*it, reference.point(it.key()).x());
                if (apart > 1.0 / 3600.0) {
                    worst = QStringLiteral("point %1 drawn at %2, swetest %3")
                                .arg(it.key())
                                .arg(*it, 0, 'f', 6)
                                .arg(reference.point(it.key()).x(), 0, 'f', 6);
                    return false;
                }
            }
            return true;
        };
        QVERIFY2(EventWait::until(agrees, MainWindowFixture::patienceMs), qPrintable(worst));
    }

    // The wheel's caption of a one-chart type against the record's moment and its offset by the
    // system's zone rules (or its own fixed offset).
    void verifyWheelInfo(int type, const PersonalData &record)
    {
        QVERIFY(QMetaObject::invokeMethod(object("typeCombo"), "activated", Q_ARG(int, type)));
        int offset = int(std::lround(record.utc * 3600.0));
        if (record.autoDst && !record.useUtc && !record.timeZone.isEmpty())
            offset = QDateTime(record.date, record.time, QTimeZone(record.timeZone.toUtf8())).offsetFromUtc();
        const double hours = offset / 3600.0;
        const QString expected = QDateTime(record.date, record.time).toString(dateTimeFormat(DateTimeSec)) + ", UTC "
            + (hours > 0 ? "+" : "") + QString::number(hours, 'g', 6);
        QTRY_COMPARE(item("firstInfo")->property("dateTimeText").toString(), expected);
    }

    // The offset boxes' texts for an offset: whole hours, then the quarter-hour fraction.
    static QString offsetBoxes(int seconds)
    {
        const double hours = seconds / 3600.0;
        const int whole = int(hours);
        const QString hour = hours < 0 ? (whole == 0 ? QStringLiteral("UTC -0") : QStringLiteral("UTC %1").arg(whole))
                                       : QStringLiteral("UTC +%1").arg(whole);
        return hour + " " + QString::number(std::fabs(hours - whole));
    }

    // A record as a data form should show it: its zone's offset at its own civil moment by the
    // system's zone rules, or its own offset.
    static QStringList expectedForm(const PersonalData &record)
    {
        int offset = int(std::lround(record.utc * 3600.0));
        if (record.autoDst && !record.useUtc && !record.timeZone.isEmpty()) {
            const QTimeZone zone(record.timeZone.toUtf8());
            offset = QDateTime(record.date, record.time, zone).offsetFromUtc();
        }
        return {record.name, record.date.toString(dateFormat()), record.time.toString("hh:mm:ss"), offsetBoxes(offset)};
    }

    QStringList shownForm(QQuickItem *form) const
    {
        const auto text = [&](const char *name, const char *property) {
            return item(name, form)->property(property).toString();
        };
        return {text("nameInput", "text"), text("dateInput", "value"), text("timeInput", "value"),
                text("comboHour", "currentText") + " " + text("comboFraction", "currentText")};
    }

    // The chart settings stored and announced, as the settings page's Ok leaves them.
    void applyChartSettings(const AstroSettings &chosen)
    {
        {
            const std::unique_ptr<QSettings> settings = constructAppSettings();
            AppSettings::setAstroSettings(*settings, QStringLiteral("natalChart"), chosen);
        }
        auto *chartSettings = qobject_cast<AstroSettingsObjectCommon *>(window.context("cAstroSettings"));
        QVERIFY(QMetaObject::invokeMethod(chartSettings, "revert"));
        emit chartSettings->dataChanged(chosen);
        QVERIFY(mediator->astroSettings(QString()) == chosen);
    }

    void verifyDataPanels(const PersonalData &personShown)
    {
        for (const char *page : {"astroSettingPage", "partnersPage", "personalPage"}) {
            QVERIFY(QMetaObject::invokeMethod(object(page), "show"));
            QTRY_VERIFY2(item(page)->isVisible(), page);
        }
        // Every switch as the settings store holds the chart settings.
        {
            const std::unique_ptr<QSettings> settings = constructAppSettings();
            const AstroSettings stored = AppSettings::astroSettings(*settings, QStringLiteral("natalChart"));
            int switches = 0;
            for (QQuickItem *toggle : descendants(item("globalSwitches"))) {
                if (toggle->objectName() != QLatin1String("toggle"))
                    continue;
                const int flag = toggle->parentItem()->property("idAstro").toInt();
                QVERIFY2(toggle->property("checked").toBool() == stored.flag(flag), AstroSettings::flagName(flag));
                ++switches;
            }
            QVERIFY(switches >= 10);
        }
        // The partners as the stored file has them.
        UserDataFile file(dataLocation() + QStringLiteral("/userData.ast"));
        const QList<PersonalData> storedPartners = file.readPartners();
        QVERIFY(storedPartners.size() >= 3);
        for (int k = 0; k < 3; ++k) {
            QQuickItem *form = item(qPrintable(QStringLiteral("partner%1").arg(k + 1)), item("partnersPage"));
            QTRY_COMPARE(shownForm(form), expectedForm(storedPartners.at(k)));
        }
        // The person, and the place the city chooser opens on.
        QQuickItem *form = item("personForm", item("personalPage"));
        QTRY_COMPARE(shownForm(form), expectedForm(personShown));
        QVERIFY(QMetaObject::invokeMethod(form, "showLocationSetting"));
        QQuickItem *chooser = nullptr;
        QVERIFY(EventWait::until([&] {
            chooser = form->findChild<QQuickItem *>("cityChooser");
            return chooser && chooser->isVisible();
        }));
        QTRY_COMPARE(item("infoPlace", chooser)->property("text").toString(),
                     personShown.region + ", " + personShown.country);
        QCOMPARE(item("infoLatitude", chooser)->property("text").toString(), QStringLiteral("33.4489 South"));
        QVERIFY(window.click(item("ownCitiesButton", chooser)));
        QTRY_VERIFY(item("ownCityPage", chooser)->isVisible());
        verifyOwnCities(chooser, personShown.date.toString(Qt::ISODate));
        if (QTest::currentTestFailed())
            return;

        // Closed again, as the user leaves them, so that the next step finds the pages' menu.
        QVERIFY(QMetaObject::invokeMethod(item("ownCityPage", chooser), "hide"));
        QVERIFY(QMetaObject::invokeMethod(chooser, "hide"));
        for (const char *page : {"personalPage", "partnersPage", "astroSettingPage"}) {
            QVERIFY(QMetaObject::invokeMethod(object(page), "hide"));
            QTRY_VERIFY2(!item(page)->isVisible(), page);
        }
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
            // The shipped layouts as an earlier run of this version installed them, with the
            // pages it cached for another person.
            AppSettings::setLastVersionWhereCopyDefaultChart(*settings, GlobalOptions::versionProgram());
            QDir().mkpath(ReportFolder::path());
            QDir().mkpath(LayoutCache::folder());
            const QStringList shipped = QDir(DefaultLayouts::folder()).entryList({QStringLiteral("*.qkl")}, QDir::Files);
            QVERIFY(!shipped.isEmpty());
            for (const QString &name : shipped) {
                const QString layout = ReportFolder::path() + name;
                QVERIFY(QFile::exists(layout) || QFile::copy(DefaultLayouts::folder() + "/" + name, layout));
                QFile page(LayoutCache::pageFile(LayoutCache::folder(), layout, 0));
                QVERIFY(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
                page.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"629\" height=\"890\">"
                           "<text x=\"40\" y=\"100\">Earlier Person</text></svg>");
            }
            QFile::remove(ownCitiesFile()); // an earlier run's
            OwnCities cities(ownCitiesFile());
            for (const CityData &city : ownCitiesBefore())
                QVERIFY(cities.add(city));
            QVERIFY(cities.save());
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
        MessageCollector::dropPlatformGrabNotes(warnings);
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
        verifyGraph();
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
        // The period range starts on the present place's today.
        QCOMPARE(item("periodStart")->property("value").toString(), now.date().toString(dateFormat()));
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
        verifyPeriodsAcrossTheChange(0);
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
            QVERIFY2(EventWait::until([&] { return suns() == rings.at(type); }, MainWindowFixture::patienceMs),
                     qPrintable(QStringLiteral("type %1: %2 Suns").arg(type).arg(suns())));
            // The moment of a one-chart type: the present, the person's birth, the partner's.
            if (type <= 2) {
                const PersonalData &record = type == 0 ? shownLocal : type == 1 ? shownPerson : shownPartner;
                verifyWheelInfo(type, record);
                verifyWheelGlyphs(record);
            }
        }
    }

    // The map opens on the chart moment with its points where swetest has them; again after
    // another page, and after a new chart moment set on the wheel.
    void mapOnFirstOpen()
    {
        QVERIFY(!isMade("pageMap"));
        goTo("buttonMap");
        verifyMap();
        goTo("buttonAspects");
        goTo("buttonMap");
        verifyMap();
        showOnWheel(QStringLiteral("02.01.2025 03:17:41"));
        goTo("buttonMap");
        verifyMap();
    }

    // The forecast opens cold for a week across the present place's end of summer time, asked
    // while the chart moment lies in summer time, and again after another page; the wheel
    // after both.
    void readingsOnFirstOpen()
    {
        QVERIFY(!isMade("pageInfo"));
        showOnWheel(QStringLiteral("24.10.2024 12:00:00"));
        goTo("buttonForecast");
        QObject *period = object("periodBox");
        period->setProperty("currentIndex", 2);
        QVERIFY(QMetaObject::invokeMethod(period, "activated", Q_ARG(int, 2)));
        verifyForecast();
        goTo("buttonMap");
        goTo("buttonForecast");
        verifyForecast();
        goTo("buttonWheel");
        verifyWheelInfo(1, shownPerson);
        verifyWheelGlyphs(shownPerson);
    }

    // The chart page opens with the shipped layouts to choose from and the chosen one rendered
    // for the person; again after another page, and after a change of the person's name, once
    // the user asks for a new render.
    void printPageOnFirstOpen()
    {
        QVERIFY(!isMade("pagePrint"));
        goTo("buttonChart");
        QTRY_VERIFY(object("layoutBox")->property("count").toInt() > 0);
        verifyPrintPreview();
        goTo("buttonWheel");
        goTo("buttonChart");
        verifyPrintPreview();

        PersonalData renamed = shownPerson;
        renamed.name = QStringLiteral("Ana Oyarzun Vidal");
        data()->setPersData(renamed.toVariantMap());
        data()->updateData();
        QVERIFY(EventWait::until([&] { return shownPerson.name == renamed.name; }));
        QVERIFY(window.click(item("refreshButton", item("pagePrint"))));
        verifyPrintPreview();
    }

    // The data panels as the user reads them: cold, then after another page and a change of the
    // person, a partner and the chart settings. The person form's date, time and offset against
    // the system's zone rules, the partners against the stored file read anew, the settings'
    // switches against the stored chart settings; and the person's city chooser and own cities.
    void dataPanels()
    {
        goTo("buttonWheel");
        verifyDataPanels(shownPerson);
        if (QTest::currentTestFailed())
            return;
        PersonalData summer = shownPerson;
        summer.date = QDate(1985, 12, 20);
        summer.time = QTime(23, 40);
        QVERIFY(shownPerson.date != summer.date);
        goTo("buttonMap");
        data()->setPersData(summer.toVariantMap());
        QVariantList partners = data()->partnersData();
        QVariantMap moved = partners.first().toMap();
        moved.insert(QStringLiteral("time"), QStringLiteral("06:05:00"));
        moved.insert(QStringLiteral("name"), QStringLiteral("Sam <b>Lee</b>"));
        data()->setPartnersData(moved, 0);
        data()->updateData();
        QVERIFY(EventWait::until([&] { return shownPerson.date == summer.date; }));
        AstroSettings changed = userSettings();
        changed.ascendingNode = false;
        changed.minorAspects = true;
        applyChartSettings(changed);
        goTo("buttonWheel");
        verifyDataPanels(summer);
    }

    // After the other pages and a change of the person (the panels' step) and of the chart
    // settings, the table, the graph, the grid, the period table, the forecast, the map and the
    // wheel show them at their own moments.
    void pagesAfterADataChange()
    {
        AstroSettings fewer = mediator->astroSettings(QString());
        fewer.lilith = false;
        applyChartSettings(fewer);

        goTo("buttonEphemerisTable");
        verifyTableCells(QDate(table()->year(), table()->month(), 1));
        goTo("buttonEphemerisGraph");
        verifyGraph();
        goTo("buttonAspects");
        verifyGrid();
        // The transits to the person's chart follow the person's change, in the period table
        // and in the forecast.
        verifyPeriodsAcrossTheChange(1);
        goTo("buttonForecast");
        verifyForecast();
        goTo("buttonMap");
        verifyMap();
        goTo("buttonWheel");
        verifyWheelInfo(1, shownPerson);
        verifyWheelGlyphs(shownPerson);
    }

    // The wheel moved to a summer date, then the ephemeris table and graph: each month of the
    // table at London's offset of its own first midnight (not the summer offset of the chart
    // moment), its cells as swetest has them there; the graph's range at London's offset of its
    // first day, its curves as swetest has them.
    void ephemerisPagesAfterASummerWheel()
    {
        showOnWheel(QStringLiteral("14.07.2026 12:00:00"));
        QCOMPARE(shownLocal.dateTime().offsetFromUtc(), 3600);
        goTo("buttonEphemerisTable");
        const auto londonMonth = [&](const QDate &month) {
            QCOMPARE(int(std::lround(table()->utc() * 3600.0)), londonOffsetAt(QDateTime(month, QTime(0, 0), Qt::UTC)));
            verifyTableCells(month);
        };
        QVERIFY(QMetaObject::invokeMethod(object("buttonCurrentDate"), "clicked"));
        const QDate today = present().date();
        londonMonth(QDate(today.year(), today.month(), 1));
        for (const QDate &month : {QDate(2026, 7, 1), QDate(2027, 1, 1)}) {
            object("spinYear")->setProperty("value", month.year());
            object("spinMonth")->setProperty("value", month.month());
            londonMonth(month);
        }
        QCOMPARE(item("tableTimeZone")->property("currentUtc").toDouble(), double(table()->utc()));

        goTo("buttonEphemerisGraph");
        verifyGraph();
        const QDateTime first = graph()->moments().first();
        QCOMPARE(first.offsetFromUtc(), londonOffsetAt(QDateTime(first.date(), QTime(0, 0), Qt::UTC)));
        QCOMPARE(item("graphTimeZone")->property("currentUtc").toDouble(), double(graph()->utc()));
    }

    // "Precise", then every date label against the curves' sample at its place: each label stands
    // on the sample of its day's midnight at the graph's offset and names that day, and the
    // curves there are where swetest has the points at that moment.
    void graphLabelsAfterPrecise()
    {
        goTo("buttonEphemerisGraph");
        EphemerisChartQml *shown = graph();
        if (!shown->isPrecise())
            QVERIFY(window.click(item("buttonPrecise")));
        QVERIFY(EventWait::until([&] { return shown->isPrecise() && shown->isMove() && shown->moments().size() > 100; },
                                 60000));
        QCOMPARE(shown->stepPixels(), 1);
        const QList<QDateTime> moments = shown->moments();
        const QList<int> labelled = shown->labelledSamples();
        QVERIFY(labelled.size() > 10);
        const QDateTime firstLabel = moments.at(labelled.first());
        QCOMPARE(firstLabel.time(), QTime(0, 0));
        QCOMPARE(firstLabel.offsetFromUtc(), londonOffsetAt(firstLabel));
        const QList<SwetestReference::Moment> reference =
            SwetestReference::series(firstLabel.toUTC(), labelled.size(), 86400);
        const QList<EphemerisList> curves = shown->ephemerisList();
        for (int k = 0; k < labelled.size(); ++k) {
            const int sample = labelled.at(k);
            QCOMPARE(moments.at(sample).toUTC(), reference.at(k).ut);
            QCOMPARE(shown->dateLabel(sample), firstLabel.date().addDays(k).toString(dateFormat()));
            for (const EphemerisList &curve : curves) {
                if (curve.id > PointId::Pluto)
                    continue;
                const double apart =
                    std::fmod(std::fabs(curve.items.at(sample).longitude - reference.at(k).point(curve.id).x()), 360.0);
                QVERIFY2(std::min(apart, 360.0 - apart) < 1.0 / 3600.0,
                         qPrintable(QStringLiteral("label %1 point %2 off by %3\"").arg(k).arg(curve.id).arg(apart * 3600.0)));
            }
        }
        // Every midnight of the fill has its label.
        QCOMPARE(labelled.size(), int(firstLabel.daysTo(moments.last())) + 1);
    }

    // Returns of the Moon, then the Sun, then the Moon again: each the chosen planet's first
    // return after the moment the chart shows (the return shown before it), the planet back at
    // its birth longitude by swetest.
    void returnsMoonSunMoon()
    {
        showOnWheel(QStringLiteral("14.07.2026 12:00:00"));
        auto *wheel = qobject_cast<ControlWidgetWheel *>(object("wheelControl"));
        QVERIFY(QMetaObject::invokeMethod(object("typeCombo"), "activated", Q_ARG(int, 0)));
        QObject *navigation = object("returnNavigation");
        auto *returns = qobject_cast<ReturnDatePlanets *>(navigation->property("returns").value<QObject *>());
        QVERIFY(returns);
        const auto settled = [&] {
            return EventWait::until([&] {
                const QDateTime current = returns->currentReturnDateTime();
                return !navigation->property("busy").toBool() && current.isValid()
                       && wheel->currentDate() == current.toString(dateTimeFormat(DateTimeSec));
            }, 60000);
        };
        const QDateTime birth = shownPerson.dateTime().toUTC();
        const auto verifyReturn = [&](int id, const QDateTime &after) {
            const QDateTime previous = returns->prevReturnDateTime();
            const QDateTime current = returns->currentReturnDateTime();
            QVERIFY2(previous < after && after <= current,
                     qPrintable(QString("point %1: %2 not between %3 and %4")
                                    .arg(id)
                                    .arg(after.toString(Qt::ISODate), previous.toString(Qt::ISODate),
                                         current.toString(Qt::ISODate))));
            const QList<SwetestReference::Moment> at = SwetestReference::series(current.toUTC(), 1, 60);
            const QList<SwetestReference::Moment> born = SwetestReference::series(birth, 1, 60);
            const double apart = std::fmod(std::fabs(at.first().point(id).x() - born.first().point(id).x()), 360.0);
            QVERIFY2(std::min(apart, 360.0 - apart) < 1.0 / 3600.0,
                     qPrintable(QStringLiteral("point %1 off its birth longitude by %2\"").arg(id).arg(apart * 3600.0)));
        };
        const auto choose = [&](int index) {
            const QDateTime shown = returns->currentReturnDateTime();
            QVERIFY(QMetaObject::invokeMethod(navigation, "choosePlanet", Q_ARG(QVariant, index)));
            QVERIFY(EventWait::until([&] { return returns->currentReturnDateTime() != shown; }, 60000));
            QVERIFY(settled());
            verifyReturn(ReturnDatePlanets::returnPlanets().at(index), shown);
        };

        const QDateTime chartMoment = shownLocal.dateTime();
        QVERIFY(window.click(item("returnSwitch")));
        QVERIFY(settled());
        if (returns->indexReturnPlanet() == 1)
            verifyReturn(ReturnDatePlanets::returnPlanets().at(1), chartMoment);
        else
            choose(1);
        choose(0);
        choose(1);
        QVERIFY(window.click(item("nowSwitch")));
        QVERIFY(!wheel->isReturnPlanet());
    }

    // The forecast "Now" after the wheel moved to another moment: headed by the present moment
    // as London's clock reads it, never by the chart moment, with the periods that hold then.
    void nowForecastAfterTheWheelMoved()
    {
        showOnWheel(QStringLiteral("14.07.2026 12:00:00"));
        const QString chartMoment = formatDateTime(shownLocal.dateTime(), DateTimeSec);
        goTo("buttonForecast");
        QObject *period = object("periodBox");
        period->setProperty("currentIndex", 0);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        QVERIFY(QMetaObject::invokeMethod(period, "activated", Q_ARG(int, 0)));
        const auto text = [this] { return object("readingText")->property("text").toString(); };
        QDateTime named;
        const auto headed = [&] {
            const QString reading = text();
            for (QDateTime instant = before.addSecs(-1); instant <= QDateTime::currentDateTimeUtc().addSecs(1);
                 instant = instant.addSecs(1)) {
                const QDateTime local = CivilTime::localTime(shownLocal, instant);
                // The name stands apart from the line as a first-strong isolate, ended by U+2069.
                if (reading.contains(shownPerson.name + QChar(0x2069) + ", " + formatDateTime(local, DateTimeSec))) {
                    named = local;
                    return true;
                }
            }
            return false;
        };
        QVERIFY2(EventWait::until(headed, 60000), qPrintable(text().left(800)));
        QVERIFY(!text().contains(chartMoment));
        QCOMPARE(named.offsetFromUtc(), londonOffsetAt(named));

        // The periods of a separate search at the same instant, as London's clock reads them.
        QList<AspectPeriod> periods;
        auto *worker = new CalculateAspectPeriodTable;
        auto *runner = new ThreadCreate(worker);
        bool done = false;
        QObject receiver;
        connect(worker, &CalculateAspectPeriodTable::result, &receiver,
                [&](const QList<AspectPeriod> &found, const QMap<int, int> &, quint64) {
                    periods = found;
                    done = true;
                });
        AstroSettings readingSettings;
        readingSettings.majorAspects = true;
        PersonalData here = shownLocal;
        here.setDateTime(named);
        worker->setAstroSettings(readingSettings);
        worker->setPersonalData(shownPerson);
        worker->setLocalData(here);
        worker->setParameters(named, named, 1, 1, 0);
        runner->start();
        QVERIFY(EventWait::until([&] { return done; }, 60000));
        int checked = 0;
        for (const AspectPeriod &found : qAsConst(periods)) {
            if (found.id1 > PointId::Pluto || found.id2 > PointId::Pluto)
                continue;
            const QString first = formatDateTime(CivilTime::localTime(shownLocal, found.begin.toUTC()), DateTimeMin);
            const QString last = formatDateTime(CivilTime::localTime(shownLocal, found.end.toUTC()), DateTimeMin);
            const QString dates = first == last ? first : first + " - " + last;
            QVERIFY2(text().contains(dates), qPrintable(found.name + ": " + dates));
            ++checked;
        }
        QVERIFY(checked > 0);

        period->setProperty("currentIndex", 2);
        QVERIFY(QMetaObject::invokeMethod(period, "activated", Q_ARG(int, 2)));
    }

    // The print preview after a change of the person's name shows the new name without being
    // asked to render again.
    void printPreviewAfterARename()
    {
        goTo("buttonChart");
        PersonalData renamed = shownPerson;
        renamed.name = QStringLiteral("Ana Oyarzun Rojas");
        data()->setPersData(renamed.toVariantMap());
        data()->updateData();
        QVERIFY(EventWait::until([&] { return shownPerson.name == renamed.name; }));
        verifyPrintPreview();
    }

    // The note naming the chart item being rendered stands over the preview's white sheet: drawn
    // there, as it is while a render runs, its text reads against what lies under it.
    void renderingNoteReadsOverTheSheet()
    {
        goTo("buttonChart");
        verifyPrintPreview();
        QQuickItem *page = item("pagePrint");
        QQuickItem *note = item("renderingItem", page);
        for (QQuickItem *shown = note; shown && shown != page; shown = shown->parentItem())
            shown->setVisible(true);
        QVERIFY(window.settled()); // the page has slid into its place
        const QColor ink = note->property("color").value<QColor>();
        const QRectF area = note->mapRectToScene(QRectF(0, 0, note->width(), note->height()));
        const QSharedPointer<QQuickItemGrabResult> grab = window.root()->grabToImage();
        QVERIFY(grab);
        QVERIFY(EventWait::until([&] { return !grab->image().isNull(); }));
        const QImage shot = grab->image();
        QHash<QRgb, int> counts;
        for (int y = int(area.top()); y < int(area.bottom()); ++y)
            for (int x = int(area.left()); x < int(area.right()); ++x)
                ++counts[shot.pixel(x, y)];
        QVERIFY(!counts.isEmpty());
        const QRgb ground = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                                             [](auto one, auto other) { return one.second < other.second; })->first;
        const double ratio = ContrastRatio::between(ink, QColor(ground));
        QVERIFY2(ratio >= ContrastRatio::leastForText,
                 qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), QColor(ground).name()).arg(ratio)));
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
