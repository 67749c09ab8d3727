#pragma once

#include "TimeZone.h"
#include "ui_UtcWidget.h"

#include <QWidget>

// The editor of a UTC offset in the property grid: a whole-hour box (UTC -12 .. UTC -0,
// UTC +0 .. UTC +14) beside a fraction box (0, 0.25, 0.5, 0.75) added away from zero, so that an
// offset between -1 and 0 keeps its sign. Made by the property grid as a row's value cell and
// deleted with the row. An offset the boxes cannot show (between their quarters) is shown whole
// in a label beside them until a box is changed. GUI thread only.
class UtcWidget : public QWidget, public Ui::UtcWidget
{
    Q_OBJECT
public:
    explicit UtcWidget(QWidget *parent = nullptr);

    // The offset the boxes show, in hours; never beyond 14 hours, what a layout can hold.
    float value() const;
    // Shows an offset; one that no entry can show (no number, beyond 14 hours) leaves the boxes
    // as they are. One between the quarters shows its whole hours, no fraction and the exact
    // offset beside them.
    void setValue(float hours);

signals:
    // Each change of either box, by the user or by setValue.
    void utcChanget();

private slots:
    void changedIndexes(int);

private:
    TimeZone zone;
};
