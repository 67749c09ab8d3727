/*
 * Lets the user edit reading layouts in memory and writes them to their files on OK, or before the
 * layout folder is opened. A reader delivers the layouts; picking a layout and a report type turns
 * its fields into item widgets, which hold the edits while on screen. updateControls copies those
 * widgets back into the layout through storeActive, so the handlers that change a field end with
 * it. Rows of settingList serve as indexes into layouts, so both must change together. shownType
 * and shownRow tell which layout and type the widgets belong to.
 */
#include "CLayoutManagerDlg.h"

#include "CColorDialog.h"
#include "CStyleManager.h"
#include "CTextDlg.h"
#include "CWCLContainer.h"
#include "CWCLContainerWidget.h"
#include "CWCLItem.h"
#include "DamagedLayoutNotice.h"
#include "GlobalOptions.h"
#include "InfoControl.h"
#include "LayoutCatalogue.h"
#include "LayoutFieldTexts.h"
#include "LayoutFiles.h"
#include "LayoutListReader.h"
#include "LayoutNames.h"
#include "MessageBoxes.h"
#include "PromptBox.h"
#include "StyleKind.h"
#include "TextEditorKelmarith.h"
#include "TextEditorSynastry.h"
#include "TextEditorTransit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QSignalBlocker>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The available fields in the order a user thinks of them: natal points each in its sign and
// then in its house; the other types by id.
QList<int> paletteOrder(int reportType)
{
    QList<int> ids{0};
    const int count = LayoutCatalogue::fieldCount(reportType);
    if (reportType == LayoutSetting::Natal) {
        // Id 0 stands apart, and the other ids form two equal halves, sign first and house second.
        // With a count of 7 the offset is 3 and the order is 0, 1, 4, 2, 5, 3, 6. The count must
        // be odd, or the last id would be left out.
        const int houseOffset = (count - 1) / 2;
        for (int point = 1; point <= houseOffset; ++point)
            ids << point << point + houseOffset;
    } else {
        for (int id = 1; id < count; ++id)
            ids << id;
    }
    return ids;
}

// Layout files in the folder that could not be read (a newer program's, say): no layout made
// here takes their names.
QStringList unreadableLayoutNames(const QList<LayoutSetting> &readable)
{
    QStringList names;
    const QFileInfoList files = QDir(LayoutFiles::folder())
                                    .entryInfoList({QStringLiteral("*") + LayoutFiles::suffix()}, QDir::Files);
    for (const QFileInfo &file : files) {
        // completeBaseName cuts off only what follows the last dot, so a layout name with a dot in
        // it is compared whole.
        const bool read = std::any_of(readable.begin(), readable.end(),
                                      [&](const LayoutSetting &layout) { return layout.name == file.completeBaseName(); });
        if (!read)
            names << file.completeBaseName();
    }
    return names;
}

} // namespace

CLayoutManagerDlg::CLayoutManagerDlg(CStyleManager *style, const QString &currentName, QWidget *parent)
    : QDialog(parent), style(style), openedWith(currentName), reader(new LayoutListReader(this))
{
    setupUi(this);
    // The lambda keeps the button's own checked argument from being taken as noClose.
    connect(okBut, &QPushButton::clicked, this, [this] { OnOk(false); });
    connect(cancelBut, &QPushButton::clicked, this, &CLayoutManagerDlg::OnExit);
    connect(pFolderSetting, &QPushButton::clicked, this, &CLayoutManagerDlg::OnFolderSetting);
    connect(pNewSetting, &QPushButton::clicked, this, &CLayoutManagerDlg::OnNewSetting);
    connect(pCopySetting, &QPushButton::clicked, this, [this] { OnAddSetting(CopyOfCurrent); });
    connect(pDelSetting, &QPushButton::clicked, this, &CLayoutManagerDlg::OnDelSetting);
    connect(pRenameSetting, &QPushButton::clicked, this, &CLayoutManagerDlg::OnRenameSetting);
    // clicked is emitted for the user's clicks and not for setChecked, so updateControls can set
    // the box without running OnCheckDef.
    connect(defCB, &QCheckBox::clicked, this, &CLayoutManagerDlg::OnCheckDef);
    connect(headerNameBut, &QPushButton::clicked, this, &CLayoutManagerDlg::OnSetName);
    connect(headerFontBut, &QPushButton::clicked, this, &CLayoutManagerDlg::OnHeaderFont);
    connect(contentFontBut, &QPushButton::clicked, this, &CLayoutManagerDlg::OnContentFont);
    connect(headerColorBut, &QPushButton::clicked, this, &CLayoutManagerDlg::OnHeaderColor);
    connect(contentColorBut, &QPushButton::clicked, this, &CLayoutManagerDlg::OnContentColor);
    connect(contentEditBut, &QPushButton::clicked, this, &CLayoutManagerDlg::OnTextEdit);
    // The order must follow LayoutSetting::ReportType, since the index of the box is used as the
    // report type. The names are added before currentIndexChanged is connected, because OnRepName
    // needs the two field lists made below.
    repNameCB->addItems({QStringLiteral("Planets in Zodiac"), QStringLiteral("Transits"), QStringLiteral("Synastry")});

    activeList = new CWCLContainer(style, wFieldOrderActive, 1);
    availableList = new CWCLContainer(style, wFieldOrderAccessed, 0);
    for (auto [holder, list] : {std::pair<QWidget *, CWCLContainer *>{wFieldOrderActive, activeList},
                                std::pair<QWidget *, CWCLContainer *>{wFieldOrderAccessed, availableList}}) {
        auto *box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(list);
    }
    activeList->setObjectName(QStringLiteral("activeList"));
    availableList->setObjectName(QStringLiteral("availableList"));
    connect(activeList->list(), &CWCLContainerWidget::itemSel, this, &CLayoutManagerDlg::OnItemSelected);
    connect(availableList->list(), &CWCLContainerWidget::itemSel, this, &CLayoutManagerDlg::OnItemSelectedAlt);
    connect(activeList->list(), &CWCLContainerWidget::itemTaken, this, &CLayoutManagerDlg::OnItemTaken);
    connect(repNameCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CLayoutManagerDlg::OnRepName);
    connect(settingList, &QListWidget::currentRowChanged, this, &CLayoutManagerDlg::OnSelectSetting);

    // Adding the names already chose the first type, before the signal was connected, so the first
    // fill is called by hand. No layouts are there yet: the available fields appear and the active
    // list stays empty.
    OnRepName(repNameCB->currentIndex());
    applyStyles();

    // As wide as three and a half field lists, as high as that or the screen allows.
    const int width = int(3.5 * activeList->list()->width());
    // A list 300 wide gives a dialog 1050 wide. With 1000 available on the screen and a ppp of 1,
    // the height becomes 1000 - 50 = 950.
    setFixedWidth(width);
    const QScreen *screen = this->screen();
    const int available = screen ? screen->availableGeometry().height() : width;
    resize(width, int(qMin(available, width) - 50 * GlobalOptions::ppp()));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);

    setWindowTitle(tr("Report Manager"));
    // Until the layouts arrive, OK or the folder button would hand an empty list to the write.
    // Cancel stays enabled.
    enableLayoutButtons(false);
    updateControls();
    // Connected before read is called, so that the result finds its receiver however soon it
    // comes.
    connect(reader, &LayoutListReader::layoutsRead, this,
            [this](const QList<LayoutSetting> &read, const QStringList &, const QStringList &damaged) {
                takeLayouts(read, damaged);
            });
    reader->read();
}

void CLayoutManagerDlg::takeLayouts(const QList<LayoutSetting> &read, const QStringList &damaged)
{
    // layouts is filled before a row is chosen, because setCurrentRow leads through
    // OnSelectSetting to loadActive, which looks the row up there.
    layouts = read;
    layoutsRead = true;
    unreadable = unreadableLayoutNames(layouts);
    int currentRow = -1;
    for (int row = 0; row < layouts.size(); ++row) {
        settingList->addItem(layouts.at(row).name);
        if (layouts.at(row).name == openedWith)
            currentRow = row;
    }
    // When the layout the dialog was opened with is not among those read, the first one is chosen.
    // With no layouts the row stays -1 and nothing is selected.
    if (currentRow < 0 && settingList->count() > 0)
        currentRow = 0;
    if (currentRow >= 0)
        settingList->setCurrentRow(currentRow);
    enableLayoutButtons(true);
    settingList->setFocus();
    updateControls();
    if (!damaged.isEmpty())
        DamagedLayoutNotice::tell(style, damaged, this);
}

void CLayoutManagerDlg::enableLayoutButtons(bool on)
{
    for (QPushButton *button : {okBut, pNewSetting, pCopySetting, pDelSetting, pRenameSetting, pFolderSetting})
        button->setEnabled(on);
}

CWCLContainerWidget *CLayoutManagerDlg::activeFields() const
{
    return activeList->list();
}

CWCLContainerWidget *CLayoutManagerDlg::availableFields() const
{
    return availableList->list();
}

void CLayoutManagerDlg::applyStyles()
{
    if (!style)
        return;
    style->applyStyleSheet(this, StyleDialog);
    for (QPushButton *button : {okBut, cancelBut, headerNameBut, headerFontBut, headerColorBut, contentEditBut,
                                contentFontBut, contentColorBut, pNewSetting, pCopySetting, pDelSetting,
                                pRenameSetting, pFolderSetting})
        style->applyStyleSheet(button, StyleButton);
    style->applyStyleSheet(repNameCB, StyleComboBox);
    style->applyStyleSheet(defCB, StyleDialog);
    style->applyStyleSheet(settingList, StyleList);
    for (QLabel *label : {pLFieldOrder, pLAvailableFields, pLReportName, pLHeader, pLContent, pLAstrologer})
        style->applyStyleSheet(label, StyleLightLabel);
}

// Gives the field list of one layout and report type for reading or changing in place; null for a
// row out of range, such as -1 for no selection, or an unknown type. The pointer leads into
// layouts and must not be kept once layouts are added or removed.
QList<LayoutField> *CLayoutManagerDlg::fieldsOf(int reportType, int row)
{
    if (row < 0 || row >= layouts.size())
        return nullptr;
    switch (reportType) {
    case LayoutSetting::Natal: return &layouts[row].natalFields;
    case LayoutSetting::Transits: return &layouts[row].transitFields;
    case LayoutSetting::Synastry: return &layouts[row].synastryFields;
    default: return nullptr;
    }
}

void CLayoutManagerDlg::clearList(CWCLContainerWidget *list)
{
    // The list is emptied before the items are deleted, so that nothing running during the
    // deletion finds a dead item in it. The caller has to reset selectedItem itself.
    const QList<CWCLItem *> items = list->items;
    list->items.clear();
    qDeleteAll(items);
}

void CLayoutManagerDlg::fillAvailable(int reportType)
{
    CWCLContainerWidget *list = availableList->list();
    clearList(list);
    // The items below take tallRows, itemWidth and itemHeight from the list, so the metrics of the
    // report type are set first.
    list->setRowMetrics(reportType == LayoutSetting::Transits);
    for (int id : paletteOrder(reportType)) {
        // newField adds the new field to a list, so a temporary one receives it. The field is made
        // with the trimmed caption, while the title shown in the palette keeps the caption's
        // surrounding spaces.
        QList<LayoutField> made;
        LayoutCatalogue::newField(made, reportType, id, LayoutCatalogue::fieldCaption(reportType, id).trimmed());
        auto *item = new CWCLItem(style, list->tallRows, list);
        item->field = made.first();
        item->field.title = LayoutCatalogue::fieldCaption(reportType, id);
        item->palette = true;
        item->resize(list->itemWidth, list->itemHeight);
        // A child widget added to a parent that is already visible stays hidden until it is shown.
        item->show();
        list->items.append(item);
    }
}

void CLayoutManagerDlg::OnRepName(int val)
{
    fillAvailable(val);
    loadActive(val, settingList->currentRow());
    activeList->list()->relayout();
    availableList->list()->relayout();
}

// Puts the fields of one layout and type on screen as copies. Without such a layout it returns
// early and leaves the list, shownType and shownRow as they are. It does not store the fields it
// replaces: those edits must already have gone through updateControls.
void CLayoutManagerDlg::loadActive(int reportType, int row)
{
    const QList<LayoutField> *fields = fieldsOf(reportType, row);
    if (!fields)
        return;
    CWCLContainerWidget *list = activeList->list();
    clearList(list);
    // From here until the last item is added, storeActive must not run: it would overwrite the
    // layout with a partly filled list.
    shownType = reportType;
    shownRow = row;
    list->setRowMetrics(reportType == LayoutSetting::Transits);
    for (LayoutField field : *fields) {
        field.topUp();
        field.title = LayoutCatalogue::fieldCaption(field.reportType, field.id);
        auto *item = new CWCLItem(style, list->tallRows, list);
        item->field = field;
        item->resize(list->itemWidth, list->itemHeight);
        connect(item, &CWCLItem::itemSel, list, &CWCLContainerWidget::OnItemSel);
        item->show();
        list->items.append(item);
    }
    selectedItem = nullptr;
    // This also writes the topped-up fields back into the layout, which is why it waits until the
    // list is complete.
    updateControls();
    list->relayout();
}

// Rebuilds the shown layout's field list from the items, so their order on screen becomes the
// reading order. It does nothing while shownRow is -1, as before the first layout is shown or
// after a deletion.
void CLayoutManagerDlg::storeActive()
{
    QList<LayoutField> *fields = fieldsOf(shownType, shownRow);
    if (!fields)
        return;
    fields->clear();
    for (CWCLItem *item : qAsConst(activeList->list()->items)) {
        if (!item)
            continue;
        item->field.topUp();
        fields->append(item->field);
    }
}

// Stores the fields on screen, then sets the controls by the selected item. Without a selection
// the default box is ticked and disabled. A selected field can be edited only when it does not use
// the defaults, and the field with id 0 has no text to edit.
void CLayoutManagerDlg::updateControls()
{
    storeActive();
    const int row = settingList->currentRow();
    const bool hasRow = row >= 0 && row < layouts.size();
    activeList->setEnabled(hasRow);
    availableList->setEnabled(hasRow);
    repNameCB->setEnabled(hasRow);
    const QList<QPushButton *> fieldButtons{headerNameBut, headerFontBut, headerColorBut, contentFontBut, contentColorBut};
    if (!selectedItem) {
        for (QPushButton *button : fieldButtons)
            button->setEnabled(false);
        contentEditBut->setEnabled(false);
        defCB->setEnabled(false);
        defCB->setChecked(true);
        return;
    }
    const bool custom = !selectedItem->field.useDefault;
    defCB->setEnabled(true);
    defCB->setChecked(!custom);
    for (QPushButton *button : fieldButtons)
        button->setEnabled(custom);
    contentEditBut->setEnabled(custom && selectedItem->field.id != 0);
}

void CLayoutManagerDlg::OnSelectSetting(int row)
{
    // The items are about to be deleted by loadActive, so the selection is dropped first.
    selectedItem = nullptr;
    loadActive(repNameCB->currentIndex(), row);
}

// Makes item the one selected field across both lists. The pointer is compared by address and not
// dereferenced, so null or an item that is gone simply clears the selection.
void CLayoutManagerDlg::OnItemSelected(void *item)
{
    for (CWCLContainerWidget *list : {activeList->list(), availableList->list()})
        for (CWCLItem *each : qAsConst(list->items))
            if (each && each->selected) {
                each->selected = false;
                each->update();
            }
    selectedItem = nullptr;
    for (CWCLContainerWidget *list : {activeList->list(), availableList->list()})
        for (CWCLItem *each : qAsConst(list->items))
            if (each && each == item) {
                selectedItem = each;
                each->selected = true;
                each->update();
            }
    updateControls();
}

void CLayoutManagerDlg::OnItemSelectedAlt(void *)
{
    // A field in the palette belongs to no layout, so picking one only clears the selection and
    // disables the edit controls.
    OnItemSelected(nullptr);
}

void CLayoutManagerDlg::OnItemTaken(void *item)
{
    // The item leaves the active list, so its field must no longer be editable through the
    // buttons; updateControls then stores the list without it if it is already out.
    if (selectedItem.data() == item)
        selectedItem = nullptr;
    updateControls();
}

void CLayoutManagerDlg::OnCheckDef()
{
    if (!selectedItem)
        return;
    selectedItem->field.useDefault = defCB->isChecked();
    updateControls();
}

// Asks until the name is acceptable or the user cancels. A refused name stays in the box for
// correction, so after a cancel name may hold refused text and the caller must drop it.
bool CLayoutManagerDlg::askLayoutName(const QString &title, QString &name)
{
    // Names of unreadable files count as taken too, so that writing a new layout does not replace
    // such a file.
    QStringList taken = unreadable;
    for (const LayoutSetting &layout : qAsConst(layouts))
        taken << layout.name;
    for (;;) {
        if (askText(style, title, tr("Enter new setting name"), name, this) != 0)
            return false;
        const QString refusal = LayoutNames::refusal(name, taken);
        if (refusal.isEmpty())
            return true;
        showMessage(style, tr("Error"), refusal, this);
    }
}

void CLayoutManagerDlg::OnNewSetting()
{
    OnAddSetting(FromDefaults);
}

void CLayoutManagerDlg::OnAddSetting(int valT)
{
    QString name;
    if (!askLayoutName(tr("New setting"), name))
        return;
    LayoutSetting layout;
    const int row = settingList->currentRow();
    // With no layout to copy, a copy request also yields the default layout. Otherwise the source
    // is already up to date in layouts, because edits are stored as they are made.
    if (valT == FromDefaults || settingList->count() == 0)
        LayoutCatalogue::makeDefaultLayout(layout);
    else if (row >= 0 && row < layouts.size())
        layout = layouts.at(row);
    layout.name = name;
    // The layout is appended before its row is selected, since the selection makes loadActive look
    // it up by index.
    layouts.append(layout);
    settingList->addItem(name);
    settingList->setCurrentRow(settingList->count() - 1);
}

void CLayoutManagerDlg::OnDelSetting()
{
    const int row = settingList->currentRow();
    if (row < 0 || row >= layouts.size())
        return;
    const QString question = tr("Do you want remove \"") + settingList->item(row)->text() + tr("\"?");
    if (askQuestion(style, tr("Question"), question, this) != 0)
        return;
    // The field order on screen belongs to the layout that goes; nothing of it is kept.
    shownRow = -1;
    clearList(activeList->list());
    selectedItem = nullptr;
    layouts.removeAt(row);
    {
        // Clearing and refilling the list would otherwise report row changes and load layouts
        // halfway through. The row is left at -1, because currentRowChanged is emitted only for a
        // real change: choosing row 0 below must count as one to load its fields.
        const QSignalBlocker quiet(settingList);
        settingList->clear();
        for (const LayoutSetting &layout : qAsConst(layouts))
            settingList->addItem(layout.name);
        settingList->setCurrentRow(-1);
    }
    if (!layouts.isEmpty())
        settingList->setCurrentRow(row > 0 ? row - 1 : 0);
    activeList->list()->relayout();
    updateControls();
}

void CLayoutManagerDlg::OnRenameSetting()
{
    const int row = settingList->currentRow();
    if (row < 0 || row >= layouts.size())
        return;
    // A copy is edited, so a cancelled rename leaves the layout untouched.
    QString name = layouts.at(row).name;
    if (!askLayoutName(tr("Rename setting"), name))
        return;
    layouts[row].name = name;
    settingList->item(row)->setText(name);
}

void CLayoutManagerDlg::OnSetName()
{
    if (!selectedItem)
        return;
    QString caption = selectedItem->field.caption;
    // The selection is tested again because the modal dialog runs its own event loop. The same
    // holds for the font and colour dialogs.
    if (askText(style, tr("New Name"), tr("Enter new setting name"), caption, this) == 0 && selectedItem)
        selectedItem->field.caption = caption;
    updateControls();
}

void CLayoutManagerDlg::editFont(bool header)
{
    if (!selectedItem)
        return;
    // The dialog gets the address of mode, so it must be deleted before this function returns.
    int mode = 1;
    auto *dialog = new CTextDlg(style, &mode, this, !header);
    QFont &font = header ? selectedItem->field.headerFont : selectedItem->field.contentFont;
    // pointSize is -1 for a font whose size is set in pixels; such a content font gets the default
    // point size before the dialog shows it.
    if (!header && font.pointSize() < 1)
        font.setPointSize(GlobalOptions::defaultPointSize());
    dialog->setTextFont(font);
    dialog->setText(tr("Example Text"));
    dialog->exec();
    // The field is looked up anew instead of through the reference taken before exec, which would
    // dangle if the item had gone meanwhile. A result of 0 means the font was accepted.
    if (dialog->result == 0 && selectedItem)
        (header ? selectedItem->field.headerFont : selectedItem->field.contentFont) = dialog->textFont();
    delete dialog;
    updateControls();
}

void CLayoutManagerDlg::OnHeaderFont()
{
    editFont(true);
}

void CLayoutManagerDlg::OnContentFont()
{
    editFont(false);
}

void CLayoutManagerDlg::editColor(bool header)
{
    if (!selectedItem)
        return;
    auto *dialog = new CColorDialog(1, nullptr);
    dialog->slotSetColor(header ? selectedItem->field.headerColor : selectedItem->field.contentColor);
    dialog->slotUpdate();
    dialog->exec();
    // A mode of -1 means no colour was chosen, and the field keeps its own. The dialog has no
    // parent, so the delete below is what frees it.
    if (dialog->ground.mode != -1 && selectedItem)
        (header ? selectedItem->field.headerColor : selectedItem->field.contentColor) = dialog->ground.color;
    delete dialog;
    updateControls();
}

void CLayoutManagerDlg::OnHeaderColor()
{
    editColor(true);
}

void CLayoutManagerDlg::OnContentColor()
{
    editColor(false);
}

void CLayoutManagerDlg::OnTextEdit()
{
    if (!selectedItem)
        return;
    LayoutField &field = selectedItem->field;
    InfoControl *control = InfoControl::instance();
    // The defaults are copied into a map of our own before the control is released, so they stay
    // usable for the editor and for fillUntouched.
    const QMap<QString, QString> defaults = control->defaultFieldTexts(field.reportType, field.id);
    InfoControl::release();

    TextEditorInterface *editor = nullptr;
    switch (field.reportType) {
    case LayoutSetting::Natal:
        // The editors get pointers into the selected item's field and work on it directly, so
        // there is no result to copy back afterwards.
        editor = new TextEditorKelmarith(style, &field.texts, &field.images, &field.defaultFlags, defaults, field.id, this);
        break;
    case LayoutSetting::Transits:
        editor = new TextEditorTransit(style, &field.texts, &field.images, &field.defaultFlags, defaults, field.id, this);
        break;
    case LayoutSetting::Synastry:
        editor = new TextEditorSynastry(style, &field.texts, &field.images, &field.defaultFlags, defaults, field.id, this);
        break;
    default:
        return;
    }
    // The item the editor works on stays: the dialog is modal, no drag can take it meanwhile.
    editor->exec();
    delete editor;
    LayoutFieldTexts::fillUntouched(field, defaults);
    updateControls();
}

bool CLayoutManagerDlg::writeLayouts()
{
    // Takes in what is on screen first, so the files match what the user sees.
    storeActive();
    const QStringList errors = LayoutFiles::writeLayoutFiles(layouts);
    // Set before the errors are looked at, so it also holds after a write that failed in part.
    written = true;
    if (errors.isEmpty())
        return true;
    showMessage(style, tr("Error"), errors.join(QLatin1Char('\n')), this);
    return false;
}

bool CLayoutManagerDlg::OnOk(bool noClose)
{
    // A failed write keeps the dialog open with every change, so nothing is lost.
    if (!writeLayouts())
        return false;
    // With noClose the layouts are written and the dialog stays open.
    if (!noClose)
        accept();
    return true;
}

void CLayoutManagerDlg::OnExit()
{
    // Drops the changes held in memory; layouts already written by the folder button stay written.
    reject();
}

void CLayoutManagerDlg::OnFolderSetting()
{
    // The layouts are written first, so the folder shows their current state. After a failed write
    // the folder is not opened, and writeLayouts has already told the user why; the message below
    // is for a folder that could not be opened.
    if (!writeLayouts() || QDesktopServices::openUrl(QUrl::fromLocalFile(LayoutFiles::folder())))
        return;
    showMessage(style, tr("Error"),
                tr("The folder \"%1\" could not be opened: no program to show folders was found.")
                    .arg(QDir::toNativeSeparators(LayoutFiles::folder())),
                this);
}
