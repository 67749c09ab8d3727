#include "AppSettings.h"
#include "CalculationMutexHolder.h"
#include "ChartInputs.h"
#include "EventWait.h"
#include "FormatDateTime.h"
#include "Mediator.h"
#include "Planets.h"
#include "ProcessResources.h"
#include "ReturnDatePlanets.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

// The return navigator as the wheel page and the report dialog drive it, every return checked
// against swetest at the exact second found.
namespace {

const double arcSecond = 1.0 / 3600.0;
const double tropicalYearDays = 365.2421897;
const int none = std::numeric_limits<int>::min();

QDateTime utcMoment(const char *text)
{
    QDateTime value = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd hh:mm:ss");
    value.setTimeSpec(Qt::UTC);
    return value;
}

// In (-180, 180].
double signedAngle(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d <= -180.0)
        d += 360.0;
    return d;
}

double swetestLongitude(int body, const QDateTime &moment)
{
    return SwetestReference::series(moment.toUTC(), 1, 1).first().point(body).x();
}

// Arc-seconds between the body at the moment and its longitude at birth, by swetest.
double arcSecondsOff(int body, const QDateTime &moment, const QDateTime &birth)
{
    return signedAngle(swetestLongitude(body, moment), swetestLongitude(body, birth)) / arcSecond;
}

// Born at the UTC moment, at a hand-entered offset.
PersonalData record(const QDateTime &utc, float offsetHours)
{
    const QDateTime civil = utc.toOffsetFromUtc(static_cast<int>(offsetHours * 3600.0f));
    return ChartInputs::record(QStringLiteral("Someone"), civil.date(), civil.time(), offsetHours, 52.52, 13.405);
}

PersonalData here(float offsetHours, const char *utc = "2024-05-01 10:00:00")
{
    return record(utcMoment(utc), offsetHours);
}

const QDateTime leoBirth = utcMoment("1977-08-14 06:30:00");
const PersonalData leo = record(leoBirth, 5.5f);

struct Shown
{
    QDateTime previous;
    QDateTime current;
    QDateTime next;
};

// One request as the navigator makes it, after an optional move; what it shows afterwards.
Shown request(ReturnDatePlanets &returns, void (ReturnDatePlanets::*move)() = nullptr)
{
    if (move)
        (returns.*move)();
    QSignalSpy stopped(&returns, &ReturnDatePlanets::stopCalculate);
    returns.calculate();
    if (!EventWait::until([&] { return !stopped.isEmpty(); }, 120000))
        qFatal("no result from the return search");
    return {returns.prevReturnDateTime(), returns.currentReturnDateTime(), returns.nextReturnDateTime()};
}

void compareShown(const Shown &shown, const QDateTime &previous, const QDateTime &current, const QDateTime &next)
{
    QCOMPARE(shown.previous, previous);
    QCOMPARE(shown.current, current);
    QCOMPARE(shown.next, next);
}

} // namespace

class TestReturnDatePlanets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void steppingGivesEveryReturnOnNatalLongitude_data();
    void steppingGivesEveryReturnOnNatalLongitude();
    void newDataEmptyTheCache_data();
    void newDataEmptyTheCache();
    void aReportsNavigatorIgnoresBroadcasts();
    void summerTimeReturnsReadAtTheirOwnOffset();
    void missingReturnsGiveThreeInvalidMoments();
    void noReturnFromYear3000();
    void returnsAroundDateForReport();
    void indexReturnPlanetStartsStoredAndStaysInList_data();
    void indexReturnPlanetStartsStoredAndStaysInList();
    void indexTwoSearchesMercury();
    void olderResultsAreDropped();
    void destructorWaitsForSearchInProgress();
};

void TestReturnDatePlanets::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    // Half-hour offset with summer time: nothing may pass through the computer's zone.
    TestEnvironment::setComputerZone("America/St_Johns");
}

void TestReturnDatePlanets::init()
{
    TestEnvironment::clearSettings();
}

void TestReturnDatePlanets::steppingGivesEveryReturnOnNatalLongitude_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<QDateTime>("birth");
    QTest::addColumn<float>("birthOffset");
    QTest::addColumn<float>("localOffset");
    QTest::addColumn<bool>("nearAries");

    // Natal longitudes within a degree of 0 Aries, on both sides.
    QTest::newRow("Sun 359.8") << 0 << utcMoment("1985-03-20 11:23:54") << 1.0f << 1.0f << true;
    QTest::newRow("Sun 0.2") << 0 << utcMoment("2000-03-20 12:25:17") << -5.0f << 2.0f << true;
    QTest::newRow("Sun 0.01") << 0 << utcMoment("1969-03-20 19:22:34") << 0.0f << -3.5f << true;
    QTest::newRow("Sun Leo") << 0 << leoBirth << 5.5f << 1.0f << false;
    QTest::newRow("Moon 0.3") << 1 << utcMoment("1987-05-22 11:55:29") << 2.0f << 2.0f << true;
    QTest::newRow("Moon 359.7") << 1 << utcMoment("2003-09-11 15:34:36") << 1.0f << -5.0f << true;
    QTest::newRow("Moon 0.02") << 1 << utcMoment("1975-01-18 04:05:53") << -3.5f << 9.0f << true;
    QTest::newRow("Moon Scorpio") << 1 << utcMoment("1992-11-05 22:10:00") << 9.0f << 0.0f << false;
}

void TestReturnDatePlanets::steppingGivesEveryReturnOnNatalLongitude()
{
    QFETCH(int, body);
    QFETCH(QDateTime, birth);
    QFETCH(float, birthOffset);
    QFETCH(float, localOffset);
    QFETCH(bool, nearAries);

    QCOMPARE(std::fabs(signedAngle(swetestLongitude(body, birth), 0.0)) < 1.0, nearAries);

    ReturnDatePlanets returns;
    returns.setIndexReturnPlanet(body);
    returns.setData(record(birth, birthOffset), here(localOffset), PersonalData(), QDateTime());

    // Forward: every step shows the return after the one before.
    Shown shown = request(returns);
    QList<QDateTime> moments{shown.previous, shown.current, shown.next};
    QCOMPARE(moments.first(), birth);
    const int forward = body == 0 ? 4 : 13;
    for (int i = 0; i < forward; ++i) {
        shown = request(returns, &ReturnDatePlanets::moveToNextDate);
        QCOMPARE(shown.previous, moments.at(moments.size() - 2));
        QCOMPARE(shown.current, moments.last());
        moments.append(shown.next);
    }

    // Back to the birth through the same moments, and no further.
    for (int i = moments.size() - 3; i >= 0; --i) {
        shown = request(returns, &ReturnDatePlanets::moveToPrevDate);
        compareShown(shown, i > 0 ? moments.at(i - 1) : QDateTime(), moments.at(i), moments.at(i + 1));
    }
    QVERIFY(returns.prevReturnDate().isEmpty());
    QVERIFY(!returns.currentReturnDate().isEmpty());
    compareShown(request(returns, &ReturnDatePlanets::moveToPrevDate), QDateTime(), moments.at(0), moments.at(1));

    // All at the local offset, the birth too: the wheel reads them as civil time there. A
    // skipped return doubles a gap, a repeated one makes it vanish.
    const double shortest = body == 0 ? tropicalYearDays - 0.02 : 27.2;
    const double longest = body == 0 ? tropicalYearDays + 0.02 : 27.5;
    for (int i = 0; i < moments.size(); ++i) {
        QCOMPARE(moments.at(i).offsetFromUtc(), static_cast<int>(localOffset * 3600.0f));
        if (i == 0)
            continue;
        const double off = arcSecondsOff(body, moments.at(i), birth);
        QVERIFY2(std::fabs(off) <= 1.0, qPrintable(QStringLiteral("return %1 is %2\" off").arg(i).arg(off)));
        const double days = moments.at(i - 1).msecsTo(moments.at(i)) / 86400000.0;
        QVERIFY2(days >= shortest && days <= longest,
                 qPrintable(QStringLiteral("return %1 comes %2 days after the one before").arg(i).arg(days)));
    }
}

void TestReturnDatePlanets::newDataEmptyTheCache_data()
{
    QTest::addColumn<PersonalData>("person");
    QTest::addColumn<PersonalData>("local");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("startsAgain");

    const PersonalData other = record(utcMoment("1981-02-03 04:05:06"), 5.5f);
    QTest::newRow("another person") << other << here(1.0f) << int(UpdateAll) << true;
    // The present place changes how the returns read, not which they are.
    QTest::newRow("another offset") << leo << here(3.0f) << int(UpdateAll) << false;
    QTest::newRow("clock tick") << leo << here(1.0f, "2024-05-01 10:00:01") << int(UpdateRenewal) << false;
    QTest::newRow("another page") << other << here(3.0f) << int(UpdateAspect) << false;
}

void TestReturnDatePlanets::newDataEmptyTheCache()
{
    QFETCH(PersonalData, person);
    QFETCH(PersonalData, local);
    QFETCH(int, type);
    QFETCH(bool, startsAgain);

    // The wheel page's navigator takes its records from the broadcasts only.
    ReturnDatePlanets returns;
    returns.setIndexReturnPlanet(0);
    emit Mediator::instance()->dataUpdate(leo, here(1.0f), PersonalData(), UpdateAll);
    Mediator::release();
    request(returns);
    request(returns, &ReturnDatePlanets::moveToNextDate);
    const Shown before = request(returns, &ReturnDatePlanets::moveToNextDate);

    emit Mediator::instance()->dataUpdate(person, local, PersonalData(), TypeUpdate(type));
    Mediator::release();
    // The target is still the current return of the old data.
    const Shown after = request(returns);
    if (!startsAgain) {
        compareShown(after, before.previous, before.current, before.next);
        const float offset = type == UpdateAll ? local.utcOffset() : 1.0f;
        QCOMPARE(after.current.offsetFromUtc(), static_cast<int>(offset * 3600.0f));
        return;
    }
    QCOMPARE(after.previous, person.dateTime());
    QCOMPARE(after.current.offsetFromUtc(), static_cast<int>(local.utcOffset() * 3600.0f));
    QVERIFY(std::fabs(arcSecondsOff(0, after.current, person.utcDateTime())) <= 1.0);
}

void TestReturnDatePlanets::aReportsNavigatorIgnoresBroadcasts()
{
    // A report's returns are those of the report's own person, whatever the main window shows.
    ReturnDatePlanets returns;
    returns.setIndexReturnPlanet(0);
    returns.setData(leo, here(1.0f), PersonalData(), QDateTime());
    const PersonalData other = record(utcMoment("1981-02-03 04:05:06"), 5.5f);
    emit Mediator::instance()->dataUpdate(other, here(3.0f), PersonalData(), UpdateAll);
    Mediator::release();
    const Shown shown = request(returns);
    QCOMPARE(shown.previous, leoBirth);
    QCOMPARE(shown.current.offsetFromUtc(), 3600);
}

void TestReturnDatePlanets::summerTimeReturnsReadAtTheirOwnOffset()
{
    // Shown in Berlin in January; the solar returns of a Leo fall in August, in summer time.
    const auto berlin = [](const QDateTime &civil) {
        return ChartInputs::inZone(civil, QStringLiteral("Europe/Berlin"), 0.0f, 52.52, 13.405);
    };
    const PersonalData winter = berlin(QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC));
    ReturnDatePlanets returns;
    returns.setIndexReturnPlanet(0);
    returns.setData(leo, winter, PersonalData(), QDateTime());
    request(returns);
    request(returns, &ReturnDatePlanets::moveToNextDate);
    const Shown shown = request(returns, &ReturnDatePlanets::moveToNextDate);
    QCOMPARE(shown.current.date().year(), 1980);
    QCOMPARE(shown.current.date().month(), 8);
    QCOMPARE(shown.current.offsetFromUtc(), 7200);
    // West Germany kept no summer time in 1979.
    QCOMPARE(shown.previous.offsetFromUtc(), 3600);
    QCOMPARE(returns.currentReturnDate(), QLocale().toString(shown.current, longDateFormat(-1) + QStringLiteral(" hh:mm")));
    // Read back as the wheel reads it, civil time at the place, the Sun stands on its birth degree.
    PersonalData atReturn = berlin(QDateTime(shown.current.date(), shown.current.time(), Qt::UTC));
    QVERIFY(std::fabs(arcSecondsOff(0, atReturn.dateTime(), leoBirth)) <= 1.0);

    // The wheel moves to the return: the broadcast's summer date keeps the navigator where it is.
    emit Mediator::instance()->dataUpdate(leo, atReturn, PersonalData(), UpdateAll);
    Mediator::release();
    compareShown(request(returns), shown.previous, shown.current, shown.next);
    QCOMPARE(request(returns, &ReturnDatePlanets::moveToNextDate).previous, shown.current);
}

void TestReturnDatePlanets::missingReturnsGiveThreeInvalidMoments()
{
    // No birth moment: no returns at all.
    PersonalData unknown = leo;
    unknown.date = QDate();

    ReturnDatePlanets returns;
    returns.setData(unknown, here(1.0f), PersonalData(), QDateTime());
    compareShown(request(returns), QDateTime(), QDateTime(), QDateTime());
    QVERIFY(returns.prevReturnDate().isEmpty());
    QVERIFY(returns.currentReturnDate().isEmpty());
    QVERIFY(returns.nextReturnDate().isEmpty());
    compareShown(request(returns, &ReturnDatePlanets::moveToNextDate), QDateTime(), QDateTime(), QDateTime());
}

void TestReturnDatePlanets::noReturnFromYear3000()
{
    ReturnDatePlanets returns;
    returns.setIndexReturnPlanet(0);
    returns.setData(record(utcMoment("2997-06-01 12:00:00"), 0.0f), here(0.0f), PersonalData(), QDateTime());
    const Shown first = request(returns);
    QCOMPARE(first.next.date().year(), 2999);

    const Shown last = request(returns, &ReturnDatePlanets::moveToNextDate);
    compareShown(last, first.current, first.next, QDateTime());
    QVERIFY(returns.nextReturnDate().isEmpty());
    // Forward from the last one stays there.
    compareShown(request(returns, &ReturnDatePlanets::moveToNextDate), first.current, first.next, QDateTime());
}

void TestReturnDatePlanets::returnsAroundDateForReport()
{
    const QDateTime date(QDate(2001, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600);
    ReturnDatePlanets returns;
    returns.setIndexReturnPlanet(0);
    returns.setData(leo, here(1.0f), PersonalData(), QDateTime());
    returns.setCalculateDate(date);

    // The first return after the date, between its neighbours.
    const Shown around = request(returns);
    QVERIFY(around.previous < date);
    QVERIFY(around.current > date);
    QVERIFY(around.previous.daysTo(around.current) > 364);
    QVERIFY(around.current.daysTo(around.next) > 364);
    QVERIFY(date.daysTo(around.current) < 366);
    QVERIFY(std::fabs(arcSecondsOff(0, around.current, leoBirth)) <= 1.0);

    // The date was for that request only: the next one goes on from the return it found, and a
    // step moves on from there.
    const Shown again = request(returns);
    QCOMPARE(again.previous, around.previous);
    QCOMPARE(again.current, around.current);
    QCOMPARE(request(returns, &ReturnDatePlanets::moveToNextDate).current, around.next);
}

void TestReturnDatePlanets::indexReturnPlanetStartsStoredAndStaysInList_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("expected");

    QTest::newRow("nothing stored: the Moon") << none << none << 1;
    QTest::newRow("stored Mars") << 4 << none << 4;
    QTest::newRow("stored past Pluto") << 15 << none << 9;
    QTest::newRow("stored below the Sun") << -2 << none << 0;
    QTest::newRow("written Saturn") << 4 << 6 << 6;
    QTest::newRow("written past Pluto") << 4 << 12 << 9;
    QTest::newRow("written below the Sun") << 4 << -1 << 0;
}

void TestReturnDatePlanets::indexReturnPlanetStartsStoredAndStaysInList()
{
    QFETCH(int, stored);
    QFETCH(int, written);
    QFETCH(int, expected);

    if (stored != none)
        AppSettings::setNatalIndexReturnPlanets(*constructAppSettings(), stored);
    ReturnDatePlanets returns;
    if (written != none)
        returns.setIndexReturnPlanet(written);
    QCOMPARE(returns.indexReturnPlanet(), expected);
}

void TestReturnDatePlanets::indexTwoSearchesMercury()
{
    QCOMPARE(ReturnDatePlanets::returnPlanets(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ReturnDatePlanets returns;
    const QVariantList model = returns.modelReturnPlanets();
    QCOMPARE(model.size(), 10);
    const QVariantMap mercury = model.at(2).toMap();
    QCOMPARE(mercury.value("letter").toString(), Planets::glyph(2));
    QCOMPARE(mercury.value("color").toString(), Planets().color(2).name());

    returns.setIndexReturnPlanet(2);
    returns.setData(leo, here(1.0f), PersonalData(), QDateTime());
    const Shown shown = request(returns);
    QCOMPARE(shown.previous, leoBirth);
    QVERIFY(std::fabs(arcSecondsOff(2, shown.current, leoBirth)) <= 1.0);
    QVERIFY(std::fabs(arcSecondsOff(2, shown.next, leoBirth)) <= 1.0);
}

void TestReturnDatePlanets::olderResultsAreDropped()
{
    ReturnDatePlanets returns;
    returns.setData(leo, here(1.0f), PersonalData(), QDateTime());
    QSignalSpy stopped(&returns, &ReturnDatePlanets::stopCalculate);
    QSignalSpy changed(&returns, &ReturnDatePlanets::returnDatesChanged);
    returns.setIndexReturnPlanet(0);
    returns.calculate();
    returns.setIndexReturnPlanet(1);
    returns.calculate();

    // The worker answers in order, so the Sun's result came first and was not shown.
    QVERIFY(EventWait::until([&] { return !stopped.isEmpty(); }));
    QCOMPARE(stopped.size(), 1);
    QCOMPARE(changed.size(), 1);
    const double days = returns.prevReturnDateTime().msecsTo(returns.currentReturnDateTime()) / 86400000.0;
    QVERIFY2(days > 27.0 && days < 28.0, qPrintable(QString::number(days)));
}

void TestReturnDatePlanets::destructorWaitsForSearchInProgress()
{
    const int uses = CalculationMutexHolder::uses();
    const int threads = ProcessResources::threadCount();
    {
        ReturnDatePlanets returns;
        returns.setIndexReturnPlanet(1);
        returns.setData(leo, here(1.0f), PersonalData(), QDateTime());
        // Some hundred lunar returns: still searching when the object goes.
        returns.setCalculateDate(QDateTime(QDate(2040, 1, 1), QTime(0, 0), Qt::UTC));
        returns.calculate();
        QCOMPARE(CalculationMutexHolder::uses(), uses + 1);
    }
    // The worker is gone with its owner, not at some later turn of the event loop.
    QCOMPARE(CalculationMutexHolder::uses(), uses);
    // At most: a thread of an earlier request may still have been on its way out when counted.
    QTRY_VERIFY(ProcessResources::threadCount() <= threads);
    // Its result, had it been posted, reaches nobody.
    QTest::qWait(50);
}

QTEST_GUILESS_MAIN(TestReturnDatePlanets)
#include "tst_returndateplanets.moc"
