#pragma once

#include "SelectionFade.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QTransform>
#include <QVector>

class CREPageItem;
class CStyleManager;
class QDataStream;
class QLabel;
class ReportChartData;
class ReportDocument;
class ReportPage;
struct ReportPaintOptions;
struct ReportResources;

// The page editor of the report designer and the owner of the report it edits. It shows the
// current page at a zoom (viewport pixels per page unit, 0.2 to 2.0, 0.75 being "100%") on a
// dark field with a shaded border, the grid, the items and the selection frame with its
// handles; a press selects the topmost frame under the pointer, and drags move, resize or
// rotate it or pan its content, snapped to the grid and kept on the page. Dropping a field-tree
// entry emits itemDropped for the designer window, which creates the item through addFieldItem
// or addImageItem.
// Owns the document (pages, items), the resources and the paint options; the data source and
// the style object are borrowed. GUI thread only.
class CReportPE : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum Mode { Idle, PanContent, Move, Rotate, ResizeProportional, ResizeRefit };
    static constexpr double zoomNormal = 0.75;
    static constexpr double zoomMinimum = 0.2;
    static constexpr double zoomMaximum = 2.0;

    CReportPE(ReportChartData *chartData, CStyleManager *style, int editMode, QWidget *parent = nullptr);
    ~CReportPE() override;

    ReportDocument &document() { return *doc; }
    const ReportDocument &document() const { return *doc; }
    ReportPage *currentPage() const;
    ReportResources *resources() const { return itemResources; }
    ReportPaintOptions *paintOptions() const { return options; }
    ReportChartData *chartData() const { return data; }
    bool editFlag() const { return edit; }
    double zoom() const { return zoomFactor; }
    Mode mode() const { return interaction; }
    const QVector<SelectionFade> &fades() const { return fadeList; }

    void newDocument();
    void clearDocument();
    // The report file (".qkl" layout) written to or read from a stream: 0, or -1 for a document
    // without a page, a failed stream or a refused file (which leaves a new document). A read
    // document is shown at 100 %.
    int save(QDataStream &stream);
    int load(QDataStream &stream);

    // A frame with a caption content item carrying text, w x h page units, placed at the page
    // point under the viewport position and kept on the page; null without a current page.
    CREPageItem *addFieldItem(const QString &text, const QPoint &pos, const QSize &size);
    // The same with a picture content item sized to a quarter of the page; null for a null
    // image, and for one with which the layout's pictures would be too large to read again
    // (ReportFile::picturesFit). A picture larger than 1024 pixels is first reduced, in the
    // caller's image too.
    CREPageItem *addImageItem(QImage *image, const QPoint &pos);
    // Asks, then deletes the selected frames of the current page.
    void deleteSelected();

    void updateView();
    QPointF pageOrigin() const;
    QTransform viewTransform() const;
    QPointF snapToGrid(double x, double y, int snap) const;
    void updateCornerBox();

signals:
    // A field-tree entry dropped at a viewport position, with the keys held at the drop.
    void itemDropped(QPoint pos, Qt::KeyboardModifiers modifiers);
    void selectionChanged();

public slots:
    void OnZoomIn();
    void OnZoomOut();
    void OnGrid();
    void OnSnap();
    void OnBoundaries();
    void moveToFrontSelItems();
    void moveToBackSelItems();
    void OnZoomNormal();

protected:
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Moves the selected frames to the top of the stack (front) or to its bottom.
    void moveSelItemsToEnd(bool front);
    void updateScrollRanges();
    CREPageItem *createFrame(const QPointF &pagePoint, double w, double h, CREPageItem *content);
    void paintPageBorder(QPainter &painter) const;
    void paintSelection(QPainter &painter);
    bool hasFade(const CREPageItem *item) const;
    void dropFadesOf(const CREPageItem *item);

    // Mouse: one step of the current drag, then, when finishing, back to idle.
    void press(QMouseEvent *event);
    void trackMouse(QMouseEvent *event, bool finishing);
    void startDrag(Mode newMode, const QPointF &p, int handle);
    void hover(const QPointF &p);
    void panStep(const QPointF &p);
    void moveStep(const QPointF &p);
    void rotateStep(const QPointF &p, bool finishing);
    void resizeStep(const QPointF &p);
    QVector<QRectF> activeHandles() const;
    QPointF toPage(const QPoint &viewportPoint) const;

    ReportChartData *data;
    CStyleManager *style;
    const bool edit;
    ReportResources *itemResources;
    ReportPaintOptions *options;
    ReportDocument *doc;

    QVector<SelectionFade> fadeList;
    QTimer fadeTimer;
    const double margin = 10.0;
    double zoomFactor = zoomNormal;
    QString imageFolder;
    QLabel *cornerBox;
    QImage cornerBoxPicture;
    QImage cornerLinePicture;
    bool cornerBoxShown = false;
    bool cornerBoxFull = false;

    // The drag.
    CREPageItem *activeItem = nullptr;
    QTransform startTransform;
    double startAngle = 0.0;
    QPainterPath startOutline;
    Mode interaction = Idle;
    QPointF pressPoint;
    QRectF startRect;
    int handleIndex = 0;
    QPointF lastPointer;
    QPoint pressPosition; // viewport pixels
    bool pointerMoved = false;
    int acceptedTurn = 0; // degrees of the last rotation step that fitted the page
};
