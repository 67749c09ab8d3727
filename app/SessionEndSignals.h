#pragma once

#include <QObject>

class QSocketNotifier;

// The requests to end that reach the program as signals: SIGTERM (the desktop session ending, a
// system shutdown), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal gone). Their handlers
// only write a byte into a socket pair (all a handler may safely do); the GUI thread reads it and
// emits endRequested(), so the program ends as the window's close button ends it, with its
// end-of-session saves. One object per process, made on the GUI thread; the handlers stay
// installed until it is destroyed, when the previous ones come back.
class SessionEndSignals : public QObject
{
    Q_OBJECT
public:
    explicit SessionEndSignals(QObject *parent = nullptr);
    ~SessionEndSignals() override;

signals:
    void endRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *notifier = nullptr;
};
