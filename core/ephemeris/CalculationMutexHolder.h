#pragma once

#include <QMutex>

// The ephemeris library is not safe for concurrent use, so every call into it, from any thread,
// runs under this one process-wide mutex; only setting the sidereal mode, which the library
// keeps per thread, does not (see Calculation's constructor). It lives while at least one user
// holds a use of it.
class CalculationMutexHolder
{
public:
    // Takes one use, creating the mutex for the first one.
    static QMutex *acquire();
    // Gives one use back; the last one deletes the mutex and logs "freeInstance()".
    static void release();
    // How many uses are held now (0 when the mutex does not exist).
    static int uses();

private:
    CalculationMutexHolder() = default;

    QMutex mutex; // non-recursive: nothing that runs under it may take it again
};
