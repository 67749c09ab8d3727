/*
 * Parses each key into a group and an entry, shifts transit entries, checks both against the
 * field's tables and fills the pair if it is still empty.
 */
#include "LayoutFieldTexts.h"

#include "LayoutSetting.h"

#include <QStringList>

namespace {

constexpr int lastTransitPointGroup = 15;

} // namespace

void LayoutFieldTexts::fillUntouched(LayoutField &field, const QMap<QString, QString> &defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        const QString &key = it.key();
        const int section = key.indexOf(QLatin1String("###"));
        const QStringList parts = (section < 0 ? key : key.left(section)).split(QLatin1Char(';'));
        if (parts.size() < 2)
            continue;
        bool groupRead = false;
        bool entryRead = false;
        const int group = parts.at(0).toInt(&groupRead);
        int entry = parts.at(1).toInt(&entryRead);
        if (!groupRead || !entryRead)
            continue;
        if (field.reportType == LayoutSetting::Transits && group <= lastTransitPointGroup) {
            bool extraRead = true;
            // In transit group 3, "3;1" goes to entry 3 and "3;1;4" to entry 5; in group 16,
            // "16;1" stays at entry 1.
            entry += parts.size() == 3 ? parts.at(2).toInt(&extraRead) : 2;
            if (!extraRead)
                continue;
        }
        if (group < 0 || group >= field.texts.size() || entry < 0 || entry >= field.texts.at(group).size())
            continue;
        QPair<QString, QString> &text = field.texts[group][entry];
        // Keys come in sorted order, so of "3;0" and "3;0;2", which both lead to entry 2 of a
        // transit field, the first wins.
        if (text.first.isEmpty() && text.second.isEmpty())
            text = {key, it.value()};
    }
}
