#pragma once

// What this process holds right now, for tests that many runs leave nothing behind.
namespace ProcessResources {
int openFileCount();
int threadCount();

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
