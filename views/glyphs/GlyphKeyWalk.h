#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

class PainterLetter;
class QKeyEvent;
class QQuickItem;

// The keyboard's way to the glyphs of a painted view (the chart wheel, the map), the glyphs a
// pointer presses for their tooltip: while the view has the keys, an arrow key chooses the
// nearest shown glyph item that way (ArrowKeyStep) and presses it in its centre, so the tooltip
// shows what a press shows; Enter presses the chosen glyph again. The view owns the walk, hands
// it its key events and shows a mark around chosenRect(). The chosen glyph is followed weakly:
// the view may move, hide or delete it with new data. GUI thread.
class GlyphKeyWalk : public QObject
{
    Q_OBJECT
public:
    // view: the item whose glyph items (its descendants) the walk chooses among; it owns the walk.
    explicit GlyphKeyWalk(QQuickItem *view);

    // Takes an arrow key or Enter without modifiers while the view shows glyphs; false leaves
    // the event to the view.
    bool handle(QKeyEvent *event);
    // The chosen glyph's box in the view's coordinates; empty while none is chosen or shown.
    QRectF chosenRect() const;

signals:
    // The chosen glyph, or its place, changed.
    void chosenChanged();

private:
    void choose(PainterLetter *glyph);

    QQuickItem *const view;
    QPointer<PainterLetter> chosen;
};
