#pragma once

#include <QObject>

// A periodic timer of a Clock. Code driven by timers asks its clock for them, so that it can
// be run against a clock the caller moves on by hand.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the timer, or starts it afresh when it runs: it fires every msec milliseconds
    // from now until it is stopped.
    virtual void start(int msec) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // The interval of the last start, 0 before the first.
    virtual int interval() const = 0;

signals:
    void timeout();
};
