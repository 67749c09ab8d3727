/*
 * Turns mouse input into signals: a press emits its position, then a copy of the colour, and moves
 * emit positions until the release.
 */
#include "CModLabel.h"

#include <QMouseEvent>

CModLabel::CModLabel(QWidget *parent) : QLabel(parent) {}

void CModLabel::mousePressEvent(QMouseEvent *event)
{
    pressed = true;
    emit signalClick(event->pos());
    QColor pressedColor(color);
    emit signalClick(pressedColor);
}

void CModLabel::mouseReleaseEvent(QMouseEvent *)
{
    pressed = false;
}

void CModLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (pressed)
        emit signalClick(event->pos());
}
