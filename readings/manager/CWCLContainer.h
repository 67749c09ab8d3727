#pragma once

#include <QScrollArea>

class CStyleManager;
class CWCLContainerWidget;

// The scroll area around one field list; it keeps the list as tall as its viewport and its own
// width fitted to the list. Owns the list widget; GUI thread; the style is borrowed.
class CWCLContainer : public QScrollArea
{
    Q_OBJECT
public:
    // kind 1: a layout's field order; kind 0: the palette of available fields.
    CWCLContainer(CStyleManager *style, QWidget *parent, int kind);

    CWCLContainerWidget *list() const { return listWidget; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CWCLContainerWidget *listWidget;
};
