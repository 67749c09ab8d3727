#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

// A paint device that keeps only the texts drawn on it, each with where its baseline starts on
// the device, so that a test can read what a view printed (numbers, labels, glyphs) instead of
// guessing it from pixels. Everything else drawn is dropped.
class TextCapture : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPointF at;     // device coordinates of the text's origin on its baseline
        QPointF centre; // device coordinates of the middle of the text's box
        QRectF box;     // device coordinates of the text's box: its advance, ascent and descent
    };

    explicit TextCapture(const QSize &size);
    ~TextCapture() override;

    QPaintEngine *paintEngine() const override;

    QList<Text> texts() const;
    // The texts whose origin lies inside the rectangle, in drawing order.
    QStringList textsIn(const QRectF &area) const;
    QStringList allTexts() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;

    QSize deviceSize;
    std::unique_ptr<Engine> engine;
};
