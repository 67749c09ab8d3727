#pragma once

// How a page is being painted: in the designer, as a thumbnail, or for print. The page reads
// the grid steps (no grid unless both exceed 1.0); items read the three flags.
// Plain record, owned by whoever paints.
struct ReportPaintOptions
{
    bool thumbnail = false;
    bool printing = false;
    bool showBoundaries = true; // outline frames that ask for no frame line
    double gridStepX = 0.0;     // page units
    double gridStepY = 0.0;
};
