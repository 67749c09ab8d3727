#pragma once

#include "ShownPaintedItem.h"

#include <QString>

// The day captions above the aspect period table (QML type "HorisontalTitle" 1.0): one framed
// cell per day column with the day and month. The page copies the table's start date, column
// count and column width into it after every calculation and moves it with the table's
// horizontal scroll. GUI thread only.
class HorisontalTitleInTablePeriod : public ShownPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString dateStart READ dateStart WRITE setDateStart)
    Q_PROPERTY(int numColumn READ numColumn WRITE setNumColumn NOTIFY numColumnChanged)
    Q_PROPERTY(float widthItem READ widthItem WRITE setWidthItem NOTIFY widthItemChanged)

public:
    explicit HorisontalTitleInTablePeriod(QQuickItem *parent = nullptr);

    static void registerQmlType();

    QString dateStart() const { return m_dateStart; }
    void setDateStart(const QString &text) { m_dateStart = text; }
    int numColumn() const { return m_numColumn; }
    void setNumColumn(int value);
    float widthItem() const { return m_widthItem; }
    void setWidthItem(float value);

    // isNotBeyond: the table is no wider than the view, so the columns share the item's width.
    Q_INVOKABLE void repaint(bool isNotBeyond = false);

    void paint(QPainter *painter) override;

signals:
    void numColumnChanged();
    void widthItemChanged();

private:
    QString m_dateStart;
    int m_numColumn = 0;
    float m_widthItem = 0;
};
