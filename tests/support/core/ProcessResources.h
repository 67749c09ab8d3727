#pragma once

#include <QtGlobal>

// What this process holds right now, for tests that many runs leave nothing behind.
namespace ProcessResources {
int openFileCount();
int threadCount();
// Resident memory in kB: now, and the most since the last resetPeakResident() (or the start).
qint64 residentKb();
qint64 peakResidentKb();
// Starts the peak over from what is resident now; false where the system cannot.
bool resetPeakResident();
// The bytes the calling thread has read from files and pipes since it began, as the kernel counts
// them for it alone; -1 where the system does not tell.
qint64 bytesReadByThisThread();

// Open files, threads and uses of the calculation mutex at one moment: taken before many runs,
// compared with what is held after them.
struct Snapshot
{
    int openFiles = 0;
    int threads = 0;
    int calculationMutexUses = 0;
};
Snapshot now();
}
