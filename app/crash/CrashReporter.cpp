/*
 * Writes a short text report when the process dies of a fatal signal. install() does the work that
 * may allocate: it fixes the report's path and header in static buffers, warms up the unwinder,
 * sets an alternate stack and only then hooks the signals. The handler works from those buffers
 * with plain system calls, then raises the signal again so that the process still ends by its
 * default action. uninstall() puts the earlier handlers and stack back.
 */
#include "CrashReporter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int signalCount = sizeof(fatalSignals) / sizeof(fatalSignals[0]);
constexpr int maxFrames = 64;
// Large enough for the handler and the unwinder; a stack overflow leaves no room on the stack itself.
constexpr size_t alternateStackSize = 64 * 1024;

// Prepared by install(): the handler must not allocate or format.
char reportFile[4096];
char reportHeader[1024];
// Indexed like fatalSignals. The handler does not call these earlier actions; they are kept only
// for uninstall() to restore.
struct sigaction crashPreviousActions[signalCount];
bool installed = false;
alignas(16) char alternateStack[alternateStackSize];
stack_t previousStack;

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "unknown";
    }
}

// write() may take only part of the text, so the loop goes on from where it stopped. An error or a
// zero result ends it, since a crashing process has no better way to report it.
void writeText(int fd, const char *text)
{
    size_t left = strlen(text);
    while (left > 0) {
        const ssize_t written = write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

// Stands in for printf, which is not async-signal-safe. Digits are produced from the last to the
// first, backwards from the end of the buffer: -42 stores '2', '4', then '-'. The unsigned
// subtraction also gives the right magnitude for the smallest long, whose plain negation would
// overflow.
void writeNumber(int fd, long value)
{
    char digits[24];
    char *end = digits + sizeof(digits) - 1;
    *end = '\0';
    char *p = end;
    const bool negative = value < 0;
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--p = '-';
    writeText(fd, p);
}

void onFatalSignal(int signal, siginfo_t *info, void *)
{
    const int savedErrno = errno;
    // The file comes into being only here, so a run without a crash leaves none. Mode 0600 lets
    // only its owner read it.
    const int fd = open(reportFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeText(fd, reportHeader);
        writeText(fd, "Signal: ");
        writeNumber(fd, signal);
        writeText(fd, " ");
        writeText(fd, signalName(signal));
        writeText(fd, "\nCode: ");
        writeNumber(fd, info ? info->si_code : 0);
        writeText(fd, "\nBacktrace:\n");
        void *frames[maxFrames];
        const int count = backtrace(frames, maxFrames);
        // This variant writes straight to the descriptor; backtrace_symbols would allocate its
        // result, which can deadlock if the crash happened inside malloc.
        backtrace_symbols_fd(frames, count, fd);
        close(fd);
    }
    errno = savedErrno;
    // SA_RESETHAND has put back the default action. A fault re-runs its instruction when the
    // handler returns; a raised or sent signal would not come again, so raise it once more
    // (blocked until the handler returns).
    raise(signal);
}

bool copyInto(char *buffer, size_t size, const QByteArray &text)
{
    // Equality is refused too, to leave room for the terminating zero: 4095 bytes fit a buffer of
    // 4096, 4096 do not.
    if (static_cast<size_t>(text.size()) >= size)
        return false;
    memcpy(buffer, text.constData(), static_cast<size_t>(text.size()));
    buffer[text.size()] = '\0';
    return true;
}

} // namespace

bool CrashReporter::install(const QString &folder, const QString &programName, const QString &version,
                            QString *error)
{
    // A repeated call succeeds but ignores its arguments; the first path and header stay in force
    // until uninstall().
    if (installed)
        return true;
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the crash report folder %1").arg(folder);
        return false;
    }
    // The time in the name is that of install(), not of the crash, because formatting a date is
    // not possible in the handler. The process id keeps two copies started in the same second
    // apart.
    const QString fileName = QStringLiteral("crash-%1-%2.txt")
                                 .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")))
                                 .arg(QCoreApplication::applicationPid());
    const QByteArray path = QFile::encodeName(QDir(folder).absoluteFilePath(fileName));
    const QByteArray header = QStringLiteral("Program: %1\nVersion: %2\nProcess: %3\n")
                                  .arg(programName, version)
                                  .arg(QCoreApplication::applicationPid())
                                  .toUtf8();
    if (!copyInto(reportFile, sizeof(reportFile), path) || !copyInto(reportHeader, sizeof(reportHeader), header)) {
        if (error)
            *error = QStringLiteral("crash report path or header too long");
        return false;
    }

    // The unwinder loads its library on first use, which allocates: not in a signal handler.
    void *frames[2];
    backtrace(frames, 2);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = alternateStackSize;
    // An alternate stack belongs to the calling thread alone, so uninstall() must run on the same
    // thread to restore it. Handlers on other threads run on those threads' own stacks.
    sigaltstack(&stack, &previousStack);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Hooked last: from the first sigaction on, the handler may run and needs the path, the header
    // and the stack in place.
    for (int i = 0; i < signalCount; ++i)
        sigaction(fatalSignals[i], &action, &crashPreviousActions[i]);
    installed = true;
    return true;
}

void CrashReporter::uninstall()
{
    if (!installed)
        return;
    // The reverse order of install(): the handlers go before the stack and the path they depend
    // on.
    for (int i = 0; i < signalCount; ++i)
        sigaction(fatalSignals[i], &crashPreviousActions[i], nullptr);
    sigaltstack(&previousStack, nullptr);
    reportFile[0] = '\0';
    installed = false;
}

bool CrashReporter::isInstalled() { return installed; }

// Names where a report would go; that a path is returned does not mean the file exists.
QString CrashReporter::reportPath() { return installed ? QFile::decodeName(reportFile) : QString(); }
