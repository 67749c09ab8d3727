#include "MainWindowFixture.h"
#include "MessageCollector.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QQuickItem>
#include <QWheelEvent>
#include <QTest>

#include <algorithm>
#include <functional>

// The mouse wheel over the value boxes (combo and spin boxes) of the window's forms: turned over
// a box that the user is not editing it scrolls the form and changes no value on the way; the box
// that has the keyboard focus steps with it.
using MessageCollector::collected;

namespace {

// Every item below `item` in the scene (list and repeater rows are no object children of their
// view).
QList<QQuickItem *> descendants(QQuickItem *item)
{
    QList<QQuickItem *> all;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        all << child << descendants(child);
    return all;
}

// A combo or spin box of the controls module, whichever file of the window wraps it, or the
// window's own number box.
bool isValueBox(const QQuickItem *item)
{
    for (const QMetaObject *type = item->metaObject(); type; type = type->superClass()) {
        const QByteArray name(type->className());
        if (name.startsWith("ComboBox_QMLTYPE") || name.startsWith("SpinBox_QMLTYPE")
            || name.startsWith("NumberBox_QMLTYPE"))
            return true;
    }
    return false;
}

QVariant valueOf(const QQuickItem *box)
{
    const QVariant index = box->property("currentIndex");
    return index.isValid() ? index : box->property("value");
}

// The flickable the box scrolls with; null on a form that does not scroll.
QQuickItem *flickableAround(QQuickItem *box)
{
    for (QQuickItem *area = box->parentItem(); area; area = area->parentItem()) {
        if (area->inherits("QQuickFlickable"))
            return area;
    }
    return nullptr;
}

double contentY(const QQuickItem *area) { return area->property("contentY").toDouble(); }
double lastContentY(const QQuickItem *area)
{
    return std::max(0.0, area->property("contentHeight").toDouble() - area->height());
}

} // namespace

class TestFormWheel : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;
    ulong wheelTime = 0;

    QQuickItem *root() const { return m_window.root(); }

    QQuickItem *item(const char *name, QObject *within = nullptr) const { return m_window.item(name, within); }

    // A click in the centre of the item, scrolled into view first as the user would.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTRY_VERIFY(target->isVisible());
        for (QQuickItem *area = flickableAround(target); area; area = flickableAround(area)) {
            const auto *content = area->property("contentItem").value<QQuickItem *>();
            const double top = target->mapToItem(content, QPointF(0, 0)).y();
            area->setProperty("contentY",
                              std::clamp(top - (area->height() - target->height()) / 2, 0.0, lastContentY(area)));
        }
        QVERIFY(m_window.click(target));
    }

    // The Ok or Cancel button of the dialog frame `shell` (not one of a dialog inside it).
    QQuickItem *shellButton(QQuickItem *shell, const char *name) const
    {
        const auto all = descendants(shell);
        for (QQuickItem *button : all) {
            if (button->objectName() != QLatin1String(name))
                continue;
            QQuickItem *frame = button->parentItem();
            while (frame && frame->metaObject()->indexOfSignal("clickedOk()") < 0)
                frame = frame->parentItem();
            if (frame == shell || (frame && frame->parentItem() == shell))
                return button;
        }
        qWarning("no %s in the frame", name);
        return nullptr;
    }

    // The wheel turned by `notches` over the centre of `target`, as the window system sends it.
    void turnWheelOver(QQuickItem *target, int notches)
    {
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QWheelEvent wheel(at, m_window.view()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, notches * 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Turns a second apart: each one a flick of its own.
        wheelTime += 1000;
        wheel.setTimestamp(wheelTime);
        QCoreApplication::sendEvent(m_window.view(), &wheel);
    }

    // Opens the form; gives the item that holds its value boxes and what closes it with Cancel
    // (and whatever it was opened from).
    void openForm(const QString &form, QQuickItem *&boxes, std::function<void()> &close)
    {
        const auto cancel = [this](QQuickItem *shell) {
            QQuickItem *button = shellButton(shell, "shellCancel");
            QVERIFY(m_window.click(button));
            QTRY_VERIFY(!shell->isVisible());
        };
        if (form == "person" || form == "partners") {
            QQuickItem *page = item(form == "person" ? "personalPage" : "partnersPage");
            QVERIFY(page);
            QVERIFY(QMetaObject::invokeMethod(page, "show"));
            QVERIFY(m_window.settled(page));
            boxes = item(form == "person" ? "personalArea" : "partnersArea", page);
            close = [page] { QVERIFY(QMetaObject::invokeMethod(page, "cancel")); };
            return;
        }
        if (form == "own city") {
            QQuickItem *page = item("personalPage");
            QVERIFY(QMetaObject::invokeMethod(page, "showPersLocationSetting"));
            QQuickItem *chooser = item("cityChooser", page);
            QTRY_VERIFY(chooser && chooser->isVisible());
            click(item("ownCitiesButton", chooser));
            QQuickItem *ownPage = item("ownCityPage", chooser);
            QTRY_VERIFY(ownPage->isVisible());
            click(item("addOwnCity", ownPage));
            boxes = item("editCityForm", ownPage);
            QTRY_VERIFY(boxes->isVisible());
            close = [=] {
                cancel(boxes);
                QVERIFY(QMetaObject::invokeMethod(ownPage, "hide"));
                QVERIFY(QMetaObject::invokeMethod(chooser, "hide"));
                QVERIFY(QMetaObject::invokeMethod(page, "cancel"));
            };
            return;
        }
        click(item("buttonAstroSettings"));
        QQuickItem *dialog = item("astroSettingPage");
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(m_window.settled(dialog));
        if (form == "settings") {
            boxes = item("settingsArea", dialog);
            close = [=] { cancel(dialog); };
            return;
        }
        const bool orbs = form == "orbs";
        click(item(orbs ? "aspectPageButton" : "colorsButton", dialog));
        QQuickItem *page = item(orbs ? "aspectPage" : "colorsPage", dialog);
        QTRY_VERIFY(page->isVisible());
        if (orbs) {
            const auto orbBoxes = [page] {
                const auto all = descendants(page);
                return std::count_if(all.cbegin(), all.cend(),
                                     [](const QQuickItem *box) { return box->objectName() == "orbBox"; });
            };
            QTRY_COMPARE_WITH_TIMEOUT(orbBoxes(), 12 * 15, MainWindowFixture::patienceMs);
        }
        boxes = page;
        close = [=] {
            cancel(page);
            cancel(dialog);
        };
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        MessageCollector::install();
        // The height of a small laptop's window: every data page scrolls.
        QVERIFY(m_window.open(QSize(1280, 560)));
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

    // Each box of the form in turn brought into view, the wheel turned over it: the form scrolls
    // (where it is longer than its window) and every box keeps its value.
    void wheelOverEveryBoxScrollsTheForm_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("person") << "person" << true;
        QTest::newRow("partners") << "partners" << true;
        QTest::newRow("chart settings") << "settings" << true;
        QTest::newRow("orbs") << "orbs" << true;
        QTest::newRow("point colours") << "colours" << false;
        QTest::newRow("own city") << "own city" << false;
    }
    void wheelOverEveryBoxScrollsTheForm()
    {
        QFETCH(QString, form);
        QFETCH(bool, scrolls);
        QQuickItem *holder = nullptr;
        std::function<void()> close;
        openForm(form, holder, close);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(holder);

        QList<QQuickItem *> boxes;
        const auto all = descendants(holder);
        for (QQuickItem *candidate : all) {
            if (isValueBox(candidate) && candidate->isVisible())
                boxes << candidate;
        }
        QVERIFY(!boxes.isEmpty());
        QVariantList before;
        for (const QQuickItem *box : qAsConst(boxes))
            before << valueOf(box);

        // Boxes inside the scrolling part of the form, and those of them under which it scrolled.
        int inArea = 0;
        int scrolled = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            QQuickItem *box = boxes.at(i);
            QQuickItem *area = flickableAround(box);
            inArea += area ? 1 : 0;
            int notches = -1;
            double startY = 0;
            if (area) {
                QVERIFY(QMetaObject::invokeMethod(area, "cancelFlick"));
                QVERIFY2(lastContentY(area) > 0, "the form fits its window");
                // The box in the middle of the view, as far as the content goes.
                const auto *content = area->property("contentItem").value<QQuickItem *>();
                const double top = box->mapToItem(content, QPointF(0, 0)).y();
                startY = std::clamp(top - (area->height() - box->height()) / 2, 0.0, lastContentY(area));
                area->setProperty("contentY", startY);
                // A wide form (the orbs) in view sideways too.
                const double left = box->mapToItem(content, QPointF(0, 0)).x();
                const double lastX = std::max(0.0, area->property("contentWidth").toDouble() - area->width());
                area->setProperty("contentX", std::clamp(left - (area->width() - box->width()) / 2, 0.0, lastX));
                // At the end of the content the wheel turns back.
                notches = startY < lastContentY(area) - 1 ? -1 : 1;
            }
            turnWheelOver(box, notches);
            if (area) {
                QTRY_VERIFY2(contentY(area) != startY, qPrintable(QString("box %1 of %2").arg(i).arg(boxes.size())));
                ++scrolled;
                QTRY_VERIFY(!area->property("moving").toBool());
            }
            for (int j = 0; j < boxes.size(); ++j)
                QVERIFY2(valueOf(boxes.at(j)) == before.at(j),
                         qPrintable(QString("box %1 changed under the wheel over box %2").arg(j).arg(i)));
        }
        QCOMPARE(inArea > 0, scrolls);
        QCOMPARE(scrolled, inArea);
        close();
    }

    // Reached by the keyboard, a box is being edited: the wheel over it picks its next entry.
    void focusedBoxStepsWithTheWheel()
    {
        QQuickItem *holder = nullptr;
        std::function<void()> close;
        openForm("person", holder, close);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *side = item("latitudeSide", item("personForm", holder));
        QVERIFY(side);
        QQuickItem *area = flickableAround(side);
        area->setProperty("contentY", 0);
        QVERIFY(side->mapToItem(area, QPointF(0, side->height())).y() < area->height());
        side->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(side->hasActiveFocus());
        const int index = side->property("currentIndex").toInt();
        turnWheelOver(side, index == 0 ? -1 : 1);
        QCOMPARE(side->property("currentIndex").toInt(), index == 0 ? 1 : 0);
        close();
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestFormWheel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_formwheel.moc"
