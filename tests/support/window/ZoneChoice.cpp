/*
 * Polls the combo box's `choices` property until it lists more than 300 zones, then sets
 * `currentIndex` to the first entry whose `id` matches.
 */
#include "ZoneChoice.h"

#include "EventWait.h"
#include "MainWindowFixture.h"

#include <QQuickItem>
#include <QVariantList>

bool ZoneChoice::choose(QQuickItem *zoneCombo, const QString &zoneId)
{
    const auto choices = [zoneCombo] { return zoneCombo->property("choices").toList(); };
    // A list of 300 or fewer counts as not yet filled.
    if (!EventWait::until([&] { return choices().size() > 300; }, MainWindowFixture::patienceMs))
        return false;
    const QVariantList listed = choices();
    for (int i = 0; i < listed.size(); ++i) {
        if (listed.at(i).toMap().value(QStringLiteral("id")).toString() == zoneId)
            return zoneCombo->setProperty("currentIndex", i);
    }
    return false;
}
