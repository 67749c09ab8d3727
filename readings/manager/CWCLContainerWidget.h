#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

class CStyleManager;
class CWCLItem;
class QDrag;
class QMimeData;

// The surface of a field list: holds the items in list order, gives each its row, and moves
// fields by drag and drop. The active kind (a layout's field order) gives its items away when
// they are dropped elsewhere; the palette kind (the available fields) hands out copies and
// swallows what is dropped on it. Items are its children. GUI thread; the style is borrowed.
class CWCLContainerWidget : public QWidget
{
    Q_OBJECT
public:
    static const char *const mimeType;

    CWCLContainerWidget(CStyleManager *style, int kind, QWidget *parent);

    void setRowMetrics(bool tall);
    // Gives every item its target row and sizes the surface to the list.
    void relayout();
    // The drag payload of an item's field.
    static QMimeData *payload(const CWCLItem *item);
    // Runs a drag to its end and gives the action the target took: the platform's drag loop.
    // Replaceable, so that a drag can be driven to a chosen target without a pointer.
    static Qt::DropAction (*runDrag)(QDrag *drag);

    // In list order; while something is dragged over the list, one entry may be null: the gap
    // where a drop would land.
    QList<CWCLItem *> items;
    CStyleManager *style;
    int rowPitch;
    int itemWidth;
    int itemHeight;
    bool active;
    bool tallRows = false;

signals:
    void itemSel(void *item);
    // A field of this list was taken by a drop elsewhere; the item is deleted right after.
    void itemTaken(void *item);

public slots:
    void OnItemSel(void *v);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void startDrag();
    void placeGap(const QPoint &position);
    void removeGap();
    CWCLItem *itemAt(const QPoint &position) const;

    QPoint pressPos;
    bool pressed = false;
};
