/*
 * Stacks one framed glyph cell per point from the top down. The setters neither redraw nor signal,
 * so repaint() has to follow them to announce the new content height and schedule the painting.
 * That height and the painted cells both come from bandHeight(), which keeps them in agreement.
 */
#include "VerticalTitleInTablePeriod.h"

#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "Planets.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QQmlEngine>

VerticalTitleInTablePeriod::VerticalTitleInTablePeriod(QQuickItem *parent)
    : ShownPaintedItem(parent)
{
    // Registers the type of the maxLinePosition property under its normalised name, without a
    // blank.
    qRegisterMetaType<QMap<int, int>>("QMap<int,int>");
    setAntialiasing(true);
}

void VerticalTitleInTablePeriod::registerQmlType()
{
    qmlRegisterType<VerticalTitleInTablePeriod>("VerticalTitleInTablePeriod", 1, 0, "VerticalTitle");
}

float VerticalTitleInTablePeriod::bandHeight(int id) const
{
    // The map holds the highest row index, counted from 0: a 2 at a row height of 20 gives 60. A
    // point missing from the map still gets one row.
    return (m_maxLinePosition.value(id, 0) + 1) * m_heightItem;
}

float VerticalTitleInTablePeriod::contentHeight() const
{
    float height = 0;
    for (int id : m_planets)
        height += bandHeight(id);
    return height;
}

void VerticalTitleInTablePeriod::repaint()
{
    emit contentHeightChanged();
    update();
}

void VerticalTitleInTablePeriod::paint(QPainter *painter)
{
    const double width = boundingRect().width();
    const Planets colours;
    painter->setFont(GlyphFont::atPixelSize(GlobalOptions::pixelSize()));
    const QPen frame(QColor("#7D7D7D"), 1, Qt::SolidLine);
    double y = 0;
    for (int id : qAsConst(m_planets)) {
        const QRectF cell(0, y, width - 1, bandHeight(id));
        painter->setPen(frame);
        painter->drawRect(cell);
        painter->setPen(colours.color(id));
        painter->drawText(cell, Qt::AlignCenter, Planets::glyph(id));
        y += cell.height();
    }
}
