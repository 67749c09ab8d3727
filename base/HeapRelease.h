#pragma once

// Gives the heap's freed pages back to the system (the C library keeps them for later use, and
// the process would go on holding them). The walk over a large heap takes a tenth of a second,
// so it runs on a pool thread, never on the GUI thread; callers use it once a window or a page
// has let go of what it held. Any thread; keeps no state.
namespace HeapRelease {

void startInBackground();

} // namespace HeapRelease
