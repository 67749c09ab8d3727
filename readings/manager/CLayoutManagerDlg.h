#pragma once

#include "CWCLItem.h"
#include "LayoutSetting.h"
#include "ui_CLayoutManagerDlg.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

class CStyleManager;
class CWCLContainer;
class CWCLContainerWidget;
class LayoutListReader;

// The "Report Manager": the user's reading layouts, created from the defaults or copied,
// renamed and deleted, and for each report type the layout's field order, arranged by dragging
// fields between it and the available fields, with the header text, fonts and colours of the
// selected field. It works on a copy of every layout that always mirrors the screen; "Ok" and
// "Folder" write them all, "Cancel" drops what was not written. The layouts are read off the GUI
// thread (LayoutListReader), so a layout of many megabytes does not hold the window as the dialog
// opens; until they are in, only "Cancel" can be used, since anything written before would make
// the folder hold what the dialog had then. Created on the heap by its opener, run with exec(),
// deleted by the opener; GUI thread; the style object is borrowed.
class CLayoutManagerDlg : public QDialog, public Ui::CLayoutManagerDlg
{
    Q_OBJECT
public:
    // INSERTType: how a new layout starts.
    enum INSERTType { FromDefaults = 0, CopyOfCurrent = 1 };

    CLayoutManagerDlg(CStyleManager *style, const QString &currentName, QWidget *parent);

    // Whether the layout files were written while the dialog was open (by "Ok" or "Folder"),
    // whatever way it then closed.
    bool layoutsWritten() const { return written; }
    // The layouts were read and are listed.
    bool hasReadLayouts() const { return layoutsRead; }
    const QList<LayoutSetting> &workingLayouts() const { return layouts; }
    CWCLContainerWidget *activeFields() const;
    CWCLContainerWidget *availableFields() const;
    CWCLItem *selected() const { return selectedItem; }

public slots:
    // Writes every layout; closes unless noClose or the writing failed. True when all was written.
    bool OnOk(bool noClose = false);
    void OnExit();
    void OnFolderSetting();
    void OnRepName(int val);
    void OnSelectSetting(int row);
    void OnNewSetting();
    void OnAddSetting(int valT = CopyOfCurrent);
    void OnDelSetting();
    void OnRenameSetting();
    void OnItemSelected(void *item);
    void OnItemSelectedAlt(void *item);
    void OnItemTaken(void *item);
    void OnCheckDef();
    void OnSetName();
    void OnHeaderFont();
    void OnContentFont();
    void OnHeaderColor();
    void OnContentColor();
    void OnTextEdit();

private:
    // Lists the layouts read, with the one named as the dialog was opened chosen, and tells of
    // damaged files in front of the dialog.
    void takeLayouts(const QList<LayoutSetting> &read, const QStringList &damaged);
    // The buttons that change or write the layouts (Cancel is not one of them).
    void enableLayoutButtons(bool on);
    void applyStyles();
    void fillAvailable(int reportType);
    void loadActive(int reportType, int row);
    // Copies the field order on screen back into the layout and report type it shows.
    void storeActive();
    void clearList(CWCLContainerWidget *list);
    void updateControls();
    // Asks for a layout name until it is valid or the user gives up; false when given up.
    bool askLayoutName(const QString &title, QString &name);
    bool writeLayouts();
    void editFont(bool header);
    void editColor(bool header);
    QList<LayoutField> *fieldsOf(int reportType, int row);

    CStyleManager *style;
    const QString openedWith;
    LayoutListReader *reader;
    bool layoutsRead = false;
    QList<LayoutSetting> layouts;
    CWCLContainer *activeList;
    CWCLContainer *availableList;
    // Guarded: an item deleted behind the dialog's back (a drag that moved it) reads as none.
    QPointer<CWCLItem> selectedItem;
    // What the field order on screen shows: a row of layouts and a report type.
    int shownRow = -1;
    int shownType = -1;
    // Names of layout files that could not be read: no layout made here takes them.
    QStringList unreadable;
    bool written = false;
};
