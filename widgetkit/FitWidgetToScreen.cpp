/*
 * Clamps a window's position, frame included, to the available area of its screen without resizing
 * it.
 */
#include "FitWidgetToScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void fitWidgetToScreen(QWidget *widget)
{
    if (!widget)
        return;
    int x = widget->x();
    int y = widget->y();
    // The window's frame lies on the screen too.
    const int w = widget->frameGeometry().width();
    const int h = widget->frameGeometry().height();

    // A window whose centre lies on no screen uses the one Qt assigns it.
    QScreen *screen = QGuiApplication::screenAt(widget->geometry().center());
    if (!screen)
        screen = widget->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();

    if (x + w > area.right())
        x = area.right() - w;
    if (y + h > area.bottom())
        y = area.bottom() - h;
    // Checked after the right edge: 2000 pixels on a 1920-pixel screen give -81, then 0.
    if (x < area.left())
        x = area.left();
    if (y < area.top())
        y = area.top();
    if (x != widget->x() || y != widget->y())
        widget->move(x, y);
}
