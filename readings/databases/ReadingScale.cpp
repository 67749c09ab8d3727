#include "ReadingScale.h"

#include "GlobalOptions.h"

ReadingScale ReadingScale::current(int format)
{
    ReadingScale scale;
    scale.ppp = GlobalOptions::ppp();
    // Before the scale was measured (or on a display that reports nothing) nothing is scaled.
    scale.scaleSystem = GlobalOptions::scaleSystem() > 0.0f ? GlobalOptions::scaleSystem() : 1.0f;
    scale.format = format;
    return scale;
}
