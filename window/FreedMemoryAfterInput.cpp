#include "FreedMemoryAfterInput.h"

#include "HeapRelease.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// The pause after the last click or key before the memory is given back.
constexpr int freedMemoryPauseMs = 2000;

} // namespace

FreedMemoryAfterInput::FreedMemoryAfterInput(QObject *parent)
    : QObject(parent)
{
    pause.setSingleShot(true);
    pause.setInterval(freedMemoryPauseMs);
    // Once the user paused: a page opened by the click has made what it shows by then, and what
    // the page before it let go is free.
    connect(&pause, &QTimer::timeout, this, &HeapRelease::startInBackground);
    QCoreApplication::instance()->installEventFilter(this);
}

FreedMemoryAfterInput::~FreedMemoryAfterInput()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool FreedMemoryAfterInput::eventFilter(QObject *watched, QEvent *event)
{
    // Releases only: a press and its release, or a held key, restart the pause once each.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)
        pause.start();
    return QObject::eventFilter(watched, event);
}
