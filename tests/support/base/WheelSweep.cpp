/*
 * Turns the wheel over the visible combo and spin boxes of a form in turn and checks that the area
 * around them scrolls while no box changes its value. overEveryBox first records the values of all
 * boxes, then finds the scroll area nearest to a box, steps the box into view, clears the focus
 * and sends one notch through the window. Counts and faults gather in one Outcome, whose faults
 * list stays empty when all went well.
 */
#include "WheelSweep.h"

#include "PointerEvents.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWidget>

namespace WheelSweep {

namespace {

bool isValueBox(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

QAbstractScrollArea *scrollAreaAround(QWidget *box)
{
    for (QWidget *parent = box->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(parent))
            return area;
    }
    return nullptr;
}

// Steps the area's bar until the box lies whole in its viewport; false when it cannot.
bool bringIntoView(QAbstractScrollArea *area, QWidget *box)
{
    QScrollBar *bar = area->verticalScrollBar();
    for (int step = 0; step < 10000; ++step) {
        // QRect::bottom() is the last row inside the box: one 20 high at y 180 ends at 199 and
        // still fits a viewport 200 high. The position is mapped anew at each step, since the bar
        // has moved the box.
        const QRect shown(box->mapTo(area->viewport(), QPoint(0, 0)), box->size());
        const int before = bar->value();
        if (shown.top() < 0)
            bar->setValue(before - 1);
        else if (shown.bottom() >= area->viewport()->height())
            bar->setValue(before + 1);
        else
            return true;
        // The bar clamps at its ends, so an unchanged value means that no further step can help.
        if (bar->value() == before)
            return false;
    }
    return false;
}

QString nameOf(const QWidget *box)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(box->metaObject()->className()), box->objectName());
}

} // namespace

QString valueOf(const QWidget *box)
{
    // The index goes in with the text, so a move between two entries of the same text still shows.
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return QStringLiteral("%1: %2").arg(combo->currentIndex()).arg(combo->currentText());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(box))
        return spin->text();
    return QString();
}

Outcome overEveryBox(QWidget *form)
{
    Outcome outcome;
    QList<QWidget *> boxes;
    const auto children = form->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (isValueBox(child) && child->isVisible())
            boxes << child;
    }
    QStringList before;
    for (const QWidget *box : qAsConst(boxes))
        before << valueOf(box);
    outcome.boxes = boxes.size();

    for (QWidget *box : qAsConst(boxes)) {
        QAbstractScrollArea *area = scrollAreaAround(box);
        QScrollBar *bar = area ? area->verticalScrollBar() : nullptr;
        // A bar with maximum 0 has nowhere to go; such a box is still tested for its value, but
        // not for scrolling.
        const bool scrolls = bar && bar->maximum() > 0;
        if (scrolls && !bringIntoView(area, box)) {
            outcome.faults << QStringLiteral("%1 cannot be brought into view").arg(nameOf(box));
            continue;
        }
        // None of the boxes is being edited.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        // Towards the end of the content, at its end back.
        const int notches = scrolls && bar->value() == bar->maximum() ? 1 : -1;
        const int barBefore = scrolls ? bar->value() : 0;
        QWidget *window = box->window();
        PointerEvents::wheel(window, box->mapTo(window, box->rect().center()), notches);
        if (scrolls) {
            if (bar->value() == barBefore)
                outcome.faults << QStringLiteral("the wheel over %1 did not scroll").arg(nameOf(box));
            else
                ++outcome.scrolled;
        }
        // All boxes are compared, not just the one under the pointer, as scrolling can put another
        // box there.
        for (int i = 0; i < boxes.size(); ++i) {
            if (valueOf(boxes.at(i)) != before.at(i))
                outcome.faults << QStringLiteral("%1 went from %2 to %3 under the wheel over %4")
                                      .arg(nameOf(boxes.at(i)), before.at(i), valueOf(boxes.at(i)), nameOf(box));
        }
        if (!outcome.faults.isEmpty())
            break;
    }
    return outcome;
}

}
