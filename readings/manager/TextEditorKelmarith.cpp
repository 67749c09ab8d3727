/*
 * Fills one list with a heading and twelve signs or houses, and turns the chosen row straight into
 * the entry's group and default-text prefix.
 */
#include "TextEditorKelmarith.h"

#include "FormatDateTime.h"
#include "ZodiacSign.h"

#include <QComboBox>

TextEditorKelmarith::TextEditorKelmarith(CStyleManager *style, QList<QList<QPair<QString, QString>>> *texts,
                                         QList<QImage> *images, QList<QList<bool>> *defaultFlags,
                                         QMap<QString, QString> defaultTexts, int fieldId, QWidget *parent)
    : TextEditorInterface(style, texts, images, defaultFlags, std::move(defaultTexts), fieldId, parent)
{
    listBoxExtra->hide();
    listBoxSubExtra->hide();
    const bool houses = fieldId >= 16 && fieldId <= 30;
    QStringList items{QStringLiteral("Heading")};
    for (int index = 0; index < 12; ++index)
        items << (houses ? QStringLiteral("%1house").arg(index + 1) : capitalize(zodiacSignAt(index).name));
    listBox->addItems(items);
}

TextEditorInterface::Entry TextEditorKelmarith::selectedEntry() const
{
    // An empty list reports index -1, which counts as the heading. Row 3, the third sign or house,
    // gives group 3, pair 0 and prefix "3;0".
    const int group = std::max(0, listBox->currentIndex());
    return {group, 0, QStringLiteral("%1;0").arg(group)};
}
