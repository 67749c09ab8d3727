#include "CityData.h"
#include "ControlPersonalData.h"
#include "MainWindowFixture.h"
#include "MessageCollector.h"
#include "OwnCities.h"
#include "Paths.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>

// A user's texts (names of people and places, a stored zone) that read as markup are shown as
// typed, in every text item of the window that shows them: never set in italics or bold, never
// an image loaded from them.
using MessageCollector::collected;

namespace {

const QString personName = QStringLiteral("<i>Ann</i> & <b>Bo");
const QString partnerName = QStringLiteral("x\"><img src=y>");
const QString placeName = QStringLiteral("<u>Old</u> &amp; Town");
const QString zoneText = QStringLiteral("<b>Zone</b>");
const QStringList userTexts{personName, partnerName, placeName, zoneText};

QList<QQuickItem *> descendants(QQuickItem *item)
{
    QList<QQuickItem *> all;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        all << child << descendants(child);
    return all;
}

// The shown text items of every window of the program (an open list has a window of its own)
// that hold one of the user's texts.
QList<QQuickItem *> textsShowingUserTexts()
{
    QList<QQuickItem *> found;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (!quick || !quick->isVisible())
            continue;
        const auto items = descendants(quick->contentItem());
        for (QQuickItem *item : items) {
            if (!item->inherits("QQuickText") || !item->isVisible())
                continue;
            const QString text = item->property("text").toString();
            for (const QString &typed : userTexts) {
                if (text.contains(typed)) {
                    found << item;
                    break;
                }
            }
        }
    }
    return found;
}

// Shown as typed: the item's natural width is that of its text set in its font, character by
// character; markup read as such is narrower (its tags are not shown).
bool shownAsTyped(const QQuickItem *item, QString *why)
{
    const QString text = item->property("text").toString();
    const QFontMetricsF metrics(item->property("font").value<QFont>());
    double typed = 0;
    const QStringList lines = text.split('\n');
    for (const QString &line : lines)
        typed = std::max(typed, metrics.horizontalAdvance(line));
    const double shown = item->implicitWidth();
    *why = QStringLiteral("\"%1\" (%2) is %3 px wide, as typed %4 px")
               .arg(text, item->objectName())
               .arg(shown)
               .arg(typed);
    return std::abs(shown - typed) <= 2;
}

} // namespace

class TestUserTexts : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    QQuickItem *item(const char *name, QObject *within = nullptr) const { return m_window.item(name, within); }

    ControlPersonalData *personalData() const
    {
        return qobject_cast<ControlPersonalData *>(m_window.context("cPersData"));
    }

    // Every text item now showing a user's text shows it as typed; gives how many there are.
    int verifyShownAsTyped()
    {
        const auto texts = textsShowingUserTexts();
        QStringList faults;
        for (const QQuickItem *text : texts) {
            QString why;
            if (!shownAsTyped(text, &why))
                faults << why;
        }
        if (!faults.isEmpty()) {
            QTest::qFail(qPrintable(faults.join('\n')), __FILE__, __LINE__);
            return -1;
        }
        return texts.size();
    }

    static bool showsText(const QString &text)
    {
        const auto texts = textsShowingUserTexts();
        return std::any_of(texts.cbegin(), texts.cend(),
                           [&](const QQuickItem *item) { return item->property("text").toString().contains(text); });
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QDir(dataLocation()).removeRecursively();
        QDir().mkpath(dataLocation());
        // An own city whose names and stored zone read as markup.
        OwnCities cities(dataLocation() + QStringLiteral("/owncity.cast"));
        CityData city;
        city.setCity(placeName);
        city.setRegion(placeName);
        city.setCountry(placeName);
        city.setLatitude(QStringLiteral("51.5"));
        city.setLongitude(QStringLiteral("-0.12"));
        city.setTimeZone(zoneText);
        QVERIFY(cities.add(city));
        QVERIFY(cities.save());

        MessageCollector::install();
        QVERIFY(m_window.open(QSize(1280, 800)));
        m_window.hideStartMessages();

        QVariantMap person = personalData()->persData();
        person.insert(QStringLiteral("name"), personName);
        person.insert(QStringLiteral("city"), placeName);
        personalData()->setPersData(person);
        // The wheel page opens on the present moment, at the present place.
        QVariantMap here = personalData()->localData();
        here.insert(QStringLiteral("city"), placeName);
        personalData()->setLocalData(here);
        QVariantMap partner = personalData()->partnersData().first().toMap();
        partner.insert(QStringLiteral("name"), partnerName);
        partner.insert(QStringLiteral("isEnabled"), true);
        personalData()->setPartnersData(partner, 0);
        personalData()->updateData();
        m_window.hideStartMessages();
    }

    void cleanupTestCase()
    {
        m_window.close();
        MessageCollector::uninstall();
    }

    void init() { collected.clear(); }

    void cleanup()
    {
        MessageCollector::dropPlatformGrabNotes(collected);
        QVERIFY2(collected.isEmpty(), qPrintable(collected.join('\n')));
    }

    // The panel over the wheel and the wheel's information on the chart: the person's name and
    // birth place.
    void wheelPage()
    {
        QTRY_VERIFY(showsText(personName));
        QTRY_VERIFY(showsText(placeName));
        QVERIFY(verifyShownAsTyped() >= 2);
    }

    // The recent list: an entry shows the person's name with the partner's.
    void recentList()
    {
        QQuickItem *page = item("personalPage");
        QVERIFY(QMetaObject::invokeMethod(page, "show"));
        QVERIFY(m_window.click(item("recentButton", page)));
        QQuickItem *recent = item("recentPage", page);
        QTRY_VERIFY(recent->isVisible());
        QTRY_VERIFY(showsText(personName + " | " + partnerName));
        QVERIFY(verifyShownAsTyped() >= 1);
        QVERIFY(QMetaObject::invokeMethod(recent, "hide"));
        QVERIFY(QMetaObject::invokeMethod(page, "cancel"));
    }

    // The own city in the city chooser's list and its details, and in the own-city form: its
    // stored zone is a choice of the zone box, in the box and in its open list.
    void ownCity()
    {
        QQuickItem *page = item("personalPage");
        QVERIFY(QMetaObject::invokeMethod(page, "showPersLocationSetting"));
        QQuickItem *chooser = item("cityChooser", page);
        QTRY_VERIFY(chooser && chooser->isVisible());
        QVERIFY(m_window.click(item("ownCitiesButton", chooser)));
        QQuickItem *ownPage = item("ownCityPage", chooser);
        QTRY_VERIFY(ownPage->isVisible());
        QTRY_VERIFY(showsText(placeName));
        QVERIFY(verifyShownAsTyped() >= 2);

        QTRY_COMPARE(item("ownCityList", ownPage)->property("count").toInt(), 1);
        // As the row's edit button opens it.
        QVariant city;
        QVERIFY(QMetaObject::invokeMethod(ownPage, "cityAt", Q_RETURN_ARG(QVariant, city), Q_ARG(QVariant, 0)));
        QQuickItem *form = item("editCityForm", ownPage);
        QVERIFY(form->setProperty("isEdit", true));
        QVERIFY(QMetaObject::invokeMethod(form, "setCityData", Q_ARG(QVariant, city)));
        QVERIFY(QMetaObject::invokeMethod(form, "show"));
        QTRY_VERIFY(form->isVisible());
        QQuickItem *zones = item("zoneCombo", form);
        QTRY_VERIFY(showsText(zoneText));
        QVERIFY(verifyShownAsTyped() >= 1);

        const QList<QWindow *> before = QGuiApplication::topLevelWindows();
        QVERIFY(m_window.click(zones));
        // The list's window goes when the list closes: held by a guard, not a bare pointer.
        QPointer<QWindow> list;
        const auto opened = [&before] {
            const auto windows = QGuiApplication::topLevelWindows();
            for (QWindow *window : windows)
                if (!before.contains(window) && window->isVisible())
                    return window;
            return static_cast<QWindow *>(nullptr);
        };
        QTRY_VERIFY((list = opened()) != nullptr);
        QTRY_VERIFY(list->isExposed());
        QVERIFY(verifyShownAsTyped() >= 2);
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        QTRY_VERIFY_WITH_TIMEOUT(!list || !list->isVisible(), MainWindowFixture::patienceMs);
        QVERIFY(QMetaObject::invokeMethod(form, "hide"));
        QVERIFY(QMetaObject::invokeMethod(ownPage, "hide"));
        QVERIFY(QMetaObject::invokeMethod(chooser, "hide"));
        QVERIFY(QMetaObject::invokeMethod(page, "cancel"));
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestUserTexts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_usertexts.moc"
