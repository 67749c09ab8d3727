#pragma once

#include "AstroSettings.h"
#include "PersonalData.h"

#include <QObject>

#include <functional>

class Calculation;

// Base of every calculation worker. The worker is created on the GUI thread, handed to a
// ThreadCreate that moves it to a thread of its own, and computes there when started.
//
// Inputs may be set at any time from the GUI thread: once the worker lives on its own thread
// they travel as queued calls, behind the starts requested before them, so every start
// computes with the inputs set just before it and a running calculation never sees its
// inputs change (a kept-alive worker is given new inputs while it may still be busy).
//
// Every start carries a request number (see ThreadCreate::start); the concrete workers send
// it back as the last argument of their result signal, so a requester that started several
// requests can tell an outdated result from the newest one (see RequestTracker).
class CalculateCommon : public QObject
{
    Q_OBJECT
public:
    // A worker made with emitFinished false stays on its thread between requests.
    explicit CalculateCommon(bool emitFinished, QObject *parent = nullptr);

signals:
    void finished();

public slots:
    void start(quint64 request);
    void setPersonalData(PersonalData pers);
    void setLocalData(PersonalData local);
    void setPartnerData(PersonalData partner);
    void setAstroSettings(AstroSettings set);

protected:
    // The work of one request; emits the worker's result signal (with requestNumber()).
    virtual void calculate() = 0;

    // The number of the request being computed; 0 before the first start.
    quint64 requestNumber() const { return m_request; }

    // Applies an input change on the worker's own thread: at once when called there,
    // otherwise queued behind the calls posted before it. Subclasses route their own
    // setters through it.
    void applyInput(std::function<void()> change);

    Calculation *calculation;
    PersonalData personal;
    PersonalData local;
    PersonalData partner;
    AstroSettings settings;

private:
    const bool m_emitFinished;
    quint64 m_request = 0;
};
