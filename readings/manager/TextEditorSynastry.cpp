/*
 * Offers a header and either twelve signs or fifteen partner points in the first list; for the
 * points, a second list picks the aspect. A change in the first list rebuilds the second. The two
 * row numbers become the entry's group and pair and form its default-text prefix.
 */
#include "TextEditorSynastry.h"

#include "FormatDateTime.h"
#include "ParserSynastry.h"
#include "Planets.h"
#include "ZodiacSign.h"

#include <QComboBox>

TextEditorSynastry::TextEditorSynastry(CStyleManager *style, QList<QList<QPair<QString, QString>>> *texts,
                                       QList<QImage> *images, QList<QList<bool>> *defaultFlags,
                                       QMap<QString, QString> defaultTexts, int fieldId, QWidget *parent)
    : TextEditorInterface(style, texts, images, defaultFlags, std::move(defaultTexts), fieldId, parent)
{
    listBoxSubExtra->hide();
    const bool compatibility = fieldId >= 16 && fieldId <= 27;
    listBoxExtra->setVisible(!compatibility);
    QStringList items{QStringLiteral("Header")};
    if (compatibility) {
        for (int sign = 0; sign < 12; ++sign)
            items << zodiacSignAt(sign).name;
    } else {
        // The partner's points in the order the synastry parser numbers its groups.
        for (int group = 1; group <= 15; ++group)
            items << capitalize(Planets::keyName(ParserSynastry::synastryPartnerPoint(group)));
    }
    listBox->addItems(items);
}

TextEditorInterface::Entry TextEditorSynastry::selectedEntry() const
{
    // A list without a current row reports -1, as the second does once cleared; that counts as 0.
    // Rows 3 and 2 (Sextile) give "3;2".
    const int group = std::max(0, listBox->currentIndex());
    const int pair = std::max(0, listBoxExtra->currentIndex());
    return {group, pair, QStringLiteral("%1;%2").arg(group).arg(pair)};
}

void TextEditorSynastry::listBoxChanged(int index)
{
    // A compatibility field fills the hidden list too; its index, and the pair, stay 0.
    listBoxExtra->clear();
    if (index == 0) {
        listBoxExtra->addItem(QStringLiteral("Heading"));
        return;
    }
    // The row is the pair number, so this order must hold: Heading 0, Conjunct 1, up to Opposite
    // 5.
    listBoxExtra->addItems({QStringLiteral("Heading"), QStringLiteral("Conjunct"), QStringLiteral("Sextile"),
                            QStringLiteral("Square"), QStringLiteral("Trine"), QStringLiteral("Opposite")});
}
