#include "AppSettings.h"
#include "AspectGrid.h"
#include "ChartInputs.h"
#include "ControlPersonalData.h"
#include "ControlWidgetWheel.h"
#include "GlobalOptions.h"
#include "Mediator.h"
#include "NatalChart.h"
#include "PainterLetter.h"
#include "ReturnDatePlanets.h"
#include "Planets.h"
#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"
#include "UserDataSamples.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The wheel page in the main window, used as the user does: the chart-type box, the switches,
// the date field with "Show", the information column, the planet table and the returns.
namespace {

PersonalData placed(const PersonalData &record, const QString &city)
{
    return ChartInputs::inCity(record, city, "Region", "Country");
}

const PersonalData person = placed(ChartInputs::record("Pat", {1977, 8, 14}, {6, 30, 15}, -3.5f, 47.5615, -52.7126),
                                   "St. John's");
const PersonalData local = placed(ChartInputs::record("Here", {2024, 3, 10}, {17, 30}, 5.5f, 22.5726, 88.3639),
                                  "Kolkata");
const PersonalData partner =
    ChartInputs::enabled(placed(ChartInputs::record("Sam", {1980, 5, 17}, {14, 30}, 10.0f, -33.8688, 151.2093),
                                "Sydney"));

} // namespace

class TestWheelPage : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    QObject *object(const char *name) const
    {
        QObject *found = m_window.root()->findChild<QObject *>(name);
        if (!found)
            qFatal("no object %s", name);
        return found;
    }
    QQuickItem *item(const char *name) const { return m_window.item(name); }
    ControlWidgetWheel *control() const { return qobject_cast<ControlWidgetWheel *>(object("wheelControl")); }
    ControlPersonalData *data() const
    {
        return qobject_cast<ControlPersonalData *>(m_window.context("cPersData"));
    }
    // A line of an information block: 0 the moment, 1 the place, 2 latitude, 3 longitude.
    QString line(const char *block, int index) const
    {
        const QList<QQuickItem *> lines = item(block)->childItems();
        for (QQuickItem *found : lines) {
            if (found->objectName() == QStringLiteral("line%1").arg(index))
                return found->isVisible() ? found->property("text").toString() : QString();
        }
        return QString();
    }
    bool switchOn(const char *name) const { return item(name)->property("checked").toBool(); }
    void click(const char *name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target->isVisible(), name);
        QVERIFY(m_window.click(target));
    }
    void chooseType(int type)
    {
        QVERIFY(QMetaObject::invokeMethod(object("typeCombo"), "activated", Q_ARG(int, type)));
        QCOMPARE(control()->indexTypeNatal(), type);
    }
    // A type picked in the box as the user picks it: the box moves to it, then tells.
    void pickTypeInBox(int type)
    {
        QObject *box = object("typeCombo");
        QVERIFY(box->setProperty("currentIndex", type));
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, type)));
        QCOMPARE(control()->indexTypeNatal(), type);
    }
    // The date field committed as when the user leaves it.
    void typeDate(const QString &text) { QVERIFY(object("dateField")->setProperty("value", text)); }
    QString dateField() const { return object("dateField")->property("value").toString(); }
    // The wheel's rings, counted by the Sun glyphs drawn: one per ring.
    int visibleSuns() const
    {
        int suns = 0;
        for (PainterLetter *letter : item("natalChart")->findChildren<PainterLetter *>())
            suns += letter->isVisible() && letter->id() == 0 && letter->text() == Planets::glyph(0) ? 1 : 0;
        return suns;
    }
    QQuickItem *dateInput() const { return object("dateField")->findChild<QQuickItem *>("input"); }
    // A press into the date field as the mouse gives it, then keystrokes as typed.
    void typeIntoDateField(const QString &text)
    {
        QVERIFY(m_window.click(item("dateField")));
        QVERIFY(dateInput()->hasActiveFocus());
        for (const QChar c : text)
            QTest::keyClick(m_window.view(), c.toLatin1());
    }
    void setPartnerEnabled(bool enabled)
    {
        PersonalData record = partner;
        record.isEnabled = enabled;
        data()->setPartnersData(record.toVariantMap(), 0);
        data()->updateData();
    }
    ReturnDatePlanets *returns() const
    {
        return qobject_cast<ReturnDatePlanets *>(object("returnNavigation")->property("returns").value<QObject *>());
    }
    // Waits until the navigator's search is over and its current return is the chart moment.
    bool returnShown() const
    {
        return QTest::qWaitFor(
            [this] {
                const QDateTime current = returns()->currentReturnDateTime();
                return !item("returnNavigation")->property("busy").toBool() && current.isValid()
                       && control()->currentDate() == current.toString("dd.MM.yyyy hh:mm:ss");
            },
            60000);
    }
    PainterLetter *visibleGlyph(int id, const QString &glyph) const
    {
        for (PainterLetter *letter : item("natalChart")->findChildren<PainterLetter *>())
            if (letter->isVisible() && letter->id() == id && letter->text() == glyph)
                return letter;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        TestEnvironment::setComputerZone("Europe/Berlin");
        {
            const std::unique_ptr<QSettings> settings = constructAppSettings();
            AppSettings::setPrevMajorVersionProgram(*settings, GlobalOptions::majorVersion());
            AppSettings::setNatalIndexTypeNatal(*settings, 1);
            // The user's data as the data pages leave them; the window reads them at start.
            ControlPersonalData entered;
            UserDataSamples::enter(entered, local, person, {partner});
        }
        QVERIFY(m_window.open(QSize(1400, 900)));
        QCOMPARE(m_window.view()->status(), QQuickView::Ready);
        QVERIFY(!item("mesInfoCorrectData")->isVisible());
        control()->setProperty("currentDate", "10.03.2024 17:30:00");
        control()->showDatePos();
    }

    void cleanupTestCase() { m_window.close(); }

    void informationColumnFollowsTheChartType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("firstMoment");
        QTest::addColumn<QString>("firstPlace");
        QTest::addColumn<QString>("secondMoment");
        QTest::addColumn<QString>("secondPlace");
        const QString natal = "14.08.1977 06:30:15, UTC -3.5";
        const QString present = "10.03.2024 17:30:00, UTC +5.5";
        const QString partnerBirth = "17.05.1980 14:30:00, UTC +10";
        QTest::newRow("natal") << 1 << natal << "St. John's, Region, Country" << QString() << QString();
        QTest::newRow("partner") << 2 << partnerBirth << "Sydney, Region, Country" << QString() << QString();
        QTest::newRow("natal and partner") << 5 << natal << "St. John's, Region, Country" << partnerBirth
                                           << "Sydney, Region, Country";
        // The clock switch of the transit types is turned off below: the moment stays put.
        QTest::newRow("current") << 0 << present << "Kolkata, Region, Country" << QString() << QString();
        QTest::newRow("natal and transit") << 3 << natal << "St. John's, Region, Country" << present
                                           << "Kolkata, Region, Country";
        QTest::newRow("partner and transit") << 4 << partnerBirth << "Sydney, Region, Country" << present
                                             << "Kolkata, Region, Country";
    }
    void informationColumnFollowsTheChartType()
    {
        QFETCH(int, type);
        QFETCH(QString, firstMoment);
        QFETCH(QString, firstPlace);
        QFETCH(QString, secondMoment);
        QFETCH(QString, secondPlace);
        chooseType(type);
        const bool present = type == 0 || type == 3 || type == 4;
        QCOMPARE(item("nowSwitch")->isVisible(), present);
        QCOMPARE(item("returnSwitch")->isVisible(), present);
        if (present) {
            // The page opens on the present moment: the clock runs until the switch goes off.
            QVERIFY(switchOn("nowSwitch"));
            click("nowSwitch");
            QVERIFY(!control()->isNow());
            control()->setProperty("currentDate", "10.03.2024 17:30:00");
            control()->showDatePos();
        }
        QCOMPARE(item("natalChart")->property("typeNatal").toInt(), type);
        QCOMPARE(item("planetTable")->property("typePlanetPosition").toInt(), type);
        QCOMPARE(dateField(), QString("10.03.2024 17:30:00"));

        QCOMPARE(line("firstInfo", 0), firstMoment);
        QCOMPARE(line("firstInfo", 1), firstPlace);
        QVERIFY(!line("firstInfo", 2).isEmpty());
        QCOMPARE(item("secondInfo")->isVisible(), type >= 3);
        if (type >= 3) {
            QCOMPARE(line("secondInfo", 0), secondMoment);
            QCOMPARE(line("secondInfo", 1), secondPlace);
        }
        QVERIFY(!item("mesInfoChoosePartner")->isVisible());
    }

    // A partner type without an enabled partner draws the chart that remains instead of an
    // empty record (now, 0°N 0°W) as the partner. Cancel on the question makes the type the one
    // drawn, in the box, in the settings the next start reads and in every view, and a
    // recalculation leaves it so, unasked. A partner switched on brings its ring when its type is
    // chosen; switched off again, the question comes again and Cancel again gives the type drawn.
    void partnerTypesWithoutAPartner_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("rings");
        QTest::addColumn<int>("drawnRings");
        QTest::newRow("partner") << 2 << 1 << 1 << 1;
        QTest::newRow("partner and transit") << 4 << 0 << 2 << 1;
        QTest::newRow("natal and partner") << 5 << 1 << 2 << 1;
    }
    void partnerTypesWithoutAPartner()
    {
        QFETCH(int, type);
        QFETCH(int, drawn);
        QFETCH(int, rings);
        QFETCH(int, drawnRings);
        chooseType(1);
        setPartnerEnabled(false);
        QQuickItem *question = item("mesInfoChoosePartner");
        QVERIFY(!question->isVisible());
        QObject *typeBox = object("typeCombo");
        const auto typeDeclined = [&] {
            QVERIFY(question->isVisible());
            QVERIFY(m_window.click(question->findChild<QQuickItem *>("messageCancel")));
            QVERIFY(!question->isVisible());
            QCOMPARE(control()->indexTypeNatal(), drawn);
            QCOMPARE(typeBox->property("currentIndex").toInt(), drawn);
            QCOMPARE(AppSettings::natalIndexTypeNatal(*constructAppSettings()), drawn);
            QCOMPARE(item("natalChart")->property("typeNatal").toInt(), drawn);
            QCOMPARE(item("planetTable")->property("typePlanetPosition").toInt(), drawn);
            QTRY_COMPARE(visibleSuns(), drawnRings);
        };

        pickTypeInBox(type);
        typeDeclined();
        QVERIFY(!line("firstInfo", 1).startsWith("Sydney"));
        QVERIFY(!line("secondInfo", 1).startsWith("Sydney"));

        data()->updateData();
        QVERIFY(!question->isVisible());

        setPartnerEnabled(true);
        QVERIFY(!question->isVisible());
        QCOMPARE(item("natalChart")->property("typeNatal").toInt(), drawn);
        pickTypeInBox(type);
        QVERIFY(!question->isVisible());
        QCOMPARE(item("natalChart")->property("typeNatal").toInt(), type);
        QTRY_COMPARE(visibleSuns(), rings);
        QCOMPARE(line(type == 5 ? "secondInfo" : "firstInfo", 1), QString("Sydney, Region, Country"));

        setPartnerEnabled(false);
        typeDeclined();
        setPartnerEnabled(true);
        QVERIFY(!question->isVisible());
        QTRY_COMPARE(visibleSuns(), drawnRings);
        if (control()->isNow())
            click("nowSwitch");
    }

    // A typed moment is shown by "Show", even when the clock ticks in between: the ticks neither
    // replace it in the field nor in what is shown. A press elsewhere ends the typing.
    void typedMomentIsShownWithShow()
    {
        chooseType(0);
        QVERIFY(control()->isNow());
        typeIntoDateField("01.02.2003 04:05:06");
        QVERIFY(m_window.click(item("firstInfo")));
        QVERIFY(!dateInput()->hasActiveFocus());
        QCOMPARE(dateField(), QString("01.02.2003 04:05:06"));
        QVERIFY(control()->isNow());
        // Two ticks of the clock.
        auto *mediator = qobject_cast<Mediator *>(m_window.context("cMediator"));
        QSignalSpy ticks(mediator, &Mediator::dataUpdate);
        QTRY_VERIFY(ticks.count() >= 2);
        QCOMPARE(dateField(), QString("01.02.2003 04:05:06"));
        click("showButton");
        QVERIFY(!control()->isNow());
        QVERIFY(!switchOn("nowSwitch"));
        QCOMPARE(control()->currentDate(), QString("01.02.2003 04:05:06"));
        QCOMPARE(line("firstInfo", 0), QString("01.02.2003 04:05:06, UTC +5.5"));
    }

    // Every press into the field selects all of it, the first as the next, so that a second
    // moment is typed whole instead of into the middle of the first.
    void secondTypedMomentReplacesTheFirst()
    {
        chooseType(1);
        typeIntoDateField("01.02.2003 04:05:06");
        QCOMPARE(dateInput()->property("selectedText").toString(), QString());
        QVERIFY(m_window.click(item("dateField")));
        QCOMPARE(dateInput()->property("selectedText").toString(), QString("01.02.2003 04:05:06"));
        click("showButton");
        QCOMPARE(control()->currentDate(), QString("01.02.2003 04:05:06"));

        typeIntoDateField("15.03.2000 10:00:00");
        QCOMPARE(dateInput()->property("text").toString(), QString("15.03.2000 10:00:00"));
        click("showButton");
        QCOMPARE(control()->currentDate(), QString("15.03.2000 10:00:00"));
        QCOMPARE(line("secondInfo", 0), QString());
    }

    // A moment that does not read is refused where the user sees it: the text stays, the field's
    // border turns red and a line says so; the chart keeps its moment until a moment that reads.
    // A right click on the date field brings up Cut, Copy and Paste, whole the first time too:
    // Copy takes the selected moment, Paste puts the clipboard's text back into the field.
    void dateFieldContextMenuCopiesAndPastes()
    {
        QQuickItem *menu = item("contextMenu");
        QVERIFY(!menu->isVisible());
        QVERIFY(m_window.click(item("dateField")));
        const QString moment = dateInput()->property("text").toString();
        QCOMPARE(dateInput()->property("selectedText").toString(), moment);
        const QPointF centre = item("dateField")->mapToScene(QPointF(item("dateField")->width() / 2, 5));
        QTest::mouseClick(m_window.view(), Qt::RightButton, Qt::NoModifier, centre.toPoint());
        QTRY_VERIFY(menu->isVisible());

        QStringList labels;
        QQuickItem *copy = nullptr;
        QQuickItem *paste = nullptr;
        for (QQuickItem *button : menu->findChildren<QQuickItem *>()) {
            if (button->metaObject()->indexOfSignal("clicked()") < 0 || button->property("text").isNull())
                continue;
            QVERIFY(button->isVisible() && button->width() > 0 && button->height() > 0);
            labels << button->property("text").toString();
            if (labels.last() == "Copy")
                copy = button;
            else if (labels.last() == "Paste")
                paste = button;
        }
        QCOMPARE(labels, (QStringList{"Cut", "Copy", "Paste"}));
        QGuiApplication::clipboard()->clear();
        QVERIFY(m_window.click(copy));
        QCOMPARE(QGuiApplication::clipboard()->text(), moment);
        QVERIFY(!menu->isVisible());

        QGuiApplication::clipboard()->setText("01.02.2003 04:05:06");
        QVERIFY(m_window.click(item("dateField")));
        QTest::mouseClick(m_window.view(), Qt::RightButton, Qt::NoModifier, centre.toPoint());
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(m_window.click(paste));
        QCOMPARE(dateInput()->property("text").toString(), QString("01.02.2003 04:05:06"));
        QVERIFY(!menu->isVisible());

        // From the keyboard: Escape closes the menu, and the field keeps its text and focus.
        QTest::mouseClick(m_window.view(), Qt::RightButton, Qt::NoModifier, centre.toPoint());
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(m_window.view(), Qt::Key_Escape);
        QVERIFY(!menu->isVisible());
        QCOMPARE(dateInput()->property("text").toString(), QString("01.02.2003 04:05:06"));
        QVERIFY(dateInput()->hasActiveFocus());
        QTest::keyClick(m_window.view(), Qt::Key_Escape);
        typeDate(moment);
    }

    void unreadableMomentIsRefusedVisibly()
    {
        chooseType(1);
        const QString before = control()->currentDate();
        QQuickItem *refusal = item("dateRefused");
        QVERIFY(!refusal->isVisible());
        typeIntoDateField("01.02.2003 10");
        click("showButton");
        QCOMPARE(dateField(), QString("01.02.2003 10"));
        QCOMPARE(control()->currentDate(), before);
        QVERIFY(refusal->isVisible());
        const QColor border = item("dateField")->property("border").value<QObject *>()->property("color").value<QColor>();
        QVERIFY2(border.red() > 200 && border.green() < 100, qPrintable(border.name()));

        typeIntoDateField("01.02");
        QVERIFY(m_window.click(item("firstInfo")));
        QCOMPARE(control()->currentDate(), before);
        QVERIFY(refusal->isVisible());

        typeIntoDateField("01.02.2003 04:05:06");
        click("showButton");
        QVERIFY(!refusal->isVisible());
        QCOMPARE(control()->currentDate(), QString("01.02.2003 04:05:06"));
    }

    // The current return is the date the user steps by: whole at 1280 pixels.
    void currentReturnIsWholeAt1280()
    {
        m_window.view()->resize(1280, 800);
        chooseType(3);
        click("returnSwitch");
        QQuickItem *current = item("currentText");
        QTRY_VERIFY_WITH_TIMEOUT(!current->property("text").toString().isEmpty(), 60000);
        QTRY_VERIFY(!item("returnNavigation")->property("busy").toBool());
        QVERIFY2(current->implicitWidth() <= current->width(),
                 qPrintable(QString("%1 needs %2, has %3").arg(current->property("text").toString())
                                .arg(current->implicitWidth()).arg(current->width())));
        QVERIFY(!current->property("truncated").toBool());
        click("nowSwitch");
        m_window.view()->resize(1400, 900);
    }

    // The clock and the returns both set the chart moment: one switch turns the other off. Each
    // return the navigator finds becomes the chart moment.
    void nowAndReturnsExcludeEachOther()
    {
        chooseType(3);
        QVERIFY(control()->isNow());
        QQuickItem *navigation = item("returnNavigation");
        QVERIFY(!navigation->isVisible());

        click("returnSwitch");
        QVERIFY(control()->isReturnPlanet());
        QVERIFY(!control()->isNow());
        QVERIFY(!switchOn("nowSwitch"));
        QVERIFY(navigation->isVisible());
        // The first request gives the returns of the Moon (the stored planet) around the present
        // moment: the chart moves to the current one.
        QVERIFY(returnShown());
        const QString firstReturn = control()->currentDate();
        QCOMPARE(dateField(), firstReturn);
        QCOMPARE(line("secondInfo", 0), firstReturn + ", UTC +5.5");

        // The new chart moment is broadcast and the navigator checks its returns again: the
        // arrows wait for that.
        QTRY_VERIFY(!navigation->property("busy").toBool());
        click("forwardArrow");
        QTRY_VERIFY_WITH_TIMEOUT(control()->currentDate() != firstReturn, 60000);
        QVERIFY(QDateTime::fromString(control()->currentDate(), "dd.MM.yyyy hh:mm:ss")
                > QDateTime::fromString(firstReturn, "dd.MM.yyyy hh:mm:ss"));

        click("nowSwitch");
        QVERIFY(control()->isNow());
        QVERIFY(!control()->isReturnPlanet());
        QVERIFY(!switchOn("returnSwitch"));
        QVERIFY(!navigation->isVisible());
        QVERIFY(Mediator::instance()->isRenewalActive());
        Mediator::release();

        // A chart type without the present clears the return switch.
        click("returnSwitch");
        QVERIFY(navigation->isVisible());
        chooseType(1);
        QVERIFY(!control()->isReturnPlanet());
        QVERIFY(!navigation->isVisible());
    }

    // Returns are found around the moment the chart shows, not counted up from the birth: on
    // switching them on, the current return is the first after the clock's moment; "Show" with
    // a typed moment goes to the first return at or after it, and "Show" on the return shown
    // stays there.
    void returnsStartAtTheChartMoment()
    {
        chooseType(3);
        QVERIFY(control()->isNow());
        const QDateTime switchedAt = QDateTime::currentDateTimeUtc();
        click("returnSwitch");
        QVERIFY(returnShown());
        QVERIFY2(returns()->prevReturnDateTime() < switchedAt.addSecs(60)
                     && switchedAt.addSecs(-60) <= returns()->currentReturnDateTime(),
                 qPrintable(control()->currentDate()));

        typeIntoDateField("01.01.2000 12:00:00");
        click("showButton");
        QTRY_VERIFY_WITH_TIMEOUT(control()->currentDate().mid(6, 4) == "2000", 60000);
        QVERIFY(returnShown());
        // The typed moment is civil time of the present place (UTC +5.5).
        const QDateTime typed(QDate(2000, 1, 1), QTime(6, 30), Qt::UTC);
        QVERIFY(returns()->prevReturnDateTime() < typed);
        QVERIFY(typed <= returns()->currentReturnDateTime());
        // The Moon comes back within 28 days.
        QVERIFY(returns()->currentReturnDateTime() < typed.addDays(28));

        const QString shown = control()->currentDate();
        // The press searches the returns around the moment shown, and stays there once it is over.
        QSignalSpy searched(returns(), &ReturnDatePlanets::stopCalculate);
        click("showButton");
        QTRY_VERIFY(searched.count() > 0);
        QVERIFY(returnShown());
        QCOMPARE(control()->currentDate(), shown);
        click("nowSwitch");
    }

    // Another planet's returns are found around the moment the chart shows, as when the returns
    // are switched on: each click gives the chosen planet's first return after the return shown
    // before, not its first after the birth.
    void anotherPlanetAimsAtTheChartMoment()
    {
        chooseType(3);
        click("returnSwitch");
        QVERIFY(returnShown());
        QObject *navigation = object("returnNavigation");
        const auto choose = [&](int index, qint64 withinDays) {
            const QDateTime shown = returns()->currentReturnDateTime();
            QVERIFY(QMetaObject::invokeMethod(navigation, "choosePlanet", Q_ARG(QVariant, index)));
            QVERIFY(QTest::qWaitFor([&] { return returns()->currentReturnDateTime() != shown; }, 60000));
            QVERIFY(returnShown());
            const QDateTime previous = returns()->prevReturnDateTime();
            const QDateTime current = returns()->currentReturnDateTime();
            QVERIFY2(previous < shown && shown <= current,
                     qPrintable(QString("%1 not between %2 and %3")
                                    .arg(shown.toString(Qt::ISODate), previous.toString(Qt::ISODate),
                                         current.toString(Qt::ISODate))));
            QVERIFY(current < shown.addDays(withinDays));
        };
        choose(0, 366);
        choose(1, 28);
        click("nowSwitch");
    }

    // A new birth moment while the returns are shown: they are searched again for it.
    void newBirthSearchesTheReturnsAgain()
    {
        chooseType(3);
        click("returnSwitch");
        QVERIFY(returnShown());
        const QString before = control()->currentDate();

        PersonalData later = person;
        later.date = QDate(1990, 1, 1);
        data()->setPersData(later.toVariantMap());
        data()->updateData();
        QTRY_VERIFY_WITH_TIMEOUT(control()->currentDate().mid(6, 4) == "1990", 60000);
        QVERIFY(control()->currentDate() != before);
        QCOMPARE(dateField(), control()->currentDate());

        data()->setPersData(person.toVariantMap());
        data()->updateData();
        click("nowSwitch");
    }

    void planetTableSwitch()
    {
        QVERIFY(!item("planetTable")->isVisible());
        click("tableSwitch");
        QVERIFY(item("planetTable")->isVisible());
        QVERIFY(AppSettings::natalIsViewTableAngle(*constructAppSettings()));
        QTRY_VERIFY(item("planetTable")->property("contentHeight").toInt() > 0);
        click("tableSwitch");
        QVERIFY(!item("planetTable")->isVisible());
    }

    // The page's own chart settings: with "Custom:" on, a point switched off there leaves the
    // wheel and the table; with it off, the global settings count again. Both are kept.
    void customSettingsDriveWheelAndTable()
    {
        chooseType(1);
        QTRY_VERIFY(visibleGlyph(0, Planets::glyph(0)));
        QObject *panel = object("customPanel");
        click("customToggle");
        QVERIFY(panel->property("custom").toBool());
        QVERIFY(item("natalChart")->property("isCustom").toBool());
        QVERIFY(item("planetTable")->property("isCustom").toBool());

        const int sunFlag = 3;
        QVERIFY(QMetaObject::invokeMethod(panel, "dataChanged", Q_ARG(int, sunFlag), Q_ARG(bool, false)));
        QTRY_VERIFY(!visibleGlyph(0, Planets::glyph(0)));
        QVERIFY(!AppSettings::astroSettings(*constructAppSettings(), "wheel").sun);
        QVERIFY(AppSettings::isCustom(*constructAppSettings(), "wheel"));

        click("customToggle");
        QVERIFY(!item("natalChart")->property("isCustom").toBool());
        QTRY_VERIFY(visibleGlyph(0, Planets::glyph(0)));
        QVERIFY(!AppSettings::isCustom(*constructAppSettings(), "wheel"));
    }

    // The left column that no longer fits its room (two charts over an open Custom block, at
    // the window's smallest size) shows its scroll bar, and keeps it while it does not fit; the
    // column's controls stay clear of the bar. A column that fits shows none.
    void columnThatDoesNotFitShowsItsScrollBar()
    {
        const QSize size = m_window.view()->size();
        m_window.view()->resize(1071, 570);
        QQuickItem *column = item("infoArea");
        QQuickItem *bar = item("infoAreaBar");
        QObject *panel = object("customPanel");
        chooseType(3);
        QVERIFY(itemsSettled(column)); // the column settles into its new size
        QVERIFY(!panel->property("custom").toBool());
        click("customToggle");
        QVERIFY(panel->property("custom").toBool());
        QTRY_VERIFY(column->property("contentHeight").toReal() > column->height() + 1);
        QTRY_VERIFY(bar->isVisible());
        // The bar does not hide as after a passing scroll: a hiding that must not happen has no
        // sign to wait for, so the wait outlasts the passing scroll's two seconds.
        QTest::qWait(2500);
        QVERIFY(bar->isVisible());
        const QRectF barBox = bar->mapRectToScene(bar->boundingRect());
        QVERIFY(column->mapRectToScene(column->boundingRect()).contains(barBox));
        for (const char *name : {"typeCombo", "dateField", "showButton"}) {
            const QRectF box = item(name)->mapRectToScene(item(name)->boundingRect());
            QVERIFY2(box.right() <= barBox.left(), name);
        }

        click("customToggle");
        QVERIFY(!panel->property("custom").toBool());
        chooseType(1);
        m_window.view()->resize(size);
        QTRY_VERIFY(column->property("contentHeight").toReal() <= column->height());
        QTRY_VERIFY(!bar->isVisible());
    }

    // The grid beside the wheel shows the wheel's own chart: the points of its inner ring and the
    // aspects it draws, for one chart and for two, and again after ticks of the clock. It runs no
    // worker of its own: one worker computes the page's chart. A tick tells no change of type.
    void gridShowsTheWheelsChart_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("present, clock running") << 0;
        QTest::newRow("person") << 1;
        QTest::newRow("person and transits, clock running") << 3;
        QTest::newRow("person and partner") << 5;
    }
    void gridShowsTheWheelsChart()
    {
        QFETCH(int, type);
        if (type == 5)
            setPartnerEnabled(true);
        chooseType(type);
        auto *wheel = qobject_cast<NatalChart *>(object("natalChart"));
        auto *grid = qobject_cast<AspectGrid *>(object("aspectGrid"));
        const auto showsWheel = [wheel, grid] {
            const QList<NatalData> charts = wheel->shownCharts();
            if (charts.isEmpty() || grid->points().size() != charts.first().planets.size()
                || grid->aspects().size() != wheel->shownAspects().size())
                return false;
            for (int k = 0; k < grid->points().size(); ++k) {
                const Planet &shown = grid->points().at(k);
                const Planet &drawn = charts.first().planets.at(k);
                if (shown.id != drawn.id || shown.longitude != drawn.longitude)
                    return false;
            }
            for (int k = 0; k < grid->aspects().size(); ++k) {
                const Aspect &shown = grid->aspects().at(k);
                const Aspect &drawn = wheel->shownAspects().at(k);
                if (AspectGrid::aspectKey(shown) != AspectGrid::aspectKey(drawn) || shown.lon1 != drawn.lon1
                    || shown.lon2 != drawn.lon2)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(showsWheel());
        QCOMPARE(grid->property("typePlanetPosition").toInt(), type);
        if (control()->isNow()) {
            QSignalSpy results(wheel, &NatalChart::dataChanged);
            QSignalSpy types(control(), &ControlWidgetWheel::typeNatalChanged);
            QTRY_VERIFY_WITH_TIMEOUT(results.count() >= 2, MainWindowFixture::patienceMs);
            QVERIFY(showsWheel());
            QCOMPARE(types.count(), 0);
        }
        QVERIFY(grid->findChildren<ThreadCreate *>().isEmpty());
        // Without a partner, a partner type would ask for one over the page.
        if (type == 5) {
            chooseType(1);
            setPartnerEnabled(false);
        }
    }

    // A pressed glyph names itself in the window's tooltip box beside it, for a moment.
    void pressedGlyphShowsItsName()
    {
        chooseType(1);
        PainterLetter *sun = nullptr;
        QTRY_VERIFY((sun = visibleGlyph(0, Planets::glyph(0))) != nullptr);
        const QPointF at = sun->parentItem()->mapToScene(sun->centre());
        QTest::mouseClick(m_window.view(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        QQuickItem *tip = item("toolTip");
        QVERIFY(tip->isVisible());
        QVERIFY(tip->property("text").toString().startsWith(Planets::glyph(0) + " Sun"));
        // The box shows the lines it holds, the first time too.
        QStringList shown;
        for (QQuickItem *label : tip->findChildren<QQuickItem *>())
            if (label->isVisible() && label->metaObject()->indexOfProperty("textFormat") >= 0)
                shown << label->property("text").toString();
        QCOMPARE(shown, QStringList{tip->property("text").toString()});
        // Half its width right of the glyph, clear of the pressed finger.
        QVERIFY(qAbs(tip->x() - tip->width() / 2 - at.x()) <= sun->width());
        QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), MainWindowFixture::patienceMs);
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestWheelPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_wheelpage.moc"
