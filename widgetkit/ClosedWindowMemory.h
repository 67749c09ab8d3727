#pragma once

// What a closed window of widgets (the report designer) held goes back to the
// system once the window is gone: the pictures the style cached of its controls, and the pages of
// the heap its objects freed, which the C library would otherwise keep for later use and the
// process would go on holding. GUI thread; keeps no state.
namespace ClosedWindowMemory {

void giveBack();

} // namespace ClosedWindowMemory
