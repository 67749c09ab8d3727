/*
 * Turns arrow and Enter presses into glyph choices. Each handled key gathers the view's glyphs
 * afresh, so none deleted or hidden since the last key can be picked, and the choice ends in the
 * same signals as a mouse press.
 */
#include "GlyphKeyWalk.h"

#include "ArrowKeyStep.h"
#include "PainterLetter.h"

#include <QKeyEvent>
#include <QQuickItem>

GlyphKeyWalk::GlyphKeyWalk(QQuickItem *view)
    : QObject(view)
    , view(view)
{
}

bool GlyphKeyWalk::handle(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad flag is masked out because keypad arrows and Enter carry it; Shift, Ctrl or Alt
    // still refuse the key.
    if ((event->modifiers() & ~Qt::KeypadModifier) || (!ArrowKeyStep::isArrow(key) && !ArrowKeyStep::isEnter(key)))
        return false;
    // The two lists run in parallel: the index step() returns for a box picks the glyph.
    QList<PainterLetter *> glyphs;
    QList<QRectF> boxes;
    for (PainterLetter *glyph : view->findChildren<PainterLetter *>()) {
        if (!glyph->isVisible() || glyph->width() <= 0 || glyph->height() <= 0)
            continue;
        glyphs << glyph;
        boxes << glyph->mapRectToItem(view, glyph->boundingRect());
    }
    if (glyphs.isEmpty())
        return false;
    // This is -1 when nothing is chosen or the chosen glyph is gone or hidden; Enter then chooses
    // a glyph instead of pressing one.
    const int at = glyphs.indexOf(chosen.data());
    if (ArrowKeyStep::isEnter(key) && at >= 0)
        chosen->pressAtCentre();
    else
        choose(glyphs.at(ArrowKeyStep::step(boxes, at, key)));
    event->accept();
    return true;
}

QRectF GlyphKeyWalk::chosenRect() const
{
    if (!chosen || !chosen->isVisible())
        return QRectF();
    return chosen->mapRectToItem(view, chosen->boundingRect());
}

void GlyphKeyWalk::choose(PainterLetter *glyph)
{
    if (glyph != chosen) {
        // Without this the glyph left behind would go on reporting its moves as the chosen one's.
        if (chosen)
            disconnect(chosen, nullptr, this, nullptr);
        chosen = glyph;
        // The mark follows the glyph when new data move or hide it, and goes with it.
        for (auto change : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::visibleChanged})
            connect(glyph, change, this, &GlyphKeyWalk::chosenChanged);
        connect(glyph, &QObject::destroyed, this, &GlyphKeyWalk::chosenChanged);
    }
    emit chosenChanged();
    glyph->pressAtCentre();
}
