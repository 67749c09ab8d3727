#pragma once

#include <QUrl>

#include <memory>

class QQmlComponent;
class QQmlEngine;

// The main window's engine, made as soon as the start is known to be the one copy, with the
// window's QML files ("qrc:/qml/main.qml" and every file and type it uses) read and resolved from
// then on, on the engine's loader thread: the start's own steps before the window (the tidy-up of
// the data folders, the screening of the settings store, the crash check) then run
// while they are read, and the window, made after them, finds them read instead of waiting for
// the reading. The program's QML types and the window's resource bundle are registered first, and
// the import plugins the first page uses are set up for the engine on this thread.
//
// GUI thread. Owns the engine until the window takes it (takeEngine); the early load's hold on
// the files lasts until finish(), once the window has made its scene from them. Dropped untaken,
// it deletes the engine.
class WindowFilesAhead
{
public:
    WindowFilesAhead();
    ~WindowFilesAhead();
    WindowFilesAhead(WindowFilesAhead &&) noexcept;
    WindowFilesAhead &operator=(WindowFilesAhead &&) = delete;
    WindowFilesAhead(const WindowFilesAhead &) = delete;
    WindowFilesAhead &operator=(const WindowFilesAhead &) = delete;

    static QUrl mainFile();

    // The engine, from now on the caller's to delete.
    QQmlEngine *takeEngine();
    // The scene was made: what the early load held goes.
    void finish();

private:
    std::unique_ptr<QQmlEngine> m_engine;
    // A child of the engine, so that it never outlives it.
    QQmlComponent *m_earlyLoad = nullptr;
};
