#include "QuickView.h"

#include "AppSettings.h"
#include "AstroSettingsObjectCommon.h"
#include "ControlPersonalData.h"
#include "GlobalOptions.h"
#include "GlobalOptionsQml.h"
#include "InfoControl.h"
#include "InstanceLock.h"
#include "Mediator.h"
#include "ThreadsAfterFirstFrame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>

QuickView::QuickView(const QString &mutexName, WindowFilesAhead files)
    : QQuickView(files.takeEngine(), nullptr)
    , m_mutexName(mutexName)
{
    engine()->setNetworkAccessManagerFactory(&network);
    QLocale::setDefault(QLocale::c());
    // The engine's loader thread goes on reading and resolving the window's files and the types
    // they use (the controls' files and plugins among them) while this thread measures the fonts
    // and reads the user's data; setSource then takes what it loaded instead of waiting for all of
    // it.
    GlobalOptions::initScale();
    qRegisterMetaType<QMap<int, int>>("QMap<int, int>");
    setTitle(GlobalOptions::nameProgram());

    m_settings = AppSettings::instance();
    m_astroSettings = new AstroSettingsObjectCommon(this);
    m_personalData = new ControlPersonalData(this);
    m_global = new GlobalOptionsQml(this);
    QGuiApplication::setFont(GlobalOptions::baseFont());

    m_mediator = Mediator::instance();
    m_mediator->init(m_personalData, m_astroSettings);

    QQmlContext *context = rootContext();
    context->setContextProperty(QStringLiteral("cPersData"), m_personalData);
    context->setContextProperty(QStringLiteral("cAstroSettings"), m_astroSettings);
    context->setContextProperty(QStringLiteral("cMediator"), m_mediator);
    context->setContextProperty(QStringLiteral("cGlobal"), m_global);

    // The surface is OpenGL already: the window takes it from the OpenGL scene graph.
    setResizeMode(QQuickView::SizeRootObjectToView);
    // Made at the size it will be shown at, the scene is not laid out a second time at show,
    // its wrapped texts at every width in between.
    resize(sizeToShow());
    // The scene has that size from its making on: its bindings are first evaluated and its texts
    // first laid out at it, not at no size and then again once the view sizes it.
    setInitialProperties({{QStringLiteral("width"), width()}, {QStringLiteral("height"), height()}});
    setSource(WindowFilesAhead::mainFile());
    files.finish();

    emit m_personalData->changedCurrentData();

    connect(this, &QWindow::xChanged, this, &QuickView::changedGeometry);
    connect(this, &QWindow::yChanged, this, &QuickView::changedGeometry);
    connect(this, &QWindow::widthChanged, this, &QuickView::changedGeometry);
    connect(this, &QWindow::heightChanged, this, &QuickView::changedGeometry);
    // The size was set before these connections; a show that keeps it changes none of them.
    changedGeometry(0);
    connect(m_mediator, &Mediator::signalRestart, this, &QuickView::restart);
    // The render thread may swap the frame.
    connect(this, &QQuickWindow::frameSwapped, this, &QuickView::takeReadings, Qt::QueuedConnection);
}

void QuickView::takeReadings()
{
    if (holdsReadings)
        return;
    holdsReadings = true;
    disconnect(this, &QQuickWindow::frameSwapped, this, &QuickView::takeReadings);
    ThreadsAfterFirstFrame::release();
    InfoControl::instance();
}

namespace {

// A window closed while minimized comes back as it was before: maximized, full screen or normal.
Qt::WindowState stateToRestore(Qt::WindowStates states)
{
    if (states.testFlag(Qt::WindowFullScreen))
        return Qt::WindowFullScreen;
    if (states.testFlag(Qt::WindowMaximized))
        return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

// The size edge of a fitted rectangle: kept at the minimum, with the far edge on the desktop
// where that leaves room, else at the near edge of the available area.
void keepMinimum(int minimum, int nearAvailable, int farDesktop, int &start, int &length)
{
    if (length >= minimum)
        return;
    length = minimum;
    start = qMax(nearAvailable, farDesktop - minimum + 1);
}

} // namespace

QuickView::~QuickView()
{
    storeGeometry();
    // The views of the scene hold uses of the Mediator, which reads the settings store: the
    // scene goes first, then the engine with the singletons it holds uses of (the readings
    // controller), then the view's own uses (of the readings controller, then the last of the
    // Mediator, which deletes it), and only then the store.
    setSource(QUrl());
    delete engine();
    if (holdsReadings)
        InfoControl::release();
    Mediator::release();
    AppSettings::destroyInstance();
}

QSize QuickView::minimumWindowSize()
{
    const double ppp = GlobalOptions::ppp();
    return QSize(static_cast<int>(GlobalOptions::minimumWidth() * ppp),
                 static_cast<int>(GlobalOptions::minimumHeight() * ppp));
}

QRect QuickView::savedGeometryOnScreens() const
{
    const QRect saved = AppSettings::geometry(*m_settings);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (saved.isNull() || !screen)
        return QRect();
    return fitToScreens(saved, minimumWindowSize(), screen->availableVirtualGeometry(), screen->virtualGeometry());
}

QSize QuickView::sizeToShow() const
{
    const QRect saved = savedGeometryOnScreens();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int state = saved.isNull() ? int(Qt::WindowMaximized) : AppSettings::windowState(*m_settings);
    if (!screen || (state != Qt::WindowMaximized && state != Qt::WindowFullScreen))
        return saved.size().expandedTo(minimumWindowSize());
    // The window manager decides the last pixels (a title bar, panels): a relayout then is small.
    const QSize filled = state == Qt::WindowFullScreen ? screen->size() : screen->availableSize();
    return filled.expandedTo(minimumWindowSize());
}

void QuickView::showWithSavedGeometry()
{
    setMinimumSize(minimumWindowSize());
    const QRect saved = savedGeometryOnScreens();
    if (saved.isNull()) {
        showMaximized();
        return;
    }
    setGeometry(saved);
    // show() would put a state set before it back to normal: the stored rectangle came back,
    // not the maximized window. Maximized, the window fills the screen it opens on, whatever
    // size that screen has now; the stored rectangle is what un-maximizing gives.
    switch (AppSettings::windowState(*m_settings)) {
    case Qt::WindowMaximized:
        showMaximized();
        break;
    case Qt::WindowFullScreen:
        showFullScreen();
        break;
    default:
        showNormal();
    }
}

QRect QuickView::fitToScreens(QRect rect, const QSize &minimum, const QRect &available, const QRect &desktop)
{
    if (rect.width() < minimum.width() || rect.height() < minimum.height())
        rect.setSize(minimum);
    if (rect.left() < available.left() || rect.left() > available.right() + 1)
        rect.moveLeft(available.left());
    if (rect.right() > desktop.right())
        rect.setRight(desktop.right());
    if (rect.top() < available.top() || rect.top() > available.bottom() + 1)
        rect.moveTop(available.top());
    if (rect.bottom() > desktop.bottom())
        rect.setBottom(desktop.bottom());

    // Clipping never goes below the minimum: the window moves back onto the desktop instead.
    int left = rect.left();
    int width = rect.width();
    keepMinimum(minimum.width(), available.left(), desktop.right(), left, width);
    int top = rect.top();
    int height = rect.height();
    keepMinimum(minimum.height(), available.top(), desktop.bottom(), top, height);
    return QRect(left, top, width, height);
}

void QuickView::storeGeometry()
{
    AppSettings::setGeometry(*m_settings, geometry());
    AppSettings::setWindowState(*m_settings, static_cast<int>(stateToRestore(windowStates())));
}

void QuickView::changedGeometry(int)
{
    m_mediator->setWindowGeometry(geometry());
}

void QuickView::restart()
{
    // The successor reads the window's geometry and state while this copy still runs.
    storeGeometry();
    m_settings->sync();
    const QStringList arguments{QStringLiteral("-restart"), InstanceLock::otherName(m_mutexName)};
    // Quitting without a successor would leave the user with no program at all.
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) {
        qWarning("restart: cannot start %s", qPrintable(QCoreApplication::applicationFilePath()));
        return;
    }
    QCoreApplication::quit();
}
