#pragma once

#include <QQuickWindow>

class QPainter;

// A painted view that counts its paints, for the suites that check what a view paints while it
// is hidden: a view that holds no node while hidden is not painted then, and paints anew when
// it is shown again.
template <class View>
class CountedPaints : public View
{
public:
    using View::View;
    int paints = 0;
    void paint(QPainter *painter) override
    {
        ++paints;
        View::paint(painter);
    }
};

namespace CountedPaintsFrame {
// Renders one frame of the window at once (as the scene graph does for the screen), so that
// every view marked for a paint is painted.
inline void render(QQuickWindow &window) { window.grabWindow(); }
}
