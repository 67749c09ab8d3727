#include "SceneGraphBackend.h"

#include <QTest>

// Which OpenGL renderers are the CPU: there the window's scene is drawn by Qt Quick's software
// renderer.
class TestSceneGraphBackend : public QObject
{
    Q_OBJECT

private slots:
    void softwareRenderersAreKnown_data()
    {
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("softpipe") << QByteArray("softpipe") << true;
        QTest::newRow("classic") << QByteArray("Mesa X11 Software Rasterizer") << true;
        QTest::newRow("intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        QTest::newRow("amd") << QByteArray("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)") << false;
        QTest::newRow("nvidia") << QByteArray("NVIDIA GeForce GTX 1060/PCIe/SSE2") << false;
    }
    void softwareRenderersAreKnown()
    {
        QFETCH(QByteArray, renderer);
        QTEST(SceneGraphBackend::isSoftwareRenderer(renderer), "software");
    }

    // The device nodes that mean a graphics card may draw OpenGL; without them no driver is
    // asked. Plain files stand in for the nodes.
    void graphicsDevicesAreFound_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<bool>("found");
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("render node") << QStringList{"dri/renderD128"} << true;
        QTest::newRow("card") << QStringList{"dri/card0"} << true;
        QTest::newRow("nvidia") << QStringList{"nvidia0"} << true;
        QTest::newRow("unrelated") << QStringList{"null", "tty0", "fb0"} << false;
    }
    void graphicsDevicesAreFound()
    {
        QFETCH(QStringList, nodes);
        QTemporaryDir devices;
        for (const QString &node : nodes) {
            QDir(devices.path()).mkpath(QFileInfo(node).path());
            QFile file(devices.filePath(node));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QTEST(SceneGraphBackend::hasGraphicsDevice(devices.path()), "found");
    }

    // Where the scene is drawn by software whatever OpenGL would say, the OpenGL integration is
    // kept out of the process: the user's choice of backend decides first, then the devices.
    void softwareIsCertain_data()
    {
        QTest::addColumn<QByteArray>("quickBackend");
        QTest::addColumn<bool>("withDevice");
        QTest::addColumn<bool>("certain");
        QTest::newRow("no device, nothing chosen") << QByteArray() << false << true;
        QTest::newRow("device, nothing chosen") << QByteArray() << true << false;
        QTest::newRow("software chosen, device") << QByteArray("software") << true << true;
        QTest::newRow("old name of software") << QByteArray("softwarecontext") << true << true;
        QTest::newRow("OpenGL chosen, no device") << QByteArray("opengl") << false << false;
        QTest::newRow("set empty, no device") << QByteArray("") << false << false;
    }
    void softwareIsCertain()
    {
        QFETCH(QByteArray, quickBackend);
        QFETCH(bool, withDevice);
        QTemporaryDir devices;
        if (withDevice) {
            QDir(devices.path()).mkpath("dri");
            QFile node(devices.filePath("dri/renderD128"));
            QVERIFY(node.open(QIODevice::WriteOnly));
        }
        QTEST(SceneGraphBackend::isSoftwareForCertain(quickBackend, devices.path()), "certain");
    }
};

QTEST_GUILESS_MAIN(TestSceneGraphBackend)
#include "tst_scenegraphbackend.moc"
