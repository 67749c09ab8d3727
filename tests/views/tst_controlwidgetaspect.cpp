#include "AppSettings.h"
#include "ControlPersonalData.h"
#include "ControlWidgetAspect.h"
#include "Mediator.h"
#include "TestEnvironment.h"
#include "UserDataSamples.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

void store(const QString &key, const QVariant &value)
{
    auto settings = constructAppSettings();
    settings->setValue(QStringLiteral("AspectPeriodTable/") + key, value);
    settings->sync();
}

QVariant stored(const QString &key)
{
    auto settings = constructAppSettings();
    return settings->value(QStringLiteral("AspectPeriodTable/") + key);
}

} // namespace

class TestControlWidgetAspect : public QObject
{
    Q_OBJECT

    ControlPersonalData data;

    // The date of the present at the present place: the page's default.
    static QString today(int monthsOn = 0)
    {
        return Mediator::instance()->presentMoment().date().addMonths(monthsOn).toString("dd.MM.yyyy");
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::setComputerZone("Europe/Berlin");
        TestEnvironment::clearSettings();
        // The present place lies 13 hours ahead of Berlin, so its date is another one for most
        // of the day.
        UserDataSamples::enter(data, UserDataSamples::presentPlace("Kiritimati", "1.87", "157.4", "Pacific/Kiritimati"));
        Mediator::instance()->init(&data, nullptr);
    }
    void cleanupTestCase() { Mediator::release(); }
    void init() { TestEnvironment::clearSettings(); }

    // What the store holds is read back; what cannot be read gives the default, and the step
    // index stays within the five steps.
    void storedChoices_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("start") << "dateStart" << QVariant("05.01.2024") << "dateStart" << QVariant("05.01.2024");
        QTest::newRow("start in another order") << "dateStart" << QVariant("2024-01-05") << "dateStart" << QVariant(today());
        QTest::newRow("start on no day") << "dateStart" << QVariant("31.02.2024") << "dateStart" << QVariant(today());
        QTest::newRow("end unreadable") << "dateEnd" << QVariant("soon") << "dateEnd" << QVariant(today(1));
        QTest::newRow("step") << "stepIndex" << QVariant(4) << "stepIndex" << QVariant(4);
        QTest::newRow("step above") << "stepIndex" << QVariant(5) << "stepIndex" << QVariant(2);
        QTest::newRow("step below") << "stepIndex" << QVariant(-1) << "stepIndex" << QVariant(2);
        QTest::newRow("step not a number") << "stepIndex" << QVariant("many") << "stepIndex" << QVariant(0);
        QTest::newRow("grid moment") << "dateAspectGrid" << QVariant(QDateTime(QDate(2024, 3, 31), QTime(14, 30)))
                                     << "dateAspectGrid" << QVariant("31.03.2024 14:30:00");
        QTest::newRow("type") << "type" << QVariant(0) << "typeTable" << QVariant(0);
    }
    void storedChoices()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        store(key, value);
        ControlWidgetAspect control;
        QCOMPARE(control.property(qPrintable(property)).toString(), expected.toString());
        QVERIFY(control.step() > 0);
    }

    // A grid moment the store cannot read becomes the present as the present place's clock reads it.
    void unreadableGridMoment()
    {
        store("dateAspectGrid", QStringLiteral("yesterday"));
        ControlWidgetAspect control;
        const QDateTime now = Mediator::instance()->presentMoment();
        QVERIFY(qAbs(control.dateAspectGrid().secsTo(QDateTime(now.date(), now.time(), Qt::UTC))) < 5);
    }

    // Nothing stored: the range runs from the present place's today for a month, in any computer
    // zone, those that skip a midnight and those a day behind the present place among them.
    void defaultRangeFromThePresentPlace_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("a day behind") << QByteArray("Pacific/Pago_Pago");
        QTest::newRow("Asuncion") << QByteArray("America/Asuncion");
        QTest::newRow("Santiago") << QByteArray("America/Santiago");
        QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu");
        QTest::newRow("St Johns") << QByteArray("America/St_Johns");
    }
    void defaultRangeFromThePresentPlace()
    {
        QFETCH(QByteArray, zone);
        TestEnvironment::setComputerZone(zone);
        const QString start = today();
        const QString end = today(1);
        ControlWidgetAspect control;
        TestEnvironment::setComputerZone("Europe/Berlin");
        QCOMPARE(control.dateStartText(), start);
        QCOMPARE(control.dateEndText(), end);
        QCOMPARE(stored("dateStart").toString(), start);
    }

    // Writes store and save a changed value and tell it once; a text that does not read is
    // dropped and the value that stays is told again; a step index is kept within the steps.
    void writes_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<int>("notices");
        QTest::newRow("start") << "dateStart" << QVariant("01.03.2024") << QVariant("01.03.2024") << "dateStart"
                               << QVariant("01.03.2024") << 1;
        QTest::newRow("start again") << "dateStart" << QVariant("10.03.2024") << QVariant("10.03.2024") << "dateStart"
                                     << QVariant("10.03.2024") << 0;
        QTest::newRow("start unreadable") << "dateStart" << QVariant("1 March") << QVariant("10.03.2024") << "dateStart"
                                          << QVariant("10.03.2024") << 1;
        QTest::newRow("end on no day") << "dateEnd" << QVariant("30.02.2024") << QVariant("20.03.2024") << "dateEnd"
                                       << QVariant("20.03.2024") << 1;
        QTest::newRow("grid moment") << "dateAspectGrid" << QVariant("12.03.2024 06:00:00")
                                     << QVariant("12.03.2024 06:00:00") << "" << QVariant() << 1;
        QTest::newRow("grid moment, a date alone at 00:00") << "dateAspectGrid" << QVariant("01.01.2026")
                                                            << QVariant("01.01.2026 00:00:00") << "" << QVariant() << 1;
        QTest::newRow("grid moment unreadable") << "dateAspectGrid" << QVariant("12.03.2024 25:00:00")
                                                << QVariant("11.03.2024 18:00:00") << "" << QVariant() << 1;
        QTest::newRow("step") << "stepIndex" << QVariant(0) << QVariant(0) << "stepIndex" << QVariant(0) << 1;
        QTest::newRow("step above") << "stepIndex" << QVariant(9) << QVariant(4) << "stepIndex" << QVariant(4) << 1;
        QTest::newRow("step below") << "stepIndex" << QVariant(-3) << QVariant(0) << "stepIndex" << QVariant(0) << 1;
        QTest::newRow("data") << "typeData" << QVariant(1) << QVariant(1) << "typeData" << QVariant(1) << 1;
    }
    void writes()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        QFETCH(QString, key);
        QFETCH(QVariant, saved);
        QFETCH(int, notices);
        store("dateStart", "10.03.2024");
        store("dateEnd", "20.03.2024");
        store("dateAspectGrid", QDateTime(QDate(2024, 3, 11), QTime(18, 0)));
        store("stepIndex", 3);
        ControlWidgetAspect control;
        const QMetaProperty meta = control.metaObject()->property(control.metaObject()->indexOfProperty(qPrintable(property)));
        QSignalSpy told(&control, meta.notifySignal());
        QVERIFY(control.setProperty(qPrintable(property), written));
        QCOMPARE(control.property(qPrintable(property)).toString(), expected.toString());
        QCOMPARE(told.count(), notices);
        if (!key.isEmpty())
            QCOMPARE(stored(key).toString(), saved.toString());
        QCOMPARE(control.step(), (QList<int>{1, 5, 15, 30, 60}).at(control.stepIndex()));
    }

    // The range check allows 31 days from the first day to the last and ends a longer range, or
    // one that ends before it starts, 31 days after its start.
    void rangeCheck_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("tooBig");
        QTest::addColumn<QString>("endAfter");
        QTest::newRow("31 days") << "01.04.2024" << false << "01.04.2024";
        QTest::newRow("32 days") << "02.04.2024" << true << "01.04.2024";
        QTest::newRow("one day") << "01.03.2024" << false << "01.03.2024";
        QTest::newRow("end before start") << "29.02.2024" << true << "01.04.2024";
    }
    void rangeCheck()
    {
        QFETCH(QString, end);
        QFETCH(bool, tooBig);
        QFETCH(QString, endAfter);
        ControlWidgetAspect control;
        control.setDateStartText("01.03.2024");
        control.setDateEndText(end);
        QSignalSpy endChanged(&control, &ControlWidgetAspect::dateEndChanged);
        QCOMPARE(control.isInformationDisplay(), tooBig);
        QCOMPARE(control.dateEndText(), endAfter);
        QCOMPARE(endChanged.count(), tooBig ? 1 : 0);
        QCOMPARE(stored("dateEnd").toString(), endAfter);
    }

    // The indicator and the grid's moment set each other once and stop there. Positions count
    // wall-clock days: across the change to summer time (31 March 2024 in Berlin, where the tests
    // run) a day position is still the time of day the clock shows, the hour the clocks skip
    // included.
    void indicatorAndGridMoment_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<float>("position");
        QTest::addColumn<QString>("moment");
        QTest::newRow("two and a half columns") << "01.03.2024" << 2.5f << "03.03.2024 12:00:00";
        QTest::newRow("noon after the change") << "30.03.2024" << 1.5f << "31.03.2024 12:00:00";
        QTest::newRow("in the skipped hour") << "30.03.2024" << float(1 + 2.5 / 24) << "31.03.2024 02:30:00";
        QTest::newRow("days after the change") << "25.03.2024" << float(9 + 18.0 / 24) << "03.04.2024 18:00:00";
        QTest::newRow("before the range") << "25.03.2024" << -0.25f << "24.03.2024 18:00:00";
    }
    void indicatorAndGridMoment()
    {
        QFETCH(QString, start);
        QFETCH(float, position);
        QFETCH(QString, moment);
        ControlWidgetAspect control;
        control.setDateStartText(start);
        QSignalSpy positionTold(&control, &ControlWidgetAspect::positionIndicatorDateChanged);
        QSignalSpy momentTold(&control, &ControlWidgetAspect::dateAspectGridChanged);
        control.setPositionIndicatorDate(position);
        QCOMPARE(control.dateAspectGridText(), moment);
        QCOMPARE(control.positionIndicatorDate(), position);
        QCOMPARE(positionTold.count(), 1);
        QCOMPARE(momentTold.count(), 1);

        // The way back: a fresh moment places the indicator, and the page told of the new
        // position writes it back without effect.
        control.setDateAspectGridText(QStringLiteral("01.03.2024 00:00:00"));
        control.setDateAspectGridText(moment);
        QVERIFY(qAbs(control.positionIndicatorDate() - position) < 1.0f / 86400);
        positionTold.clear();
        momentTold.clear();
        control.setPositionIndicatorDate(control.positionIndicatorDate());
        QCOMPARE(positionTold.count() + momentTold.count(), 0);
        QCOMPARE(stored("dateAspectGrid").toDateTime().toString("dd.MM.yyyy hh:mm:ss"), moment);
    }

    // A new start keeps the grid's moment and moves the indicator to it.
    void newStartMovesTheIndicator()
    {
        ControlWidgetAspect control;
        control.setDateStartText("01.03.2024");
        control.setDateAspectGridText("05.03.2024 06:00:00");
        QCOMPARE(control.positionIndicatorDate(), 4.25f);
        control.setDateStartText("04.03.2024");
        QCOMPARE(control.positionIndicatorDate(), 1.25f);
        QCOMPARE(control.dateAspectGridText(), QStringLiteral("05.03.2024 06:00:00"));
    }

    void updatesForThePage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("scenes");
        QTest::newRow("all") << int(UpdateAll) << 1;
        QTest::newRow("renewal") << int(UpdateRenewal) << 0;
        QTest::newRow("aspects page") << int(UpdateAspect) << 1;
        QTest::newRow("readings page") << int(UpdateInfo) << 0;
        QTest::newRow("print page") << int(UpdatePrint) << 0;
    }
    void updatesForThePage()
    {
        QFETCH(int, type);
        QFETCH(int, scenes);
        ControlWidgetAspect control;
        QSignalSpy scene(&control, &ControlWidgetAspect::updateScene);
        emit Mediator::instance()->dataUpdate(PersonalData(), PersonalData(), PersonalData(), TypeUpdate(type));
        Mediator::release();
        QCOMPARE(scene.count(), scenes);
    }

    void stepNames()
    {
        ControlWidgetAspect control;
        QCOMPARE(control.modelStep(), (QStringList{"1 min", "5 min", "15 min", "30 min", "60 min"}));
    }
};

QTEST_GUILESS_MAIN(TestControlWidgetAspect)
#include "tst_controlwidgetaspect.moc"
