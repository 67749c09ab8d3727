// The designer's field tree and the items its entries create when dropped on the page.
#include "CReportCreator.h"

#include "BarcodeImage.h"
#include "BarcodeScanSize.h"
#include "BarcodeType.h"
#include "CREPageItem.h"
#include "CReportPE.h"
#include "CivilTime.h"
#include "Paths.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportItemType.h"
#include "ReportPage.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QTreeWidget>

#include <iterator>

namespace {
// Entry ids (Qt::UserRole of a leaf): every chart entry has the same id and is told apart by its
// text; data fields count up from the first; the three plain objects follow.
constexpr int chartEntryId = 1;
// A data field's id is this base plus its index in dataFields, so "Zodiac" at index 2 gets 1002.
// The table has to stay under 1000 entries, or its ids would run into textEntryId.
constexpr int firstDataFieldId = 1000;
constexpr int textEntryId = 2000;
constexpr int imageEntryId = 2001;
constexpr int barcodeEntryId = 2002;

// Paired with chartTypes by position. The texts must differ from each other, because addChartItem
// finds the type through the first entry with the same text.
const char *const chartEntries[] = {"Chart", "Grid", "Table", "Graph", "Table Planet Info", "Table Moon Info",
                                    "Table Aspects", "Map", "Aspect Period Table"};
// The type each entry makes. A chart item's key is its entry's text: CREPageItem::paintChartView
// chooses the view by it.
constexpr ReportItemType chartTypes[] = {ItemChart, ItemGrid, ItemTable, ItemGraph, ItemPlanetTable,
                                         ItemMoonTable, ItemAspectTable, ItemMap, ItemPeriodTable};
// Evaluated by the compiler, so a wrong type in the table stops the build instead of showing up
// when an entry is dropped.
constexpr bool onlyChartTypes()
{
    for (ReportItemType type : chartTypes) {
        if (!isChartItem(type))
            return false;
    }
    return true;
}
static_assert(onlyChartTypes() && std::size(chartTypes) == std::size(chartItemTypes),
              "a menu entry for every chart item type, and for nothing else");
// The assertions compare kinds and counts, not the pairing itself: whoever inserts an entry must
// put its type at the same position in the other table.
static_assert(std::size(chartEntries) == std::size(chartTypes), "one type for every chart menu entry");

// One entry under "Variables": the text shown in the tree, the text a new item starts with, and
// the key stored in the item to say which value it stands for.
struct DataField
{
    const char *entry;
    const char *label;
    const char *key;
};
const DataField dataFields[] = {
    {"Full Name", "FULL NAME", "#full_name"},
    {"Birthdate", "BIRTHDATE", "#birthdate"},
    {"Zodiac", "ZODIAC", "#zodiac"},
    {"City Name", "CITY NAME", "#city_name"},
    {"City Coordinate", "CITY COORDINATE", "#city_coordinate"},
    {"Partner's Full Name", "PARTNER'S FULL NAME", "#partner_full_name"},
    {"Partner's Birthdate", "PARTNER'S BIRTHDATE", "#partner_birthdate"},
    {"Partner's Zodiac", "PARTNER'S ZODIAC", "#partner_zodiac"},
    {"Partner's City Name", "PARTNER'S CITY NAME", "#partner_city_name"},
    {"Partner's City Coordinate", "PARTNER'S CITY COORDINATE", "#partner_city_coordinate"},
    {"Print date", "PRINT DATE", "#print_date"},
    {"Chart moment", "CHART MOMENT", "#chart_moment"},
};
// Taken from the table itself, so a new row extends both the tree and the id range that OnAddField
// accepts.
constexpr int dataFieldCount = int(sizeof dataFields / sizeof dataFields[0]);

constexpr int itemFontPixels = 10;
const QSize chartSize(500, 500);
const QSize tableSize(600, 300);
const QSize fieldSize(120, 25);

// A new bar code (a QR Code, the item's first symbology) sized so that its modules print well
// above the least a reader takes.
QSize barcodeSize(const QString &text)
{
    const QSizeF size = BarcodeScanSize::comfortableItemSize(paintBarcode(text, BarcodeQrCode, Qt::black), BarcodeQrCode);
    // An empty size, when no size could be worked out, falls back to that of a text field, so the
    // item still gets a frame that can be seen and selected.
    return size.isEmpty() ? fieldSize : size.toSize();
}
const QSize captionSize(150, 25);

void setItemFont(CREPageItem *item)
{
    item->font.setPixelSize(itemFontPixels);
}
} // namespace

// Meant to run once per form: clear() empties the tree widget only, while fieldItems and
// chartNames are appended to and would keep the entries of an earlier run.
void CReportCreator::buildFieldTree()
{
    fieldsList->setHeaderHidden(true);
    fieldsList->setSelectionMode(QAbstractItemView::SingleSelection);
    fieldsList->clear();
    fieldsList->setColumnCount(1);
    fieldsList->setDragEnabled(true);
    fieldsList->setDropIndicatorShown(true);
    fieldsList->setDefaultDropAction(Qt::CopyAction);

    auto group = [this](const char *text, const char *icon) {
        // Created without a parent; the tree takes ownership at addTopLevelItem, after the leaves
        // have been attached.
        auto *top = new QTreeWidgetItem(QStringList(QLatin1String(text)));
        top->setIcon(0, QIcon(imageFolder + QLatin1String(icon)));
        return top;
    };
    auto leaf = [this](QTreeWidgetItem *top, const QString &text, int id) {
        auto *item = new QTreeWidgetItem(top, QStringList(text));
        item->setData(0, Qt::UserRole, id);
        // This list is how OnAddField tells entries that can be dropped from group headings, which
        // are never added to it.
        fieldItems.append(item);
    };

    QTreeWidgetItem *charts = group("Calculated data", "datafield-i.png");
    for (const char *name : chartEntries) {
        // Appended in table order, so an index in chartNames is also an index in chartTypes.
        chartNames.append(QLatin1String(name));
        leaf(charts, QLatin1String(name), chartEntryId);
    }
    fieldsList->addTopLevelItem(charts);

    QTreeWidgetItem *variables = group("Variables", "datafieldtitle-i.png");
    for (int i = 0; i < dataFieldCount; ++i)
        leaf(variables, QLatin1String(dataFields[i].entry), firstDataFieldId + i);
    fieldsList->addTopLevelItem(variables);

    QTreeWidgetItem *objects = group("Objects", "thumb.png");
    leaf(objects, QStringLiteral("Text"), textEntryId);
    leaf(objects, QStringLiteral("Image"), imageEntryId);
    leaf(objects, QStringLiteral("Bar Codes"), barcodeEntryId);
    fieldsList->addTopLevelItem(objects);
}

void CReportCreator::OnAddField(QPoint pos, Qt::KeyboardModifiers modifiers)
{
    const QList<QTreeWidgetItem *> selection = fieldsList->selectedItems();
    if (selection.isEmpty())
        return;
    QTreeWidgetItem *entry = selection.first();
    // A group heading can be selected too, but it makes no item.
    if (!fieldItems.contains(entry))
        return;
    bool isInt = false;
    const int id = entry->data(0, Qt::UserRole).toInt(&isInt);
    if (!isInt)
        return;

    // The whole range below the data fields is taken as charts; which chart it is comes from the
    // entry's text, not from the id.
    if (id >= 1 && id <= 999) {
        addChartItem(entry->text(0), pos, modifiers.testFlag(Qt::AltModifier));
    } else if (id >= firstDataFieldId && id < firstDataFieldId + dataFieldCount) {
        addDataField(id - firstDataFieldId, pos);
    } else if (id == textEntryId || id == barcodeEntryId) {
        const bool isText = id == textEntryId;
        // The entry's own text is the item's first content, so a bar code is measured with exactly
        // the text it will hold.
        CREPageItem *content = editor->addFieldItem(entry->text(0), pos, isText ? fieldSize : barcodeSize(entry->text(0)));
        if (!content)
            return;
        setItemFont(content);
        content->text = entry->text(0);
        // A bar code gets an empty key, a text the key "#text"; both show their own text rather
        // than a caption.
        content->key = isText ? QStringLiteral("#text") : QString();
        content->showCaption = false;
        content->showText = true;
        content->type = isText ? ItemText : ItemBarcode;
    } else if (id == imageEntryId) {
        addImage(pos);
    } else {
        return;
    }
    // Reached after the helpers return as well, even when they placed nothing; the extra repaint
    // does no harm.
    editor->viewport()->update();
}

void CReportCreator::addChartItem(const QString &name, QPoint pos, bool withCaption)
{
    // The position in chartNames selects the type; a name that isn't in the list makes no item.
    const int kind = chartNames.indexOf(name);
    if (kind < 0)
        return;
    const ReportItemType type = chartTypes[kind];
    CREPageItem *content = editor->addFieldItem(name, pos, type == ItemTable ? tableSize : chartSize);
    if (!content)
        return;
    setItemFont(content);
    content->text = name;
    content->key = name;
    content->showCaption = false;
    content->type = type;
    // Today and now are those of the report's place, and the offset its clock has now: a graph
    // reads its start as civil time at that offset, a table its midnights. Without report data
    // they are UTC's.
    const QDateTime now = chartData ? CivilTime::present(chartData->localData()) : QDateTime::currentDateTimeUtc();
    const QDate today = now.date();
    // The offset comes in seconds and is kept in hours with its fraction: 19800 s becomes 5.5.
    const float offsetHours = float(now.offsetFromUtc() / 3600.0);
    // Only these types get starting values here; the other charts keep what the new item came
    // with.
    switch (type) {
    case ItemTable:
        content->dateProperties[PropertyMonth] = today;
        content->utcOffset = offsetHours;
        break;
    case ItemGraph:
        content->dateTimeProperties[PropertyStartDate] = now;
        content->pointsProperties[PropertyPoints] = 10;
        content->utcOffset = offsetHours;
        break;
    case ItemMap: content->dateTimeProperties[PropertyMapDate] = now; break;
    case ItemPeriodTable:
        content->dateProperties[PropertyDateStart] = today;
        // The end lies five days after the start: a table made on 1 March runs to 6 March.
        content->dateProperties[PropertyDateEnd] = today.addDays(5);
        break;
    default: break;
    }

    // The caption names the chart, just above its top edge.
    if (!withCaption)
        return;
    // A second, separate item made at the same position; if the page takes no caption, the chart
    // stays without one.
    CREPageItem *caption = editor->addFieldItem(name, pos, captionSize);
    if (!caption)
        return;
    setItemFont(caption);
    // Shares the chart's key, but the type ItemText and showCaption make it a caption instead of a
    // second chart.
    caption->key = name;
    caption->showCaption = true;
    caption->type = ItemText;
    // Moved up by its own height, 25, so that its lower edge meets the drop position. For a chart
    // dropped near the top this could leave the page, hence the keepItemInside call that follows.
    caption->frame->moveBy(0, -captionSize.height());
    editor->currentPage()->keepItemInside(caption->frame);
}

// Takes the index in dataFields, not the entry id, and doesn't check it: OnAddField has already
// tested the range and subtracted firstDataFieldId.
void CReportCreator::addDataField(int index, QPoint pos)
{
    const DataField &field = dataFields[index];
    CREPageItem *content = editor->addFieldItem(QLatin1String(field.label), pos, fieldSize);
    if (!content)
        return;
    setItemFont(content);
    content->text = QLatin1String(field.label);
    content->key = QLatin1String(field.key);
    content->showCaption = true;
    content->type = ItemText;
}

void CReportCreator::addImage(QPoint pos)
{
    const QString path = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open Image"), lastPath(0),
                                                      QStringLiteral("Image Files (*.png *.jpg *.jpeg *.gif *.bmp)"),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    // A cancelled dialog gives an empty path, and a path of four characters or fewer has no room
    // for a name before an extension such as ".png".
    if (path.length() <= 4)
        return;
    // Stored before the picture is decoded, so the dialog remembers the place even when the chosen
    // file turns out to be unreadable.
    setLastPath(path, 0);
    QImage picture(path);
    if (picture.isNull())
        return;
    // Passed by pointer because the editor may shrink the picture in place; the size read below is
    // therefore the reduced one, not that of the file.
    CREPageItem *content = editor->addImageItem(&picture, pos);
    if (!content) {
        // The editor has reduced the picture to the size it would have placed.
        if (!ReportFile::picturesFit(editor->document(), picture.size()))
            refusePicture();
        return;
    }
    setItemFont(content);
    content->key = QStringLiteral("#image");
    content->type = ItemImage;
}

// Holding Shift turns off dragging from the field tree until the key is released. The base class
// isn't called, so a key press that arrives here counts as handled and doesn't travel on to the
// parent widget.
void CReportCreator::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift)
        fieldsList->setDragEnabled(false);
}

void CReportCreator::keyReleaseEvent(QKeyEvent *event)
{
    // Counterpart of keyPressEvent: dragging returns to the state buildFieldTree set up.
    if (event->key() == Qt::Key_Shift)
        fieldsList->setDragEnabled(true);
}
