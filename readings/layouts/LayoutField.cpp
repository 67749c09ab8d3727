/*
 * Builds a field's tables at full size and compares two fields by value, tables included.
 */
#include "LayoutField.h"

LayoutField::LayoutField()
{
    topUp();
}

void LayoutField::topUp()
{
    // Flag groups are added together with text groups: 48 text groups gain two of each, with empty
    // pairs and true flags.
    while (texts.size() < groupCount) {
        texts.append(QList<QPair<QString, QString>>());
        for (int entry = 0; entry < entryCount; ++entry)
            texts.last().append(QPair<QString, QString>());
        defaultFlags.append(QList<bool>());
        for (int entry = 0; entry < entryCount; ++entry)
            defaultFlags.last().append(true);
    }
    while (images.size() < groupCount)
        images.append(QImage());
}

bool operator==(const LayoutField &a, const LayoutField &b)
{
    // Pictures are compared by content, after the cheaper members have had their chance to differ.
    return a.id == b.id && a.title == b.title && a.reportType == b.reportType && a.headerFont == b.headerFont
        && a.contentFont == b.contentFont && a.headerColor == b.headerColor && a.contentColor == b.contentColor
        && a.useDefault == b.useDefault && a.texts == b.texts && a.images == b.images
        && a.defaultFlags == b.defaultFlags && a.caption == b.caption;
}
