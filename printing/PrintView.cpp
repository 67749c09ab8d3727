#include "PrintView.h"

#include "AppSettings.h"
#include "CReportCreator.h"
#include "CReportCreatorWin.h"
#include "CReportPE.h"
#include "CStyleManager.h"
#include "ChartItemWait.h"
#include "DefaultLayouts.h"
#include "GlobalOptions.h"
#include "LayoutCache.h"
#include "LayoutRenderer.h"
#include "Mediator.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "ReportChartData.h"
#include "ReportFolder.h"
#include "ReportPdf.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPixmapCache>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <utility>

// Marks an operation of the page as running; the outermost one, ending, runs what waited.
class PrintView::BusyScope
{
public:
    explicit BusyScope(PrintView *view) : view(view) { ++view->busyDepth; }
    ~BusyScope()
    {
        if (--view->busyDepth == 0)
            view->runDeferred();
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    PrintView *view;
};

PrintView::PrintView(QQuickItem *parent)
    : ShownPaintedItem(parent),
      layoutList(ReportFolder::path()),
      pageCache(LayoutCache::folder()),
      mediator(Mediator::instance()),
      appSettings(AppSettings::instance())
{
    // Pages cached by an earlier run show that run's person and moment: the first print page of
    // a run starts without them, so that its first showing renders the present data. Later
    // pages of the run keep the cache, which Refresh and a change of the data renew.
    static bool cacheOfThisRun = false;
    if (!std::exchange(cacheOfThisRun, true))
        pageCache.keepOnly({});
    const QString storedFile = AppSettings::printLayoutFile(*appSettings);
    const int storedIndex = AppSettings::indexPrintView(*appSettings);
    printListLayout();
    // Right after an installation the first shipped layout stays chosen. The choice is kept by
    // file name; a settings store of an older version holds only its position in the list.
    if (!layoutList.installedDefaults())
        setIndexLayout(storedFile.isEmpty() ? storedIndex : layoutList.indexOfFile(storedFile));
    ensureFolders();
    connect(mediator, &Mediator::printListLayout, this, &PrintView::printListLayout);
    connect(mediator, &Mediator::sizeChanged, this, &PrintView::repaint);
    connect(mediator, &Mediator::dataUpdate, this,
            [this](const PersonalData &, const PersonalData &, const PersonalData &, TypeUpdate type) {
                dataUpdated(type);
            });
    connect(&raster, &PreviewRaster::ready, this, [this] { update(); });
    connect(&pageCache, &PageCache::writeFailed, this, [this](const QString &key, const QString &error) {
        failedKey = key;
        showError(error);
    });
}

PrintView::~PrintView()
{
    data.reset();
    AppSettings::release();
    Mediator::release();
}

void PrintView::registerQmlType()
{
    qmlRegisterType<PrintView>("PrintView", 1, 0, "PrintView");
}

void PrintView::ensureFolders()
{
    QDir().mkpath(dataLocation());
    QDir().mkpath(pageCache.folder());
}

void PrintView::paint(QPainter *painter)
{
    if (!isVisible())
        return;
    const QImage image = raster.image();
    if (!image.isNull())
        painter->drawImage(QPointF(0, 0), image);
}

void PrintView::showPreview()
{
    update();
    if (!isVisible())
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (contentsBoundingRect().size() * ratio).toSize();
    if (showsLatestRender())
        raster.request(QStringList(), pageCache.latestPages(), pixels, ratio, GlobalOptions::ppp());
    else
        raster.request(previewPages(), {}, pixels, ratio, GlobalOptions::ppp());
}

void PrintView::itemChange(ItemChange change, const ItemChangeData &value)
{
    ShownPaintedItem::itemChange(change, value);
    if (change != ItemVisibleHasChanged)
        return;
    if (value.boolValue) {
        openedSinceCheck = true;
        showPreview();
    }
    else
        raster.clear();
}

void PrintView::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ShownPaintedItem::geometryChanged(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        showPreview();
}

bool PrintView::showsLatestRender() const
{
    return pageCache.holdsLatest(currentLayoutPath());
}

QString PrintView::currentLayoutPath() const
{
    return layoutList.chosenPath();
}

QStringList PrintView::previewPages() const
{
    return pageCache.pageFiles(currentLayoutPath());
}

bool PrintView::cacheExists() const
{
    return pageCache.hasFiles(currentLayoutPath());
}

void PrintView::setIsEdit(bool value)
{
    if (value == m_isEdit)
        return;
    m_isEdit = value;
    emit isEditChanged();
}

void PrintView::setIndexLayout(int index)
{
    if (isBusy()) {
        pendingIndex = index;
        if (index != layoutList.chosen())
            cancelRender();
        return;
    }
    if (index < 0 || index == layoutList.chosen() || layoutList.chosen() == -1)
        return;
    chooseLayout(index);
}

void PrintView::chooseLayout(int index)
{
    if (index >= layoutList.names().size())
        index = 0;
    layoutList.choose(index);
    AppSettings::setPrintLayoutFile(*appSettings, QFileInfo(currentLayoutPath()).fileName());
    dropData();
    pageCache.keepOnly(layoutList.paths());
    if (!cacheExists())
        regenerateCurrent();
    showPreview();
    emit indexLayoutChanged();
    emit operationFinised();
}

void PrintView::printListLayout()
{
    if (isBusy()) {
        listRereadPending = true;
        return;
    }
    takeReading(layoutList.read(*appSettings));
    showPreview();
}

void PrintView::takeReading(const LayoutList::Reading &reading)
{
    if (layoutList.isEmpty()) {
        showPreview();
        setIsEdit(false);
        emit listLayoutChanged();
        emit indexLayoutChanged();
        return;
    }
    setIsEdit(true);
    if (reading.namesChanged)
        emit listLayoutChanged();
    // The same position may now hold another layout (one before it was deleted): it is shown
    // as any newly chosen layout is.
    if (reading.otherLayoutAtChoice)
        chooseLayout(reading.wanted);
    else
        setIndexLayout(reading.wanted);
}

void PrintView::repaint()
{
    if (!isVisible())
        return;
    showPreview();
    if (!renderScheduled) {
        renderScheduled = true;
        QTimer::singleShot(0, this, &PrintView::renderMissing);
    }
}

void PrintView::renderMissing()
{
    renderScheduled = false;
    if (!isVisible())
        return;
    const QString key = LayoutCache::key(currentLayoutPath());
    // A page rendered a while ago shows a past present.
    const bool pastPresent = openedSinceCheck && mediator->followsPresent() && !pageCache.isMomentFree(currentLayoutPath());
    if (!isBusy()) {
        openedSinceCheck = false;
        if (pastPresent && key != failedKey) {
            dropData();
            regenerateCurrent();
        } else if (!cacheExists() && !showsLatestRender() && key != failedKey) {
            regenerateCurrent();
        }
    }
    showPreview();
}

void PrintView::cancelRender()
{
    if (!rendering)
        return;
    renderCancelled = true;
    ChartItemWait::abandonRunning();
}

void PrintView::setRenderingItem(const QString &key)
{
    if (key == m_renderingItem)
        return;
    m_renderingItem = key;
    emit renderingItemChanged();
}

bool PrintView::regenerateCurrent()
{
    const QString path = currentLayoutPath();
    if (layoutList.isEmpty() || path.isEmpty())
        return false;
    const QSize size = contentsBoundingRect().size().toSize();
    if (size.width() < 1 || size.height() < 1)
        return false;
    return regenerate(path);
}

bool PrintView::regenerate(const QString &path)
{
    return render(path).rendered;
}

LayoutRenderer::Result PrintView::render(const QString &path)
{
    BusyScope busy(this);
    ensureChartData();
    ChartItemWait::resumeWaiting();
    rendering = true;
    renderCancelled = false;
    data->itemStarted = [this](const QString &key) { setRenderingItem(key); };
    LayoutRenderer::Result result = LayoutRenderer::record(path, data.get());
    data->itemStarted = nullptr;
    rendering = false;
    setRenderingItem(QString());
    ChartItemWait::resumeWaiting();
    ++renderCount;
    pageCache.keepOnly(layoutList.paths());
    pageCache.forgetLatest();
    if (renderCancelled) {
        // Asked for again when next wanted, without a note: nobody waits for it any more.
        renderCancelled = false;
        return LayoutRenderer::Result();
    }
    if (result.rendered) {
        failedKey.clear();
        // A render with an item that had no result is shown, never cached, and the older cache
        // goes with it (it no longer shows the present data).
        pageCache.keep(path, result);
    } else {
        failedKey = LayoutCache::key(path);
        showError(result.error);
    }
    return result;
}

void PrintView::dropData()
{
    if (!data)
        return;
    // Freed on a worker: the caches of an extreme layout (decades of periods, the series of a
    // graph of many points) take a tenth of a second to free. Nothing else points to it any more.
    std::shared_ptr<ReportChartData> old(data.release());
    QThreadPool::globalInstance()->start(QRunnable::create([old = std::move(old)]() mutable { old.reset(); }));
}

void PrintView::ensureChartData()
{
    if (!data)
        data = std::make_unique<ReportChartData>(mediator->chartData());
}

void PrintView::resetData()
{
    dropData();
    if (!layoutList.isEmpty() && regenerateCurrent())
        showPreview();
}

void PrintView::refresh()
{
    if (isBusy())
        return;
    resetData();
    emit operationFinised();
}

void PrintView::saveReport()
{
    if (isBusy())
        return;
    QString path;
    {
        BusyScope busy(this);
        QFileDialog dialog(nullptr, tr("Save Report"), documentsLocation(), tr("PDF files (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    if (path.isEmpty()) {
        emit operationFinised();
        return;
    }
    saveReportTo(path);
}

bool PrintView::saveReportTo(const QString &path)
{
    if (isBusy())
        return false;
    bool written = false;
    {
        BusyScope busy(this);
        const QString target = ReportPdf::withPdfSuffix(path);
        const QString layout = currentLayoutPath();
        // The report is rendered anew with the present data; an existing file is only replaced
        // by a whole PDF.
        dropData();
        const LayoutRenderer::Result rendered = layout.isEmpty() ? LayoutRenderer::Result() : render(layout);
        if (rendered.rendered) {
            QString error;
            // A large report takes a while to write: the window goes on answering meanwhile.
            written = ReportPdf::writeOffThread(target, rendered.pages, &error);
            if (!written)
                showError(tr("The report could not be saved to \"%1\": %2").arg(target, error));
        }
        if (written)
            QDesktopServices::openUrl(QUrl::fromLocalFile(target));
        showPreview();
    }
    emit operationFinised();
    return written;
}

void PrintView::editLayout(const QString &name)
{
    if (isBusy())
        return;
    const QString path = layoutList.path(name);
    if (path.isEmpty())
        return;
    bool saved = false;
    {
        BusyScope busy(this);
        // The designer starts from the application's data; the file adds the report's own.
        ReportChartData designerData(mediator->chartData());
        CStyleManager style{QString()};
        CReportCreatorWin window(&designerData, &style, 1);
        QString reason;
        if (!window.creator()->openFile(path, &reason)) {
            showError(reason);
            return;
        }
        window.creator()->placeOver(mediator->windowGeometry());
        window.exec();
        saved = window.creator()->isSaved();
    }
    // The designer's widgets had the style cache pictures of their controls; the main window
    // draws through the scene graph and needs none (the heap goes back after the closing click).
    QPixmapCache::clear();
    const int rendersBefore = renderCount;
    printListLayout();
    // A layout saved under a new name has been chosen and rendered by the list already.
    if (saved && renderCount == rendersBefore)
        regenerateCurrent();
    showPreview();
}

void PrintView::newLayout()
{
    if (isBusy())
        return;
    {
        BusyScope busy(this);
        // A new report starts from the application's data, never from a layout read before.
        ReportChartData designerData(mediator->chartData());
        CStyleManager style{QString()};
        CReportCreatorWin window(&designerData, &style, 1);
        window.creator()->placeOver(mediator->windowGeometry());
        window.creator()->refresh();
        // The page proposed is the sheet the report's PDF is written on.
        window.creator()->setNewReportPaper(ReportPdf::defaultPaper().pageSize());
        const QPoint corner = window.pos();
        window.creator()->OnProperties(corner.x(), corner.y(), true);
        if (window.creator()->pageDialogResult() == 0)
            window.exec();
    }
    QPixmapCache::clear();
    printListLayout();
}

void PrintView::deleteLayout(const QString &name)
{
    if (isBusy())
        return;
    {
        BusyScope busy(this);
        CStyleManager style{QString()};
        const QString text = tr("Do you want to remove") + QStringLiteral(" \"") + QFileInfo(name).fileName()
                             + QStringLiteral("\"?");
        if (askQuestion(&style, tr("Question"), text, nullptr) != 0)
            return;
        const QString path = layoutList.path(name);
        if (path.isEmpty())
            return;
        const QStringList pages = pageCache.pageFiles(path);
        if (!QFile::remove(path)) {
            showError(tr("The layout \"%1\" could not be removed.").arg(path));
            return;
        }
        for (const QString &page : pages)
            QFile::remove(page);
    }
    printListLayout();
}

void PrintView::showError(const QString &text)
{
    BusyScope busy(this);
    CStyleManager style{QString()};
    showMessage(&style, tr("Error"), text, nullptr);
}

void PrintView::dataUpdated(TypeUpdate type)
{
    if (type != UpdateAll)
        return;
    if (isBusy()) {
        staleRendersPending = true;
        return;
    }
    dropStaleRenders();
}

void PrintView::dropStaleRenders()
{
    dropData();
    pageCache.dropAll();
    // The preview shown, of another partner's name or another moment, goes at once; the
    // render of the present data follows.
    repaint();
}

void PrintView::runDeferred()
{
    if (staleRendersPending) {
        staleRendersPending = false;
        dropStaleRenders();
    }
    if (listRereadPending) {
        listRereadPending = false;
        printListLayout();
    }
    if (pendingIndex >= 0 && !isBusy()) {
        const int index = pendingIndex;
        pendingIndex = -1;
        setIndexLayout(index);
    }
}
