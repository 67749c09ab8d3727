#include "AppSettings.h"
#include "AstroSettingsObjectCommon.h"
#include "ChartInputs.h"
#include "ControlPersonalData.h"
#include "ControlWidgetWheel.h"
#include "GlobalEnums.h"
#include "Mediator.h"
#include "TestEnvironment.h"
#include "UserDataSamples.h"
#include "WindowCodes.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using ChartInputs::enabled;
using ChartInputs::inCity;
using ChartInputs::record;

// The wheel page's controller against the process-wide Mediator: the texts of the information
// column, the live clock and the typed chart moment. The computer's zone is far from every
// record, so a text that passed through it would show.
namespace {

// Three records at three hand-entered offsets, one of them south and west.
const PersonalData person = inCity(record("Pat", {1977, 8, 14}, {6, 30, 15}, -3.5f, 47.5615, -52.7126), "St. John's",
                                   "Newfoundland and Labrador", "Canada");
const PersonalData local =
    inCity(record("Here", {2024, 3, 10}, {17, 30}, 5.5f, 22.5726, 88.3639), "Kolkata", "West Bengal", "India");
const PersonalData partner = enabled(
    inCity(record("Sam", {1980, 5, 17}, {14, 30}, 10.0f, -33.8688, 151.2093), "Sydney", "New South Wales", "Australia"));

struct Texts
{
    QString dateTime, city, lat, lon;
};

const Texts personTexts{"14.08.1977 06:30:15, UTC -3.5", "St. John's, Newfoundland and Labrador, Canada",
                        "47.5615 North", "52.7126 West"};
const Texts localTexts{"10.03.2024 17:30:00, UTC +5.5", "Kolkata, West Bengal, India", "22.5726 North",
                       "88.3639 East"};
const Texts partnerTexts{"17.05.1980 14:30:00, UTC +10", "Sydney, New South Wales, Australia", "33.8688 South",
                         "151.2093 East"};
const Texts none{};

void store(int indexTypeNatal, int startWheelPos)
{
    const std::unique_ptr<QSettings> settings = constructAppSettings();
    AppSettings::setNatalIndexTypeNatal(*settings, indexTypeNatal);
    AppSettings::setStartWheelPos(*settings, startWheelPos);
}

} // namespace

Q_DECLARE_METATYPE(Texts)

class TestControlWidgetWheel : public QObject
{
    Q_OBJECT
private:
    Mediator *mediator = nullptr;
    std::unique_ptr<ControlPersonalData> data;
    std::unique_ptr<AstroSettingsObjectCommon> chartSettings;

    // The Mediator's full broadcast of the records at the local record's own moment.
    void broadcast() { mediator->setCalculateDate(local.dateTime()); }

    // The local moment of the Mediator's next full broadcast, as civil time.
    QString nextBroadcastMoment()
    {
        QSignalSpy updates(mediator, &Mediator::dataUpdate);
        mediator->updateData();
        return updates.last().at(1).value<PersonalData>().dateTime().toString("dd.MM.yyyy hh:mm:ss");
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::setComputerZone("America/Los_Angeles");
        // Held for the whole test, so that its clock outlives the controllers.
        mediator = Mediator::instance();
        data = std::make_unique<ControlPersonalData>();
        chartSettings = std::make_unique<AstroSettingsObjectCommon>();
        mediator->init(data.get(), chartSettings.get());
        UserDataSamples::enter(*data, local, person, {partner});
    }

    void cleanupTestCase()
    {
        Mediator::release();
        chartSettings.reset();
        data.reset();
    }

    void init()
    {
        mediator->stopRenewal();
        TestEnvironment::clearSettings();
    }

    void informationTextsOfEachChartType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Texts>("first");
        QTest::addColumn<Texts>("second");
        QTest::newRow("current") << 0 << localTexts << none;
        QTest::newRow("natal") << 1 << personTexts << none;
        QTest::newRow("partner") << 2 << partnerTexts << none;
        QTest::newRow("natal and transit") << 3 << personTexts << localTexts;
        QTest::newRow("partner and transit") << 4 << partnerTexts << localTexts;
        QTest::newRow("natal and partner") << 5 << personTexts << partnerTexts;
    }
    void informationTextsOfEachChartType()
    {
        QFETCH(int, type);
        QFETCH(Texts, first);
        QFETCH(Texts, second);
        store(type, 1);
        ControlWidgetWheel control;
        QSignalSpy changed(&control, &ControlWidgetWheel::dataChanged);
        broadcast();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(int(control.typeNatal()), type);

        QCOMPARE(control.dateTimeText(), first.dateTime);
        QCOMPARE(control.city(), first.city);
        QCOMPARE(control.latWheel(), first.lat);
        QCOMPARE(control.longWheel(), first.lon);
        QCOMPARE(control.localDateTime(), second.dateTime);
        QCOMPARE(control.localCity(), second.city);
        QCOMPARE(control.localLatWheel(), second.lat);
        QCOMPARE(control.localLongWheel(), second.lon);
        // The date field shows the chart moment, the present place's, whatever the type.
        QCOMPARE(control.currentDate(), QString("10.03.2024 17:30:00"));
    }

    // While the clock or the returns set the moment, the second chart shows the chart moment.
    void secondChartShowsTheChartMomentWhileClockOrReturnsRun()
    {
        store(GlobalEnums::PersonalPartner, 1);
        ControlWidgetWheel control;
        broadcast();
        QCOMPARE(control.localDateTime(), partnerTexts.dateTime);
        control.setIsReturnPlanet(true);
        QCOMPARE(control.localDateTime(), localTexts.dateTime);
    }

    void clockAtStart_data()
    {
        QTest::addColumn<int>("storedType");
        QTest::addColumn<int>("startWheelPos");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("now");
        for (int type = 0; type <= 5; ++type) {
            const bool present = type == 0 || type == 3 || type == 4;
            QTest::addRow("type %d, opens on the present", type) << type << 0 << type << present;
            QTest::addRow("type %d, opens on the data", type) << type << 1 << type << false;
        }
        QTest::newRow("unknown type") << 9 << 0 << 0 << true;
        QTest::newRow("negative type") << -1 << 1 << 0 << false;
    }
    void clockAtStart()
    {
        QFETCH(int, storedType);
        QFETCH(int, startWheelPos);
        QFETCH(int, type);
        QFETCH(bool, now);
        store(storedType, startWheelPos);
        const bool present = type == 0 || type == 3 || type == 4;
        {
            ControlWidgetWheel control;
            QCOMPARE(int(control.typeNatal()), type);
            QCOMPARE(control.indexTypeNatal(), type);
            QCOMPARE(control.isStartWheelPos(), startWheelPos == 0);
            QCOMPARE(control.useNow(), present);
            QCOMPARE(control.isNow(), now);
            QCOMPARE(mediator->isRenewalActive(), now);
            QCOMPARE(control.isCurrentDate(), present);
            // The clock's first tick reached the controller: the moment is the present, on the
            // present place's clock.
            if (now) {
                const QString shown = control.currentDate();
                const QDateTime moment(QDate::fromString(shown.left(10), "dd.MM.yyyy"),
                                       QTime::fromString(shown.mid(11), "hh:mm:ss"), Qt::OffsetFromUTC, 19800);
                QVERIFY2(qAbs(moment.secsTo(QDateTime::currentDateTimeUtc())) < 5, qPrintable(shown));
            }
        }
        // The clock ran for the page: it stops with it.
        QVERIFY(!mediator->isRenewalActive());
    }

    // A new chart type sets the clock as the page opens: on for the types with the present
    // moment when the page opens on it, off for the others.
    void typeChangeSetsTheClock()
    {
        store(GlobalEnums::Personal, 0);
        ControlWidgetWheel control;
        QSignalSpy now(&control, &ControlWidgetWheel::nowChanged);
        QSignalSpy useNow(&control, &ControlWidgetWheel::useNowChanged);
        QVERIFY(!mediator->isRenewalActive());

        control.setIndexTypeNatal(GlobalEnums::PersonalTransit);
        QVERIFY(control.isNow() && control.useNow());
        QVERIFY(mediator->isRenewalActive());
        QCOMPARE(now.count(), 1);

        control.setIndexTypeNatal(GlobalEnums::PersonalPartner);
        QVERIFY(!control.isNow() && !control.useNow());
        QVERIFY(!mediator->isRenewalActive());
        QCOMPARE(now.count(), 2);
        QCOMPARE(useNow.count(), 2);
        QCOMPARE(AppSettings::natalIndexTypeNatal(*constructAppSettings()), int(GlobalEnums::PersonalPartner));

        // The user's "off" holds within the types with the present moment only until the next type.
        control.setIndexTypeNatal(GlobalEnums::Current);
        control.setIsNow(false);
        QVERIFY(!mediator->isRenewalActive());
        control.setIndexTypeNatal(GlobalEnums::PartnerTransit);
        QVERIFY(control.isNow());
        QVERIFY(mediator->isRenewalActive());
    }

    // The Mediator keeps the clock through a data change for the present (0) and the natal
    // transit (3) only; for the partner transit (4) the switch goes off and can be turned on again.
    void dataChangeWithTheClockOn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("current") << 0 << true;
        QTest::newRow("natal and transit") << 3 << true;
        QTest::newRow("partner and transit") << 4 << false;
    }
    void dataChangeWithTheClockOn()
    {
        QFETCH(int, type);
        QFETCH(bool, keeps);
        store(type, 0);
        ControlWidgetWheel control;
        QVERIFY(control.isNow());
        QSignalSpy now(&control, &ControlWidgetWheel::nowChanged);

        mediator->updateData();
        QCOMPARE(control.isNow(), keeps);
        QCOMPARE(mediator->isRenewalActive(), keeps);
        QCOMPARE(now.count(), keeps ? 0 : 1);

        control.setIsNow(true);
        QVERIFY(mediator->isRenewalActive());
        QVERIFY(control.isNow());
    }

    void typesWithoutThePresentNeverRunTheClock_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("natal") << 1;
        QTest::newRow("partner") << 2;
        QTest::newRow("natal and partner") << 5;
    }
    void typesWithoutThePresentNeverRunTheClock()
    {
        QFETCH(int, type);
        store(type, 0);
        ControlWidgetWheel control;
        control.setIsNow(true);
        QVERIFY(!mediator->isRenewalActive());
        control.runCurrentDate();
        QVERIFY(!mediator->isRenewalActive());

        // A clock started elsewhere is stopped at its first tick, and the switch stays off.
        control.setIsNow(false);
        mediator->startRenewal();
        QVERIFY(!mediator->isRenewalActive());
        QVERIFY(!control.isNow());
    }

    // Accepted personal data end the clock: the switch follows at once.
    void acceptedPersonalDataTurnTheSwitchOff()
    {
        store(GlobalEnums::Current, 0);
        ControlWidgetWheel control;
        mediator->setCurrentWindow(WindowChart);
        QSignalSpy now(&control, &ControlWidgetWheel::nowChanged);
        mediator->setOpenDialog(DialogPersonal, DialogOk);
        QVERIFY(!control.isNow());
        QCOMPARE(now.count(), 1);
        QVERIFY(!mediator->isRenewalActive());
    }

    // A typed moment is the civil time of the present place; "Show" stops the clock and every
    // view computes for that moment.
    void typedMomentIsShown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("as the field shows it")
            << "01.02.2003 04:05:06" << QDateTime({2003, 2, 1}, {4, 5, 6}, Qt::OffsetFromUTC, 19800);
        QTest::newRow("hours and minutes out of range")
            << "01.02.2003 25:61:07" << QDateTime({2003, 2, 1}, {23, 59, 7}, Qt::OffsetFromUTC, 19800);
        QTest::newRow("a date alone, that day at 00:00")
            << "01.01.2026" << QDateTime({2026, 1, 1}, {0, 0}, Qt::OffsetFromUTC, 19800);
        QTest::newRow("a date alone before 1900")
            << "10.12.1815" << QDateTime({1815, 12, 10}, {0, 0}, Qt::OffsetFromUTC, 19800);
        // The hour the clocks skip where the computer is: the place has no summer time.
        QTest::newRow("in the computer's spring gap")
            << "10.03.2024 02:30:00" << QDateTime({2024, 3, 10}, {2, 30}, Qt::OffsetFromUTC, 19800);
    }
    void typedMomentIsShown()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        store(GlobalEnums::Current, 0);
        ControlWidgetWheel control;
        QVERIFY(control.isNow());
        QSignalSpy field(&control, &ControlWidgetWheel::currentDateChanged);
        QSignalSpy now(&control, &ControlWidgetWheel::nowChanged);

        control.setCurrentDate(text);
        QCOMPARE(field.count(), 1);
        QCOMPARE(control.currentDate(), moment.toString("dd.MM.yyyy hh:mm:ss"));
        QCOMPARE(control.dateWheel(), moment.toString("dd MMM yyyy hh:mm:ss") + ", UTC +5.5");

        QSignalSpy updates(mediator, &Mediator::dataUpdate);
        control.showDatePos();
        QCOMPARE(updates.count(), 1);
        QCOMPARE(updates.first().at(1).value<PersonalData>().dateTime().toString("dd.MM.yyyy hh:mm:ss"),
                 moment.toString("dd.MM.yyyy hh:mm:ss"));
        QVERIFY(!mediator->isRenewalActive());
        QVERIFY(!control.isNow());
        QCOMPARE(now.count(), 1);
    }

    // The clock ticks on while the user types and reaches for "Show": the typed moment stays in
    // the field and is what "Show" shows, not the tick's present.
    void typedMomentOutlivesTheClocksTicks()
    {
        store(GlobalEnums::Current, 0);
        ControlWidgetWheel control;
        QVERIFY(control.isNow());
        control.setCurrentDate("01.02.2003 04:05:06");
        PersonalData present = local;
        present.setDateTime(QDateTime::currentDateTimeUtc().toOffsetFromUtc(19800));
        emit mediator->dataUpdate(person, present, partner, UpdateRenewal);
        QCOMPARE(control.currentDate(), QString("01.02.2003 04:05:06"));

        QSignalSpy updates(mediator, &Mediator::dataUpdate);
        control.showDatePos();
        QCOMPARE(updates.last().at(1).value<PersonalData>().dateTime().toString("dd.MM.yyyy hh:mm:ss"),
                 QString("01.02.2003 04:05:06"));
        // Shown, it waits no more: the clock switched on again follows the present.
        control.setIsNow(true);
        QVERIFY(control.currentDate() != QString("01.02.2003 04:05:06"));
    }

    // The page tells a tick of the clock from the changes that may bring new chart settings,
    // records or a new chart type (the planet row of the returns follows only those), and tells
    // the place texts only when one of them changed (a tick never changes them).
    void dataChangeTellsTicksAndPlaces()
    {
        store(GlobalEnums::PersonalTransit, 0);
        ControlWidgetWheel control;
        QSignalSpy changed(&control, &ControlWidgetWheel::dataChanged);
        QSignalSpy places(&control, &ControlWidgetWheel::placesChanged);
        // Whether the change was told as a tick, and whether the places were told with it.
        const auto told = [&](const std::function<void()> &change) {
            changed.clear();
            places.clear();
            change();
            return QPair<bool, bool>(changed.count() == 1 && control.clockTick(), places.count() == 1);
        };
        using Told = QPair<bool, bool>;
        PersonalData present = local;
        present.setDateTime(QDateTime::currentDateTimeUtc());
        PersonalData elsewhere = present;
        elsewhere.latitudeData = QStringLiteral("23.5");
        QCOMPARE(told([&] { emit mediator->dataUpdate(person, present, partner, UpdateAll); }).first, false);
        QCOMPARE(told([&] { emit mediator->dataUpdate(person, present, partner, UpdateRenewal); }), Told(true, false));
        QCOMPARE(told([&] { emit mediator->dataUpdate(person, present, partner, UpdateAll); }), Told(false, false));
        QCOMPARE(told([&] { emit mediator->dataUpdate(person, elsewhere, partner, UpdateAll); }), Told(false, true));
        QCOMPARE(control.localLatWheel(), QString("23.5 North"));
        QCOMPARE(told([&] { emit mediator->dataUpdate(person, elsewhere, partner, UpdateRenewal); }),
                 Told(true, false));
        QCOMPARE(told([&] { control.setIndexTypeNatal(GlobalEnums::Personal); }), Told(false, true));
        QCOMPARE(control.localCity(), QString());
    }

    // The partner types without an enabled partner draw the chart that remains; the question
    // comes with the choice and with a full broadcast that takes the partner away, once, never
    // with the clock's ticks nor for the records the program starts with.
    void partnerTypesWithoutAPartner()
    {
        QCOMPARE(ControlWidgetWheel::drawnType(GlobalEnums::Partner, false), GlobalEnums::Personal);
        QCOMPARE(ControlWidgetWheel::drawnType(GlobalEnums::PartnerTransit, false), GlobalEnums::Current);
        QCOMPARE(ControlWidgetWheel::drawnType(GlobalEnums::PersonalPartner, false), GlobalEnums::Personal);
        for (int type = GlobalEnums::Current; type <= GlobalEnums::PersonalPartner; ++type)
            QCOMPARE(int(ControlWidgetWheel::drawnType(type, true)), type);
        QCOMPARE(ControlWidgetWheel::drawnType(GlobalEnums::PersonalTransit, false), GlobalEnums::PersonalTransit);

        PersonalData switchedOff = partner;
        switchedOff.isEnabled = false;
        store(GlobalEnums::PersonalPartner, 1);
        {
            ControlWidgetWheel started;
            QSignalSpy asked(&started, &ControlWidgetWheel::askForPartner);
            emit mediator->dataUpdate(person, local, switchedOff, UpdateAll);
            QCOMPARE(asked.count(), 0);
        }
        store(GlobalEnums::Personal, 1);
        ControlWidgetWheel control;
        emit mediator->dataUpdate(person, local, switchedOff, UpdateAll);
        QSignalSpy asked(&control, &ControlWidgetWheel::askForPartner);
        control.setIndexTypeNatal(GlobalEnums::PersonalPartner);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(control.typeNatal(), GlobalEnums::Personal);
        QVERIFY(control.localCity().isEmpty());
        emit mediator->dataUpdate(person, local, switchedOff, UpdateRenewal);
        QCOMPARE(asked.count(), 1);
        // Asked once: another change that leaves the partner off does not ask again.
        emit mediator->dataUpdate(person, local, switchedOff, UpdateAll);
        QCOMPARE(asked.count(), 1);
        emit mediator->dataUpdate(person, local, partner, UpdateAll);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(control.typeNatal(), GlobalEnums::PersonalPartner);
        QCOMPARE(control.localCity(), partnerTexts.city);
        // A change that takes the partner away again asks again.
        emit mediator->dataUpdate(person, local, switchedOff, UpdateAll);
        QCOMPARE(asked.count(), 2);
    }

    // A text that cannot be read leaves the chart where it is, now and at the next data change;
    // the field is told to show the chart moment again.
    void unreadableMomentReachesNoOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("hour out of range, short") << "01.02.2003 25:00";
        QTest::newRow("words") << "next Tuesday";
        QTest::newRow("one character short") << "01.02.2003 04:05:0";
    }
    void unreadableMomentReachesNoOne()
    {
        QFETCH(QString, text);
        store(GlobalEnums::Personal, 1);
        ControlWidgetWheel control;
        broadcast();
        const QString shown = control.currentDate();
        QCOMPARE(shown, QString("10.03.2024 17:30:00"));
        QSignalSpy field(&control, &ControlWidgetWheel::currentDateChanged);

        control.setCurrentDate(text);
        QCOMPARE(field.count(), 1);
        QCOMPARE(control.currentDate(), shown);
        QCOMPARE(nextBroadcastMoment(), shown);
        QCOMPARE(control.currentDate(), shown);
    }

    // The text of the moment already shown changes nothing but the long date text.
    void sameMomentRebuildsOnlyTheLongDate()
    {
        store(GlobalEnums::Personal, 1);
        ControlWidgetWheel control;
        broadcast();
        mediator->setDateTime(QDateTime({1999, 1, 1}, {0, 0}, Qt::OffsetFromUTC, 19800));
        QSignalSpy longDate(&control, &ControlWidgetWheel::dateWheelChanged);
        QSignalSpy field(&control, &ControlWidgetWheel::currentDateChanged);
        control.setCurrentDate(control.currentDate());
        QCOMPARE(longDate.count(), 1);
        QCOMPARE(field.count(), 1);
        QCOMPARE(control.dateWheel(), QString("10 Mar 2024 17:30:00, UTC +5.5"));
        // The Mediator was not told: its own moment stands.
        QCOMPARE(nextBroadcastMoment(), QString("01.01.1999 00:00:00"));
    }

    // The civil time typed at a place with summer time takes that place's offset at that time.
    void typedMomentTakesThePlacesOffsetThen()
    {
        store(GlobalEnums::Personal, 1);
        ControlWidgetWheel control;
        const PersonalData berlin = ChartInputs::inZone(QDateTime({2024, 1, 15}, {12, 0}, Qt::UTC), "Europe/Berlin",
                                                        1.0f, 52.52, 13.405);
        emit mediator->dataUpdate(person, berlin, partner, UpdateAll);
        QCOMPARE(control.currentDate(), QString("15.01.2024 12:00:00"));
        control.setCurrentDate("15.07.2024 12:00:00");
        QCOMPARE(control.dateWheel(), QString("15 Jul 2024 12:00:00, UTC +2"));
    }

    void choicesAreKept()
    {
        {
            ControlWidgetWheel control;
            QVERIFY(control.isViewTableAspect());
            QVERIFY(!control.isViewTableAngle());
            QCOMPARE(control.indexReturnPlanet(), 1);
            QCOMPARE(control.listTypeNatal(), QStringList({"Current", "Natal", "Partner", "Natal+Transit",
                                                           "Partner+Transit", "Natal+Synastry"}));
            QSignalSpy angle(&control, &ControlWidgetWheel::viewTableAngleChanged);
            control.setIsViewTableAspect(false);
            control.setIsViewTableAngle(true);
            control.setIsViewTableAngle(true);
            QCOMPARE(angle.count(), 1);
            control.setIndexReturnPlanet(42);
            QCOMPARE(control.indexReturnPlanet(), 9);
            control.setIndexTypeNatal(GlobalEnums::PartnerTransit);
            control.setIsReturnPlanet(true);
        }
        ControlWidgetWheel control;
        QVERIFY(!control.isViewTableAspect());
        QVERIFY(control.isViewTableAngle());
        QCOMPARE(control.indexReturnPlanet(), 9);
        QCOMPARE(int(control.typeNatal()), int(GlobalEnums::PartnerTransit));
        // The return mode is the session's only.
        QVERIFY(!control.isReturnPlanet());
        control.setIndexReturnPlanet(-3);
        QCOMPARE(control.indexReturnPlanet(), 0);
    }

    void storedReturnPlanetOutOfRangeIsClamped()
    {
        AppSettings::setNatalIndexReturnPlanets(*constructAppSettings(), 17);
        ControlWidgetWheel control;
        QCOMPARE(control.indexReturnPlanet(), 9);
    }
};

QTEST_GUILESS_MAIN(TestControlWidgetWheel)
#include "tst_controlwidgetwheel.moc"
