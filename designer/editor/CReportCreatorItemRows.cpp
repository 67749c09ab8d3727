// The designer's item grid: the selected item's property rows and their write-back.
#include "CReportCreator.h"

#include "CPWItem.h"
#include "CPropertiesWidget.h"
#include "CREPageItem.h"
#include "CReportPE.h"
#include "ItemPropertyRows.h"
#include "ReportChartData.h"
#include "ReportItemType.h"
#include "ReportPage.h"

#include <QComboBox>
#include <QMetaObject>

namespace {
// The content of the one selected frame of the page; null for none, several or an empty frame.
CREPageItem *selectedContent(ReportPage *page)
{
    QList<CREPageItem *> selected;
    if (page)
        page->frameItems(selected, false);
    // Exactly one selected frame counts. Its content may itself be null, so callers test the
    // result once for all cases.
    return selected.size() == 1 ? selected.first()->content : nullptr;
}

// Enables or greys the returns row's combo box to suit the item's present state. Not every item
// has that row, and a row may have no combo box, so both are checked first.
void followNatalType(const ItemPropertyRows &table, const QVector<CPWItem *> &rows)
{
    const int index = table.returnsRow();
    if (index >= 0 && index < rows.size() && rows.at(index)->comboBox)
        rows.at(index)->comboBox->setEnabled(table.returnsApply());
}
} // namespace

void CReportCreator::OnPageSelectionChanged()
{
    rebuildItemGrid();
    enableToolButtons();
}

void CReportCreator::rebuildItemGrid()
{
    ReportPage *page = editor->currentPage();
    CREPageItem *content = selectedContent(page);
    if (!content) {
        propList->clearRows();
    } else {
        // Renumbered before the rows are made, so that they are built from current references;
        // keys starting with "#text" are left out.
        if (content->type == ItemPageRef && !content->key.startsWith(QLatin1String("#text")))
            page->renumberReferences();
        const ItemPropertyRows table(content, page, chartData, chartNames);
        propList->buildEditors(table.makeRows());
        // Has to follow buildEditors, since it works on the rows now in the grid.
        followNatalType(table, propList->currentRows());
    }
}

// Writes all rows back on any change, then drops the cache the change made stale, applies a picked
// field and repaints.
void CReportCreator::OnPropertyChanged()
{
    ReportPage *page = editor->currentPage();
    CREPageItem *content = selectedContent(page);
    if (!content)
        return;
    const QVector<CPWItem *> &rows = propList->currentRows();
    const ItemPropertyRows table(content, page, chartData, chartNames);
    // Rows made for another item never reach this one.
    if (!table.matches(rows))
        return;
    table.store(rows);
    // Repeated after storing, because the values just written may change whether the returns row
    // applies.
    followNatalType(table, rows);

    // The chart items calculate anew with the changed properties when next painted.
    if (ReportChartData *data = content->chartData) {
        if (table.staleCache() == ItemPropertyRows::EphemerisCache)
            data->clearEphemerisCache();
        else if (table.staleCache() == ItemPropertyRows::PeriodCache)
            data->clearPeriodCache();
    }

    if (table.fieldPicked(rows)) {
        bool rebuild = false;
        applyFieldChoice(content, propList, table.fieldRow(), &rebuild);
        // Another key may need other rows; the grid is rebuilt once this editor's signal is
        // over.
        if (rebuild)
            QMetaObject::invokeMethod(this, &CReportCreator::rebuildItemGrid, Qt::QueuedConnection);
    }
    editor->viewport()->update();
}

// The choice counts through the chart names first and the field keys after them: with 9 charts, 0
// to 8 are charts and 10 is key 1, which gives the text "PAGE #". Any other value leaves the item
// as it is.
void CReportCreator::applyFieldChoice(CREPageItem *item, CPropertiesWidget *grid, int row, bool *rebuild)
{
    const QVector<CPWItem *> &rows = grid->currentRows();
    if (row < 0 || row >= rows.size())
        return;
    const QString before = item->key;
    const int choice = rows.at(row)->choice;
    const int charts = chartNames.size();
    if (choice >= 0 && choice < charts) {
        item->key = chartNames.at(choice);
        item->showCaption = false;
        item->showText = false;
    } else if (choice >= charts && choice < charts + ItemPropertyRows::fieldKeys().size()) {
        // Matched by index with fieldKeys(), so both must keep the same order and length. The null
        // entry leaves the item's own text untouched.
        static const char *const texts[] = {nullptr, "PAGE #", "DATE", "DB NAME"};
        const int i = choice - charts;
        item->key = ItemPropertyRows::fieldKeys().at(i);
        if (texts[i])
            item->text = QLatin1String(texts[i]);
        item->type = ItemText;
        item->alignment = 0;
        // Key 0 shows the item's own text; the others show a caption instead.
        item->showCaption = i != 0;
        item->showText = i == 0;
    }
    // Only ever set to true, so the caller must start it at false. Picking the same field again
    // causes no rebuild.
    if (item->key != before)
        *rebuild = true;
}
