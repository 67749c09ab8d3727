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
};

QTEST_GUILESS_MAIN(TestSceneGraphBackend)
#include "tst_scenegraphbackend.moc"
