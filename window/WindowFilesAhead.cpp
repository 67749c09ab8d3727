#include "WindowFilesAhead.h"

#include "QmlTypes.h"

#include <QQmlComponent>
#include <QQmlEngine>

// The resource bundle lives in a static library: its registration is pulled in by name, which
// only works from the global namespace.
static void initResourceBundle() { Q_INIT_RESOURCE(kelmarith); }

namespace {

// The import plugins the first page uses (Qt Quick and its window types), loaded and set up for
// the engine now, the calling thread waiting for them. A plugin the loader thread loads is set up
// for the engine on the engine's own thread: the loader thread would stop until this thread got
// to it, which, for an early load, is only once the window is made. With them set up first, the
// loader thread reads the window's files on without a stop while this thread goes on.
void setUpFirstPageImportPlugins(QQmlEngine *engine)
{
    QQmlComponent imports(engine);
    imports.setData("import QtQuick 2.9\nimport QtQuick.Window 2.2\nQtObject {}\n", QUrl());
}

} // namespace

WindowFilesAhead::WindowFilesAhead()
    : m_engine(std::make_unique<QQmlEngine>())
{
    registerQmlTypes();
    initResourceBundle();
    setUpFirstPageImportPlugins(m_engine.get());
    m_earlyLoad = new QQmlComponent(m_engine.get(), mainFile(), QQmlComponent::Asynchronous, m_engine.get());
}

WindowFilesAhead::~WindowFilesAhead() = default;

WindowFilesAhead::WindowFilesAhead(WindowFilesAhead &&other) noexcept
    : m_engine(std::move(other.m_engine))
    , m_earlyLoad(other.m_earlyLoad)
{
    other.m_earlyLoad = nullptr;
}

QUrl WindowFilesAhead::mainFile()
{
    return QUrl(QStringLiteral("qrc:/qml/main.qml"));
}

QQmlEngine *WindowFilesAhead::takeEngine()
{
    return m_engine.release();
}

void WindowFilesAhead::finish()
{
    delete m_earlyLoad;
    m_earlyLoad = nullptr;
}
