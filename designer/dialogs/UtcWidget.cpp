#include "UtcWidget.h"

#include "WheelToParent.h"

#include <QComboBox>

#include <algorithm>

namespace {
// The hours east of UTC +12 that some Pacific zones keep; the zone's hour list stops at +12.
const int hoursBeyondList[] = {13, 14};
constexpr float largestOffset = 14.0f;
} // namespace

UtcWidget::UtcWidget(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    WheelToParent::guardBoxes(this);
    pCBoxUtcMain->addItems(zone.timeZoneList());
    for (int hours : hoursBeyondList)
        pCBoxUtcMain->addItem(QStringLiteral("UTC +%1").arg(hours));
    pCBoxUtcExtra->addItems(zone.timeZoneExtraList());
    // Connected after filling, so that making the editor tells nothing.
    connect(pCBoxUtcMain, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &UtcWidget::changedIndexes);
    connect(pCBoxUtcExtra, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &UtcWidget::changedIndexes);
}

float UtcWidget::value() const
{
    const int hourIndex = pCBoxUtcMain->currentIndex();
    const int fractionIndex = pCBoxUtcExtra->currentIndex();
    const int listed = zone.timeZoneList().size();
    if (hourIndex < listed)
        return zone.indexToTimeZone(hourIndex, fractionIndex);
    const float hours = float(hoursBeyondList[hourIndex - listed]) + zone.indexToTimeZone(TimeZone::westZeroIndex + 1, fractionIndex);
    return std::min(hours, largestOffset);
}

void UtcWidget::setValue(float hours)
{
    const QList<int> indexes = zone.timeZoneToIndex(hours);
    if (indexes.at(0) < 0 || indexes.at(0) >= pCBoxUtcMain->count())
        return;
    pCBoxUtcMain->setCurrentIndex(indexes.at(0));
    pCBoxUtcExtra->setCurrentIndex(indexes.at(1));
    // An offset between the quarters (local mean time, a historical zone) is shown whole beside
    // the boxes, so that an empty fraction never passes for a known offset.
    const bool between = indexes.at(1) < 0;
    pLExactOffset->setText(between ? offsetText(offsetHoursToSeconds(hours)) : QString());
    pLExactOffset->setVisible(between);
}

void UtcWidget::changedIndexes(int)
{
    // A box the user changes shows its own offset: the whole one no longer stands.
    pLExactOffset->hide();
    emit utcChanget();
}
