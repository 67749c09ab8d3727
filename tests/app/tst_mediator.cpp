#include "AppSettings.h"
#include "AstroSettingsObjectCommon.h"
#include "ControlPersonalData.h"
#include "EphemerisItem.h"
#include "FakeClock.h"
#include "Mediator.h"
#include "ReportChartData.h"
#include "TestEnvironment.h"
#include "UserDataSamples.h"
#include "WindowCodes.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace UserDataSamples;

namespace {

// Sunday noon UTC: Berlin (the computer's zone in these tests) is at +1, Kolkata at +5:30.
const QDateTime clockStart(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);

// The present place in Kolkata, far from the computer's zone.
PersonalData kolkata()
{
    return presentPlace("Kolkata", "22.57", "88.36", "Asia/Kolkata");
}

QDateTime civil(const PersonalData &record)
{
    return QDateTime(record.date, record.time, Qt::UTC);
}

// The user's data, the chart settings and a Mediator on a clock that moves only when told.
struct Rig
{
    FakeClock clock{clockStart};
    std::unique_ptr<ControlPersonalData> control = std::make_unique<ControlPersonalData>();
    AstroSettingsObjectCommon settings;
    Mediator mediator{&clock};
    QSignalSpy updates{&mediator, &Mediator::dataUpdate};

    Rig() { mediator.init(control.get(), &settings); }

    // Enters the data as the data pages do and commits them; the Mediator follows.
    void enter(const PersonalData &local = kolkata(), const PersonalData &pers = person(),
               const QList<PersonalData> &partnerRecords = partners())
    {
        UserDataSamples::enter(*control, local, pers, partnerRecords);
    }

    QList<int> reasons() const
    {
        QList<int> result;
        for (const QList<QVariant> &args : updates)
            result << args.at(3).value<TypeUpdate>();
        return result;
    }

    PersonalData lastLocal() const { return updates.last().at(1).value<PersonalData>(); }

    // Renewal on with the chart page current; the broadcasts so far are dropped.
    void runClock()
    {
        enter();
        mediator.setTypeNatal(0);
        mediator.startRenewal();
        updates.clear();
    }
};

} // namespace

class TestMediator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::setComputerZone("Europe/Berlin");
    }

    void init() { TestEnvironment::clearSettings(); }

    void presentIsWallClockOfLocalPlace_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("useUtc");
        QTest::addColumn<float>("utc");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("wallClock");
        // False where the wall-clock time occurs twice: the record reads it as the earlier one.
        QTest::addColumn<bool>("readsBackExactly");

        QTest::newRow("half-hour zone") << "Asia/Kolkata" << false << 0.0f << clockStart
                                        << QDateTime(QDate(2024, 3, 10), QTime(17, 30), Qt::UTC) << true;
        QTest::newRow("manual offset") << "" << true << -3.5f << clockStart
                                       << QDateTime(QDate(2024, 3, 10), QTime(8, 30), Qt::UTC) << true;
        QTest::newRow("summer time elsewhere")
            << "America/New_York" << false << 0.0f << QDateTime(QDate(2024, 7, 1), QTime(2, 15), Qt::UTC)
            << QDateTime(QDate(2024, 6, 30), QTime(22, 15), Qt::UTC) << true;
        QTest::newRow("just after clocks went forward")
            << "Europe/Berlin" << false << 0.0f << QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC)
            << QDateTime(QDate(2024, 3, 31), QTime(3, 30), Qt::UTC) << true;
        QTest::newRow("just after clocks went back")
            << "Europe/Berlin" << false << 0.0f << QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::UTC)
            << QDateTime(QDate(2024, 10, 27), QTime(2, 30), Qt::UTC) << false;
    }

    // The first data broadcast puts the local data at the present, read on the local place's
    // own clock, not the computer's.
    void presentIsWallClockOfLocalPlace()
    {
        QFETCH(QString, zone);
        QFETCH(bool, useUtc);
        QFETCH(float, utc);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, wallClock);
        QFETCH(bool, readsBackExactly);

        Rig rig;
        rig.clock.advance(clockStart.msecsTo(now));
        PersonalData local = kolkata();
        local.timeZone = zone;
        local.autoDst = !useUtc;
        local.useUtc = useUtc;
        local.utc = utc;
        rig.enter(local);

        QCOMPARE(rig.reasons(), QList<int>{UpdateAll});
        const PersonalData sent = rig.lastLocal();
        QCOMPARE(civil(sent), wallClock);
        const QDateTime moment = rig.mediator.chartData().appDateTime();
        QCOMPARE(moment, now);
        QCOMPARE(QDateTime(moment.date(), moment.time(), Qt::UTC), wallClock);
        if (readsBackExactly)
            QCOMPARE(sent.dateTime(), now);
    }

    // Renewal ticks once a second, each tick putting the local data at the present; a second
    // start changes nothing, a stop ends the ticks and a new start ticks at once.
    void renewalTicksEverySecond()
    {
        Rig rig;
        rig.enter();
        rig.clock.advance(250);
        rig.updates.clear();

        rig.mediator.startRenewal();
        QVERIFY(rig.mediator.isRenewalActive());
        QCOMPARE(rig.reasons(), QList<int>{UpdateRenewal});
        QCOMPARE(rig.lastLocal().time, QTime(17, 30, 0, 250));

        rig.clock.advance(999);
        rig.mediator.startRenewal();
        QCOMPARE(rig.updates.size(), 1);
        rig.clock.advance(1);
        QCOMPARE(rig.reasons(), (QList<int>{UpdateRenewal, UpdateRenewal}));
        QCOMPARE(rig.lastLocal().time, QTime(17, 30, 1, 250));

        rig.clock.advance(3000);
        QCOMPARE(rig.updates.size(), 5);
        QCOMPARE(rig.lastLocal().time, QTime(17, 30, 4, 250));
        QCOMPARE(rig.lastLocal().dateTime(), rig.clock.currentUtc());

        rig.mediator.stopRenewal();
        QVERIFY(!rig.mediator.isRenewalActive());
        rig.clock.advance(5000);
        QCOMPARE(rig.updates.size(), 5);

        rig.mediator.startRenewal();
        QCOMPARE(rig.updates.size(), 6);
        QCOMPARE(rig.lastLocal().time, QTime(17, 30, 9, 250));
        rig.clock.advance(1000);
        QCOMPARE(rig.updates.size(), 7);
    }

    void pageBroadcasts_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QList<int>>("expected");

        QTest::newRow("chart") << int(WindowChart) << QList<int>{};
        QTest::newRow("aspects") << int(WindowAspect) << QList<int>{UpdateAspect};
        QTest::newRow("ephemeris table") << int(WindowEphemeris) << QList<int>{};
        QTest::newRow("ephemeris graph") << int(WindowEphemerisChart) << QList<int>{};
        QTest::newRow("map") << int(WindowMap) << QList<int>{UpdateMap};
        QTest::newRow("readings") << int(WindowInfoPlanet) << QList<int>{UpdateInfo};
        QTest::newRow("print") << int(WindowPrint) << QList<int>{UpdatePrint};
        QTest::newRow("unknown page") << 9 << QList<int>{};
    }

    // Each page gets the broadcast it listens for; leaving the chart page pauses the clock
    // without switching renewal off, and coming back resumes it.
    void pageBroadcasts()
    {
        QFETCH(int, window);
        QFETCH(QList<int>, expected);

        Rig rig;
        rig.runClock();
        rig.mediator.setCurrentWindow(window);
        QCOMPARE(rig.reasons(), expected);
        QCOMPARE(rig.mediator.isRenewalActive(), window == WindowChart);
        if (!expected.isEmpty())
            QCOMPARE(civil(rig.lastLocal()), QDateTime(QDate(2024, 3, 10), QTime(17, 30), Qt::UTC));

        rig.clock.advance(3000);
        QCOMPARE(rig.updates.size(), window == WindowChart ? expected.size() + 3 : expected.size());
        rig.mediator.setCurrentWindow(WindowChart);
        QVERIFY(rig.mediator.isRenewalActive());
    }

    void dataChangeWithClockRunning_data()
    {
        QTest::addColumn<int>("typeNatal");
        QTest::addColumn<bool>("keepsTicking");

        QTest::newRow("present moment") << 0 << true;
        QTest::newRow("personal") << 1 << false;
        QTest::newRow("partner") << 2 << false;
        QTest::newRow("personal transit") << 3 << true;
        QTest::newRow("partner transit") << 4 << false;
        QTest::newRow("personal and partner") << 5 << false;
    }

    // New data with the clock running: charts of the present tick first, then all recalculate;
    // charts of a fixed moment stop the clock until the chart page is shown again.
    void dataChangeWithClockRunning()
    {
        QFETCH(int, typeNatal);
        QFETCH(bool, keepsTicking);

        Rig rig;
        rig.runClock();
        rig.mediator.setTypeNatal(typeNatal);
        rig.clock.advance(400);
        rig.control->updateData();

        const QList<int> expected =
            keepsTicking ? QList<int>{UpdateRenewal, UpdateAll} : QList<int>{UpdateAll};
        QCOMPARE(rig.reasons(), expected);
        QCOMPARE(rig.mediator.isRenewalActive(), keepsTicking);
        const QTime localTime = keepsTicking ? QTime(17, 30, 0, 400) : QTime(17, 30);
        QCOMPARE(rig.lastLocal().time, localTime);

        rig.mediator.setCurrentWindow(WindowAspect);
        rig.mediator.setCurrentWindow(WindowChart);
        QVERIFY(rig.mediator.isRenewalActive());
    }

    void panelsPauseTheClock_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("renewalOn");
        QTest::addColumn<bool>("openingReported");
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("ticksAfter");
        QTest::addColumn<bool>("renewalStopped");

        QTest::newRow("personal accepted on chart") << 0 << true << true << 0 << 1 << false << true;
        QTest::newRow("personal cancelled on chart") << 0 << true << true << 0 << 2 << true << false;
        QTest::newRow("partners accepted on chart") << 0 << true << true << 1 << 1 << true << false;
        QTest::newRow("settings accepted on chart") << 0 << true << true << 2 << 1 << true << false;
        QTest::newRow("unknown action on chart") << 0 << true << true << 1 << 7 << true << false;
        QTest::newRow("personal accepted elsewhere") << 1 << true << true << 0 << 1 << false << false;
        QTest::newRow("partners cancelled elsewhere") << 4 << true << true << 1 << 2 << false << false;
        QTest::newRow("partners accepted, renewal off") << 0 << false << true << 1 << 1 << false << false;
        QTest::newRow("personal accepted, opening unreported") << 0 << true << false << 0 << 1 << false << true;
    }

    // Opening a panel pauses the clock; closing it on the chart page resumes it, except that
    // accepted personal data end renewal. Pausing never switches renewal off.
    void panelsPauseTheClock()
    {
        QFETCH(int, window);
        QFETCH(bool, renewalOn);
        QFETCH(bool, openingReported);
        QFETCH(int, panel);
        QFETCH(int, action);
        QFETCH(bool, ticksAfter);
        QFETCH(bool, renewalStopped);

        Rig rig;
        rig.runClock();
        if (!renewalOn)
            rig.mediator.stopRenewal();
        rig.mediator.setCurrentWindow(window);
        QSignalSpy stops(&rig.mediator, &Mediator::renewalNatalStop);
        if (openingReported) {
            rig.mediator.setOpenDialog(panel, DialogOpen);
            QVERIFY(!rig.mediator.isRenewalActive());
        }
        rig.mediator.setOpenDialog(panel, action);
        QCOMPARE(rig.mediator.isRenewalActive(), ticksAfter);
        QCOMPARE(stops.size(), renewalStopped ? 1 : 0);

        rig.updates.clear();
        rig.clock.advance(2000);
        QCOMPARE(rig.updates.size(), ticksAfter ? 2 : 0);

        // Whether renewal is still on shows when the chart page is shown (again).
        rig.mediator.setCurrentWindow(WindowChart);
        QCOMPARE(rig.mediator.isRenewalActive(), renewalOn && !renewalStopped);
    }

    // The size settles 500 ms after the last change of width or height; moves do not count.
    void sizeSettles()
    {
        Rig rig;
        QSignalSpy settled(&rig.mediator, &Mediator::sizeChanged);
        QVERIFY(rig.mediator.windowGeometry().isNull());

        rig.mediator.setWindowGeometry(QRect(10, 10, 1000, 600));
        rig.clock.advance(499);
        QCOMPARE(settled.size(), 0);
        rig.clock.advance(1);
        QCOMPARE(settled.size(), 1);

        for (int i = 1; i <= 5; ++i) {
            rig.mediator.setWindowGeometry(QRect(10, 10, 1000 + i, 600 + (i % 2)));
            rig.clock.advance(100);
        }
        QCOMPARE(settled.size(), 1);
        rig.clock.advance(399);
        QCOMPARE(settled.size(), 1);
        rig.clock.advance(1);
        QCOMPARE(settled.size(), 2);
        rig.clock.advance(5000);
        QCOMPARE(settled.size(), 2);

        const QRect moved(300, 200, 1005, 601);
        rig.mediator.setWindowGeometry(moved);
        rig.clock.advance(2000);
        QCOMPARE(settled.size(), 2);
        QCOMPARE(rig.mediator.windowGeometry(), moved);
        QVERIFY(rig.updates.isEmpty());
    }

    // An explicit chart moment pauses the clock and is what the local data carry from then on,
    // through data and settings changes alike.
    void explicitChartMoment()
    {
        Rig rig;
        rig.runClock();
        const QDateTime chosen(QDate(2001, 5, 6), QTime(7, 8, 9), Qt::OffsetFromUTC, 19800);

        rig.mediator.setCalculateDate(chosen);
        QCOMPARE(rig.reasons(), QList<int>{UpdateAll});
        QCOMPARE(rig.lastLocal().dateTime(), chosen);
        QVERIFY(!rig.mediator.isRenewalActive());
        QCOMPARE(rig.mediator.chartData().appDateTime(), chosen);
        rig.clock.advance(3000);
        QCOMPARE(rig.updates.size(), 1);

        rig.mediator.stopRenewal();
        rig.mediator.setTypeNatal(1);
        rig.control->updateData();
        QCOMPARE(rig.lastLocal().dateTime(), chosen);

        AstroSettings flags = rig.settings.settingsData();
        flags.lilith = !flags.lilith;
        rig.settings.changedData(17, flags.lilith);
        rig.settings.save();
        QCOMPARE(rig.reasons(), (QList<int>{UpdateAll, UpdateAll, UpdateAll}));
        QCOMPARE(rig.lastLocal().dateTime(), chosen);
        QCOMPARE(rig.mediator.astroSettings(QString()), flags);

        const QDateTime stored(QDate(1999, 12, 31), QTime(23, 59), Qt::OffsetFromUTC, 19800);
        rig.mediator.setDateTime(stored);
        QCOMPARE(rig.updates.size(), 3);
        rig.control->updateData();
        QCOMPARE(rig.lastLocal().dateTime(), stored);
    }

    // With Now on, a report is of the moment it is made, however long ago the chart page (and
    // its clock) was left; an explicit moment stays what it is.
    void reportsFollowTheClock_data()
    {
        QTest::addColumn<bool>("explicitMoment");
        QTest::newRow("now") << false;
        QTest::newRow("explicit moment") << true;
    }
    void reportsFollowTheClock()
    {
        QFETCH(bool, explicitMoment);
        Rig rig;
        rig.runClock();
        const QDateTime chosen(QDate(2001, 5, 6), QTime(7, 8, 9), Qt::OffsetFromUTC, 19800);
        if (explicitMoment)
            rig.mediator.setCalculateDate(chosen);
        rig.mediator.setCurrentWindow(WindowPrint);
        rig.clock.advance(2 * 3600 * 1000);
        const ReportChartData report = rig.mediator.chartData();
        const QDateTime expected = explicitMoment ? chosen : rig.clock.currentUtc();
        QCOMPARE(report.appDateTime(), expected);
        QCOMPARE(report.appLocalData().dateTime(), expected);
        // At the local data's offset, as every moment the Mediator hands out.
        QCOMPARE(report.appDateTime().offsetFromUtc(), 19800);
    }

    // New chart settings with the clock running on the chart page tick first, then all recalculate.
    void settingsChangeWithClockRunning()
    {
        Rig rig;
        rig.runClock();
        rig.clock.advance(300);
        rig.settings.changedData(0, !rig.settings.settingsData().retrograde);
        rig.settings.save();
        QCOMPARE(rig.reasons(), (QList<int>{UpdateRenewal, UpdateAll}));
        QCOMPARE(rig.lastLocal().time, QTime(17, 30, 0, 300));
        QVERIFY(rig.mediator.isRenewalActive());
    }

    // The Mediator reads its sources on set-up and follows them; a source that goes away
    // leaves it working on its last copies.
    void followsItsSources()
    {
        FakeClock clock(clockStart);
        auto control = std::make_unique<ControlPersonalData>();
        AstroSettingsObjectCommon settings;
        Mediator mediator(&clock);
        QSignalSpy lists(&mediator, &Mediator::printListLayout);
        QSignalSpy updates(&mediator, &Mediator::dataUpdate);

        enter(*control, kolkata());
        QCOMPARE(updates.size(), 0);

        mediator.init(control.get(), &settings);
        QCOMPARE(lists.size(), 1);
        QCOMPARE(updates.size(), 0);
        const ReportChartData report = mediator.chartData();
        QCOMPARE(fields(report.appPersonalData()), fields(viaMap(person())));
        QCOMPARE(report.appPartnerList().size(), 3);
        QCOMPARE(report.partnerIndex(), control->activePartner());
        QCOMPARE(report.appAstroSettings(), settings.settingsData());

        control->updateData();
        QCOMPARE(updates.size(), 1);
        QCOMPARE(lists.size(), 2);
        QCOMPARE(fields(updates.last().at(2).value<PersonalData>()), fields(control->activePartnerData()));

        mediator.init(control.get(), &settings);
        control->updateData();
        QCOMPARE(updates.size(), 2);

        control.reset();
        mediator.setCalculateDate(QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC));
        mediator.updateData();
        QCOMPARE(fields(updates.last().at(0).value<PersonalData>()), fields(viaMap(person())));
    }

    // The report data source gets the Mediator's state; custom groups come from the store.
    void reportDataAndGroupSettings()
    {
        Rig rig;
        rig.enter();
        const ReportChartData report = rig.mediator.chartData();
        QCOMPARE(fields(report.appPersonalData()), fields(viaMap(person())));
        QCOMPARE(fields(report.appLocalData()), fields(rig.lastLocal()));
        QCOMPARE(fields(report.appPartnerList()), fields(rig.control->partners()));
        QCOMPARE(report.partnerIndex(), 1);
        QCOMPARE(report.appDateTime(), clockStart);

        AstroSettings wheel;
        wheel.lilith = true;
        wheel.sun = false;
        auto store = constructAppSettings();
        AppSettings::setAstroSettings(*store, "wheel", wheel);
        store->sync();
        QCOMPARE(rig.mediator.astroSettings("wheel"), wheel);
        QCOMPARE(rig.mediator.astroSettings("aspect"), rig.settings.settingsData());
        QCOMPARE(rig.mediator.astroSettings(QString()), rig.settings.settingsData());
    }

    void correctData_data()
    {
        QTest::addColumn<bool>("personAtZero");
        QTest::addColumn<bool>("localAtZero");
        QTest::addColumn<bool>("partnerAtZero");
        QTest::addColumn<bool>("partnerEnabled");
        QTest::addColumn<int>("expected");

        QTest::newRow("all placed") << false << false << false << true << 0;
        QTest::newRow("person at zero") << true << true << true << true << 1;
        QTest::newRow("local at zero") << false << true << true << true << 2;
        QTest::newRow("active partner at zero") << false << false << true << true << 3;
        QTest::newRow("no active partner") << false << false << true << false << 0;
    }

    // Which record still lies at latitude and longitude 0, read anew on every request.
    void correctData()
    {
        QFETCH(bool, personAtZero);
        QFETCH(bool, localAtZero);
        QFETCH(bool, partnerAtZero);
        QFETCH(bool, partnerEnabled);
        QFETCH(int, expected);

        auto atZero = [](PersonalData p, bool zero) {
            if (zero) {
                p.latitudeData = "0.0";
                p.longitudeData = "0.0";
            }
            return p;
        };
        QList<PersonalData> partnerRecords = partners();
        for (PersonalData &p : partnerRecords)
            p.isEnabled = false;
        partnerRecords[0] = atZero(partnerRecords[0], partnerAtZero);
        partnerRecords[0].isEnabled = partnerEnabled;

        Rig rig;
        rig.enter();
        QCOMPARE(rig.mediator.property("correctData").toInt(), 0);
        rig.enter(atZero(kolkata(), localAtZero), atZero(person(), personAtZero), partnerRecords);
        QCOMPARE(rig.mediator.property("correctData").toInt(), expected);
    }

    // One Mediator per process while anyone holds it; the last release deletes it.
    void useCount()
    {
        QCOMPARE(Mediator::useCount(), 0);
        Mediator::release();
        QCOMPARE(Mediator::useCount(), 0);

        QPointer<Mediator> first = Mediator::instance();
        QCOMPARE(Mediator::instance(), first.data());
        QCOMPARE(Mediator::useCount(), 2);
        Mediator::release();
        QVERIFY(first);
        Mediator::release();
        QVERIFY(!first);
        QCOMPARE(Mediator::useCount(), 0);

        Mediator *second = Mediator::instance();
        QVERIFY(second);
        QCOMPARE(Mediator::useCount(), 1);
        Mediator::release();
    }

    // The broadcast and the ephemeris graph's map cross queued connections and QML by name.
    void typesKnownByName()
    {
        Mediator mediator;
        using EphemerisMap = QMap<int, EphemerisItem>;
        QCOMPARE(QMetaType::type("myQMap"), qMetaTypeId<EphemerisMap>());
        QCOMPARE(QMetaType::type("TypeUpdate"), qMetaTypeId<TypeUpdate>());
        QVERIFY(mediator.metaObject()->indexOfSignal(
                    "dataUpdate(PersonalData,PersonalData,PersonalData,TypeUpdate)") >= 0);

        QList<int> received;
        QObject receiver;
        connect(&mediator, &Mediator::dataUpdate, &receiver,
                [&received](PersonalData, PersonalData, PersonalData, TypeUpdate type) { received << type; },
                Qt::QueuedConnection);
        mediator.setCurrentWindow(WindowMap);
        QCoreApplication::processEvents();
        QCOMPARE(received, QList<int>{UpdateMap});
    }
};

QTEST_MAIN(TestMediator)
#include "tst_mediator.moc"
