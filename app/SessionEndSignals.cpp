/*
 * Carries a process signal into the Qt event loop. A handler writes the signal's number as one
 * byte into a socket pair, the notifier wakes the GUI thread, and readSignal() emits the number.
 * The sockets and the previous actions are shared by the whole file because a plain handler
 * function is given no object.
 */
#include "SessionEndSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int handledCount = sizeof(handledSignals) / sizeof(handledSignals[0]);

// [0] written by the handlers, [1] read on the GUI thread.
int socketEnds[2] = {-1, -1};
struct sigaction previousActions[handledCount];

void onSignal(int number)
{
    // write() may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Non-blocking: when the pair is full, an end is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(socketEnds[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

SessionEndSignals::SessionEndSignals(QObject *parent)
    : QObject(parent)
{
    // On failure notifier stays null and no handler is installed; the destructor takes that null
    // as the sign that there is nothing to undo.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, socketEnds) != 0) {
        qWarning("session end: no socket pair (%s); the program ends at once on SIGTERM", strerror(errno));
        return;
    }
    ::fcntl(socketEnds[0], F_SETFL, ::fcntl(socketEnds[0], F_GETFL) | O_NONBLOCK);
    notifier = new QSocketNotifier(socketEnds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SessionEndSignals::readSignal);

    // Handlers come last, since a signal may arrive as soon as one is installed and needs the
    // sockets ready.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < handledCount; ++i)
        ::sigaction(handledSignals[i], &action, &previousActions[i]);
}

SessionEndSignals::~SessionEndSignals()
{
    if (!notifier)
        return;
    // The handlers go first, so that none writes to a closed socket.
    for (int i = 0; i < handledCount; ++i)
        ::sigaction(handledSignals[i], &previousActions[i], nullptr);
    delete notifier;
    ::close(socketEnds[0]);
    ::close(socketEnds[1]);
    socketEnds[0] = socketEnds[1] = -1;
}

void SessionEndSignals::readSignal()
{
    unsigned char byte = 0;
    if (::read(socketEnds[1], &byte, 1) == 1)
        emit endRequested(byte);
}
