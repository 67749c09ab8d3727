#include "UtcWidget.h"

#include <QComboBox>
#include <QHBoxLayout>

#include <algorithm>

namespace {
// The hours east of UTC +12 that some Pacific zones keep; the zone's hour list stops at +12.
const int hoursBeyondList[] = {13, 14};
constexpr float largestOffset = 14.0f;
} // namespace

UtcWidget::UtcWidget(QWidget *parent) : QWidget(parent)
{
    setupForm();
    pCBoxUtcMain->addItems(zone.timeZoneList());
    for (int hours : hoursBeyondList)
        pCBoxUtcMain->addItem(QStringLiteral("UTC +%1").arg(hours));
    pCBoxUtcExtra->addItems(zone.timeZoneExtraList());
    // Connected after filling, so that making the editor tells nothing.
    connect(pCBoxUtcMain, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &UtcWidget::changedIndexes);
    connect(pCBoxUtcExtra, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &UtcWidget::changedIndexes);
}

void UtcWidget::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UtcWidget"));
    resize(313, 26);
    setWindowTitle(tr("Form"));
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    auto makeBox = [this](const char *name, int stretch) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHorizontalStretch(stretch);
        box->setSizePolicy(policy);
        horizontalLayout->addWidget(box);
        return box;
    };
    pCBoxUtcMain = makeBox("pCBoxUtcMain", 3);
    pCBoxUtcExtra = makeBox("pCBoxUtcExtra", 2);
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
}

void UtcWidget::changedIndexes(int)
{
    emit utcChanget();
}
