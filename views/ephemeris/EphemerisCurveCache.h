#pragma once

#include "EphemerisList.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRectF>

#include <functional>

class QPainter;

// The curves of the on-screen graph, drawn into an image that a fill extends by its new samples
// only: each frame of a long fill costs the few segments that came in, never the whole curves,
// and no script or garbage collector takes part. Any change of what places the samples (size,
// scroll, vertical shift, angle range, step, the series themselves) redraws the image whole.
// A curve that jumps by more than a third of the graph's height between two samples crosses 0
// degrees: it leaves through one edge and comes back through the other, with a darker line at
// the crossing when the whole circle is shown. The image covers the graph area only, is made once
// there is a segment to draw and is kept (cleared, not made anew) while that area keeps its size
// and the graph is shown: on this system's memory, a fresh image of the item's size cost as much
// as the rest of the page.
// Owned by its graph, used from its paint only.
class EphemerisCurveCache
{
public:
    // What places the samples; a different layout redraws the curves whole.
    struct Layout
    {
        qreal pixelRatio = 1.0;
        QRectF graph;           // the graph area the curves are clipped to
        int scroll = 0;
        int shiftY = 0;
        int scaleStart = 0;
        int scaleEnd = 360;
        int stepPx = 0;
        QDateTime firstSample;
        quint64 generation = 0; // a new fill's series
        bool operator==(const Layout &other) const;
        bool operator!=(const Layout &other) const { return !(*this == other); }
    };
    // The position of sample `sample` of curve `curve` in item coordinates.
    using SamplePosition = std::function<QPointF(int curve, int sample)>;

    // Brings the image up to sampleCount samples of each series.
    void update(const Layout &layout, const QList<EphemerisList> &series, int sampleCount, const SamplePosition &at);
    // Lets go of the image (the graph was left): the next update draws the curves whole into a
    // new one, once, rather than a hidden page holding an image of its graph's size.
    void release();
    // Draws the image at a horizontal offset (a drag under way), clipped to the graph area.
    void paint(QPainter *painter, qreal offsetX) const;
    // The pixels drawn so far, of the graph area's size in device pixels; null before the
    // first segment.
    const QImage &image() const { return curves; }

private:
    void drawSegments(const QList<EphemerisList> &series, int from, int to, const SamplePosition &at);

    QImage curves;
    // The item position of the image's top left corner.
    QPointF origin;
    Layout drawn;
    int drawnSamples = 0;
};
