#include "AppSettings.h"
#include "AspectDescriptionCommon.h"
#include "AstroSettingsObjectCommon.h"
#include "GlobalOptions.h"
#include "Mediator.h"
#include "MessageCollector.h"
#include "Planets.h"
#include "MainWindowFixture.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

// The chart settings dialog, the colours page and the aspects page driven as a user drives them,
// in the main window: what Ok keeps reaches the store and the Mediator's broadcast, what Cancel
// drops reaches neither, and a new start shows what was kept.
using MessageCollector::collected;

namespace {

enum Flag { Sun = 3 };
const QString natalChart = QStringLiteral("natalChart");

AstroSettings storedFlags()
{
    return AppSettings::astroSettings(*constructAppSettings(), natalChart);
}

int updateAllCount(const QSignalSpy &spy)
{
    int count = 0;
    for (const QList<QVariant> &arguments : spy) {
        if (arguments.at(3).value<TypeUpdate>() == UpdateAll)
            ++count;
    }
    return count;
}

// Every item below `item` in the scene. List and repeater rows are no object children of their
// view, so findChildren does not see them.
QList<QQuickItem *> descendants(QQuickItem *item)
{
    QList<QQuickItem *> all;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        all << child << descendants(child);
    return all;
}

QList<QQuickItem *> named(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> found;
    const auto all = descendants(item);
    for (QQuickItem *candidate : all) {
        if (candidate->objectName() == name)
            found << candidate;
    }
    return found;
}

// A view page's use of its "Custom:" panel, as the wheel, aspects and map pages wire it.
const char customPanelHarness[] = R"(
import QtQuick 2.5
import AstroCustom 1.0
import GlobalEnums 1.0
import "controls"
Item {
    property alias panel: panel
    property bool lastActive: false
    property int activeCount: 0
    width: 400; height: 700
    AstroCustom {
        id: custom
        Component.onCompleted: {
            init(GlobalEnums.Map)
            panel.common = custom.common
            panel.moonSun = custom.moonSun
            panel.inner = custom.innerPlanets
            panel.outer = custom.outerPlanets
            panel.other = custom.otherPlanets
            panel.custom = custom.custom
        }
    }
    CustomAstroSetting {
        id: panel
        objectName: "panel"
        anchors.fill: parent
        onDataChanged: custom.changedData(id, checked)
        onActive: {
            custom.custom = active
            lastActive = active
            ++activeCount
        }
    }
}
)";

// The orbs page's number box beside the window's spin box, both as the page sets them up.
const char numberBoxHarness[] = R"(
import QtQuick 2.5
import "controls"
Row {
    property alias spin: spin
    property alias number: number
    spacing: 40
    FormSpinBox {
        id: spin
        width: apWin.p * 5
        height: apWin.p * 2
        style: spinBoxStl
        decimals: 1
        stepSize: 0.1
        minimumValue: 0
        maximumValue: 99
    }
    NumberBox {
        id: number
        width: apWin.p * 5
        height: apWin.p * 2
        decimals: 1
        stepSize: 0.1
        minimumValue: 0
        maximumValue: 99
    }
}
)";

// The swatch a colour button shows: the part of its style filled with the button's colour.
QQuickItem *swatchOf(QQuickItem *button)
{
    const QColor colour(button->property("text").toString());
    for (QQuickItem *part : button->findChildren<QQuickItem *>()) {
        if (part->property("color").value<QColor>() == colour)
            return part;
    }
    return nullptr;
}

} // namespace

class TestSettingsPages : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    // The start-up questions would lie over the pages.
    void openView()
    {
        QVERIFY(m_window.open(QSize(1400, 1000)));
        m_window.hideStartMessages();
    }

    QQuickItem *root() const { return m_window.root(); }
    // A harness of QML made over the window, in the window's context, above its pages; null
    // (with the reason) when it cannot be made. The caller owns it.
    std::unique_ptr<QObject> harnessOverWindow(const char *qml, const char *url)
    {
        QQmlComponent component(m_window.view()->engine());
        component.setData(qml, QUrl(url));
        std::unique_ptr<QObject> object(component.beginCreate(qmlContext(root())));
        if (!object) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        auto *harness = qobject_cast<QQuickItem *>(object.get());
        harness->setParentItem(root());
        harness->setZ(1000);
        component.completeCreate();
        return object;
    }

    QQuickItem *item(const char *name, QObject *within = nullptr) const { return m_window.item(name, within); }

    QObject *context(const char *name) const { return m_window.context(name); }
    AstroSettingsObjectCommon *chartSettings() const
    {
        return qobject_cast<AstroSettingsObjectCommon *>(context("cAstroSettings"));
    }
    Mediator *mediator() const { return qobject_cast<Mediator *>(context("cMediator")); }

    // Scrolls every flickable around `target` so that it is in view, as the user would.
    static void scrollIntoView(QQuickItem *target)
    {
        for (QQuickItem *area = target->parentItem(); area; area = area->parentItem()) {
            if (!area->inherits("QQuickFlickable"))
                continue;
            const auto *content = area->property("contentItem").value<QQuickItem *>();
            const double top = target->mapToItem(content, QPointF(0, 0)).y();
            const double y = area->property("contentY").toDouble();
            if (top >= y && top + target->height() <= y + area->height())
                continue;
            const double end = std::max(0.0, area->property("contentHeight").toDouble() - area->height());
            area->setProperty("contentY", std::clamp(top - (area->height() - target->height()) / 2, 0.0, end));
        }
    }

    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTRY_VERIFY(target->isVisible());
        scrollIntoView(target);
        QVERIFY(m_window.click(target));
    }

    // Picks an entry of a combo box with the arrow keys, as the keyboard does.
    void choose(QQuickItem *combo, int index)
    {
        QVERIFY(combo);
        combo->forceActiveFocus();
        while (combo->property("currentIndex").toInt() < index)
            QTest::keyClick(m_window.view(), Qt::Key_Down);
        while (combo->property("currentIndex").toInt() > index)
            QTest::keyClick(m_window.view(), Qt::Key_Up);
        QCOMPARE(combo->property("currentIndex").toInt(), index);
    }

    // The Ok or Cancel button of the dialog frame inside `page` (not of a dialog inside that).
    QQuickItem *shellButton(QQuickItem *page, const char *name) const
    {
        const auto buttons = named(page, name);
        for (QQuickItem *button : buttons) {
            QQuickItem *frame = button->parentItem();
            while (frame && frame->metaObject()->indexOfSignal("clickedOk()") < 0)
                frame = frame->parentItem();
            if (frame && frame->parentItem() == page)
                return button;
        }
        qWarning("no %s in the frame", name);
        return nullptr;
    }

    // The switch of chart-settings flag `flag` among the dialog's switches.
    QQuickItem *flagSwitch(int flag) const
    {
        const auto toggles = named(item("globalSwitches"), "toggle");
        for (QQuickItem *toggle : toggles) {
            if (toggle->parentItem()->property("idAstro").toInt() == flag)
                return toggle;
        }
        qWarning("no switch for flag %d", flag);
        return nullptr;
    }

    QQuickItem *dialog() const { return item("astroSettingPage"); }

    void openDialog()
    {
        click(item("buttonAstroSettings"));
        QTRY_VERIFY(dialog()->isVisible());
        QVERIFY(m_window.settled(dialog()));
    }

    // The rows of a page's list whose objects carry `role`, in list order (by their idItem).
    QList<QQuickItem *> rowsOf(QQuickItem *page, const char *role) const
    {
        QMap<int, QQuickItem *> rows;
        const auto items = descendants(page);
        for (QQuickItem *candidate : items) {
            if (candidate->metaObject()->indexOfProperty(role) >= 0 && candidate->isVisible())
                rows.insert(candidate->property("idItem").toInt(), candidate);
        }
        return rows.values();
    }

    // Accepts the colour chooser of a row as if the user had picked `color` in it.
    void pickColor(QQuickItem *row, const QColor &color)
    {
        QObject *chooser = nullptr;
        const auto children = row->findChildren<QObject *>();
        for (QObject *child : children) {
            if (QByteArray(child->metaObject()->className()).contains("ColorDialog"))
                chooser = child;
        }
        QVERIFY(chooser);
        chooser->setProperty("color", color);
        QVERIFY(QMetaObject::invokeMethod(chooser, "accepted"));
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        MessageCollector::install();
    }

    void cleanupTestCase() { MessageCollector::uninstall(); }

    void init()
    {
        TestEnvironment::clearSettings();
        collected.clear();
        openView();
    }

    void cleanup()
    {
        m_window.close();
        QVERIFY2(collected.isEmpty(), qPrintable(collected.join('\n')));
    }

    // Each change of the dialog, once accepted and once cancelled.
    void chartSettingsRoundTrip_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("accept");
        for (const char *change : {"switch", "date order", "start wheel"}) {
            QTest::newRow(qPrintable(QString(change) + ", Ok")) << change << true;
            QTest::newRow(qPrintable(QString(change) + ", Cancel")) << change << false;
        }
    }
    void chartSettingsRoundTrip()
    {
        QFETCH(QString, change);
        QFETCH(bool, accept);
        const AstroSettings flagsBefore = storedFlags();
        const int dateOrderBefore = chartSettings()->indexFormatDate();
        const QString exampleBefore = chartSettings()->exampleDate();
        QSignalSpy broadcast(mediator(), &Mediator::dataUpdate);

        openDialog();
        if (change == "switch") {
            QVERIFY(flagsBefore.flag(Sun));
            click(flagSwitch(Sun));
            QVERIFY(!flagSwitch(Sun)->property("checked").toBool());
        } else if (change == "date order") {
            // From a day-first order to a month-first one, or back.
            choose(item("formatDateBox", dialog()), (dateOrderBefore + 2) % chartSettings()->listFormatDate().size());
            // The example follows the choice at once.
            QVERIFY(item("exampleDate", dialog())->property("text").toString() != exampleBefore);
        } else {
            choose(item("startWheelBox", dialog()), 1);
        }
        QCOMPARE(updateAllCount(broadcast), 0);

        click(shellButton(dialog(), accept ? "shellOk" : "shellCancel"));
        QVERIFY(!dialog()->isVisible());

        AstroSettings flagsAfter = flagsBefore;
        if (accept && change == "switch")
            flagsAfter.setFlag(Sun, false);
        QCOMPARE(storedFlags(), flagsAfter);
        QCOMPARE(mediator()->astroSettings(QString()), flagsAfter);
        const int dateOrderAfter = accept && change == "date order"
                                     ? (dateOrderBefore + 2) % chartSettings()->listFormatDate().size()
                                     : dateOrderBefore;
        QCOMPARE(AppSettings::indexFormatDate(*constructAppSettings()), dateOrderAfter);
        QCOMPARE(chartSettings()->indexFormatDate(), dateOrderAfter);
        QCOMPARE(AppSettings::startWheelPos(*constructAppSettings()), accept && change == "start wheel" ? 1 : 0);
        // Ok redraws every view; Cancel none.
        QTRY_COMPARE(updateAllCount(broadcast) > 0, accept);
        // After Cancel there is nothing to wait for: a broadcast it caused would come within the
        // few event turns a short wait runs.
        QTest::qWait(50);
        QCOMPARE(updateAllCount(broadcast) > 0, accept);

        // The dialog opens again on what is in force, and so does a new start.
        for (int start = 0; start < 2; ++start) {
            openDialog();
            QCOMPARE(flagSwitch(Sun)->property("checked").toBool(), flagsAfter.flag(Sun));
            QCOMPARE(item("formatDateBox", dialog())->property("currentIndex").toInt(), dateOrderAfter);
            QCOMPARE(item("startWheelBox", dialog())->property("currentIndex").toInt(),
                     accept && change == "start wheel" ? 1 : 0);
            click(shellButton(dialog(), "shellCancel"));
            if (start == 0) {
                m_window.close();
                openView();
            }
        }
    }

    // A new scale needs a new start: Ok on the dialog stores it and offers the restart.
    void scaleChangeOffersRestart_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("later") << false;
        QTest::newRow("restart now") << true;
    }
    void scaleChangeOffersRestart()
    {
        QFETCH(bool, restart);
        const int scale = 4; // "200%"
        QVERIFY(chartSettings()->indexScale() != scale);
        // The restart itself ends this process; here it only has to be asked for.
        disconnect(mediator(), &Mediator::signalRestart, m_window.view(), nullptr);
        QSignalSpy restarts(mediator(), &Mediator::signalRestart);
        QSignalSpy broadcast(mediator(), &Mediator::dataUpdate);

        openDialog();
        // A screen that holds the window at every scale.
        QVERIFY(dialog()->setProperty("screenSize", QSizeF(20000, 20000)));
        choose(item("scaleBox", dialog()), scale);
        click(shellButton(dialog(), "shellOk"));
        QQuickItem *message = item("mesRestart", dialog());
        QVERIFY(message->isVisible());
        QCOMPARE(message->property("textInfo").toString(), QString("Settings \"Scale\" will be applied after restarting"));
        QCOMPARE(AppSettings::indexScale(*constructAppSettings()), scale);

        click(item(restart ? "messageAdditional" : "messageOk", message));
        QVERIFY(!message->isVisible());
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(restarts.count(), restart ? 1 : 0);
        QCOMPARE(updateAllCount(broadcast) > 0, !restart);
        QCOMPARE(AppSettings::indexScale(*constructAppSettings()), scale);
    }

    // A scale whose window does not fit the screen (the start-up check would set it back to
    // "Auto") is refused when it is chosen, with the scales that fit; the stored scale stays and
    // Ok offers no restart. One that fits is taken as before.
    void scaleThatDoesNotFitIsRefusedWhenChosen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("scale");
        QTest::newRow("125% on 1280 x 800") << QSize(1280, 800) << 2;
        QTest::newRow("300% on 1280 x 800") << QSize(1280, 800) << 6;
        QTest::newRow("150% on 1920 x 1080") << QSize(1920, 1080) << 3;
        QTest::newRow("100% on 800 x 600") << QSize(800, 600) << 1;
    }
    void scaleThatDoesNotFitIsRefusedWhenChosen()
    {
        QFETCH(QSize, screen);
        QFETCH(int, scale);
        const int storedBefore = AppSettings::indexScale(*constructAppSettings());
        const bool fits = GlobalOptions::scaleFits(scale, screen);
        // 300% needs some 3000 px across, 100% at least 995: those rows hold on every screen.
        if (scale == 6 || screen.width() < 995)
            QVERIFY(!fits);
        disconnect(mediator(), &Mediator::signalRestart, m_window.view(), nullptr);
        QSignalSpy restarts(mediator(), &Mediator::signalRestart);

        openDialog();
        QVERIFY(dialog()->setProperty("screenSize", QSizeF(screen)));
        QQuickItem *box = item("scaleBox", dialog());
        box->setProperty("currentIndex", scale);
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, scale)));
        QQuickItem *refusal = item("mesScaleFit", dialog());
        QCOMPARE(refusal->isVisible(), !fits);
        if (!fits) {
            const QString told = refusal->property("textInfo").toString();
            const QString expected = QStringLiteral("Scale %1 does not fit this screen (%2 x %3); the scales that fit: %4.")
                                         .arg(GlobalOptions::scaleList().at(scale)).arg(screen.width())
                                         .arg(screen.height()).arg(GlobalOptions::fittingScales(screen).join(", "));
            QCOMPARE(told, expected);
            QVERIFY(told.contains("Auto"));
            QCOMPARE(box->property("currentIndex").toInt(), storedBefore);
            click(item("messageOk", refusal));
            QVERIFY(!refusal->isVisible());
        }
        click(shellButton(dialog(), "shellOk"));
        QQuickItem *restart = item("mesRestart", dialog());
        QCOMPARE(restart->isVisible(), fits);
        QCOMPARE(AppSettings::indexScale(*constructAppSettings()), fits ? scale : storedBefore);
        if (fits)
            click(item("messageOk", restart));
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(restarts.count(), 0);
        // The next row starts from the stored scale it found.
        auto settings = constructAppSettings();
        AppSettings::setIndexScale(*settings, storedBefore);
        chartSettings()->setProperty("indexScale", storedBefore);
    }

    void colorsPageRoundTrip_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Ok") << true;
        QTest::newRow("Cancel") << false;
    }
    void colorsPageRoundTrip()
    {
        QFETCH(bool, accept);
        const QColor picked("#123456");
        QSignalSpy broadcast(mediator(), &Mediator::dataUpdate);
        openDialog();
        click(item("colorsButton", dialog()));
        QQuickItem *page = item("colorsPage", dialog());
        QTRY_VERIFY(page->isVisible());

        // The list lays its rows out at the next frame.
        QTRY_COMPARE(rowsOf(page, "colorItem").size(), 13);
        QQuickItem *firstButton = item("colorButton", rowsOf(page, "colorItem").first());
        QVERIFY(!firstButton->isEnabled());
        // The fixed set's colours cannot be changed: their swatches are faded, not lit like buttons.
        QQuickItem *swatch = swatchOf(firstButton);
        QVERIFY(swatch);
        QVERIFY(swatch->opacity() < 0.5);
        choose(item("colorSetBox", page), 1);
        // The set is stored as soon as it is chosen, whatever happens to the page.
        QCOMPARE(AppSettings::planetColorSetIndex(*constructAppSettings()), 1);
        QTRY_VERIFY(item("colorButton", rowsOf(page, "colorItem").first())->isEnabled());
        QVERIFY(swatchOf(item("colorButton", rowsOf(page, "colorItem").first())));
        QCOMPARE(swatchOf(item("colorButton", rowsOf(page, "colorItem").first()))->opacity(), 1.0);
        const QList<QQuickItem *> rows = rowsOf(page, "colorItem");
        QCOMPARE(rows.size(), 13);
        QCOMPARE(rows.first()->property("colorItem").toString(), QString("#d8920d"));

        pickColor(rows.first(), picked);
        QCOMPARE(rows.first()->property("colorItem").toString(), picked.name());
        click(shellButton(page, accept ? "shellOk" : "shellCancel"));
        QVERIFY(!page->isVisible());
        QCOMPARE(Planets().color(0), accept ? picked : QColor("#D8920D"));

        // The views draw the new colours once the dialog's Ok has them redrawn.
        click(shellButton(dialog(), "shellOk"));
        QTRY_VERIFY(updateAllCount(broadcast) > 0);

        m_window.close();
        openView();
        openDialog();
        click(item("colorsButton", dialog()));
        page = item("colorsPage", dialog());
        QCOMPARE(item("colorSetBox", page)->property("currentIndex").toInt(), 1);
        QTRY_COMPARE(rowsOf(page, "colorItem").size(), 13);
        QCOMPARE(rowsOf(page, "colorItem").first()->property("colorItem").toString(),
                     accept ? picked.name() : QString("#d8920d"));
        click(shellButton(page, "shellCancel"));
    }

    // Colour and orbs can be edited only where they are kept: under "Custom".
    void aspectPageEditsOnlyCustom_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("editable");
        QTest::newRow("Custom") << 0 << true;
        QTest::newRow("Natal") << 1 << false;
        QTest::newRow("Harmonic") << 2 << false;
        QTest::newRow("Transit") << 3 << false;
    }
    void aspectPageEditsOnlyCustom()
    {
        QFETCH(int, preset);
        QFETCH(bool, editable);
        openDialog();
        click(item("aspectPageButton", dialog()));
        QQuickItem *page = item("aspectPage", dialog());
        QTRY_VERIFY(page->isVisible());
        choose(item("presetBox", page), preset);
        QCOMPARE(AppSettings::aspectPresetIndex(*constructAppSettings()), preset);

        // The rows come one per turn of the event loop.
        // The rows are made over several turns of the event loop, a new set at each showing.
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("rowsBeingMade").toBool(), MainWindowFixture::patienceMs);
        QTRY_COMPARE(rowsOf(page, "errList").size(), 12);
        const QList<QQuickItem *> rows = rowsOf(page, "errList");
        for (QQuickItem *row : rows) {
            QCOMPARE(item("aspectColorButton", row)->isEnabled(), editable);
            const auto spinBoxes = named(row, "orbBox");
            QCOMPARE(spinBoxes.size(), 15);
            for (QQuickItem *spinBox : spinBoxes)
                QCOMPARE(spinBox->isEnabled(), editable);
        }
        click(shellButton(page, "shellCancel"));
    }

    // The orbs page is made a row and a box at a time while the user may already click: whatever
    // is made lies where it stays, so a click reaches the box under the pointer, not one made since.
    void orbBoxesStayWhereTheyAreMade()
    {
        openDialog();
        click(item("aspectPageButton", dialog()));
        QQuickItem *page = item("aspectPage", dialog());
        QTRY_VERIFY(page->isVisible());
        QHash<QQuickItem *, QPointF> firstSeenAt;
        int turnsWhileMade = 0;
        QElapsedTimer making;
        making.start();
        while (page->property("rowsBeingMade").toBool()) {
            const auto boxes = named(page, "orbBox");
            for (QQuickItem *box : boxes) {
                if (!firstSeenAt.contains(box))
                    firstSeenAt.insert(box, box->mapToItem(page, QPointF()));
            }
            ++turnsWhileMade;
            // One turn of the event loop at a time, so that each box is seen where it was made.
            QTest::qWait(1);
            QVERIFY(making.elapsed() < MainWindowFixture::patienceMs);
        }
        QVERIFY(turnsWhileMade > 1);
        QVERIFY(m_window.settled(page));
        const auto boxes = named(page, "orbBox");
        QCOMPARE(boxes.size(), 12 * 15);
        for (QQuickItem *box : boxes) {
            if (firstSeenAt.contains(box))
                QCOMPARE(firstSeenAt.value(box), box->mapToItem(page, QPointF()));
        }
        click(shellButton(page, "shellCancel"));
    }

    // A closed orbs page lets go of its rows and their 180 boxes, which held a good part of the
    // window's memory; the next showing makes them anew.
    void closedOrbsPageLetsGoOfItsBoxes()
    {
        openDialog();
        click(item("aspectPageButton", dialog()));
        QQuickItem *page = item("aspectPage", dialog());
        QTRY_VERIFY(page->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("rowsBeingMade").toBool(), MainWindowFixture::patienceMs);
        QTRY_COMPARE(named(page, "orbBox").size(), 12 * 15);
        click(shellButton(page, "shellCancel"));
        QVERIFY(!page->isVisible());
        QTRY_COMPARE(named(page, "orbBox").size(), 0);

        click(item("aspectPageButton", dialog()));
        QTRY_VERIFY(page->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("rowsBeingMade").toBool(), MainWindowFixture::patienceMs);
        QTRY_COMPARE(named(page, "orbBox").size(), 12 * 15);
        click(shellButton(page, "shellCancel"));
    }

    // The orbs page holds 180 boxes: each made of a handful of objects, not of the controls
    // module's spin box (a style, its panel, an edit menu: some hundred objects, 180 of them
    // about 30 MB that stayed with the heap after the page closed).
    void orbBoxesAreLight()
    {
        openDialog();
        click(item("aspectPageButton", dialog()));
        QQuickItem *page = item("aspectPage", dialog());
        QTRY_VERIFY(page->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("rowsBeingMade").toBool(), MainWindowFixture::patienceMs);
        const auto boxes = named(page, "orbBox");
        QCOMPARE(boxes.size(), 12 * 15);
        for (QQuickItem *box : boxes) {
            const int objects = box->findChildren<QObject *>().size() + descendants(box).size();
            QVERIFY2(objects < 40, qPrintable(QString("an orb box of %1 objects").arg(objects)));
        }
        click(shellButton(page, "shellCancel"));
    }

    // The number box answers the pointer and the keys as the window's spin box does: the same
    // value and the same text after each action, from the same start.
    void numberBoxAnswersAsSpinBox_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("up arrow") << 5.0 << "up" << 5.1 << "5.1";
        QTest::newRow("down arrow") << 5.0 << "down" << 4.9 << "4.9";
        QTest::newRow("down arrow at the least") << 0.0 << "down" << 0.0 << "0.0";
        QTest::newRow("up arrow at the most") << 99.0 << "up" << 99.0 << "99.0";
        QTest::newRow("key Up") << 5.0 << "key:Up" << 5.1 << "5.1";
        QTest::newRow("key Down") << 0.2 << "key:Down" << 0.1 << "0.1";
        QTest::newRow("typed") << 5.0 << "type:12.5" << 12.5 << "12.5";
        QTest::newRow("typed, more decimals than shown") << 5.0 << "type:7.25" << 7.2 << "7.2";
        QTest::newRow("typed, no decimals, then left") << 5.0 << "type:3,leave" << 3.0 << "3.0";
        QTest::newRow("typed, then stepped") << 5.0 << "type:8,key:Up" << 8.1 << "8.1";
    }
    void numberBoxAnswersAsSpinBox()
    {
        QFETCH(double, start);
        QFETCH(QString, action);
        QFETCH(double, value);
        QFETCH(QString, text);
        std::unique_ptr<QObject> object = harnessOverWindow(numberBoxHarness, "qrc:/qml/NumberBoxHarness.qml");
        QVERIFY(object);
        auto *harness = qobject_cast<QQuickItem *>(object.get());
        auto *spin = harness->property("spin").value<QQuickItem *>();
        auto *number = harness->property("number").value<QQuickItem *>();
        QVERIFY(m_window.settled(harness));
        const auto shown = [](QQuickItem *box) {
            const QVariant own = box->property("__text");
            return own.isValid() ? own.toString() : named(box, "numberText").first()->property("text").toString();
        };

        for (QQuickItem *box : {spin, number}) {
            box->setProperty("value", start);
            for (const QString &step : action.split(',')) {
                const QPointF corner = box->mapToScene(QPointF(box->width() - 4, 0));
                if (step == "up" || step == "down") {
                    const QPointF at = corner + QPointF(0, box->height() * (step == "up" ? 0.25 : 0.75));
                    QTest::mouseClick(m_window.view(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
                } else if (step.startsWith("key:")) {
                    box->forceActiveFocus();
                    QTest::keyClick(m_window.view(), step.endsWith("Up") ? Qt::Key_Up : Qt::Key_Down);
                } else if (step.startsWith("type:")) {
                    // A click on the text gives the box the focus, which selects the value.
                    QTest::mouseClick(m_window.view(), Qt::LeftButton, Qt::NoModifier,
                                      box->mapToScene(QPointF(box->height() / 2 + 2, box->height() / 2)).toPoint());
                    QTRY_VERIFY(box->hasActiveFocus());
                    QTest::keyClick(m_window.view(), Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(m_window.view(), Qt::Key_Backspace);
                    for (const QChar typed : step.mid(5))
                        QTest::keyClick(m_window.view(), typed.toLatin1());
                } else if (step == "leave") {
                    root()->forceActiveFocus();
                }
            }
            QVERIFY2(qFuzzyCompare(box->property("value").toDouble(), value),
                     qPrintable(QString("%1: value %2").arg(box->metaObject()->className()).arg(box->property("value").toDouble())));
            QCOMPARE(shown(box), text);
            root()->forceActiveFocus();
        }
    }

    // The wheel over an orb scrolls the table; only a box being edited steps with it.
    void wheelOverOrbsScrollsTheTable()
    {
        m_window.view()->resize(1000, 500);
        // The window lays itself out at the new size on its next turn: click only then.
        QTRY_COMPARE(m_window.view()->rootObject()->height(), 500.0);
        openDialog();
        click(item("aspectPageButton", dialog()));
        QQuickItem *page = item("aspectPage", dialog());
        QTRY_VERIFY(page->isVisible());
        QCOMPARE(item("presetBox", page)->property("currentIndex").toInt(), 0);
        // The rows are made over several turns of the event loop, a new set at each showing.
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("rowsBeingMade").toBool(), MainWindowFixture::patienceMs);
        QTRY_COMPARE(rowsOf(page, "errList").size(), 12);
        QQuickItem *area = item("aspectArea", page);
        QVERIFY(area->property("contentHeight").toDouble() > area->height());

        QQuickItem *orb = named(rowsOf(page, "errList").first(), "orbBox").first();
        const double orbBefore = orb->property("value").toDouble();
        const auto turnWheelOver = [this](QQuickItem *target, int notches) {
            const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            QWheelEvent wheel(at, m_window.view()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, notches * 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_window.view(), &wheel);
        };
        turnWheelOver(orb, -1);
        QCOMPARE(orb->property("value").toDouble(), orbBefore);
        // The table flicks on from the turn.
        QTRY_VERIFY(area->property("contentY").toDouble() > 0);
        QQuickItem *flickable = area->childItems().first();
        QVERIFY(flickable->inherits("QQuickFlickable"));
        QTRY_VERIFY(!flickable->property("moving").toBool());

        area->setProperty("contentY", 0);
        click(orb);
        QTRY_VERIFY(orb->hasActiveFocus());
        turnWheelOver(orb, 1);
        QCOMPARE(orb->property("value").toDouble(), orbBefore + 0.1);
        click(shellButton(page, "shellCancel"));
    }

    void aspectPageRoundTrip_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Ok") << true;
        QTest::newRow("Cancel") << false;
    }
    void aspectPageRoundTrip()
    {
        QFETCH(bool, accept);
        const QColor picked("#abcdef");
        QSignalSpy broadcast(mediator(), &Mediator::dataUpdate);
        openDialog();
        click(item("aspectPageButton", dialog()));
        QQuickItem *page = item("aspectPage", dialog());
        QTRY_VERIFY(page->isVisible());
        QCOMPARE(item("presetBox", page)->property("currentIndex").toInt(), 0);

        // The trine: its colour and the Moon's orb (second column).
        // The rows are made over several turns of the event loop, a new set at each showing.
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("rowsBeingMade").toBool(), MainWindowFixture::patienceMs);
        QTRY_COMPARE(rowsOf(page, "errList").size(), 12);
        QQuickItem *trine = rowsOf(page, "errList").at(2);
        pickColor(trine, picked);
        QQuickItem *moonOrb = named(trine, "orbBox").at(1);
        QCOMPARE(moonOrb->property("value").toDouble(), 8.0);
        moonOrb->setProperty("value", 3.5);
        click(shellButton(page, accept ? "shellOk" : "shellCancel"));
        QVERIFY(!page->isVisible());

        const AspectDescriptionCommon fresh;
        QCOMPARE(fresh.aspect(2).color, accept ? picked : QColor("#09B160"));
        QCOMPARE(fresh.orbs().value(2).value(1), accept ? 3.5f : 8.0f);
        QCOMPARE(fresh.orbs().value(2).value(0), 12.0f);

        click(shellButton(dialog(), "shellOk"));
        QTRY_VERIFY(updateAllCount(broadcast) > 0);

        m_window.close();
        openView();
        openDialog();
        click(item("aspectPageButton", dialog()));
        page = item("aspectPage", dialog());
        // The rows are made over several turns of the event loop, a new set at each showing.
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("rowsBeingMade").toBool(), MainWindowFixture::patienceMs);
        QTRY_COMPARE(rowsOf(page, "errList").size(), 12);
        trine = rowsOf(page, "errList").at(2);
        QCOMPARE(trine->property("colorItem").toString(), accept ? picked.name() : QString("#09b160"));
        QCOMPARE(named(trine, "orbBox").at(1)->property("value").toDouble(), accept ? 3.5 : 8.0);
        click(shellButton(page, "shellCancel"));
    }

    // The map page's panel: only the points a map draws; switches and the toggle stored at once.
    void customPanelStoresAtOnce()
    {
        std::unique_ptr<QObject> object = harnessOverWindow(customPanelHarness, "qrc:/qml/CustomPanelHarness.qml");
        QVERIFY(object);
        auto *harness = qobject_cast<QQuickItem *>(object.get());
        auto *panel = harness->property("panel").value<QQuickItem *>();

        // Closed until "Custom:" is switched on.
        QCOMPARE(panel->state(), QString());
        click(item("customToggle", panel));
        QCOMPARE(panel->state(), QString("openAstro"));
        QCOMPARE(harness->property("lastActive").toBool(), true);
        QVERIFY(AppSettings::isCustom(*constructAppSettings(), "map"));

        QTRY_COMPARE(named(panel, "toggle").size(), 13);
        const auto toggles = named(panel, "toggle");
        QList<int> flags;
        for (QQuickItem *toggle : toggles)
            flags << toggle->parentItem()->property("idAstro").toInt();
        std::sort(flags.begin(), flags.end());
        QCOMPARE(flags, QList<int>({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17}));

        QVERIFY(m_window.settled(panel));
        QQuickItem *moon = nullptr;
        for (QQuickItem *toggle : toggles) {
            if (toggle->parentItem()->property("idAstro").toInt() == 4)
                moon = toggle;
        }
        click(moon);
        QVERIFY(!AppSettings::astroSettings(*constructAppSettings(), "map").flag(4));
        QVERIFY(storedFlags().flag(4));

        // Set from outside, the toggle follows and the page hears of it as of a click.
        panel->setProperty("custom", false);
        QCOMPARE(panel->state(), QString());
        QCOMPARE(harness->property("activeCount").toInt(), 2);
        QVERIFY(!AppSettings::isCustom(*constructAppSettings(), "map"));
    }

    // A preset picked on the page stays, even when the page and the dialog are cancelled.
    void presetStaysAfterCancel()
    {
        openDialog();
        click(item("aspectPageButton", dialog()));
        QQuickItem *page = item("aspectPage", dialog());
        // The orb boxes are made in the window's spare time; the window closes after they are.
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("rowsBeingMade").toBool(), MainWindowFixture::patienceMs);
        choose(item("presetBox", page), 2);
        // The new preset's rows are made anew, as are their boxes.
        QTRY_VERIFY_WITH_TIMEOUT(!page->property("rowsBeingMade").toBool(), MainWindowFixture::patienceMs);
        click(shellButton(page, "shellCancel"));
        click(shellButton(dialog(), "shellCancel"));
        QCOMPARE(AspectDescriptionCommon().indexType(), 2);
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestSettingsPages test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settingspages.moc"
