#pragma once

// Runs the benchmarks named on the command line inside an application object, with a throw-away
// settings store, never the user's own, and without debug lines: every torn-down worker logs the
// release of the calculation mutex, which is not news here.
int runBenchmarks(int argc, char **argv);
