#pragma once

// What this process holds right now, for tests that many runs leave nothing behind.
namespace ProcessResources {
int openFileCount();
int threadCount();
}
