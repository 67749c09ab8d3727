/*
 * Holds a glyph's look and identity and turns presses into signals. A press, by mouse or by
 * pressAtCentre(), first emits startEvent with the identity and then mouseClick with the spot,
 * both in the parent's coordinates.
 */
#include "PainterLetter.h"

#include <QMouseEvent>
#include <QPainter>

PainterLetter::PainterLetter(const int &id, QQuickItem *parent)
    : PainterLetterCommon(parent)
    , m_id(id)
{
}

PainterLetter::PainterLetter(const QString &idStr, QQuickItem *parent)
    : PainterLetterCommon(parent)
    , m_idStr(idStr)
{
}

void PainterLetter::setGlyph(const QString &text, const QFont &font, const QColor &colour)
{
    // Setting an unchanged look costs no repaint.
    if (text == m_text && font == m_font && colour == m_colour)
        return;
    m_text = text;
    m_font = font;
    m_colour = colour;
    update();
}

int PainterLetter::id() const
{
    return m_id;
}

QString PainterLetter::idStr() const
{
    return m_idStr;
}

QString PainterLetter::text() const
{
    return m_text;
}

void PainterLetter::setMark(const QPointF &at)
{
    m_mark = at;
}

QPointF PainterLetter::mark() const
{
    return m_mark.value_or(centre());
}

void PainterLetter::pressAtCentre()
{
    // The text constructor leaves m_id at -1, so a negative id selects the signal with the text
    // id; an item built with a negative int id would send an empty text.
    if (m_id < 0)
        emit startEvent(position(), m_idStr);
    else
        emit startEvent(position(), m_id);
    emit mouseClick(position() + QPointF(width() / 2, height() / 2));
}

void PainterLetter::mousePressEvent(QMouseEvent *event)
{
    if (m_id < 0)
        emit startEvent(position(), m_idStr);
    else
        emit startEvent(position(), m_id);
    emit mouseClick(position() + event->localPos());
    event->accept();
}

void PainterLetter::paintHighlighted(QPainter *painter)
{
    QFont larger = m_font;
    // The size is truncated to whole pixels: 15 becomes 22.
    larger.setPixelSize(static_cast<int>(m_font.pixelSize() * 1.5));
    paintText(painter, larger);
}

void PainterLetter::paintNormal(QPainter *painter)
{
    paintText(painter, m_font);
}

bool PainterLetter::isHighlighted()
{
    // paint() therefore takes the normal form unless a subclass overrides this.
    return false;
}

void PainterLetter::paintText(QPainter *painter, const QFont &font)
{
    painter->setFont(font);
    painter->setBrush(QBrush(QColor(QStringLiteral("#7D7D7D")), Qt::SolidPattern));
    painter->setPen(m_colour);
    painter->drawText(paintRect, Qt::AlignCenter, m_text);
}
