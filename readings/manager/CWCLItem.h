#pragma once

#include "LayoutField.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

class CStyleManager;
class QPainter;

// One field of a layout in a field list: it carries the whole LayoutField (fonts, colours,
// texts, pictures), draws its caption on the list's item picture, and slides towards its target
// row on a 30 ms timer. A palette item stops sliding for good once it is in place. Child of its
// list widget, GUI thread; the style object is borrowed.
class CWCLItem : public QWidget
{
    Q_OBJECT
public:
    CWCLItem(CStyleManager *style, int tall, QWidget *parent);
    ~CWCLItem() override;

    // The picture that follows the pointer while the item is dragged.
    QPixmap dragPicture() const;
    bool isTall() const { return tall; }

    LayoutField field;
    QPoint target;
    bool selected = false;
    bool palette = false;

signals:
    // Every press on the item, before the list widget sees it.
    void itemSel(void *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void paintItem(QPainter &painter, bool forDrag) const;

    CStyleManager *style;
    bool tall;
    bool settled = false;
    int timer = 0;
};
