#pragma once

#include <functional>

// Runs the benchmarks named on the command line inside an application object, with a throw-away
// settings store, never the user's own, and without debug lines: every torn-down worker logs the
// release of the calculation mutex, which is not news here.
int runBenchmarks(int argc, char **argv);

// The same for benchmarks that paint views: a widget application, as report pages are laid out by
// the page editor (offscreen unless a platform is set), with the program's glyph font. prepare runs once before the benchmarks, finish after them.
int runPaintingBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {},
                          const std::function<void()> &finish = {});
