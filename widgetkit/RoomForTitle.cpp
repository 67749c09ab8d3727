#include "RoomForTitle.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {
// The icon, up to three buttons and the margins between them, in lines of the title font.
constexpr int decorationLines = 6;
constexpr double titleFontScale = 1.2;
} // namespace

int widthForTitle(const QWidget *window)
{
    QFont font = window->font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * titleFontScale);
    else
        font.setPixelSize(int(font.pixelSize() * titleFontScale + 0.5));
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(window->windowTitle()) + decorationLines * metrics.height();
}

void keepRoomForTitle(QWidget *window)
{
    window->setMinimumWidth(std::max(window->minimumWidth(), widthForTitle(window)));
}
