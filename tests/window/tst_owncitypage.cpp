#include "ChooseCity.h"
#include "ContrastRatio.h"
#include "EventWait.h"
#include "MainWindowFixture.h"
#include "MessageCollector.h"
#include "OwnCities.h"
#include "Paths.h"
#include "PlaceChooser.h"
#include "TestEnvironment.h"
#include "ZoneChoice.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QWindow>
#include <QTest>

#include <algorithm>
#include <memory>

// The own-city page as a user meets it: from a place's city chooser, a city added through the
// form, refused while its latitude is out of range, then chosen and handed to the place; the
// form's zone list opened, scrolled and closed without a word on stderr.
class TestOwnCityPage : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    QQuickItem *item(const char *name, QObject *within) const { return m_window.item(name, within); }
    // The Ok of the dialog that shows now within `within`.
    QQuickItem *visibleOk(QObject *within) const
    {
        for (QQuickItem *button : within->findChildren<QQuickItem *>("shellOk"))
            if (button->isVisible())
                return button;
        return nullptr;
    }
    void setText(QQuickItem *field, const QString &text) { QVERIFY(field->setProperty("text", text)); }
    // The name of the control that has the keys: a field's text input goes by its field's name.
    QString focusedControl() const
    {
        for (QQuickItem *at = m_window.view()->activeFocusItem(); at; at = at->parentItem())
            if (!at->objectName().isEmpty())
                return at->objectName();
        return QStringLiteral("(none)");
    }
    // Tab until the control has the keys; false when a round of Tab never reaches it.
    bool tabTo(QQuickItem *control)
    {
        for (int step = 0; step < 40 && !control->hasActiveFocus(); ++step)
            QTest::keyClick(m_window.view(), Qt::Key_Tab);
        return control->hasActiveFocus();
    }
    // Keystrokes into the item that has the focus.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window.view(), c.toLatin1());
    }

    // A place form on the window with its city chooser open.
    void openChooser(std::unique_ptr<QObject> &place, QQuickItem *&chooser)
    {
        place = openPlaceChooser(m_window, &chooser);
        QVERIFY(chooser);
    }
    // The same, the chooser open at the own cities.
    void openOwnCities(std::unique_ptr<QObject> &place, QQuickItem *&chooser, QQuickItem *&ownPage)
    {
        openChooser(place, chooser);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_window.click(item("ownCitiesButton", chooser)));
        ownPage = item("ownCityPage", chooser);
        QTRY_VERIFY(ownPage->isVisible());
    }

    // The contrast of a shown text item's colour against the ground most of its box shows.
    double contrastOverItsGround(QQuickItem *text) const
    {
        const QRectF area = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const QSharedPointer<QQuickItemGrabResult> grab = m_window.root()->grabToImage();
        if (!grab || !EventWait::until([&] { return !grab->image().isNull(); }))
            return 0;
        const QImage shot = grab->image();
        QHash<QRgb, int> counts;
        for (int y = int(area.top()); y < int(area.bottom()); ++y)
            for (int x = int(area.left()); x < int(area.right()); ++x)
                ++counts[shot.pixel(x, y)];
        if (counts.isEmpty())
            return 0;
        const QRgb ground = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto one, auto other) {
                                return one.second < other.second;
                            })->first;
        return ContrastRatio::between(text->property("color").value<QColor>(), QColor(ground));
    }
    // Types a city into the own-city form as a user does, field by field.
    void typeCity(QQuickItem *form, const QString &name, const QString &country, const QString &latitude,
                  const QString &longitude)
    {
        setText(item("cityNameField", form), name);
        setText(item("countryField", form), country);
        setText(item("latitudeField", form), latitude);
        setText(item("longitudeField", form), longitude);
    }
    // The shown text item under `within` that says `words`.
    static QQuickItem *shownText(QQuickItem *within, const QString &words)
    {
        for (QQuickItem *at : within->findChildren<QQuickItem *>())
            if (at->inherits("QQuickText") && at->isVisible() && at->property("text").toString() == words)
                return at;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QDir(dataLocation()).removeRecursively();
        QVERIFY(m_window.open(QSize(1280, 800)));
        m_window.hideStartMessages();
    }
    void cleanupTestCase() { m_window.close(); }

    void addedCityIsChosenWithItsZone()
    {
        std::unique_ptr<QObject> place;
        QQuickItem *chooser = nullptr;
        QQuickItem *ownPage = nullptr;
        openOwnCities(place, chooser, ownPage);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_window.click(item("addOwnCity", ownPage)));
        QQuickItem *form = item("editCityForm", ownPage);
        QTRY_VERIFY(form->isVisible());
        QCOMPARE(item("editCityTitle", form)->property("text").toString(), QString("Add new"));

        typeCity(form, "Greenwich Village", "United States", "95", "74.0");
        QVERIFY(ZoneChoice::choose(item("zoneCombo", form), "America/New_York"));

        // Out of range: the field says so, the form stays, nothing is listed.
        QVERIFY(m_window.click(visibleOk(form)));
        QVERIFY(form->isVisible());
        QVERIFY(!item("latitudeField", form)->property("errorText").toString().isEmpty());
        QCOMPARE(item("ownCityList", ownPage)->property("count").toInt(), 0);

        setText(item("latitudeField", form), "40.73");
        QVERIFY(m_window.click(visibleOk(form)));
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(item("ownCityList", ownPage)->property("count").toInt(), 1);

        // Return chooses the current row: the list is saved and the city fills the chooser.
        ownPage->forceActiveFocus();
        QTest::keyClick(m_window.view(), Qt::Key_Return);
        QTRY_VERIFY(!ownPage->isVisible());
        QCOMPARE(chooser->property("city").toString(), QString("Greenwich Village"));
        QVERIFY(m_window.click(visibleOk(chooser)));
        QTRY_VERIFY(!chooser->isVisible());

        QCOMPARE(place->property("timeZone").toString(), QString("America/New_York"));
        QCOMPARE(place->property("latitudeData").toString(), QString("40.73"));
        QCOMPARE(place->property("longitudeData").toString(), QString("74"));
        QCOMPARE(place->property("longitudeSide").toInt(), 0);
        // Summer time of New York in July 1920.
        QCOMPARE(place->property("utc").toDouble(), -4.0);

        bool sound = false;
        const QList<CityData> stored = OwnCities::read(dataLocation() + "/owncity.cast", &sound);
        QVERIFY(sound);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().longitude(), QString("-74"));
        QCOMPARE(stored.first().timeZone(), QString("America/New_York"));
    }

    // The form's first zone is no zone: Ok refuses it on the zone row instead of listing a
    // city whose births would all read at UTC +0. The filter narrows the six hundred zones to
    // those holding its text; one that leaves a single zone picks it. The city is then found by
    // the search.
    void cityNeedsAZoneFoundThroughTheFilter()
    {
        std::unique_ptr<QObject> place;
        QQuickItem *chooser = nullptr;
        QQuickItem *ownPage = nullptr;
        openOwnCities(place, chooser, ownPage);
        if (QTest::currentTestFailed())
            return;
        const int listed = item("ownCityList", ownPage)->property("count").toInt();
        QVERIFY(m_window.click(item("addOwnCity", ownPage)));
        QQuickItem *form = item("editCityForm", ownPage);
        QTRY_VERIFY(form->isVisible());

        typeCity(form, "Patan Durbar", "Nepal", "27.67", "85.32");
        QQuickItem *zones = item("zoneCombo", form);
        QTRY_VERIFY(zones->property("choices").toList().size() > 300);
        QCOMPARE(zones->property("choices").toList().first().toMap().value("id").toString(), QString());
        QCOMPARE(zones->property("currentIndex").toInt(), 0);
        QVERIFY(zones->property("choices").toList().size() > 300);

        QVERIFY(m_window.click(visibleOk(form)));
        QVERIFY(form->isVisible());
        QVERIFY(!item("zoneError", form)->property("text").toString().isEmpty());
        QVERIFY(item("zoneError", form)->isVisible());
        QCOMPARE(item("ownCityList", ownPage)->property("count").toInt(), listed);

        QVERIFY(m_window.click(item("zoneFilter", form)));
        type("kathm");
        const QVariantList shown = zones->property("choices").toList();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1).toMap().value("id").toString(), QString("Asia/Kathmandu"));
        QTRY_COMPARE(zones->property("currentIndex").toInt(), 1);
        QVERIFY(item("zoneError", form)->property("text").toString().isEmpty());

        QVERIFY(m_window.click(visibleOk(form)));
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(item("ownCityList", ownPage)->property("count").toInt(), listed + 1);
        QVERIFY(QMetaObject::invokeMethod(ownPage, "hide"));
        QTRY_VERIFY(!ownPage->isVisible());

        // Typed into the chooser's search, the own city comes first, with its zone.
        QQuickItem *search = item("searchField", chooser);
        QVERIFY(m_window.click(search));
        type("patan d");
        auto *cities = chooser->findChild<ChooseCity *>();
        QVERIFY(cities);
        QTRY_VERIFY(!cities->results().isEmpty()); // answered once the cities are read
        QCOMPARE(cities->results().first().city(), QString("Patan Durbar"));
        QCOMPARE(cities->results().first().timeZone(), QString("Asia/Kathmandu"));
        QVERIFY(QMetaObject::invokeMethod(chooser, "hide"));
    }

    // The filter only narrows the list: with several zones left the box stays at no zone and Ok
    // refuses, the zones whose city part begins with the key come first, and a zone picked
    // before stays picked while the filter leaves it out. Only the user's pick is stored.
    void zoneFilterNeverPicksAmongSeveral()
    {
        std::unique_ptr<QObject> place;
        QQuickItem *chooser = nullptr;
        QQuickItem *ownPage = nullptr;
        openOwnCities(place, chooser, ownPage);
        if (QTest::currentTestFailed())
            return;
        const int listed = item("ownCityList", ownPage)->property("count").toInt();
        QVERIFY(m_window.click(item("addOwnCity", ownPage)));
        QQuickItem *form = item("editCityForm", ownPage);
        QTRY_VERIFY(form->isVisible());
        typeCity(form, "Ned's Beach", "Australia", "31.52", "159.07");
        QVERIFY(item("longitudeSide", form)->setProperty("currentIndex", 1));
        QVERIFY(item("latitudeSide", form)->setProperty("currentIndex", 1));
        QQuickItem *zones = item("zoneCombo", form);
        QTRY_VERIFY(zones->property("choices").toList().size() > 300);
        const auto shownIds = [zones] {
            QStringList ids;
            for (const QVariant &choice : zones->property("choices").toList())
                ids.append(choice.toMap().value("id").toString());
            return ids;
        };

        QVERIFY(m_window.click(item("zoneFilter", form)));
        type("Lord");
        // The two zones of tzdata whose names hold "lord"; the one whose city is Lord Howe first.
        QCOMPARE(shownIds(), (QStringList{"", "Australia/Lord_Howe", "Asia/Qyzylorda"}));
        QCOMPARE(zones->property("currentIndex").toInt(), 0);
        QVERIFY(m_window.click(visibleOk(form)));
        QVERIFY(form->isVisible());
        QVERIFY(item("zoneError", form)->isVisible());
        QCOMPARE(item("ownCityList", ownPage)->property("count").toInt(), listed);

        // Picked in the box with the keys, the zone stays while the filter changes.
        QTest::keyClick(m_window.view(), Qt::Key_Tab);
        QCOMPARE(focusedControl(), QString("zoneCombo"));
        QTest::keyClick(m_window.view(), Qt::Key_Down);
        QCOMPARE(zones->property("currentIndex").toInt(), 1);
        QVERIFY(m_window.click(item("zoneFilter", form)));
        QTest::keyClick(m_window.view(), Qt::Key_End);
        type("x"); // "Lordx": no zone matches
        QCOMPARE(shownIds(), (QStringList{"", "Australia/Lord_Howe"}));
        QCOMPARE(zones->property("currentIndex").toInt(), 1);
        QTest::keyClick(m_window.view(), Qt::Key_Backspace);
        QCOMPARE(shownIds(), (QStringList{"", "Australia/Lord_Howe", "Asia/Qyzylorda"}));
        QCOMPARE(zones->property("currentIndex").toInt(), 1);

        QVERIFY(m_window.click(visibleOk(form)));
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(item("ownCityList", ownPage)->property("count").toInt(), listed + 1);
        QVariant added;
        QVERIFY(QMetaObject::invokeMethod(ownPage, "cityAt", Q_RETURN_ARG(QVariant, added), Q_ARG(QVariant, listed)));
        QCOMPARE(CityData(added).city(), QString("Ned's Beach"));
        QCOMPARE(CityData(added).timeZone(), QString("Australia/Lord_Howe"));
        QVERIFY(QMetaObject::invokeMethod(ownPage, "hide"));
        QTRY_VERIFY(!ownPage->isVisible());
        QVERIFY(QMetaObject::invokeMethod(chooser, "hide"));
    }

    // The hints in the empty search field of the chooser and in the zone filter of the own-city
    // form read as text: they once stood at 1.3:1 on their fields, all but invisible.
    void hintsReadOverTheirFields()
    {
        std::unique_ptr<QObject> place;
        QQuickItem *chooser = nullptr;
        QQuickItem *ownPage = nullptr;
        openChooser(place, chooser);
        if (QTest::currentTestFailed())
            return;
        setText(item("searchField", chooser), QString());
        QQuickItem *searchHint = nullptr;
        QTRY_VERIFY((searchHint = shownText(chooser, QStringLiteral("Search City"))));
        const double searchRatio = contrastOverItsGround(searchHint);
        QVERIFY2(searchRatio >= ContrastRatio::leastForText, qPrintable(QString::number(searchRatio)));

        QVERIFY(m_window.click(item("ownCitiesButton", chooser)));
        ownPage = item("ownCityPage", chooser);
        QTRY_VERIFY(ownPage->isVisible());
        QVERIFY(m_window.click(item("addOwnCity", ownPage)));
        QQuickItem *form = item("editCityForm", ownPage);
        QTRY_VERIFY(form->isVisible());
        QQuickItem *filterHint = nullptr;
        QTRY_VERIFY((filterHint = shownText(form, QStringLiteral("Filter"))));
        QVERIFY(m_window.settled(form)); // the form has slid into its place
        const double filterRatio = contrastOverItsGround(filterHint);
        QVERIFY2(filterRatio >= ContrastRatio::leastForText, qPrintable(QString::number(filterRatio)));

        QVERIFY(QMetaObject::invokeMethod(form, "hide"));
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(QMetaObject::invokeMethod(ownPage, "hide"));
        QTRY_VERIFY(!ownPage->isVisible());
        QVERIFY(QMetaObject::invokeMethod(chooser, "hide"));
    }

    // A city added with the keyboard alone: Tab goes round every control of the form, the sides,
    // the zone filter, the zone list and the buttons included; Enter adds the city. Each box that
    // closes gives the keys back to the control that opened it, so that Escape closes the next.
    void keyboardAloneAddsACityAndTheFocusComesBack()
    {
        std::unique_ptr<QObject> place;
        QQuickItem *chooser = nullptr;
        openChooser(place, chooser);
        if (QTest::currentTestFailed())
            return;

        QQuickItem *ownCitiesButton = item("ownCitiesButton", chooser);
        QVERIFY(tabTo(ownCitiesButton));
        QTest::keyClick(m_window.view(), Qt::Key_Space);
        QQuickItem *ownPage = item("ownCityPage", chooser);
        QTRY_VERIFY(ownPage->isVisible());
        const int listed = item("ownCityList", ownPage)->property("count").toInt();

        QQuickItem *addButton = item("addOwnCity", ownPage);
        QVERIFY(tabTo(addButton));
        QTest::keyClick(m_window.view(), Qt::Key_Space);
        QQuickItem *form = item("editCityForm", ownPage);
        QTRY_VERIFY(form->isVisible());
        QTRY_COMPARE(focusedControl(), QString("cityNameField"));

        QStringList round;
        for (int step = 0; step < 11; ++step) {
            QTest::keyClick(m_window.view(), Qt::Key_Tab);
            round << focusedControl();
        }
        QCOMPARE(round, (QStringList{"regionField", "countryField", "latitudeField", "latitudeSide", "longitudeField",
                                     "longitudeSide", "zoneFilter", "zoneCombo", "shellCancel", "shellOk",
                                     "cityNameField"}));

        type("Bhaktapur");
        QTest::keyClick(m_window.view(), Qt::Key_Tab);
        QTest::keyClick(m_window.view(), Qt::Key_Tab);
        type("Nepal");
        QTest::keyClick(m_window.view(), Qt::Key_Tab);
        type("27.67");
        QTest::keyClick(m_window.view(), Qt::Key_Tab);
        QTest::keyClick(m_window.view(), Qt::Key_Tab);
        type("85.43");
        QTest::keyClick(m_window.view(), Qt::Key_Tab);
        QCOMPARE(focusedControl(), QString("longitudeSide"));
        QTest::keyClick(m_window.view(), Qt::Key_Down); // east
        QCOMPARE(item("longitudeSide", form)->property("currentIndex").toInt(), 1);
        QTest::keyClick(m_window.view(), Qt::Key_Tab);
        QCOMPARE(focusedControl(), QString("zoneFilter"));
        QQuickItem *zones = item("zoneCombo", form);
        QTRY_VERIFY(zones->property("choices").toList().size() > 300);
        type("kathm");
        QTRY_COMPARE(zones->property("currentIndex").toInt(), 1);
        QTest::keyClick(m_window.view(), Qt::Key_Return);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(item("ownCityList", ownPage)->property("count").toInt(), listed + 1);
        QVariant added;
        QVERIFY(QMetaObject::invokeMethod(ownPage, "cityAt", Q_RETURN_ARG(QVariant, added), Q_ARG(QVariant, listed)));
        const CityData city(added);
        QCOMPARE(city.city(), QString("Bhaktapur"));
        QCOMPARE(city.country(), QString("Nepal"));
        QCOMPARE(city.longitude(), QString("85.43"));
        QCOMPARE(city.timeZone(), QString("Asia/Kathmandu"));
        QTRY_VERIFY(addButton->hasActiveFocus());

        QTest::keyClick(m_window.view(), Qt::Key_Escape);
        QTRY_VERIFY(!ownPage->isVisible());
        QTRY_VERIFY(ownCitiesButton->hasActiveFocus());
        QTest::keyClick(m_window.view(), Qt::Key_Escape);
        QTRY_VERIFY(!chooser->isVisible());
    }

    // The zone list of the form opened, scrolled with the wheel and closed by a press outside
    // it, twice: its scroll bars are torn down with the list and must not write to what is gone
    // (an error on stderr).
    void zoneListOpensScrollsAndClosesQuietly()
    {
        std::unique_ptr<QObject> place;
        QQuickItem *chooser = nullptr;
        QQuickItem *ownPage = nullptr;
        openOwnCities(place, chooser, ownPage);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_window.click(item("addOwnCity", ownPage)));
        QQuickItem *form = item("editCityForm", ownPage);
        QTRY_VERIFY(form->isVisible());

        MessageCollector::collected.clear();
        MessageCollector::install();
        const QList<QWindow *> before = QGuiApplication::topLevelWindows();
        QQuickItem *zones = item("zoneCombo", form);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(m_window.click(zones));
            // The list's window goes when the list closes: held by a guard, not a bare pointer.
            QPointer<QWindow> list;
            QTRY_VERIFY((list = openedWindow(before)) != nullptr);
            QTRY_VERIFY(list->isExposed());
            const QPoint inside(list->width() / 2, list->height() / 2);
            for (int step = 0; step < 6; ++step) {
                QWheelEvent wheel(inside, list->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(list, &wheel);
                // The list scrolls to its new place before the next turn of the wheel.
                QVERIFY(itemsSettled(qobject_cast<QQuickWindow *>(list.data())->contentItem()));
            }
            QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
            // Gone, not only hidden: whatever the list says as it goes is said by then.
            QTRY_VERIFY(!list);
        }
        MessageCollector::uninstall();
        QStringList warnings = MessageCollector::collected;
        MessageCollector::dropPlatformGrabNotes(warnings);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QVERIFY(QMetaObject::invokeMethod(chooser, "hide"));
    }

private:
    // A visible window that was not there before: the open list of a combo box.
    static QWindow *openedWindow(const QList<QWindow *> &before)
    {
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (!before.contains(window) && window->isVisible())
                return window;
        return nullptr;
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestOwnCityPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_owncitypage.moc"
