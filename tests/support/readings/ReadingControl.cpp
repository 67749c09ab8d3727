/*
 * Takes the shared controller, then waits on its layouts before handing it on.
 */
#include "ReadingControl.h"

#include "EventWait.h"
#include "InfoControl.h"

InfoControl *ReadingControl::withLayouts()
{
    InfoControl *control = InfoControl::instance();
    EventWait::until([control] { return control->hasReadLayouts(); }, 60000);
    return control;
}
