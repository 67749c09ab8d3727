#pragma once

#include "PainterLetterCommon.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// One clickable glyph (or a short text) over the chart wheel, the aspect grid or the map.
// It knows which point, sign or aspect it stands for by an int id or, for aspects, a text id.
class PainterLetter : public PainterLetterCommon
{
    Q_OBJECT
public:
    PainterLetter(const int &id, QQuickItem *parent);
    PainterLetter(const QString &idStr, QQuickItem *parent);

    void setGlyph(const QString &text, const QFont &font, const QColor &colour);

    int id() const;
    QString idStr() const;
    QString text() const;

    // The spot, in the parent's coordinates, that the glyph stands for: the mark of its point's
    // degree when the glyph stands aside of it in a crowd; the glyph's centre unless set.
    void setMark(const QPointF &at);
    QPointF mark() const;

    // What a press in the glyph's centre does (its view names it in the tooltip): the keyboard's
    // press of the glyph it chose.
    void pressAtCentre();

signals:
    // pos: the item's top-left corner in its parent's coordinates.
    void startEvent(QPointF pos, int id);
    void startEvent(QPointF pos, QString idStr);
    // The press point in the parent's coordinates.
    void mouseClick(QPointF posClick);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintHighlighted(QPainter *painter) override;
    void paintNormal(QPainter *painter) override;
    bool isHighlighted() override;

private:
    void paintText(QPainter *painter, const QFont &font);

    QString m_text;
    QColor m_colour;
    QFont m_font;
    int m_id = -1;
    QString m_idStr;
    std::optional<QPointF> m_mark;
};
