/*
 * Fills the lists of the transit editor and turns their current indexes into the stored entry and
 * the key prefix of its default text. A choice in the first list refills the second, and the third
 * shows only for a point with the second at its heading. The list positions are themselves the
 * entry numbers, so the order in which items are added must match the stored texts.
 */
#include "TextEditorTransit.h"

#include "FormatDateTime.h"
#include "Planets.h"

#include <QComboBox>
#include <QCoreApplication>

namespace {

constexpr int pointGroups = 15;

bool isPointGroup(int group)
{
    return group >= 1 && group <= pointGroups;
}

} // namespace

TextEditorTransit::TextEditorTransit(CStyleManager *style, QList<QList<QPair<QString, QString>>> *texts,
                                     QList<QImage> *images, QList<QList<bool>> *defaultFlags,
                                     QMap<QString, QString> defaultTexts, int fieldId, QWidget *parent)
    : TextEditorInterface(style, texts, images, defaultFlags, std::move(defaultTexts), fieldId, parent)
{
    listBoxSubExtra->hide();
    // The points in the order of the transit default texts: group n is the n-th point listed.
    QStringList items{QStringLiteral("Header")};
    const QList<int> points = Planets::listPlanets();
    for (int point : points)
        items << capitalize(Planets::keyName(point));
    for (int house = 1; house <= 12; ++house)
        items << QStringLiteral("%1house").arg(house);
    listBox->addItems(items);
    listBoxSubExtra->addItems({QCoreApplication::translate("TextEditor", "Heading"),
                               QCoreApplication::translate("TextEditor", "Adverse"),
                               QCoreApplication::translate("TextEditor", "Harmonic")});
}

TextEditorInterface::Entry TextEditorTransit::selectedEntry() const
{
    const int group = std::max(0, listBox->currentIndex());
    const int extra = std::max(0, listBoxExtra->currentIndex());
    const int subExtra = listBoxSubExtra->currentIndex();
    // The header is the field's own text, kept in the first entry, whose default text the
    // transit default texts hold under "0;0".
    if (group == 0)
        return {0, 0, QStringLiteral("0;0")};
    // Positions 0-2 of a point are its heading, adverse and harmonic texts, so aspects start at 3:
    // Sextile, index 2, of group 4 gives position 4 with prefix "4;2".
    if (extra > 0)
        return {group, extra + 2, QStringLiteral("%1;%2").arg(group).arg(extra)};
    if (!isPointGroup(group) || subExtra < 0)
        return {group, 0, QStringLiteral("%1;%2").arg(group).arg(extra)};
    // Harmonic, index 2, of group 4 gives position 2 with prefix "4;0;2"; the middle 0 keeps it
    // apart from the aspect prefix "4;2".
    return {group, subExtra, QStringLiteral("%1;0;%2").arg(group).arg(subExtra)};
}

void TextEditorTransit::listBoxChanged(int index)
{
    listBoxSubExtra->setVisible(isPointGroup(index));
    listBoxSubExtra->setCurrentIndex(listBoxSubExtra->count() > 0 ? 0 : -1);
    listBoxExtra->clear();
    // The word in the item text marks a house, so these items must keep "house" untranslated.
    if (index == 0 || listBox->currentText().contains(QLatin1String("house"))) {
        listBoxExtra->addItem(QStringLiteral("Heading"));
        return;
    }
    for (const char *item : {"Heading", "Conjunct", "Sextile", "Square", "Trine", "Opposite"})
        listBoxExtra->addItem(QCoreApplication::translate("TextEditor", item));
}

void TextEditorTransit::listBoxExtraChanged(int index)
{
    listBoxSubExtra->setVisible(index == 0 && isPointGroup(listBox->currentIndex()));
    listBoxSubExtra->setCurrentIndex(listBoxSubExtra->count() > 0 ? 0 : -1);
}
