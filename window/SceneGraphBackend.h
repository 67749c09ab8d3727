#pragma once

#include <QByteArray>
#include <QString>

// Chooses how the window's scene is drawn, once, before the first Qt Quick window exists.
//
// With a graphics card the scene is drawn by OpenGL. Where OpenGL itself is drawn by the CPU
// (Mesa's llvmpipe and softpipe on a machine or virtual display without a usable card, or no
// OpenGL at all), Qt Quick's software renderer takes its place: it redraws only the parts of
// the window that changed, where a software OpenGL redraws the whole window for every frame
// (the wheel page's clock alone cost five times as much). A QT_QUICK_BACKEND the user set is
// left alone. Without the device node of a graphics card, OpenGL can only be the CPU: the
// driver is then not loaded just to ask (a quarter of a second of the start). GUI thread, after
// the QApplication is made.
namespace SceneGraphBackend {

// True for an OpenGL renderer string that names a software rasteriser.
bool isSoftwareRenderer(const QByteArray &renderer);

// True when the device folder (/dev on the machine) holds a node a graphics driver draws
// through: a direct-rendering node or an NVIDIA device.
bool hasGraphicsDevice(const QString &deviceFolder);

// Whether the scene will be drawn by software whatever OpenGL would answer: the user chose the
// software backend (quickBackend, the value of QT_QUICK_BACKEND; null when unset), or chose none
// and the device folder holds no graphics device.
bool isSoftwareForCertain(const QByteArray &quickBackend, const QString &deviceFolder);

// Before the QApplication is made. Where the scene is drawn by software for certain, nothing of
// the program draws with OpenGL, yet the first widget window (the report designer, a message box)
// would have Qt load its xcb OpenGL integration and with it the whole driver stack: some 26
// libraries, a third of a second and 60 MB on opening the designer. Qt is told to load none. A
// QT_XCB_GL_INTEGRATION the user set is left alone.
void keepOpenGlOutWhereSoftware();

// Asks OpenGL for its renderer and picks the software scene graph where that is the CPU.
void choose();

} // namespace SceneGraphBackend
