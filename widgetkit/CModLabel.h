#pragma once

#include <QColor>
#include <QLabel>

// A label that reports presses: the press position (and, while the button is held, every
// position of a drag) and its own colour. The colour dialog builds its basic-colour cells, its
// hue-and-saturation field and its value strip from it. GUI thread; owned by its parent widget.
class CModLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CModLabel(QWidget *parent = nullptr);

    // Set directly by the owner; reported by every press.
    QRgb color = 0;

signals:
    void signalClick(QPoint pos);
    void signalClick(QColor &color);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool pressed = false;
};
