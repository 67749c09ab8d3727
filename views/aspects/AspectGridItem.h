#pragma once

#include "Aspect.h"
#include "PainterLetterCommon.h"
#include "Planet.h"

#include <QColor>
#include <QString>

// One aspect cell of the on-screen aspect grid: the aspect's glyph in its colour over the
// grid's picture. It reports a press (with its corner in the grid) and the release (with its
// column point and aspect) to the grid, which tells a click from a held press. The grid owns
// it as a child item, places it on every paint and deletes it when its aspect is gone.
// GUI thread.
class AspectGridItem : public PainterLetterCommon
{
    Q_OBJECT
public:
    // key: the grid's aspect key, fixed for the cell's life.
    AspectGridItem(const QString &key, const Planet &planet, const Aspect &aspect, const QString &glyph,
                   const QColor &colour, QQuickItem *parent);

    // Replaces what the cell shows; the geometry set right after repaints it.
    void setData(const Planet &planet, const Aspect &aspect, const QString &glyph, const QColor &colour);

    QString key() const { return m_key; }
    Aspect aspect() const { return m_aspect; }
    Planet planet() const { return m_planet; }
    QString glyph() const { return m_glyph; }
    QColor colour() const { return m_colour; }

signals:
    void itemData(Planet planet, Aspect aspect);
    // pos: the cell's top-left corner in the grid.
    void enteredArea(QPointF pos, Aspect aspect);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintHighlighted(QPainter *painter) override;
    void paintNormal(QPainter *painter) override;
    bool isHighlighted() override;

private:
    void paintGlyph(QPainter *painter, double sizeDivisor);

    Planet m_planet;
    Aspect m_aspect;
    QString m_glyph;
    QColor m_colour;
    const QString m_key;
    bool pressed = false;
};
