/*
 * Draws a row of equally wide day cells from a start date, a column count and a column width set
 * from outside. The setters do not redraw; repaint() has to follow them, and it may first replace
 * the width by an equal share of the item's own.
 */
#include "HorisontalTitleInTablePeriod.h"

#include "FormatDateTime.h"

#include <QDate>
#include <QPainter>
#include <QPen>
#include <QQmlEngine>

HorisontalTitleInTablePeriod::HorisontalTitleInTablePeriod(QQuickItem *parent)
    : ShownPaintedItem(parent)
{
    setAntialiasing(true);
}

void HorisontalTitleInTablePeriod::registerQmlType()
{
    qmlRegisterType<HorisontalTitleInTablePeriod>("HorisontalTitleInTablePeriod", 1, 0, "HorisontalTitle");
}

void HorisontalTitleInTablePeriod::setNumColumn(int value)
{
    if (value == m_numColumn)
        return;
    m_numColumn = value;
    emit numColumnChanged();
}

void HorisontalTitleInTablePeriod::setWidthItem(float value)
{
    if (qFuzzyCompare(value, m_widthItem))
        return;
    m_widthItem = value;
    emit widthItemChanged();
}

void HorisontalTitleInTablePeriod::repaint(bool isNotBeyond)
{
    // An item 320 wide with 8 columns gets 40 for each; without columns there is nothing to divide
    // by.
    if (isNotBeyond && m_numColumn > 0)
        setWidthItem(float(boundingRect().width()) / m_numColumn);
    update();
}

void HorisontalTitleInTablePeriod::paint(QPainter *painter)
{
    const double height = boundingRect().height();
    // A text that does not read gives an invalid date, which stays invalid through addDays() and
    // prints as nothing: the cells are then framed but empty.
    QDate day = QDate::fromString(m_dateStart, dateFormat());
    painter->setPen(QPen(QColor("#7D7D7D"), 1, Qt::SolidLine));
    for (int i = 0; i < m_numColumn; ++i) {
        // One less than the item's height, so that the bottom line falls inside it.
        const QRectF cell(i * m_widthItem, 0, m_widthItem, height - 1);
        painter->drawRect(cell);
        painter->drawText(cell, Qt::AlignCenter, day.toString(dayMonthFormat()));
        day = day.addDays(1);
    }
}
