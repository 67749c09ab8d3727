// The yardstick the main window's start and idle cost are held against: the least a Qt Quick
// window does, drawn by the software scene graph as the program's is on a machine without a
// graphics device, a text changed once a second. Logs its first frame as the program does
// ("first frame at N ms since the epoch" on stderr). Run by bench/bare_window.sh.
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <atomic>
#include <cstdio>

namespace {

const char *const scene = R"(
import QtQuick 2.9
import QtQuick.Window 2.2

Window {
    visible: true
    width: 1600
    height: 1000
    color: "#202124"
    Text {
        id: clock
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 24
        text: new Date().toTimeString()
    }
    Timer {
        interval: 1000
        repeat: true
        running: true
        onTriggered: clock.text = new Date().toTimeString()
    }
}
)";

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QQmlApplicationEngine engine;
    engine.loadData(scene);
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    static std::atomic_bool logged{false};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            if (!logged.exchange(true))
                std::fprintf(stderr, "first frame at %lld ms since the epoch\n", QDateTime::currentMSecsSinceEpoch());
        },
        Qt::DirectConnection);
    return app.exec();
}
