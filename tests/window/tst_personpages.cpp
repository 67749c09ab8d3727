#include "AtomicIniWriter.h"
#include "ControlPersonalData.h"
#include "ControlWidgetWheel.h"
#include "DegreeText.h"
#include "GlobalOptions.h"
#include "InfoControl.h"
#include "MessageCollector.h"
#include "Paths.h"
#include "ParserInfoText.h"
#include "PersonalData.h"
#include "MainWindowFixture.h"
#include "Planets.h"
#include "PrintView.h"
#include "PrintedAngles.h"
#include "SheetTexts.h"
#include "SwetestReference.h"
#include "TablePlanetInfo.h"
#include "TestEnvironment.h"
#include "UserDataFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

// The person pages driven as a user drives them: clicks and keystrokes into the main window.
using MessageCollector::collected;

namespace {

// A control harness inside the main window's context, where the pages live.
const char inputsHarness[] = R"(
import QtQuick 2.5
import "controls"
Column {
    width: 600
    DateTimeEdit { objectName: "date"; type: typeDate.date; width: 300; height: 30 }
    DateTimeEdit { objectName: "time"; type: typeDate.time; width: 300; height: 30 }
    ChooseCoordinates { objectName: "coordinates"; width: 600; height: 90 }
    ComboBoxTimeZone { objectName: "zone"; width: 300; height: 30 }
}
)";

// The place of a sign's name (lower case) from Aries.
int signIndex(const char *sign)
{
    static const QStringList signs{"aries", "taurus", "gemini", "cancer", "leo", "virgo",
                                   "libra", "scorpio", "sagittarius", "capricorn", "aquarius", "pisces"};
    return signs.indexOf(QString::fromLatin1(sign));
}


} // namespace

class TestPersonPages : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    void openView(const QSize &size = QSize(1200, 800))
    {
        QVERIFY(m_window.open(size));
        closeMessages();
    }

    // The start-up questions and the request for the present place (none is entered here)
    // would lie over the pages.
    void closeMessages() { m_window.hideStartMessages(); }

    QString userDataPath() const { return dataLocation() + QStringLiteral("/userData.ast"); }

    QByteArray userDataBytes() const
    {
        QFile file(userDataPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The window restarted on a user-data file the program wrote earlier: the person and the
    // first of three partners are record, the present place its own.
    void restartWithStoredRecord(const PersonalData &record, const QSize &windowSize = QSize(1200, 800))
    {
        m_window.close();
        PersonalData fixed = record;
        fixed.name = QStringLiteral("Fixed");
        fixed.timeZone.clear();
        fixed.autoDst = false;
        fixed.useUtc = true;
        fixed.utc = 2.0f;
        fixed.isEnabled = false;
        PersonalData here = fixed;
        here.name.clear();
        here.date = QDate(2001, 2, 3);
        here.time = QTime(4, 5, 6);
        here.city = QStringLiteral("Kolkata");
        here.timeZone = QStringLiteral("Asia/Kolkata");
        here.autoDst = true;
        here.useUtc = false;
        here.utc = 5.5f;
        PersonalData partner = record;
        partner.isEnabled = true;
        {
            AtomicIniWriter writer(userDataPath());
            UserDataFile file(&writer.draft());
            file.writePersons({record});
            file.writeUsePersonalData(false);
            file.writeLocal(here);
            file.writePartners({partner, fixed, fixed});
            QVERIFY(writer.commit());
        }
        openView(windowSize);
    }

    // Ok of a data page, then the location question it may raise is put away.
    void accept(QQuickItem *page, const char *shell)
    {
        click(shellButton(item(shell, page), "shellOk"));
        QTRY_VERIFY(!page->isVisible());
        closeMessages();
    }

    QQuickItem *root() const { return m_window.root(); }

    QQuickItem *item(const char *name, QObject *within = nullptr) const { return m_window.item(name, within); }

    ControlPersonalData *personalData() const
    {
        return qobject_cast<ControlPersonalData *>(
            m_window.context("cPersData"));
    }

    void click(QQuickItem *target) { QVERIFY(m_window.click(target)); }

    void doubleClick(QQuickItem *target)
    {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseDClick(m_window.view(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window.view(), c.toLatin1());
    }

    // The Ok or Cancel button of the dialog frame `shell` (not one of a dialog inside it).
    QQuickItem *shellButton(QQuickItem *shell, const char *name) const
    {
        const auto buttons = shell->findChildren<QQuickItem *>(name);
        for (QQuickItem *button : buttons) {
            QQuickItem *frame = button->parentItem();
            while (frame && frame->metaObject()->indexOfSignal("clickedOk()") < 0)
                frame = frame->parentItem();
            if (frame == shell)
                return button;
        }
        qWarning("no %s in the frame", name);
        return nullptr;
    }

    QVariant call(QObject *object, const char *function, const QVariant &argument = QVariant())
    {
        QVariant result;
        if (argument.isValid())
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
        return result;
    }

    // Types into the person form of the personal page and picks the city by its first letters.
    void enterPerson(const QString &name, const QString &dateDigits, const QString &timeDigits, const QString &cityKey)
    {
        QQuickItem *page = item("personalPage");
        QVERIFY(page);
        QMetaObject::invokeMethod(page, "show");
        QQuickItem *form = item("personForm", page);
        QVERIFY(form);
        QVERIFY(m_window.settled(page));

        click(item("nameInput", form));
        QTest::keySequence(m_window.view(), QKeySequence::SelectAll);
        type(name);
        click(item("dateInput", form));
        type(dateDigits);
        click(item("timeInput", form));
        type(timeDigits);

        click(item("chooseLocation", form));
        QQuickItem *chooser = item("cityChooser", form);
        QTRY_VERIFY(chooser->isVisible());
        QTest::keySequence(m_window.view(), QKeySequence::SelectAll);
        type(cityKey);
        QTRY_VERIFY(item("resultPanel", chooser)->isVisible());
        QTest::keyClick(m_window.view(), Qt::Key_Return);
        QTRY_VERIFY(!item("resultPanel", chooser)->isVisible());
        click(shellButton(chooser, "shellOk"));
        QTRY_VERIFY(!chooser->isVisible());

        accept(page, "personalShell");
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        // Offsets come from the place's zone, never from the computer's.
        TestEnvironment::setComputerZone("America/St_Johns");
        // A first start: no person, no recent data, no partner left on by an earlier run.
        TestEnvironment::clearSettings();
        QDir(dataLocation()).removeRecursively();
        MessageCollector::install();
        openView();
    }

    void cleanupTestCase()
    {
        m_window.close();
        MessageCollector::uninstall();
    }

    void init() { collected.clear(); }

    void cleanup() { QVERIFY2(collected.isEmpty(), qPrintable(collected.join('\n'))); }

    // What a keystroke sequence leaves in a masked input (date order D.M.Y).
    void typedTextIsFiltered_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("latitude at 90 or more") << "latitudeInput" << "123" << "89.999999";
        QTest::newRow("comma is a point") << "latitudeInput" << "45,5" << "45.5";
        QTest::newRow("a second point is dropped") << "latitudeInput" << "4,5.3" << "4.53";
        QTest::newRow("letters and blanks are dropped") << "latitudeInput" << "a1 2x" << "12";
        QTest::newRow("longitude at 180 or more") << "longitudeInput" << "200" << "179.999999";
        QTest::newRow("longitude below 180") << "longitudeInput" << "179.5" << "179.5";
        QTest::newRow("eight date digits") << "date" << "31011990" << "31.01.1990";
        QTest::newRow("comma and dash separate") << "date" << "1,2-1990" << "1.2.1990";
        QTest::newRow("year of four digits") << "date" << "0102199012" << "01.02.1990";
        QTest::newRow("hours and minutes") << "time" << "1430" << "14:30";
        QTest::newRow("with seconds") << "time" << "143059" << "14:30:59";
    }
    void typedTextIsFiltered()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QQmlComponent component(m_window.view()->engine());
        component.setData(inputsHarness, QUrl("qrc:/qml/InputsHarness.qml"));
        std::unique_ptr<QObject> harness(component.create(qmlContext(root())));
        QVERIFY2(harness, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(harness.get())->setParentItem(root());

        QQuickItem *input = item("input", item(qPrintable(field), harness.get()));
        click(input);
        type(keys);
        QCOMPARE(input->property("text").toString(), expected);
    }

    void coordinatesAreCommittedWithSixDecimals()
    {
        QQmlComponent component(m_window.view()->engine());
        component.setData(inputsHarness, QUrl("qrc:/qml/InputsHarness.qml"));
        std::unique_ptr<QObject> harness(component.create(qmlContext(root())));
        QVERIFY2(harness, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(harness.get())->setParentItem(root());
        QQuickItem *coordinates = item("coordinates", harness.get());

        click(item("input", item("latitudeInput", coordinates)));
        type("12.12345678");
        QTest::keyClick(m_window.view(), Qt::Key_Return);
        QCOMPARE(coordinates->property("latitudeData").toString(), QString("12.123456"));
    }

    void timeZoneBoxShowsAndTakesOffsets()
    {
        QQmlComponent component(m_window.view()->engine());
        component.setData(inputsHarness, QUrl("qrc:/qml/InputsHarness.qml"));
        std::unique_ptr<QObject> harness(component.create(qmlContext(root())));
        QVERIFY2(harness, qPrintable(component.errorString()));
        QQuickItem *zone = item("zone", harness.get());
        QQuickItem *hours = item("comboHour", zone);
        QQuickItem *fraction = item("comboFraction", zone);
        QSignalSpy picked(zone, SIGNAL(valueChanged()));

        zone->setProperty("currentUtc", 5.5);
        QCOMPARE(hours->property("currentText").toString(), QString("UTC +5"));
        QCOMPARE(fraction->property("currentIndex").toInt(), 2); // 0.5
        zone->setProperty("currentUtc", -3.5);
        QCOMPARE(hours->property("currentText").toString(), QString("UTC -3"));
        QCOMPARE(fraction->property("currentIndex").toInt(), 2);
        QCOMPARE(picked.count(), 0);

        // The user picks 0.75 after -3: west of Greenwich the fraction goes west too.
        fraction->setProperty("currentIndex", 3);
        QMetaObject::invokeMethod(fraction, "activated", Q_ARG(int, 3));
        QCOMPARE(zone->property("currentUtc").toDouble(), -3.75);
        QCOMPARE(picked.count(), 1);
        // Picking what is already shown changes nothing.
        QMetaObject::invokeMethod(hours, "activated", Q_ARG(int, 9));
        QCOMPARE(picked.count(), 1);

        // Kiritimati keeps UTC +14, beyond the +12 of the hour list: shown as it is, and kept
        // when only the fraction is picked.
        zone->setProperty("currentUtc", 14.0);
        QCOMPARE(hours->property("currentText").toString(), QString("UTC +14"));
        fraction->setProperty("currentIndex", 1);
        QMetaObject::invokeMethod(fraction, "activated", Q_ARG(int, 1));
        QCOMPARE(zone->property("currentUtc").toDouble(), 14.25);

        // Under one hour west of Greenwich the sign stays: shown as "UTC -0", and a fraction
        // picked there goes west.
        zone->setProperty("currentUtc", -0.5);
        QCOMPARE(hours->property("currentText").toString(), QString("UTC -0"));
        QCOMPARE(fraction->property("currentText").toString(), QString("0.5"));
        fraction->setProperty("currentIndex", 1);
        QMetaObject::invokeMethod(fraction, "activated", Q_ARG(int, 1));
        QCOMPARE(zone->property("currentUtc").toDouble(), -0.25);
        // Picked from "UTC +0", the same fraction goes east.
        const int eastZero = hours->property("currentIndex").toInt() + 1;
        hours->setProperty("currentIndex", eastZero);
        QMetaObject::invokeMethod(hours, "activated", Q_ARG(int, eastZero));
        QCOMPARE(hours->property("currentText").toString(), QString("UTC +0"));
        QCOMPARE(zone->property("currentUtc").toDouble(), 0.25);
    }

    // A person entered through the pages is saved with the city's zone and the offset of the
    // birth moment, summer time before 1970 included, and comes back after a restart.
    void personEnteredComesBackAfterRestart_data()
    {
        QTest::addColumn<QString>("dateDigits");
        QTest::addColumn<QString>("timeDigits");
        QTest::addColumn<QString>("cityKey");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("latitudeSide");
        QTest::addColumn<int>("longitudeSide");
        QTest::newRow("London, British summer time 1960") << "15071960" << "1430" << "lond" << "London"
                                                          << "Europe/London" << 1.0 << 0 << 0;
        QTest::newRow("New York, summer time 1965") << "01071965" << "0815" << "New Y" << "New York City"
                                                    << "America/New_York" << -4.0 << 0 << 0;
        QTest::newRow("Santiago, south and west") << "20011990" << "2300" << "Santiago" << "Santiago"
                                                  << "America/Santiago" << -3.0 << 1 << 0;
        QTest::newRow("Kolkata, half hour") << "02101975" << "0600" << "Kolk" << "Kolkata"
                                            << "Asia/Kolkata" << 5.5 << 0 << 1;
    }
    void personEnteredComesBackAfterRestart()
    {
        QFETCH(QString, dateDigits);
        QFETCH(QString, timeDigits);
        QFETCH(QString, cityKey);
        QFETCH(QString, city);
        QFETCH(QString, zone);
        QFETCH(double, offset);
        QFETCH(int, latitudeSide);
        QFETCH(int, longitudeSide);
        const QString name = QStringLiteral("Person in ") + city;

        enterPerson(name, dateDigits, timeDigits, cityKey);
        if (QTest::currentTestFailed())
            return;

        auto checkStored = [&]() {
            const QVariantMap map = personalData()->persData();
            QCOMPARE(map.value("name").toString(), name);
            QCOMPARE(map.value("date").toString(),
                     dateDigits.left(2) + "." + dateDigits.mid(2, 2) + "." + dateDigits.mid(4));
            QCOMPARE(map.value("time").toString(), timeDigits.left(2) + ":" + timeDigits.mid(2) + ":00");
            QCOMPARE(map.value("city").toString(), city);
            QCOMPARE(map.value("timeZone").toString(), zone);
            QCOMPARE(map.value("latitudeSide").toInt(), latitudeSide);
            QCOMPARE(map.value("longitudeSide").toInt(), longitudeSide);
            QCOMPARE(map.value("useUtc").toBool(), false);
            QCOMPARE(PersonalData::fromVariant(map).utcOffset(), float(offset));
        };
        checkStored();
        if (QTest::currentTestFailed())
            return;

        m_window.close();
        openView();
        checkStored();
        if (QTest::currentTestFailed())
            return;

        // The page shows it again as it was saved.
        QQuickItem *page = item("personalPage");
        QMetaObject::invokeMethod(page, "show");
        const QVariantMap shown = call(item("personForm", page), "getData").toMap();
        QCOMPARE(shown.value("name").toString(), name);
        QCOMPARE(shown.value("timeZone").toString(), zone);
        QCOMPARE(shown.value("utc").toDouble(), offset);
        QCOMPARE(shown.value("city").toString(), city);
        click(shellButton(item("personalShell", page), "shellCancel"));
    }

    // Changing the box by hand makes the offset a manual one: a later date keeps it, and it is
    // shown again as saved.
    void manualOffsetStaysManual()
    {
        enterPerson("Manual", "10061980", "1200", "Berlin");
        QQuickItem *page = item("personalPage");
        QMetaObject::invokeMethod(page, "show");
        QQuickItem *form = item("personForm", page);
        QQuickItem *fraction = item("comboFraction", form);
        fraction->setProperty("currentIndex", 1);
        QMetaObject::invokeMethod(fraction, "activated", Q_ARG(int, 1));
        click(item("dateInput", form));
        type("10121980");
        accept(page, "personalShell");

        QVariantMap map = personalData()->persData();
        QCOMPARE(map.value("useUtc").toBool(), true);
        QCOMPARE(map.value("utc").toDouble(), 2.25); // summer +2 with a quarter picked
        QCOMPARE(map.value("date").toString(), QString("10.12.1980"));

        QMetaObject::invokeMethod(page, "show");
        map = call(form, "getData").toMap();
        QCOMPARE(map.value("utc").toDouble(), 2.25);
        QCOMPARE(map.value("useUtc").toBool(), true);
        click(shellButton(item("personalShell", page), "shellCancel"));
    }

    // Ok in the city chooser without a city picked keeps the place, zone and offset as they were.
    void cityChooserOkWithoutPickChangesNothing_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<double>("offset");
        QTest::newRow("hand-set offset, no zone") << "" << 3.25;
        QTest::newRow("hand-set offset beside a zone") << "Europe/Berlin" << -0.5;
    }
    void cityChooserOkWithoutPickChangesNothing()
    {
        QFETCH(QString, zone);
        QFETCH(double, offset);
        PersonalData person = PersonalData::fromVariant(personalData()->persData());
        person.name = QStringLiteral("Hand-set");
        person.latitudeData = QStringLiteral("10.5");
        person.timeZone = zone;
        person.utc = float(offset);
        person.useUtc = true;
        personalData()->setPersData(person.toVariantMap());
        personalData()->updateData();

        QQuickItem *page = item("personalPage");
        QMetaObject::invokeMethod(page, "show");
        QQuickItem *form = item("personForm", page);
        QVERIFY(m_window.settled(page));
        click(item("chooseLocation", form));
        QQuickItem *chooser = item("cityChooser", form);
        QTRY_VERIFY(chooser->isVisible());
        click(shellButton(chooser, "shellOk"));
        QTRY_VERIFY(!chooser->isVisible());

        const QVariantMap shown = call(form, "getData").toMap();
        QCOMPARE(shown.value("useUtc").toBool(), true);
        QCOMPARE(shown.value("utc").toDouble(), offset);
        QCOMPARE(shown.value("timeZone").toString(), zone);
        QCOMPARE(shown.value("latitudeData").toString(), QString("10.5"));
        click(shellButton(item("personalShell", page), "shellCancel"));
    }

    void recentEntryLoadsBack()
    {
        enterPerson("First", "01011970", "1000", "Berl");
        enterPerson("Second", "02021972", "1100", "Lond");
        QQuickItem *page = item("personalPage");
        QMetaObject::invokeMethod(page, "show");
        click(item("recentButton", page));
        QQuickItem *recent = item("recentPage", page);
        QTRY_VERIFY(recent->isVisible());
        QQuickItem *list = item("recentList", recent);
        QTRY_VERIFY(list->property("count").toInt() >= 2);

        // Newest first: the entry before "Second" is "First".
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 1), Q_ARG(int, 0));
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 1));
        QVERIFY(row);
        QCOMPARE(row->property("name").toString(), QString("First"));
        doubleClick(row);
        QTRY_VERIFY(!recent->isVisible());
        const QVariantMap shown = call(item("personForm", page), "getData").toMap();
        QCOMPARE(shown.value("name").toString(), QString("First"));
        QCOMPARE(shown.value("city").toString(), QString("Berlin"));
        click(shellButton(item("personalShell", page), "shellCancel"));
    }

    // A recent entry picked and then cancelled leaves everything as it was, the partners too,
    // also for the next Ok anywhere; picked and accepted, it is taken over with its partners.
    void recentPickCountsOnlyWithOk()
    {
        const QVariantList partners = personalData()->partnersData();
        for (int i = 0; i < partners.size(); ++i) {
            PersonalData off = PersonalData::fromVariant(partners.at(i));
            off.isEnabled = false;
            personalData()->setPartnersData(off.toVariantMap(), i);
        }
        enterPerson("Earlier", "03031973", "0900", "Berl");
        PersonalData partner = PersonalData::fromVariant(personalData()->partnersData().at(0));
        partner.name = QStringLiteral("Kept partner");
        partner.isEnabled = true;
        personalData()->setPartnersData(partner.toVariantMap(), 0);
        enterPerson("Present", "04041974", "1000", "Lond");
        QCOMPARE(personalData()->activePartner(), 0);

        auto pickEarlier = [&](QQuickItem *page) {
            QMetaObject::invokeMethod(page, "show");
            click(item("recentButton", page));
            QQuickItem *recent = item("recentPage", page);
            QTRY_VERIFY(recent->isVisible());
            QQuickItem *list = item("recentList", recent);
            QTRY_VERIFY(list->property("count").toInt() >= 2);
            for (int i = 0; i < list->property("count").toInt(); ++i) {
                QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 0));
                QQuickItem *row = nullptr;
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
                if (row && row->property("name").toString() == "Earlier") {
                    doubleClick(row);
                    break;
                }
            }
            QTRY_VERIFY(!recent->isVisible());
            QCOMPARE(call(item("personForm", page), "getData").toMap().value("name").toString(), QString("Earlier"));
        };

        QQuickItem *page = item("personalPage");
        pickEarlier(page);
        if (QTest::currentTestFailed())
            return;
        click(shellButton(item("personalShell", page), "shellCancel"));
        QCOMPARE(personalData()->name(), QString("Present"));
        QCOMPARE(personalData()->activePartner(), 0);
        // Ok on another page saves what was there before the pick.
        QMetaObject::invokeMethod(item("partnersPage"), "show");
        accept(item("partnersPage"), "partnersShell");
        QCOMPARE(personalData()->name(), QString("Present"));
        QCOMPARE(personalData()->activePartnerData().name, QString("Kept partner"));

        pickEarlier(page);
        if (QTest::currentTestFailed())
            return;
        accept(page, "personalShell");
        QCOMPARE(personalData()->name(), QString("Earlier"));
        QCOMPARE(personalData()->activePartner(), -1);
    }

    // The city chooser and the recent page take the data page's place: its frame with its own
    // Cancel and Ok does not show beneath theirs, and a click where its Ok was does nothing. It
    // is back when they close.
    void innerPagesTakeTheDataPagesPlace_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QString>("shellName");
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("innerName");
        QTest::newRow("city chooser of the person") << "personalPage" << "personalShell" << "personForm"
                                                    << "chooseLocation" << "cityChooser";
        QTest::newRow("city chooser of the present place") << "personalPage" << "personalShell" << "localBlock"
                                                           << "chooseLocation" << "cityChooser";
        QTest::newRow("recent page") << "personalPage" << "personalShell" << QString() << "recentButton"
                                     << "recentPage";
        QTest::newRow("city chooser of a partner") << "partnersPage" << "partnersShell" << "partner1"
                                                   << "chooseLocation" << "cityChooser";
    }
    void innerPagesTakeTheDataPagesPlace()
    {
        QFETCH(QString, pageName);
        QFETCH(QString, shellName);
        QFETCH(QString, formName);
        QFETCH(QString, opener);
        QFETCH(QString, innerName);
        QQuickItem *page = item(qPrintable(pageName));
        QMetaObject::invokeMethod(page, "show");
        QVERIFY(m_window.settled(page));
        QQuickItem *shell = item(qPrintable(shellName), page);
        QQuickItem *within = formName.isEmpty() ? page : item(qPrintable(formName), page);
        QQuickItem *ok = shellButton(shell, "shellOk");
        QVERIFY(ok->isVisible());
        const QPoint okAt = ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint();

        if (pageName == "partnersPage") {
            // An enabled partner, scrolled into view, as a user finds it.
            call(within, "setEnabled", true);
            item("partnersArea", page)->setProperty("contentY", within->y());
        }
        click(item(qPrintable(opener), within));
        QQuickItem *inner = nullptr;
        QTRY_VERIFY((inner = within->findChild<QQuickItem *>(innerName)) && inner->isVisible());
        QVERIFY(!ok->isVisible());
        QVERIFY(!shellButton(shell, "shellCancel")->isVisible());
        QTest::mouseClick(m_window.view(), Qt::LeftButton, Qt::NoModifier, okAt);
        QVERIFY(page->isVisible());
        QVERIFY(inner->isVisible());

        click(shellButton(inner, "shellCancel"));
        QTRY_VERIFY(!inner->isVisible());
        QVERIFY(ok->isVisible());
        click(shellButton(shell, "shellCancel"));
        QTRY_VERIFY(!page->isVisible());
    }

    // The open list of every drop-down in the window is in the window's palette, not the
    // controls' own light grey with dark letters: its frame, its entries, whatever it shows.
    void dropDownListsUseTheWindowsPalette()
    {
        const QColor frameColour = root()->property("colorDialog").value<QColor>();
        const QList<QColor> letterColours = {root()->property("colorText").value<QColor>(),
                                             root()->property("colorText1").value<QColor>()};
        int lists = 0;
        for (QQuickItem *combo : root()->findChildren<QQuickItem *>()) {
            QObject *menu = combo->property("__popup").value<QObject *>();
            if (!menu || combo->property("count").toInt() == 0)
                continue;
            QVERIFY(QMetaObject::invokeMethod(menu, "toggleShow"));
            QCoreApplication::processEvents();
            auto *content = menu->property("__contentItem").value<QQuickItem *>();
            QVERIFY(content);
            auto *list = content->property("item").value<QQuickItem *>();
            QVERIFY2(list, qPrintable(combo->objectName()));
            auto *frame = list->property("item").value<QQuickItem *>();
            QVERIFY(frame);
            QCOMPARE(frame->property("color").value<QColor>(), frameColour);
            // Everything the open list shows, its entries and scroll bar among them.
            QList<QQuickItem *> shown = {list};
            for (int i = 0; i < shown.size(); ++i) {
                for (QQuickItem *child : shown.at(i)->childItems()) {
                    if (child->isVisible() && child->opacity() > 0)
                        shown.append(child);
                }
            }
            int entries = 0;
            for (QQuickItem *part : shown) {
                const QString name = QString::fromLatin1(part->metaObject()->className());
                if (part->inherits("QQuickText") && !part->property("text").toString().isEmpty()) {
                    QVERIFY2(letterColours.contains(part->property("color").value<QColor>()),
                             qPrintable(part->property("text").toString()));
                    ++entries;
                }
                // A plain light surface: the controls' own look.
                const QColor colour = part->property("color").value<QColor>();
                if (part->inherits("QQuickRectangle") && colour.alpha() > 0 && part->width() > 0
                    && part->height() > 0 && !part->property("gradient").value<QJSValue>().isQObject())
                    QVERIFY2(colour.lightnessF() < 0.5, qPrintable(name + " " + colour.name()));
            }
            QVERIFY(entries > 0);
            QVERIFY(QMetaObject::invokeMethod(menu, "__dismissAndDestroy"));
            ++lists;
        }
        QVERIFY(lists >= 4);
        MessageCollector::dropPlatformGrabNotes(collected);
    }

    void onlyOnePartnerIsOn()
    {
        QQuickItem *page = item("partnersPage");
        QMetaObject::invokeMethod(page, "show");
        QQuickItem *first = item("partner1", page);
        QQuickItem *second = item("partner2", page);
        call(first, "setEnabled", true);
        call(second, "setEnabled", false);
        item("partnersArea", page)->setProperty("contentY", second->y());
        click(item("enableSwitch", second));
        QVERIFY(item("enableSwitch", second)->property("checked").toBool());
        QVERIFY(!item("enableSwitch", first)->property("checked").toBool());
        accept(page, "partnersShell");
        QCOMPARE(personalData()->activePartner(), 1);
    }

    // Places west of 170 degrees west are drawn at the map's right edge, not left of the map.
    void markerStaysOnTheMap_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("expectedX"); // share of the map's width
        QTest::newRow("Greenwich") << 0.0 << 0.5 - 1.0 / 36;
        QTest::newRow("Apia") << -171.75 << (188.25 + 170) / 360;
        QTest::newRow("170 W") << -170.0 << 0.0;
    }
    void markerStaysOnTheMap()
    {
        QFETCH(double, longitude);
        QFETCH(double, expectedX);
        QQuickItem *page = item("personalPage");
        QQuickItem *chooser = item("cityChooser", item("personForm", page));
        QVariantMap city{{"city", "Somewhere"}, {"region", ""}, {"country", ""}, {"latitude", -13.8},
                         {"longitude", longitude}, {"timeZone", "Pacific/Apia"}};
        QMetaObject::invokeMethod(chooser, "initData", Q_ARG(QVariant, city));
        QQuickItem *marker = item("cityMarker", chooser);
        QQuickItem *map = marker->parentItem();
        const double centre = marker->x() + marker->width() / 2;
        QVERIFY(map->width() > 0);
        QCOMPARE(qRound(centre), qRound(expectedX * map->width()));
    }

    // A birth before 1900 typed into the person form is stored as typed, at the local mean time
    // of its place, and the wheel page's chart and planet table are of that moment: every
    // position as swetest has it (the table cuts seconds off: a neighbouring second of
    // swetest's value is the most it may differ).
    void birthBefore1900ReachesTheWheelAndTable()
    {
        enterPerson("Ada", "10121815", "1300", "lond");
        if (QTest::currentTestFailed())
            return;
        const PersonalData stored = personalData()->personalData();
        QCOMPARE(stored.date, QDate(1815, 12, 10));
        QCOMPARE(stored.time, QTime(13, 0));
        QCOMPARE(stored.timeZone, QString("Europe/London"));
        const QDateTime ut(QDate(1815, 12, 10), QTime(13, 1, 15), Qt::UTC); // London's mean time -0:01:15
        QCOMPARE(stored.utcDateTime(), ut);

        auto *wheel = root()->findChild<ControlWidgetWheel *>("wheelControl");
        QVERIFY(wheel);
        QVERIFY(QMetaObject::invokeMethod(item("typeCombo"), "activated", Q_ARG(int, GlobalEnums::Personal)));
        auto *table = root()->findChild<TablePlanetInfo *>("planetTable");
        QVERIFY(table);
        if (!table->isVisible())
            click(item("tableSwitch"));
        QVERIFY(table->isVisible());
        QTRY_VERIFY(item("firstInfo")->property("dateTimeText").toString().startsWith("10.12.1815 13:00:00"));

        const SwetestReference::Moment reference = SwetestReference::at(ut, stored.latitude(), stored.longitude());
        const QList<int> bodies{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QString worst;
        const auto agrees = [&] {
            for (const int id : bodies) {
                int row = -1;
                for (int r = 0; r < table->pointCount(); ++r) {
                    if (table->cellText(r, TablePlanetInfo::KeyGlyph) == Planets::glyph(id))
                        row = r;
                }
                const double longitude = reference.point(id).x();
                const QStringList near{DegreeText::angle(longitude - 1.0 / 3600), DegreeText::angle(longitude),
                                       DegreeText::angle(longitude + 1.0 / 3600)};
                const QString shown = row < 0 ? QString() : table->cellText(row, TablePlanetInfo::KeyLongitude);
                if (!near.contains(shown)) {
                    worst = QStringLiteral("%1: table %2, swetest %3").arg(Planets::keyName(id), shown, near.at(1));
                    return false;
                }
            }
            return true;
        };
        QVERIFY2(QTest::qWaitFor(agrees, MainWindowFixture::patienceMs), qPrintable(worst));
    }

    // The 1815 London birth typed into the form (local mean time, -0:01:15) reaches the natal
    // reading with each planet's sign and house, and the printed natal chart with the birth as
    // it was entered and the planets' positions.
    void birthBefore1900ReachesTheReadingAndThePrintedChart()
    {
        enterPerson("Ada", "10121815", "1300", "lond");
        if (QTest::currentTestFailed())
            return;
        const QDateTime ut(QDate(1815, 12, 10), QTime(13, 1, 15), Qt::UTC);
        QCOMPARE(personalData()->personalData().utcDateTime(), ut);

        // From swetest 2.10 on the Debian data files:
        //   swetest -b10.12.1815 -ut13:01:15 -p0123456789 -fPl -house-0.12574,51.50853,P -eswe
        // the longitudes below and the Placidus cusps 1-12: 8.5388 52.4787 75.3815 93.2763
        // 111.8049 137.3734 188.5388 232.4787 255.3815 273.2763 291.8049 317.3734. The sign is
        // the longitude's 30 degrees from 0 Aries, the house the one whose cusps hold it.
        struct Placed
        {
            int id;
            double longitude;
            const char *sign;
            int house;
        };
        const Placed placed[] = {
            {0, 257.6716796, "sagittarius", 9}, {1, 5.6638913, "aries", 12},      {2, 240.5321245, "sagittarius", 8},
            {3, 211.5396607, "scorpio", 7},     {4, 20.3881074, "aries", 1},      {5, 212.2446329, "scorpio", 7},
            {6, 308.5780948, "aquarius", 11},   {7, 247.8003030, "sagittarius", 8}, {8, 259.5716626, "sagittarius", 9},
            {9, 350.8846616, "pisces", 12}};

        // The reading: each planet's sign and house texts of the shipped database, those of
        // swetest's sign and house.
        // The map holds every key from the start: it is the texts that come once the suite's own
        // parser has decoded the database on its thread.
        ParserInfoText texts;
        const auto decoded = [&] {
            const QMap<QString, QString> sunSigns = texts.defaultFieldTexts(0, 1);
            return std::any_of(sunSigns.cbegin(), sunSigns.cend(), [](const QString &text) { return !text.isEmpty(); });
        };
        QVERIFY(QTest::qWaitFor(decoded, 60000));
        click(item("buttonReport"));
        InfoControl *control = InfoControl::instance();
        const QString heading = QStringLiteral("Ada") + QChar(0x2069) + QStringLiteral(", 10 Dec 1815 13:00:00");
        QVERIFY2(QTest::qWaitFor([&] { return control->infoKelmarith().contains(heading); }, 60000),
                 qPrintable(control->infoKelmarith().left(600)));
        const auto plain = [](const QString &html) {
            return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
        };
        const QString reading = plain(control->infoKelmarith());
        InfoControl::release();
        for (const Placed &point : placed) {
            const QString name = Planets::keyName(point.id).toLower();
            const QString signText = plain(texts.defaultFieldTexts(0, point.id + 1).value(
                QStringLiteral("%1;0###birthdate;%2@%3").arg(signIndex(point.sign) + 1).arg(name, point.sign)));
            const QString houseText = plain(texts.defaultFieldTexts(0, point.id + 16).value(
                QStringLiteral("%1;0###birthdate;%2;%1house").arg(point.house).arg(name)));
            QVERIFY2(signText.size() > 20 && houseText.size() > 20, qPrintable(name));
            QVERIFY2(reading.contains(signText), qPrintable(QStringLiteral("%1 in %2: %3").arg(name, point.sign, signText.left(80))));
            QVERIFY2(reading.contains(houseText), qPrintable(QStringLiteral("%1 in house %2: %3").arg(name).arg(point.house).arg(houseText.left(80))));
        }

        // The printed natal chart: the person, the birth as entered, the Sun's sign and each
        // planet's position as the planet table prints it.
        click(item("buttonChart"));
        QQuickItem *printPage = item("pagePrint");
        QVERIFY(printPage);
        auto *print = printPage->findChild<PrintView *>("printView");
        QVERIFY(print);
        QTRY_VERIFY(print->listLayout().contains("Natal"));
        QQuickItem *layouts = item("layoutBox", printPage);
        const int natal = print->listLayout().indexOf("Natal");
        layouts->setProperty("currentIndex", natal);
        QVERIFY(QMetaObject::invokeMethod(layouts, "activated", Q_ARG(int, natal)));
        QString sheet;
        const auto rendered = [&] {
            if (print->isBusy() || print->previewPages().isEmpty())
                return false;
            sheet = QLatin1Char(' ') + sheetTexts(print->previewPages().first()).join(QLatin1Char(' ')) + QLatin1Char(' ');
            return sheet.contains(" Ada ");
        };
        QVERIFY2(QTest::qWaitFor(rendered, 120000), qPrintable(sheet.left(400)));
        QVERIFY2(sheet.contains("10 Dec 1815 13:00"), qPrintable(sheet.left(400)));
        QVERIFY2(sheet.contains("Sagittarius"), qPrintable(sheet.left(400)));
        for (const Placed &point : placed) {
            const QStringList printed = PrintedAngles::full(point.longitude);
            const bool found = std::any_of(printed.cbegin(), printed.cend(), [&](const QString &angle) {
                return sheet.contains(QLatin1Char(' ') + angle + QLatin1Char(' '));
            });
            QVERIFY2(found, qPrintable(Planets::keyName(point.id) + ": " + printed.join(" or ") + " not in " + sheet));
        }
        click(item("buttonWheel"));
    }

    // Records as the program stored them, opened in the person and the partner form and
    // confirmed with Ok unchanged: the file stays byte for byte as it was, the birth moment to the
    // second, and the list of recent data is neither added to nor written again. The forms show the offset in use, to the second, and say which reading a time the
    // clocks skipped was given.
    void recordsNobodyEditsStayAsTheyAre_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<float>("storedUtc");
        QTest::addColumn<bool>("useUtc");
        QTest::addColumn<int>("offsetSeconds"); // tzdata's, or the fixed one
        QTest::addColumn<QString>("offsetShown");
        QTest::addColumn<QString>("note");
        const int h = 3600;
        // The stored offset of a zoned record is what the form computed when it was entered; the
        // sample home's London record holds 0 beside its local mean time.
        QTest::newRow("London 1815, local mean time")
            << QDate(1815, 12, 10) << QTime(13, 0) << "Europe/London" << 0.0f << false << -75 << "UTC -0:01:15" << "";
        QTest::newRow("Kolkata 1890, Madras time")
            << QDate(1890, 6, 1) << QTime(6, 0) << "Asia/Kolkata" << float(19270 / 3600.0) << false << 19270
            << "UTC +5:21:10" << "";
        QTest::newRow("Amsterdam 1935, +1:19:32")
            << QDate(1935, 6, 1) << QTime(12, 0) << "Europe/Amsterdam" << float(4772 / 3600.0) << false << 4772
            << "UTC +1:19:32" << "";
        QTest::newRow("Amsterdam 1937, 28 seconds skipped")
            << QDate(1937, 7, 1) << QTime(0, 0) << "Europe/Amsterdam" << float(4772 / 3600.0) << false << 4772
            << "UTC +1:19:32"
            << "00:00 did not occur on this day: the clocks were changed. Taken as 00:00 at UTC +1:19:32, the offset "
               "before the change (00:00:28 at UTC +1:20).";
        QTest::newRow("Sao Paulo 1995, summer time")
            << QDate(1995, 12, 1) << QTime(12, 0) << "America/Sao_Paulo" << -2.0f << false << -2 * h << "UTC -2:00"
            << "";
        QTest::newRow("Tehran +3:30") << QDate(2021, 1, 10) << QTime(8, 0) << "Asia/Tehran" << 3.5f << false
                                      << 3 * h + 1800 << "UTC +3:30" << "";
        QTest::newRow("Tehran, a skipped midnight")
            << QDate(2022, 3, 22) << QTime(0, 30) << "Asia/Tehran" << 3.5f << false << 3 * h + 1800 << "UTC +3:30"
            << "00:30 did not occur on this day: the clocks were changed. Taken as 00:30 at UTC +3:30, the offset "
               "before the change (01:30 at UTC +4:30).";
        QTest::newRow("Kathmandu +5:45") << QDate(2000, 5, 5) << QTime(5, 5, 5) << "Asia/Kathmandu" << 5.75f
                                         << false << 5 * h + 2700 << "UTC +5:45" << "";
        QTest::newRow("Chatham +12:45") << QDate(2010, 7, 1) << QTime(23, 59, 59) << "Pacific/Chatham" << 12.75f
                                        << false << 12 * h + 2700 << "UTC +12:45" << "";
        QTest::newRow("fixed offset") << QDate(1850, 2, 28) << QTime(17, 45) << "" << -3.5f << true << -3 * h - 1800
                                      << "UTC -3:30" << "";
        QTest::newRow("fixed offset beside a zone") << QDate(2024, 10, 27) << QTime(2, 30) << "Europe/Berlin" << 4.25f
                                                    << true << 4 * h + 900 << "UTC +4:15" << "";
    }
    void recordsNobodyEditsStayAsTheyAre()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, zone);
        QFETCH(float, storedUtc);
        QFETCH(bool, useUtc);
        QFETCH(int, offsetSeconds);
        QFETCH(QString, offsetShown);
        QFETCH(QString, note);
        PersonalData record;
        record.name = QStringLiteral("Stored");
        record.date = date;
        record.time = time;
        record.latitudeData = QStringLiteral("51.50853");
        record.longitudeData = QStringLiteral("0.12574");
        record.city = QStringLiteral("Somewhere");
        record.country = QStringLiteral("Somewhere else");
        record.indexCountry = 7;
        record.indexCity = 3;
        record.timeZone = zone;
        record.autoDst = !zone.isEmpty();
        record.useUtc = useUtc;
        record.utc = storedUtc;
        record.isEnabled = true;
        restartWithStoredRecord(record);
        if (QTest::currentTestFailed())
            return;
        const QByteArray stored = userDataBytes();
        QVERIFY(stored.contains("1\\date="));
        const QString recentPath = dataLocation() + QStringLiteral("/recentData");
        const auto recentFile = [&recentPath] {
            QFile file(recentPath);
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
            return bytes + "\nmodified " + QFileInfo(recentPath).fileTime(QFileDevice::FileModificationTime)
                                                .toString(Qt::ISODateWithMs).toLatin1();
        };
        const QByteArray recentBefore = recentFile();
        const int recentRows = personalData()->recentDatas().size();
        const QDateTime moment(date, time, Qt::OffsetFromUTC, offsetSeconds);
        QCOMPARE(personalData()->personalData().dateTime().toUTC(), moment.toUTC());
        QCOMPARE(personalData()->activePartnerData().dateTime().toUTC(), moment.toUTC());

        struct Form { const char *page; const char *shell; const char *form; };
        for (const Form &opened : {Form{"personalPage", "personalShell", "personForm"},
                                   Form{"partnersPage", "partnersShell", "partner1"}}) {
            QQuickItem *page = item(opened.page);
            QMetaObject::invokeMethod(page, "show");
            QVERIFY(m_window.settled(page));
            QQuickItem *form = item(opened.form, page);
            QQuickItem *offsetText = item("offsetText", form);
            QQuickItem *timeNote = item("timeNote", form);
            const QString offsetTextShown = offsetText ? offsetText->property("text").toString() : QString();
            const QString noteShown = timeNote ? timeNote->property("text").toString() : QString();
            const bool noteVisible = timeNote && timeNote->isVisible();
            accept(page, opened.shell);
            // Line by line, so that a failure names the line that changed.
            QCOMPARE(QString::fromUtf8(userDataBytes()).split('\n'), QString::fromUtf8(stored).split('\n'));
            QCOMPARE(personalData()->recentDatas().size(), recentRows);
            QCOMPARE(recentFile(), recentBefore);
            QCOMPARE(personalData()->personalData().dateTime().toUTC(), moment.toUTC());
            QCOMPARE(personalData()->activePartnerData().dateTime().toUTC(), moment.toUTC());
            QCOMPARE(offsetTextShown, offsetShown);
            QCOMPARE(noteShown, note);
            QCOMPARE(noteVisible, !note.isEmpty());
        }
    }

    // Every choice of every box of the person and partner forms (the offset's hours and
    // quarters, the sides of latitude and longitude, birth place and current place) shows whole,
    // left of the box's arrow: "UTC -10" once ran under the arrow of a box squeezed beside the
    // offset in use.
    void boxChoicesShowWholeBesideTheirArrow()
    {
        struct Page { const char *page; const char *shell; const char *form; };
        for (const Page &opened : {Page{"personalPage", "personalShell", "personForm"},
                                   Page{"partnersPage", "partnersShell", "partner1"}}) {
            QQuickItem *page = item(opened.page);
            QMetaObject::invokeMethod(page, "show");
            QVERIFY(itemsSettled(page));
            QQuickItem *form = item(opened.form, page);
            QVERIFY(form);
            QStringList cut;
            int boxes = 0;
            for (QQuickItem *box : form->findChildren<QQuickItem *>()) {
                if (!box->isVisible() || box->metaObject()->indexOfProperty("currentText") < 0
                    || box->metaObject()->indexOfProperty("count") < 0)
                    continue;
                QQuickItem *arrow = nullptr;
                const auto texts = box->findChildren<QQuickItem *>();
                for (QQuickItem *text : texts)
                    if (text->inherits("QQuickText")
                        && (text->property("text") == QStringLiteral("\uf105") || text->property("text") == QStringLiteral("\uf107")))
                        arrow = text->parentItem();
                if (!arrow)
                    continue;
                ++boxes;
                const int shownIndex = box->property("currentIndex").toInt();
                const int count = box->property("count").toInt();
                // Set from here, a choice is only shown: nothing is activated, nothing stored.
                for (int index = 0; index < count; ++index) {
                    box->setProperty("currentIndex", index);
                    const QString choice = box->property("currentText").toString();
                    QQuickItem *label = nullptr;
                    for (QQuickItem *text : box->findChildren<QQuickItem *>())
                        if (text->inherits("QQuickText") && text->property("text").toString() == choice && text->isVisible())
                            label = text;
                    if (!label) {
                        cut << QStringLiteral("%1: \"%2\" is not shown").arg(box->objectName(), choice);
                        continue;
                    }
                    const qreal labelRight = label->mapToItem(box, QPointF(label->width(), 0)).x();
                    const qreal arrowLeft = arrow->mapToItem(box, QPointF(0, 0)).x();
                    const qreal needed = label->property("implicitWidth").toReal();
                    if (needed > label->width() + 0.5 || labelRight > arrowLeft + 0.5)
                        cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4, ends at %5 with the arrow at %6")
                                   .arg(box->objectName(), choice).arg(needed).arg(label->width()).arg(labelRight).arg(arrowLeft);
                }
                box->setProperty("currentIndex", shownIndex);
            }
            click(shellButton(item(opened.shell, page), "shellCancel"));
            QTRY_VERIFY(!page->isVisible());
            // Birth place and current place (one on the partner form): two sides and the
            // offset's two boxes each.
            QVERIFY2(boxes >= 4, qPrintable(QString::number(boxes)));
            QVERIFY2(cut.isEmpty(), qPrintable(QString(opened.page) + "\n" + cut.join('\n')));
        }
    }

    // A birth-time note that wraps to three lines and more makes its form taller: the person
    // and the partners page grow with it, so that every line of both pages can still be scrolled
    // to, at the window's smallest size.
    void pagesGrowWithTheBirthTimeNote()
    {
        PersonalData record;
        record.name = QStringLiteral("Stored");
        record.date = QDate(2022, 3, 22);
        record.time = QTime(0, 30);
        record.latitudeData = QStringLiteral("35.69439");
        record.longitudeData = QStringLiteral("51.42151");
        record.city = QStringLiteral("Tehran");
        record.country = QStringLiteral("Iran");
        record.timeZone = QStringLiteral("Asia/Tehran");
        record.autoDst = true;
        record.utc = 3.5f;
        record.isEnabled = true;
        restartWithStoredRecord(record, QSize(1071, 570));
        if (QTest::currentTestFailed())
            return;

        struct Page { const char *page; const char *shell; const char *form; const char *area; };
        for (const Page &opened : {Page{"personalPage", "personalShell", "personForm", "personalArea"},
                                   Page{"partnersPage", "partnersShell", "partner1", "partnersArea"}}) {
            QQuickItem *page = item(opened.page);
            QMetaObject::invokeMethod(page, "show");
            // A narrower dialog than the usual 450 units: the note takes so many lines that the
            // person page's forms no longer fit its usual height.
            QQuickItem *shell = item(opened.shell, page);
            const qreal usualWidth = shell->property("windowWidth").toReal();
            shell->setProperty("windowWidth", 250 * GlobalOptions::ppp());
            QVERIFY(itemsSettled(page)); // the page settles into its open state
            QQuickItem *form = item(opened.form, page);
            QQuickItem *note = item("timeNote", form);
            QVERIFY(note && note->isVisible());
            QVERIFY2(note->property("lineCount").toInt() >= 3,
                     qPrintable(QStringLiteral("%1 lines").arg(note->property("lineCount").toInt())));
            // The note lies within its form, above the line under the time.
            const QRectF noteBox = note->mapRectToItem(form, QRectF(0, 0, note->width(), note->height()));
            QVERIFY(noteBox.bottom() <= form->height());

            QQuickItem *area = item(opened.area, page);
            const qreal contentHeight = area->property("contentHeight").toReal();
            QQuickItem *content = form->parentItem();
            QString cut;
            const std::function<void(QQuickItem *)> check = [&](QQuickItem *at) {
                for (QQuickItem *child : at->childItems()) {
                    if (!child->isVisible() || child->height() <= 0)
                        continue;
                    const qreal bottom = child->mapRectToItem(content, QRectF(0, 0, child->width(), child->height())).bottom();
                    if (child->metaObject()->indexOfProperty("lineCount") >= 0 && bottom > contentHeight + 0.5)
                        cut += QStringLiteral("\n%1 ends at %2 of %3").arg(child->property("text").toString()).arg(bottom).arg(contentHeight);
                    check(child);
                }
            };
            check(content);
            QVERIFY2(cut.isEmpty(), qPrintable(QString(opened.page) + cut));
            shell->setProperty("windowWidth", usualWidth);
            click(shellButton(shell, "shellCancel"));
            QTRY_VERIFY(!page->isVisible());
        }
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestPersonPages test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_personpages.moc"
