#pragma once

// The presentation values a reading run sizes its fonts and pictures by, read once on the GUI
// thread when the run is set up, so that the run itself never asks the GUI for them.
struct ReadingScale
{
    // Export formats of a run.
    enum Format { Screen = 0, Pdf = 1, Html = 2 };

    double ppp = 1.0;         // layout unit of the screen
    float scaleSystem = 1.0f; // the screen's measured scale; exports undo it
    int format = Screen;

    // The values of this program's screen (GUI thread).
    static ReadingScale current(int format);
};
