/*
 * Widens a combo box by just what its text field lacks for the longest choice.
 */
#include "RoomForChoices.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

void keepRoomForChoices(QComboBox *box)
{
    // The label's pixel on each side and one more each for a hinted word.
    constexpr int labelMargins = 4;
    // Polishing applies the style sheet's font before the texts are measured.
    box->ensurePolished();
    int longest = 0;
    for (int i = 0; i < box->count(); ++i)
        longest = std::max(longest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = QRect(QPoint(), box->sizeHint());
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // A longest text of 60 in a field of 58 lacks 60 + 4 - 58 = 6 pixels.
    const int lacking = longest + labelMargins - field.width();
    if (lacking > 0)
        box->setMinimumWidth(option.rect.width() + lacking);
}
