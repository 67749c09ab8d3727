#pragma once

#include "LocalOnlyNetwork.h"
#include "WindowFilesAhead.h"

#include <QQuickView>
#include <QRect>
#include <QString>

class AppSettings;
class AstroSettingsObjectCommon;
class ControlPersonalData;
class GlobalOptionsQml;
class Mediator;

// The main window: the Qt Quick scene "qrc:/qml/main.qml" with the objects it sees as context
// properties ("cPersData", "cAstroSettings", "cMediator", "cGlobal"). It reports its geometry
// to the Mediator, restarts the program when asked, and keeps its geometry in the settings store.
// Just after its first frame it lets the background threads held while it was made start (see
// ThreadsAfterFirstFrame) and takes a use of the readings controller, whose databases are then
// decoded on threads of their own, so that the first reading asked for on any page finds them
// (the readings page itself is made only when it first comes up). Its engine reaches no network.
// GUI thread only; one per process.
class QuickView : public QQuickView
{
    Q_OBJECT
public:
    // mutexName: the single-instance name this process holds (see InstanceLock). files: the
    // engine with the window's files being read ahead; by default they are read from now.
    explicit QuickView(const QString &mutexName, WindowFilesAhead files = WindowFilesAhead());
    // Stores geometry and window state, then lets go of the settings store and the Mediator.
    ~QuickView() override;

    // Minimum size, then the saved geometry and window state (maximized or full screen on the
    // screen it opens on, else normal); maximized when none is saved.
    void showWithSavedGeometry();
    // A saved window rectangle as it is shown again: the minimum size when it is narrower or
    // lower than that (its corner stays), moved onto the available area when its left or top
    // edge lies off it, and clipped to the desktop, but never below the minimum size: a window
    // that would be clipped smaller moves back instead. `available` and `desktop` as the primary
    // screen's availableVirtualGeometry() and virtualGeometry().
    static QRect fitToScreens(QRect rect, const QSize &minimum, const QRect &available, const QRect &desktop);

    QString mutexName() const { return m_mutexName; }

private slots:
    void changedGeometry(int);
    void restart();
    void takeReadings();

private:
    static QSize minimumWindowSize();
    // The saved rectangle fitted to the screens (fitToScreens), null when none is saved or there
    // is no screen.
    QRect savedGeometryOnScreens() const;
    // The size the window will have once shown with its saved geometry and state; the screen's
    // available area when it opens maximized.
    QSize sizeToShow() const;
    // Geometry and window state into the settings store; a minimized window is stored as it
    // was before it was minimized.
    void storeGeometry();

    QString m_mutexName;
    // Outlives the engine, which the destructor deletes first.
    LocalOnlyNetwork network;
    AppSettings *m_settings;
    AstroSettingsObjectCommon *m_astroSettings;
    ControlPersonalData *m_personalData;
    GlobalOptionsQml *m_global;
    Mediator *m_mediator;
    bool holdsReadings = false;
};
