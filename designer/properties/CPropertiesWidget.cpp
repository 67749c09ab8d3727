/*
 * Shows a list of rows as a table and carries each edit back into its row. buildEditors clears the
 * old rows and makes an editor for each new one; an editor's signal goes to its row, the row's
 * itemButtonClicked to OnItemsActions, which updates the row or runs its dialog and ends in
 * OnItemsChanged, where dataChanged is emitted. Text rows have no editor widget, so the table's
 * itemChanged leads straight to OnItemsChanged. Each editor must have its value before it is
 * connected, and the table is connected last.
 */
#include "CPropertiesWidget.h"

#include "AstroSettingDialog.h"
#include "CColorDialog.h"
#include "CPWItem.h"
#include "CStyleManager.h"
#include "CTextDlg.h"
#include "CivilTime.h"
#include "FormatDateTime.h"
#include "Paths.h"
#include "PersonalEditDialog.h"
#include "ReportChartData.h"
#include "ReturnPlanetDialog.h"
#include "UtcWidget.h"
#include "WheelToParent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTableWidget>

namespace {
constexpr int alignLeft = 1;
constexpr int alignRight = 2;
constexpr int alignCentre = 4;

// The flags do not follow the order of the box's entries Left, Center, Right: 4 gives index 1 and
// 2 gives index 2. Any other value, a combination of flags included, is shown as Left.
int alignmentIndex(int alignment)
{
    switch (alignment) {
    case alignCentre:
        return 1;
    case alignRight:
        return 2;
    default:
        return 0;
    }
}

// Inverse of alignmentIndex for the three single flags; an index of -1, a box with nothing chosen,
// becomes left.
int alignmentOfIndex(int index)
{
    switch (index) {
    case 1:
        return alignCentre;
    case 2:
        return alignRight;
    default:
        return alignLeft;
    }
}

// Kinds whose button works only while the data source is custom. KindReturns is left out, so its
// button stays enabled either way.
bool actsOnOwnData(int kind)
{
    return kind == KindChartSettings || kind == KindPersonal || kind == KindPartner;
}

// Date-time editors show a moment as its own civil time and read it back at the same offset,
// so that the computer's zone never enters a report.
void showCivil(QDateTimeEdit *editor, const QDateTime &moment)
{
    // Only the label of the time changes, not its digits: 14:30 at +03:00 is put in as 14:30 UTC,
    // not as 11:30. An invalid moment leaves the editor at its own default.
    if (moment.isValid())
        editor->setDateTime(QDateTime(moment.date(), moment.time(), Qt::UTC));
}

QDateTime civilOf(const QDateTimeEdit *editor, const QDateTime &shownBefore)
{
    // If 14:30 at +03:00 was shown and the user types 15:00, the result is 15:00 at +03:00, which
    // is 12:00 UTC. With no valid moment before, the typed time counts as UTC.
    const int offset = shownBefore.isValid() ? shownBefore.offsetFromUtc() : 0;
    return QDateTime(editor->date(), editor->time(), Qt::OffsetFromUTC, offset);
}

// The report's own moment as typed: civil time at the place's offset on the typed date and time
// (a change of summer time between the dates moves the offset with it). A place without an
// offset keeps the one shown before.
QDateTime reportMomentOf(const QDateTimeEdit *editor, const QDateTime &shownBefore, const PersonalData &place)
{
    const QDateTime moment = CivilTime::moment(place, editor->date(), editor->time());
    return moment.isValid() ? moment : civilOf(editor, shownBefore);
}

QDateTimeEdit *dateTimeEditor(QWidget *parent)
{
    auto *editor = new QDateTimeEdit(parent);
    // UTC has no hour skipped by summer time, so every typed time exists, and the editor agrees
    // with the UTC values showCivil gives it.
    editor->setTimeSpec(Qt::UTC);
    editor->setDisplayFormat(dateFormat() + QStringLiteral(" hh:mm:ss"));
    return editor;
}

QPushButton *dialogButton()
{
    return new QPushButton(QStringLiteral("..."));
}
} // namespace

CPropertiesWidget::CPropertiesWidget(QWidget *parent)
    : QWidget(parent), imageFolder(resourceDir() + QStringLiteral("/images/")),
      style(std::make_unique<CStyleManager>(QString()))
{
    table = new QTableWidget(this);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setShowGrid(false);
    table->setColumnCount(2);
    table->setRowCount(0);
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    separator = new QLabel(this);
    separator->setStyleSheet(QStringLiteral("border: 0px;"));
    // Used here to set the header texts; its disconnect finds nothing yet, since buildEditors
    // makes that connection.
    clearRows();
    update();
}

CPropertiesWidget::~CPropertiesWidget()
{
    // The table is a child widget and outlives this body, so its signal is cut before the rows go.
    // Deleting a row also ends its connections from the editors, which are destroyed later with
    // the table.
    disconnect(table, &QTableWidget::itemChanged, this, &CPropertiesWidget::OnItemsChanged);
    qDeleteAll(rows);
}

void CPropertiesWidget::clearRows()
{
    // Cut first, so that emptying the table cannot reach OnItemsChanged and emit dataChanged.
    // buildEditors connects it again.
    disconnect(table, &QTableWidget::itemChanged, this, &CPropertiesWidget::OnItemsChanged);
    // The table lets go of its cell widgets later (Qt deletes released editors from the event
    // loop); the rows follow the same way, so a clear from inside an editor's signal is safe.
    table->clear();
    for (CPWItem *row : qAsConst(rows)) {
        // The row lives on until the event loop deletes it and can still be told of changes by its
        // old editor; without this they would arrive in OnItemsActions.
        disconnect(row, nullptr, this, nullptr);
        row->deleteLater();
    }
    rows.clear();
    table->setRowCount(0);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Property")));
    table->setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("Value")));
}

// The rows handed in must not be ones the grid still holds: clearRows marks those for deletion,
// and the table would then show rows about to vanish.
void CPropertiesWidget::buildEditors(QVector<CPWItem *> newRows)
{
    clearRows();
    rows = newRows;
    table->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        buildEditor(rows.at(i), i);
    // Connected only when the table is filled, because putting an item into a cell emits
    // itemChanged as well.
    connect(table, &QTableWidget::itemChanged, this, &CPropertiesWidget::OnItemsChanged);
    fitColumns();
}

// With a header of 25, rows of 30 and a frame of 1 pixel, three rows need 25 + 90 + 2 + 4 = 121.
// It counts on rows of the default height.
int CPropertiesWidget::heightForRows(int count) const
{
    const int header = table->horizontalHeader()->sizeHint().height();
    const int row = table->verticalHeader()->defaultSectionSize();
    // The table sits 2 pixels below the top and 2 above the bottom of this widget.
    return header + count * row + 2 * table->frameWidth() + 4;
}

// The 16 pixels are room around the caption text. At a width of 300 the caption column may take
// 115 to 175: a longest caption of 140 with its room gets 140, and the value column gets 300 - 10
// - 13 - 140 = 137. Together the columns stay narrower than the table, which matters because its
// horizontal scroll bar is off.
void CPropertiesWidget::fitColumns()
{
    const int w = width();
    const QFontMetrics metrics(table->font());
    int captions = 0;
    for (const CPWItem *row : qAsConst(rows))
        captions = qMax(captions, metrics.horizontalAdvance(row->caption) + 16);
    const int scrollBar = 13;
    const int caption = qBound(int(0.4 * w - 5), captions, int(0.6 * w - 5));
    table->setColumnWidth(0, caption);
    table->setColumnWidth(1, qMax(0, w - 10 - scrollBar - caption));
}

void CPropertiesWidget::buildEditor(CPWItem *row, int tableRow)
{
    auto *captionItem = new QTableWidgetItem(row->caption);
    // Without ItemIsEditable, so a double click cannot change the caption.
    captionItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    table->setItem(tableRow, 0, captionItem);
    // A row handed in a second time gets fresh editors.
    if (row->button)
        row->button->deleteLater();
    if (row->comboBox)
        row->comboBox->deleteLater();

    // The table edits this cell itself and reports it by itemChanged, so no connection to the row
    // is needed.
    if (row->kind == KindText) {
        auto *valueItem = new QTableWidgetItem(row->value);
        valueItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        table->setItem(tableRow, 1, valueItem);
        return;
    }
    QWidget *editor = editorFor(row);
    if (!editor)
        return; // a kind without an editor: the caption only
    // The grid scrolls: the wheel over an editor not being edited scrolls it instead.
    WheelToParent::guardBoxes(editor);
    table->setCellWidget(tableRow, 1, editor);
    connect(row, &CPWItem::itemButtonClicked, this, &CPropertiesWidget::OnItemsActions);
}

// Every editor gets its value before its signal is connected: building tells nothing.
QWidget *CPropertiesWidget::editorFor(CPWItem *row)
{
    // False also when the row has no data source, so that the editors that depend on one start
    // disabled.
    const bool custom = row->data && row->data->isCustom();
    switch (row->kind) {
    case KindColor:
    case KindFont:
    case KindChartSettings:
    case KindPersonal:
    case KindPartner:
    case KindReturns:
        return dialogButtonEditor(row, custom);
    case KindAlignment:
        return alignmentEditor(row);
    case KindChoice:
    case KindEditableChoice:
        return choiceEditor(row);
    case KindCustomFlag:
        return customFlagEditor(row, custom);
    case KindMonth:
    case KindDate:
        return dateEditor(row);
    case KindDateTime:
    case KindReportDateTime:
        return dateTimeRowEditor(row, custom);
    case KindUtc:
        return utcEditor(row);
    case KindSpin:
        return spinEditor(row);
    default:
        return nullptr;
    }
}

QWidget *CPropertiesWidget::dialogButtonEditor(CPWItem *row, bool custom)
{
    row->button = dialogButton();
    if (row->kind == KindColor)
        row->button->resize(15, 15);
    if (actsOnOwnData(row->kind))
        row->button->setEnabled(custom);
    connect(row->button, &QPushButton::clicked, row, &CPWItem::OnItemButton);
    return row->button;
}

QWidget *CPropertiesWidget::alignmentEditor(CPWItem *row)
{
    row->comboBox = new QComboBox(this);
    row->comboBox->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    row->comboBox->setCurrentIndex(alignmentIndex(row->alignment));
    connect(row->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), row, &CPWItem::OnItemCombo);
    return row->comboBox;
}

QWidget *CPropertiesWidget::choiceEditor(CPWItem *row)
{
    row->comboBox = new QComboBox(this);
    row->comboBox->addItems(row->options);
    // An index outside the options shows the first entry, but row->choice keeps its value until
    // the user picks another one.
    row->comboBox->setCurrentIndex(row->choice >= 0 && row->choice < row->options.size() ? row->choice : 0);
    if (row->kind == KindEditableChoice) {
        row->comboBox->setEditable(true);
        // Set after the index, because choosing an entry replaces the text in the field.
        row->comboBox->setEditText(row->value);
    }
    connect(row->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), row, &CPWItem::OnItemCombo);
    return row->comboBox;
}

QWidget *CPropertiesWidget::customFlagEditor(CPWItem *row, bool custom)
{
    row->checkBox = new QCheckBox(this);
    row->checkBox->setChecked(custom);
    // clicked is emitted for the user's action only, not for setChecked, unlike toggled.
    connect(row->checkBox, &QCheckBox::clicked, row, &CPWItem::OnItemCheck);
    return row->checkBox;
}

QWidget *CPropertiesWidget::dateEditor(CPWItem *row)
{
    row->dateEdit = new QDateEdit(this);
    row->dateEdit->setDisplayFormat(row->kind == KindMonth ? QStringLiteral("MM-yyyy") : QStringLiteral("dd-MM-yyyy"));
    // Without a valid date the editor shows its own default while row->date stays invalid until
    // the first edit. The month format hides the day, yet the date read back still has one.
    if (row->date.isValid())
        row->dateEdit->setDate(row->date);
    connect(row->dateEdit, &QDateEdit::dateChanged, row, &CPWItem::OnItemDate);
    return row->dateEdit;
}

QWidget *CPropertiesWidget::dateTimeRowEditor(CPWItem *row, bool custom)
{
    row->dateTimeEdit = dateTimeEditor(this);
    // This kind takes its moment from the data source and overwrites what the row was given;
    // KindDateTime shows the row's own value.
    if (row->kind == KindReportDateTime) {
        // The row keeps the moment it shows, so that an edit is read back at its offset.
        row->dateTime = row->data ? row->data->shownDateTime() : QDateTime();
        showCivil(row->dateTimeEdit, row->dateTime);
        row->dateTimeEdit->setEnabled(custom);
    } else {
        showCivil(row->dateTimeEdit, row->dateTime);
    }
    connect(row->dateTimeEdit, &QDateTimeEdit::dateTimeChanged, row, &CPWItem::OnItemDateTime);
    return row->dateTimeEdit;
}

QWidget *CPropertiesWidget::utcEditor(CPWItem *row)
{
    row->utcEditor = new UtcWidget(this);
    row->utcEditor->setValue(row->utcOffset);
    connect(row->utcEditor, &UtcWidget::utcChanget, row, &CPWItem::OnUtc);
    return row->utcEditor;
}

QWidget *CPropertiesWidget::spinEditor(CPWItem *row)
{
    row->spinBox = new QSpinBox(this);
    // The box keeps Qt's default range of 0 to 99, which bounds what the user can enter.
    row->spinBox->setValue(row->intValue);
    connect(row->spinBox, QOverload<int>::of(&QSpinBox::valueChanged), row, &CPWItem::OnItemSpin);
    return row->spinBox;
}

// Takes the editor's value into the row, or runs the row's dialog. A row the grid no longer holds
// is only compared by pointer, never read. dataChanged follows in every case, so also after a
// cancelled dialog; a slot must not take it as proof that a value differs.
void CPropertiesWidget::OnItemsActions(CPWItem *row)
{
    if (rows.contains(row)) {
        switch (row->kind) {
        case KindColor:
            runColorDialog(row);
            break;
        case KindFont:
            runFontDialog(row);
            break;
        case KindAlignment:
            row->alignment = alignmentOfIndex(row->comboBox->currentIndex());
            break;
        case KindChoice:
            // A box without entries has index -1, which is kept as 0.
            row->choice = qMax(0, row->comboBox->currentIndex());
            break;
        case KindEditableChoice:
            row->value = row->comboBox->currentText();
            break;
        case KindCustomFlag:
            // The flag is stored before the other rows follow, since they ask the data source
            // again for the moment to show.
            row->data->custom = row->checkBox->isChecked();
            followCustomFlag(row->data->custom);
            break;
        case KindMonth:
        case KindDate:
            row->date = row->dateEdit->date();
            break;
        case KindDateTime:
            row->dateTime = civilOf(row->dateTimeEdit, row->dateTime);
            break;
        case KindReportDateTime:
            // followCustomFlag also lands here when it puts another moment into the editor.
            // Without this test, switching the flag off would write the moment then shown into the
            // data source as its custom one.
            if (row->data->isCustom()) {
                row->dateTime = reportMomentOf(row->dateTimeEdit, row->dateTime, row->data->localData());
                row->data->setCustomDateTime(row->dateTime);
            }
            break;
        case KindChartSettings:
            runChartSettingsDialog(row);
            break;
        case KindPersonal:
            runPersonalDialog(row);
            break;
        case KindPartner:
            runPartnerDialog(row);
            break;
        case KindReturns:
            runReturnsDialog(row);
            break;
        case KindUtc:
            row->utcOffset = row->utcEditor->value();
            break;
        case KindSpin:
            row->intValue = row->spinBox->value();
            break;
        default:
            break;
        }
    }
    // The argument is not used; the call serves to reach dataChanged by the same path as a text
    // edit.
    OnItemsChanged(nullptr);
}

void CPropertiesWidget::OnItemsChanged(QTableWidgetItem *)
{
    for (int i = 0; i < rows.size(); ++i) {
        CPWItem *row = rows.at(i);
        // Other kinds have no table item in the value column, and some use value for their own
        // ends: a font row keeps its sample text there.
        if (row->kind != KindText)
            continue;
        if (const QTableWidgetItem *cell = table->item(i, 1))
            row->value = cell->text();
    }
    // Emitted after the loop, because a slot may replace the rows.
    emit dataChanged();
}

void CPropertiesWidget::followCustomFlag(bool custom)
{
    for (CPWItem *row : qAsConst(rows)) {
        if (row->kind == KindReportDateTime && row->dateTimeEdit) {
            row->dateTimeEdit->setEnabled(custom);
            // Set before the editor changes: the editor's signal comes back through OnItemsActions
            // at once, and the offset kept in row->dateTime must by then belong to the new moment.
            row->dateTime = row->data->shownDateTime();
            showCivil(row->dateTimeEdit, row->dateTime);
        } else if (actsOnOwnData(row->kind) && row->button) {
            row->button->setEnabled(custom);
        }
    }
}

void CPropertiesWidget::runColorDialog(CPWItem *row)
{
    auto *dialog = new CColorDialog(1);
    dialog->slotSetColor(row->color);
    dialog->slotUpdate();
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->exec();
    // A mode of -1 leaves the row's colour as it was.
    if (dialog->ground.mode != -1)
        row->color = dialog->ground.color;
    dialog->hide();
    delete dialog;
}

void CPropertiesWidget::runFontDialog(CPWItem *row)
{
    int sizeMode = 0; // the size field sets the font's pixel size
    // Three levels up from this widget, or no parent at all when the chain is shorter.
    QWidget *window = parentWidget() && parentWidget()->parentWidget() ? parentWidget()->parentWidget()->parentWidget()
                                                                       : nullptr;
    // The dialog is handed the address of the local sizeMode, so it has to be deleted before this
    // function returns. The text is only a sample; a changed text is not taken back.
    auto *dialog = new CTextDlg(style.get(), &sizeMode, window, false);
    dialog->setTextFont(row->font);
    dialog->setText(row->value.isEmpty() ? QStringLiteral("Text") : row->value);
    dialog->exec();
    if (dialog->result == 0)
        row->font = dialog->textFont();
    delete dialog;
}

// The data-source dialogs store their values only when left with Ok.
void CPropertiesWidget::runChartSettingsDialog(CPWItem *row)
{
    auto *dialog = new AstroSettingDialog(style.get(), row->data->customAstroSettings());
    dialog->exec();
    if (dialog->result == 0)
        row->data->setCustomAstroSettings(dialog->settings());
    delete dialog;
}

void CPropertiesWidget::runPersonalDialog(CPWItem *row)
{
    ReportChartData *data = row->data;
    auto *dialog = new PersonalEditDialog(style.get(), data->appPersonalData(), data->customPersonalData(),
                                          data->appLocalData(), data->customLocalData(), false);
    // The chosen entry is stored along with the data, so that the next dialog opens on it.
    dialog->setCurrentIndex(data->personalIndex());
    dialog->exec();
    if (dialog->result == 0) {
        data->setCustomPersonalData(dialog->personalData());
        data->setCustomLocalData(dialog->localData());
        data->setPersonalIndex(dialog->currentIndex());
    }
    delete dialog;
}

// Works like runPersonalDialog on the partner list, but leaves the place data alone.
void CPropertiesWidget::runPartnerDialog(CPWItem *row)
{
    ReportChartData *data = row->data;
    auto *dialog = new PersonalEditDialog(style.get(), data->appPartnerList(), data->customPartnerData());
    dialog->setCurrentIndex(data->partnerIndex());
    dialog->exec();
    if (dialog->result == 0) {
        data->setCustomPartnerData(dialog->personalData());
        data->setPartnerIndex(dialog->currentIndex());
    }
    delete dialog;
}

// Nothing is copied back here, whatever the result: the dialog works on the data source it is
// given.
void CPropertiesWidget::runReturnsDialog(CPWItem *row)
{
    auto *dialog = new ReturnPlanetDialog(row->data, style.get(), this);
    dialog->exec();
    delete dialog;
}

void CPropertiesWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The 2 pixels above and below are the 4 that heightForRows adds; change both together.
    table->setGeometry(3, 2, w - 5, h - 4);
    fitColumns();
    // At 300 by 200 this is a line from x 262, 35 wide, at y 197, the table's last pixel row. It
    // is visible there because the label was created after the table and is stacked above it.
    separator->setGeometry(w - 38, h - 3, 35, 1);
    separator->setPixmap(QPixmap::fromImage(style->tintImage(QImage(imageFolder + QStringLiteral("hline.png")))));
}
