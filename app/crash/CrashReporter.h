#pragma once

#include <QString>

// On a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes a report with the program
// name, version, signal and a backtrace into a folder, then lets the signal end the process as
// it would have without the reporter. Nothing is sent anywhere.
// The report is written from the signal handler with async-signal-safe calls only; everything
// else (file name, header text, the unwinder's first use) is prepared by install().
class CrashReporter
{
public:
    // Writes reports as "<folder>/crash-<start time>-<pid>.txt", creating the folder.
    // False with a reason in *error when the reporter cannot be installed.
    static bool install(const QString &folder, const QString &programName, const QString &version,
                        QString *error);
    // Puts back the handlers that were there before install().
    static void uninstall();
    static bool isInstalled();
    // Where a crash of this process would be reported; empty while not installed.
    static QString reportPath();
};
