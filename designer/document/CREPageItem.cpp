/*
 * Sets up an item with its default font and deletes the content it owns at the end.
 */
#include "CREPageItem.h"

#include "ReportItemType.h"

namespace {
QFont defaultItemFont()
{
    QFont font(QStringLiteral("Arial"), 10, QFont::Normal, false);
    // A pixel size replaces the 10 points given above.
    font.setPixelSize(11);
    return font;
}
} // namespace

CREPageItem::CREPageItem(ReportChartData *data, bool designMode, QObject *parent)
    : QObject(parent), chartData(data), font(defaultItemFont()), designMode(designMode)
{
}

CREPageItem::~CREPageItem()
{
    delete content;
    content = nullptr;
}

bool CREPageItem::isFrame() const
{
    return type == ItemFrame;
}
