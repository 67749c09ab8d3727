#pragma once

#include "Background.h"
#include "ui_CReportCreator.h"

#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <memory>

class CPropertiesWidget;
class CREPageItem;
class CReportPE;
class CStyleManager;
class QDialog;
class QIODevice;
class QTreeWidgetItem;
class ReportChartData;

// The form of the report designer, "Graphics Charts Creator": the page editor with its tool
// buttons (zoom, grid, snapping, outlines, page properties, delete, stacking) and the buttons
// "Close" and "Save", and a side panel with the field tree whose entries are dragged onto the
// page, below it the report's global properties and, last, the properties of the selected item,
// which a change writes straight back into the item. It runs the page properties and background dialogs, saves the report as
// <report folder>/<report name>.qkl through a temporary file, and asks before a changed report is
// closed unsaved.
// Lives in a CReportCreatorWin (its parent); owns the page editor (and through it the report);
// the data source and the style object are borrowed. GUI thread only.
class CReportCreator : public QWidget, public Ui::ReportCreator
{
    Q_OBJECT
public:
    CReportCreator(ReportChartData *chartData, CStyleManager *style, int editMode, QDialog *host);
    ~CReportCreator() override;

    CReportPE *pageEditor() const { return editor; }
    // Reads the layout file whole and shows it; the file becomes the one a save replaces. A file
    // that cannot be read whole (missing, damaged, of a newer version) leaves a new report
    // without a file, gives false and says why in *reason.
    bool openFile(const QString &path, QString *reason);
    QString file() const { return currentFile; }
    // Sizes the window for its grids (most of the available screen) and centres it on the
    // screen that holds the centre of opener (the primary screen for an empty rectangle).
    void placeOver(const QRect &opener);
    int pageDialogResult() const { return pageResult; }
    // The paper the page of a new report is proposed on: the sheet its PDF will be written on,
    // which the opener knows (Letter until it says).
    void setNewReportPaper(const QPageSize &paper) { newReportPaper = paper; }
    bool isSaved() const { return saved; }
    // Whether the report differs from what it was when read, last saved or, for a report without
    // a file, first shown. Both sides are the bytes this program would write, so a file of an
    // older version read unchanged is no change.
    bool isModified() const;
    // Also shows the data source's state anew in the global properties.
    void refresh();
    void enableToolButtons();
    // The global properties: the report's returns, whether it uses its own data, and that data.
    void fillGlobalProperties();

    // Applies the "Field" choice of the grid's row to a text item: a chart name or one of the
    // keys "#text", "#pagenumber", "#date", "#dbname" with their texts and flags. Sets *rebuild
    // when the item's key changed.
    void applyFieldChoice(CREPageItem *item, CPropertiesWidget *grid, int row, bool *rebuild);

    // The report file written to a device; false when the device refused any of it.
    static bool writeReport(CReportPE *editor, QIODevice *device);

    QList<QTreeWidgetItem *> fieldItems;
    QStringList chartNames;
    background chosenBackground;

public slots:
    void OnCancel();
    // Saves and keeps the window open; a save that fails says so. True when saved.
    bool OnOk();
    void OnProperties(int xr = -1, int yr = -1, bool isValid = false);
    void slotOnBackground();
    void OnDelete();
    // Makes the item of the selected field-tree entry at a viewport position; a chart dropped
    // with Alt held gets a caption naming it.
    void OnAddField(QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The item grid shows the rows of the one selected item; it is empty otherwise.
    void OnPageSelectionChanged();
    // The item grid built anew for the selected item.
    void rebuildItemGrid();
    // The item grid's rows written back into the selected item.
    void OnPropertyChanged();
    // The page drawn again with the changed report data.
    void OnGlobalPropertyChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupToolButtons();
    void buildFieldTree();
    void fitSidePanel();
    void markUnmodified();
    // The close question: 0 save, 1 discard, -1 stay.
    int askToSave();
    QByteArray documentBytes() const;
    // The layout file as read, written anew without its thumbnail; empty when it does not read.
    QByteArray bytesAsRead() const;
    void refuseSave(const QString &reason);
    // Tells that a picture was not placed: the layout would be too large to be read again.
    void refusePicture();
    void addChartItem(const QString &name, QPoint pos, bool withCaption);
    void addDataField(int id, QPoint pos);
    void addImage(QPoint pos);

    QDialog *host;
    ReportChartData *chartData;
    CStyleManager *style;
    int editMode;
    CReportPE *editor = nullptr;
    QString imageFolder;
    QString currentFile;
    int pageResult = -1;
    QPageSize newReportPaper{QPageSize::Letter};
    bool closing = false;
    bool saved = false;
    // What isModified() compares with: the report as last saved or, without a file, as first
    // shown, written then; or the layout file's bytes as read, with the report's data as they were
    // before the file's set was read into them, compared with only when asked.
    QByteArray unmodifiedBytes;
    QByteArray layoutAsRead;
    std::unique_ptr<ReportChartData> dataBeforeRead;
    bool baselineTaken = false;

    friend class CReportCreatorWin;
};
