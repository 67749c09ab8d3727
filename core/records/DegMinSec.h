#pragma once

// An angle split into whole degrees, minutes and seconds. Minutes and seconds are never
// negative; `negative` keeps the sign of angles between -1 and 0, whose degrees are 0.
struct DegMinSec
{
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
    bool negative = false;
};
