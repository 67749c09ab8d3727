/*
 * Puts one field list inside a scroll area and, on each resize, lays the list out again and fits
 * the area's width to it.
 */
#include "CWCLContainer.h"

#include "CWCLContainerWidget.h"
#include "GlobalOptions.h"

CWCLContainer::CWCLContainer(CStyleManager *style, QWidget *parent, int kind) : QScrollArea(parent)
{
    listWidget = new CWCLContainerWidget(style, kind, nullptr);
    setWidget(listWidget);
    setBackgroundRole(QPalette::Dark);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFixedWidth(listWidget->itemWidth + 8 + 2 * GlobalOptions::pixelSize());
}

void CWCLContainer::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    listWidget->relayout();
    listWidget->resize(listWidget->width(), listWidget->height() + 1);
    // relayout() gives the list the same width each time, so the resize this may cause settles at
    // once.
    setFixedWidth(listWidget->width() + 2 * GlobalOptions::pixelSize());
}
