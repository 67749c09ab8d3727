/*
 * Fills a property row with its caption, kind and starting value, and turns the signal of
 * whichever editor the row has into itemButtonClicked(this). The new value that some of the
 * signals carry is dropped, because the grid reads it from the editor through the row's pointers.
 */
#include "CPWItem.h"

CPWItem::CPWItem(const QString &caption, const QString &text) : value(text), kind(KindText), caption(caption) {}

CPWItem::CPWItem(const QString &caption, int kind) : kind(kind), caption(caption) {}

CPWItem::CPWItem(const QString &caption, ReportChartData *data, int kind) : kind(kind), caption(caption), data(data)
{
}

CPWItem::CPWItem(const QString &caption, const QColor &color) : color(color), kind(KindColor), caption(caption) {}

CPWItem::CPWItem(const QString &caption, const QFont &font) : font(font), kind(KindFont), caption(caption) {}

void CPWItem::OnItemButton()
{
    emit itemButtonClicked(this);
}

void CPWItem::OnItemCombo(int)
{
    emit itemButtonClicked(this);
}

void CPWItem::OnItemCheck(bool)
{
    emit itemButtonClicked(this);
}

void CPWItem::OnItemDate(const QDate &)
{
    emit itemButtonClicked(this);
}

void CPWItem::OnItemDateTime(const QDateTime &)
{
    emit itemButtonClicked(this);
}

void CPWItem::OnItemSpin(int)
{
    emit itemButtonClicked(this);
}

void CPWItem::OnUtc()
{
    emit itemButtonClicked(this);
}
