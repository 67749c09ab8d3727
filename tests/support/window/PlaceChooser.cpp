/*
 * Loads an inline QML form into the window's own engine and context, parents it to the root item,
 * asks it to open its location setting and polls until the city chooser is visible.
 */
#include "PlaceChooser.h"
#include "MainWindowFixture.h"
#include "QuickView.h"
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

namespace {

const char placeFormHarness[] = R"(
import QtQuick 2.5
import "controls"
ChooseCoordinates { objectName: "coordinates"; width: 600; height: 90; date: "01.07.1920"; time: "12:00" }
)";

} // namespace

std::unique_ptr<QObject> openPlaceChooser(const MainWindowFixture &window, QQuickItem **chooser)
{
    *chooser = nullptr;
    QQmlComponent component(window.view()->engine());
    // The URL gives the inline text a base, so that `import "controls"` resolves beside it in
    // qrc:/qml/.
    component.setData(placeFormHarness, QUrl("qrc:/qml/PlaceHarness.qml"));
    std::unique_ptr<QObject> place(component.create(qmlContext(window.root())));
    if (!place) {
        qWarning("no place form: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    qobject_cast<QQuickItem *>(place.get())->setParentItem(window.root());
    QMetaObject::invokeMethod(place.get(), "showLocationSetting");
    QQuickItem *opened = window.item("cityChooser", place.get());
    if (!opened || !QTest::qWaitFor([opened] { return opened->isVisible(); }, MainWindowFixture::patienceMs)) {
        qWarning("the place's city chooser did not open");
        // The form still passes to the caller; only the null *chooser tells of this failure.
        return place;
    }
    *chooser = opened;
    return place;
}
