/*
 * The choice between OpenGL and software drawing falls in two steps, before and after the
 * QApplication is made. keepOpenGlOutWhereSoftware() goes by environment variables and device
 * nodes alone and may set a variable for Qt to read; choose() may also ask a live OpenGL context.
 * Both share one cached look at /dev, so they cannot disagree about it.
 */
#include "SceneGraphBackend.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace SceneGraphBackend {

bool isSoftwareRenderer(const QByteArray &renderer)
{
    // Lower case on both sides: "Software Rasterizer" becomes "software rasterizer" and matches
    // the third entry, wherever it stands in the string.
    const QByteArray name = renderer.toLower();
    for (const char *software : {"llvmpipe", "softpipe", "software rasterizer", "swr"}) {
        if (name.contains(software))
            return true;
    }
    return false;
}

bool hasGraphicsDevice(const QString &deviceFolder)
{
    // Device nodes are not regular files: without QDir::System the listing would leave them out.
    const QDir::Filters nodes = QDir::System | QDir::Files;
    const QDir devices(deviceFolder);
    return !QDir(devices.filePath(QStringLiteral("dri"))).entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, nodes).isEmpty()
        || !devices.entryList({QStringLiteral("nvidia*")}, nodes).isEmpty();
}

bool isSoftwareForCertain(const QByteArray &quickBackend, const QString &deviceFolder)
{
    if (!quickBackend.isNull())
        return quickBackend == "software" || quickBackend == "softwarecontext";
    return !hasGraphicsDevice(deviceFolder);
}

namespace {

// The machine's device folder, listed once: both choices of the start ask it, and listing /dev
// costs the start about a millisecond and a half each time.
bool machineHasGraphicsDevice()
{
    static const bool found = hasGraphicsDevice(QStringLiteral("/dev"));
    return found;
}

} // namespace

void keepOpenGlOutWhereSoftware()
{
    if (qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        return;
    const QByteArray quickBackend = qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ? qgetenv("QT_QUICK_BACKEND") : QByteArray();
    // The second branch never lists the folder, since isSoftwareForCertain() judges a non-null
    // backend by its name alone.
    if (quickBackend.isNull() ? !machineHasGraphicsDevice() : isSoftwareForCertain(quickBackend, QStringLiteral("/dev")))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

namespace {

// The renderer string of the default OpenGL context, empty where there is none.
QByteArray openGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    // Copied while the context is still current, as the string belongs to the driver; a null
    // answer becomes an empty one.
    const QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}

} // namespace

void choose()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return;
    const QByteArray renderer = machineHasGraphicsDevice() ? openGlRenderer() : QByteArray();
    // No device node, no usable context and a null answer all arrive here as an empty string and
    // count as software.
    if (renderer.isEmpty() || isSoftwareRenderer(renderer))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

} // namespace SceneGraphBackend
