#pragma once

#include "ShownPaintedItem.h"

class AspectPeriodTable;

// The part of the aspect period table's grid that is in view: a painted item no larger than the
// table's viewport, which the table places over the visible part of itself and which paints the
// table's grid lines shifted into it. The table, as large as its whole range and all its bands,
// paints nothing itself on screen: an image of that size, made anew for every new size and
// copied at every repaint, kept the GUI thread busy for a tenth of a second and more after each
// calculation, for the few lines of it in view. A child of its table beneath the bars; GUI
// thread only.
class AspectPeriodGridView : public ShownPaintedItem
{
    Q_OBJECT
public:
    explicit AspectPeriodGridView(AspectPeriodTable *table);

    void paint(QPainter *painter) override;

private:
    const AspectPeriodTable *table;
};
