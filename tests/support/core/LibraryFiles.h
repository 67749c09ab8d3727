#pragma once

// The ephemeris library keeps the data files it reads open per thread, one per slot; a worker's
// thread must close its own before it ends. Asked, like every library call, under the calculation
// mutex.
namespace LibraryFiles {

constexpr int moonSlot = 1;

bool openOnThisThread(int slot);
bool anyOpenOnThisThread();

}
