#pragma once

#include "CrashMarker.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Crash-on-start check. A start that does not live through its first seconds leaves the marker
// "checkCrash" in the documents folder; the next start finds it and offers to erase all settings
// and the user-data file, the likely cause.
//
// Order in start-up:
//   1. create the application object and take the single-instance lock
//      (a restart takes its own lock the same way);
//   2. only then construct CheckForCrash and call run();
//   3. build the main view.
// A start that is refused never calls run(), so it neither asks about nor touches the marker of
// the instance that is running. Keep the object alive until the event loop has returned (a local
// of main), so that its destructor removes the marker on every ordinary end, a restart included;
// deleteLater() posted while the event loop quits would never run.
class CheckForCrash : public QObject
{
    Q_OBJECT
public:
    // Asks the user a question with two choices; true for the first one. Closing the question
    // any other way counts as the second choice.
    using Question = std::function<bool(const QString &message, const QString &firstChoice, const QString &secondChoice)>;

    static constexpr int defaultMarkerLifetime = 10000;

    // Touches nothing on disk.
    explicit CheckForCrash(Question ask, int markerLifetime = defaultMarkerLifetime, QObject *parent = nullptr);
    // Removes the marker unless endOfWork() has done so already.
    ~CheckForCrash() override;

    // Runs the check once this process is known to be the single instance: asks when the previous
    // start died early, erases on request, then sets this start's own marker and starts the timer
    // that removes it.
    void run();

signals:
    // The marker lifetime is over and the marker is gone.
    void workFinish();

public slots:
    void endOfWork();

private:
    bool userWantsToErase() const;
    static void eraseSettingsAndUserData();

    Question m_ask;
    int m_markerLifetime;
    CrashMarker m_marker;
    QTimer m_timer;
};
