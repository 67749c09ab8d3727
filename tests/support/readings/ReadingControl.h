#pragma once

class InfoControl;

// The readings page's shared controller as the suites use it: it reads the layout files off the
// GUI thread after it is made, so what a suite asks of its layouts waits until they are in.
namespace ReadingControl {
// InfoControl::instance() (a use its caller gives back with InfoControl::release()), once it has
// read the layouts; it waits as long as the suites wait for a result.
InfoControl *withLayouts();
}
