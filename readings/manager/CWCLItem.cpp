#include "CWCLItem.h"

#include "CStyleManager.h"
#include "GlobalOptions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Half the remaining distance, rounded away from zero, so an item always arrives.
int slideStep(int distance)
{
    return distance > 0 ? (distance + 1) / 2 : (distance - 1) / 2;
}

} // namespace

CWCLItem::CWCLItem(CStyleManager *style, int tall, QWidget *parent)
    : QWidget(parent), style(style), tall(tall != 0)
{
    timer = startTimer(30, Qt::CoarseTimer);
}

CWCLItem::~CWCLItem()
{
    if (timer)
        killTimer(timer);
}

QPixmap CWCLItem::dragPicture() const
{
    QPixmap picture(size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintItem(painter, true);
    return picture;
}

void CWCLItem::mousePressEvent(QMouseEvent *event)
{
    emit itemSel(this);
    // Left unaccepted, so the list widget gets the press and can start a drag.
    event->ignore();
}

void CWCLItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintItem(painter, false);
}

void CWCLItem::paintItem(QPainter &painter, bool forDrag) const
{
    const QRect whole = rect();
    if (forDrag)
        painter.fillRect(whole, QColor(0x20, 0x20, 0x20));
    const QString folder = style ? style->imageFolder : QString();
    QSvgRenderer background(folder + (tall ? QStringLiteral("lmitem_b.svg") : QStringLiteral("lmitem.svg")));
    if (background.isValid())
        background.render(&painter, whole);
    // Every caption reads on the item's dark picture (#3a3a3a-#262626); the chosen one is white,
    // the others the light grey of the dialog's texts (5.4:1 and more), never a grey that looks
    // disabled.
    painter.setPen(selected ? QColor(0xFE, 0xFE, 0xFE) : QColor(0xB4, 0xB4, 0xB4));
    painter.setFont(GlobalOptions::baseFont());
    painter.drawText(QRect(1, 1, width() - 2, height() - 5), Qt::AlignCenter, field.title);
}

void CWCLItem::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timer || settled)
        return;
    const int dx = slideStep(target.x() - x());
    const int dy = slideStep(target.y() - y());
    if (dx != 0 || dy != 0)
        move(x() + dx, y() + dy);
    else if (palette) {
        settled = true;
        killTimer(timer);
        timer = 0;
    }
}
