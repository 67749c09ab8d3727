#pragma once

#include "LayoutList.h"
#include "LayoutRenderer.h"
#include "PageCache.h"
#include "PreviewRaster.h"
#include "ShownPaintedItem.h"
#include "TypeUpdate.h"

#include <QString>
#include <QStringList>

#include <memory>

class AppSettings;
class Mediator;
class ReportChartData;

// The main window's print page, QML type PrintView 1.0: the report layouts of the user's layout
// folder (LayoutList), the preview of the chosen one drawn from its page cache (PageCache), the designer opened to edit or create a layout, deleting a layout,
// rendering it anew with the present data, and saving it as PDF. The cache outlives a run, but a
// run's first print page shows none of an earlier run's pages, and a change of the application's
// data (a full update of the Mediator) drops every cached page: a page shown is rendered anew at
// once, the others when next shown.
// Rendering runs chart items that wait in nested event loops (the window goes on answering while
// they wait; the item being painted is shown), and the designer and the message boxes run modal
// loops, so the page's own operations can be asked for again while one runs: a
// change of the layout list or of the chosen layout waits until the running operation has ended,
// and refresh, save, edit, new and delete are refused meanwhile; choosing another layout or leaving
// the page cancels a running render; the data source is never deleted under a running operation.
// The preview's sheets are drawn on a worker (PreviewRaster) from the pages of the latest render
// or the cache files; the paint only copies the finished image, and leaving the page drops it.
// GUI thread (paint also on the render thread, while the GUI thread waits); owns the data source
// (one it lets go of is freed on a pooled worker) and holds one use of the Mediator and of the
// settings store.
class PrintView : public ShownPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(int indexLayout READ indexLayout WRITE setIndexLayout NOTIFY indexLayoutChanged)
    Q_PROPERTY(QStringList listLayout READ listLayout NOTIFY listLayoutChanged)
    Q_PROPERTY(bool isEdit READ isEdit WRITE setIsEdit NOTIFY isEditChanged)
    // The chart item a running render is painting ("Chart", "Grid", ...); empty when none runs.
    Q_PROPERTY(QString renderingItem READ renderingItem NOTIFY renderingItemChanged)

public:
    explicit PrintView(QQuickItem *parent = nullptr);
    ~PrintView() override;

    static void registerQmlType();

    void paint(QPainter *painter) override;

    int indexLayout() const { return layoutList.chosen(); }
    void setIndexLayout(int index);
    QStringList listLayout() const { return layoutList.names(); }
    bool isEdit() const { return m_isEdit; }
    void setIsEdit(bool value);
    QString renderingItem() const { return m_renderingItem; }
    // Whether a render is running (its items wait for their calculations).
    bool isRendering() const { return rendering; }

    // Ends a running render at once, its result dropped (the page was left, another layout
    // chosen); nothing else happens when none runs.
    Q_INVOKABLE void cancelRender();

    Q_INVOKABLE void editLayout(const QString &name);
    Q_INVOKABLE void newLayout();
    Q_INVOKABLE void deleteLayout(const QString &name);
    Q_INVOKABLE void refresh();
    // Asks for a file name, then saveReportTo.
    Q_INVOKABLE void saveReport();
    // Renders the chosen layout with fresh data and writes it as PDF to path (".pdf" appended
    // when missing) on a worker, the window answering meanwhile, then opens the file; a failure
    // is shown in a box. False when nothing was written, also when another operation is running.
    bool saveReportTo(const QString &path);

    // Whether an operation of the page is running.
    bool isBusy() const { return busyDepth > 0; }
    // The path of the chosen layout's file; empty when there is none.
    QString currentLayoutPath() const;
    // The cached pages of the chosen layout, as the preview draws them.
    QStringList previewPages() const;
    // Whether the preview of the latest sheets is still being drawn (on its worker).
    bool isPreviewPending() const { return raster.isPending(); }
    // The data source of the next render and designer; null until one is needed.
    ReportChartData *chartData() const { return data.get(); }

public slots:
    // Draws the preview (visible only); a chosen layout without a cache is rendered right after
    // the caller has returned, so that a page switch that asks for it is not held up. So is, on
    // opening the page while the moment follows the clock, a cached layout that shows the moment
    // (or that has not been rendered since the start).
    void repaint();
    // Reads the layout folder anew (installing the shipped layouts first on a new version).
    void printListLayout();

signals:
    void indexLayoutChanged();
    void listLayoutChanged();
    void isEditChanged();
    void renderingItemChanged();
    // A long operation of the page has ended.
    void operationFinised();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    class BusyScope;
    friend class BusyScope;

    // Acts on a new reading of the layout folder.
    void takeReading(const LayoutList::Reading &reading);
    // Has the sheets of the chosen layout drawn anew for the preview (visible only); the paint
    // shows them once drawn.
    void showPreview();
    // The chosen layout becomes index: new data source, stale cache files gone, cache made.
    void chooseLayout(int index);
    bool cacheExists() const;
    void renderMissing();
    void setRenderingItem(const QString &key);
    bool showsLatestRender() const;
    bool regenerateCurrent();
    bool regenerate(const QString &path);
    // Renders the layout and has its cache written; a failure is shown in a box.
    LayoutRenderer::Result render(const QString &path);
    void resetData();
    // Lets go of the data source (the next render makes a new one).
    void dropData();
    void ensureChartData();
    void ensureFolders();
    void showError(const QString &text);
    // The work that waited for the running operation.
    void runDeferred();
    // A full update of the Mediator: every render so far shows the data before it.
    void dataUpdated(TypeUpdate type);
    void dropStaleRenders();

    PreviewRaster raster;
    LayoutList layoutList;
    PageCache pageCache;
    bool m_isEdit = false;
    QString m_renderingItem;
    bool rendering = false;
    bool renderCancelled = false;
    bool renderScheduled = false;

    Mediator *mediator;
    AppSettings *appSettings;
    std::unique_ptr<ReportChartData> data;
    int busyDepth = 0;
    bool listRereadPending = false;
    // The data changed while an operation ran, which holds the data source.
    bool staleRendersPending = false;
    int pendingIndex = -1;
    int renderCount = 0;
    // The cache a failed render was for: not tried again without being asked.
    QString failedKey;
    // The page has been opened since the last check for a cache that shows a past present.
    bool openedSinceCheck = false;
};
