/*
 * Describes the properties of a page item as a list of rows, each with a caption, a kind, a
 * function that copies the item's value into a CPWItem and one that copies it back. The
 * constructor picks the rows by the item's key and type; makeRows then creates the grid's rows,
 * and store writes the edited ones into the item. Rows and grid are paired by position alone, so
 * matches has to hold before store is called. The functions point straight into the item, which
 * must outlive this object.
 */
#include "ItemPropertyRows.h"

#include "CPWItem.h"
#include "CREPageItem.h"
#include "FormatDateTime.h"
#include "ReportChartData.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReturnDateEntry.h"
#include "WheelOptionNames.h"

#include <QCoreApplication>

namespace {
QString translated(const char *text)
{
    return QCoreApplication::translate("ItemPropertyRows", text);
}

// Both ends are included: 1 to 3 gives three entries, and 1 to 0 gives an empty list.
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

// The names of the keys a text item's "Field" offers after the chart names.
const char *const fieldKeyNames[] = {"Text", "Page Number", "Date", "DB Name"};

constexpr int listImageCount = 29;
} // namespace

ItemPropertyRows::ItemPropertyRows(CREPageItem *content, ReportPage *page, const ReportChartData *data,
                                   const QStringList &chartNames)
    : item(content), page(page), data(data), chartNames(chartNames)
{
    // The key is tested before the type, so an item whose key begins with #text gets the text rows
    // whatever its type is.
    if (item->key.startsWith(QLatin1String("#text"))) {
        addTextRows();
        return;
    }
    switch (item->type) {
    case ItemListImage:
        // The number kept is the index, one less than the label: the entry "1" is listIndex 0.
        rows << choiceRow(QStringLiteral("Image #"), numbers(1, listImageCount), &item->listIndex)
             << alignmentRow(&item->alignment)
             << choiceRow(QStringLiteral("Fit to"), {QStringLiteral("None"), QStringLiteral("Width")}, &item->imageFit);
        break;
    case ItemImageStrip:
        // Here "All" takes index 0, so the labels 1 to 3 equal the stored stripIndex.
        rows << alignmentRow(&item->alignment)
             << choiceRow(QStringLiteral("Image #"), {QStringLiteral("All"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                          &item->stripIndex);
        break;
    // An image gets no rows at all; makeRows returns an empty list, which matches accepts as a fit
    // for an empty grid.
    case ItemImage:
        break;
    case ItemPageRef:
        addPageReferenceRows();
        break;
    case ItemBarcode:
        addBarcodeRows();
        break;
    case ItemChart:
        rows << intPropertyRow(QStringLiteral("Style"), natalStyleNames(), PropertyStyle)
             << intPropertyRow(QStringLiteral("Align"), natalAlignNames(), PropertyAlign)
             << intPropertyRow(QStringLiteral("Natal Type"), natalTypeNames(), PropertyNatalType);
        addReturnsRow();
        addFrameRows();
        break;
    case ItemGrid:
        rows << intPropertyRow(QStringLiteral("Natal Type"), natalTypeNames(), PropertyNatalType);
        addReturnsRow();
        addFrameRows();
        break;
    case ItemTable:
        rows << dateRow(QStringLiteral("Month:"), KindMonth, PropertyMonth) << utcRow(QStringLiteral("TimeZone:"));
        addFrameRows();
        cache = EphemerisCache;
        break;
    case ItemGraph: {
        // The functions capture a copy of the item pointer, not this, so they stay valid when the
        // ItemPropertyRows object is copied or moved. The helpers that use item's maps do the same
        // with target.
        CREPageItem *graph = item;
        rows << dateTimeRow(translated("Start Date"), PropertyStartDate)
             << intPropertyRow(translated("Step"),
                               {translated("1 hour"), translated("1 day"), translated("1 week"), translated("1 mounth"),
                                translated("6 mounth"), translated("1 year")},
                               PropertyStep)
             << Row{translated("Points"), KindSpin,
                    [graph](CPWItem *row) { row->intValue = graph->pointsProperties.value(PropertyPoints); },
                    [graph](const CPWItem &row) { graph->pointsProperties[PropertyPoints] = row.intValue; }}
             << utcRow(translated("TimeZone"));
        addFrameRows();
        cache = EphemerisCache;
        break;
    }
    case ItemPlanetTable:
    case ItemMoonTable:
    case ItemAspectTable:
        addFrameRows();
        break;
    case ItemMap:
        rows << intPropertyRow(QStringLiteral("Background"),
                               {translated("Default"), translated("Relief"), translated("Light"), translated("Countries")},
                               PropertyBackground)
             << dateTimeRow(QStringLiteral("Date:"), PropertyMapDate);
        addFrameRows();
        break;
    case ItemPeriodTable:
        rows << dateRow(QStringLiteral("Date Start:"), KindDate, PropertyDateStart)
             << dateRow(QStringLiteral("Date End:"), KindDate, PropertyDateEnd)
             << intPropertyRow(QStringLiteral("Type"), {translated("Common position"), translated("Natal - Transit position")},
                               PropertyPeriodType)
             << intPropertyRow(QStringLiteral("Type data"), {translated("Personal"), translated("Partner")}, PropertyPeriodData);
        addFrameRows();
        cache = PeriodCache;
        break;
    default:
        addOtherRows();
        break;
    }
}

// Binds the row to a field by its address; the field is read when the row is shown and written on
// every store, edited or not.
ItemPropertyRows::Row ItemPropertyRows::textRow(const QString &caption, QString *target) const
{
    return {caption, KindText, [target](CPWItem *row) { row->value = *target; },
            [target](const CPWItem &row) { *target = row.value; }};
}

ItemPropertyRows::Row ItemPropertyRows::colorRow(const QString &caption, QColor *target) const
{
    return {caption, KindColor, [target](CPWItem *row) { row->color = *target; },
            [target](const CPWItem &row) { *target = row.color; }};
}

// The sample travels in the row's value, where the font dialog takes its preview text from; an
// empty one makes it show "Text". Only the font is stored back.
ItemPropertyRows::Row ItemPropertyRows::fontRow(const QString &caption, QFont *target, const QString &sample) const
{
    return {caption, KindFont,
            [target, sample](CPWItem *row) {
                row->font = *target;
                row->value = sample;
            },
            [target](const CPWItem &row) { *target = row.font; }};
}

ItemPropertyRows::Row ItemPropertyRows::alignmentRow(int *target) const
{
    return {QStringLiteral("Alignement"), KindAlignment, [target](CPWItem *row) { row->alignment = *target; },
            [target](const CPWItem &row) { *target = row.alignment; }};
}

// The target holds an index into options, so their order gives the number its meaning: a new
// option belongs at the end, or numbers already held would point to other entries.
ItemPropertyRows::Row ItemPropertyRows::choiceRow(const QString &caption, const QStringList &options, int *target) const
{
    return {caption, KindChoice,
            [target, options](CPWItem *row) {
                row->options = options;
                row->choice = *target;
            },
            [target](const CPWItem &row) { *target = row.choice; }};
}

// Like choiceRow, but for a value kept in the item's map under key. A key not there yet reads as
// 0, the first option, and the first store adds it to the map.
ItemPropertyRows::Row ItemPropertyRows::intPropertyRow(const QString &caption, const QStringList &options, int key) const
{
    CREPageItem *target = item;
    return {caption, KindChoice,
            [target, options, key](CPWItem *row) {
                row->options = options;
                row->choice = target->intProperties.value(key);
            },
            [target, key](const CPWItem &row) { target->intProperties[key] = row.choice; }};
}

// The kind decides only how the grid shows the date, as a month or as a full day. A missing key
// gives an invalid date, which is stored back as such until the user edits it.
ItemPropertyRows::Row ItemPropertyRows::dateRow(const QString &caption, int kind, int key) const
{
    CREPageItem *target = item;
    return {caption, kind, [target, key](CPWItem *row) { row->date = target->dateProperties.value(key); },
            [target, key](const CPWItem &row) { target->dateProperties[key] = row.date; }};
}

// The row carries the moment with its offset, and the grid reads an edit back at that same offset,
// so editing the clock time does not shift the zone.
ItemPropertyRows::Row ItemPropertyRows::dateTimeRow(const QString &caption, int key) const
{
    CREPageItem *target = item;
    return {caption, KindDateTime, [target, key](CPWItem *row) { row->dateTime = target->dateTimeProperties.value(key); },
            [target, key](const CPWItem &row) { target->dateTimeProperties[key] = row.dateTime; }};
}

ItemPropertyRows::Row ItemPropertyRows::utcRow(const QString &caption) const
{
    CREPageItem *target = item;
    return {caption, KindUtc, [target](CPWItem *row) { row->utcOffset = target->utcOffset; },
            [target](const CPWItem &row) { target->utcOffset = row.utcOffset; }};
}

void ItemPropertyRows::addFrameRows()
{
    rows << choiceRow(QStringLiteral("Frame"), {QStringLiteral("None"), QStringLiteral("Solid")}, &item->frameLine)
         << colorRow(QStringLiteral("Frame Color"), &item->frameColor);
}

// Entry 0 is the moment the data source shows, and the return dates follow it. Without a data
// source the list is empty, but the row is still made, so the layout that matches compares does
// not depend on the data.
void ItemPropertyRows::addReturnsRow()
{
    QStringList moments;
    if (data)
        moments << data->shownDateTime().toString(dateTimeFormat(DateTimeSec)) << returnDateTexts(data->returnDates);
    // Taken before the row is added, so it is that row's position: 3 for a chart, after its three
    // choices, and 1 for a grid.
    returnsIndex = rows.size();
    rows << intPropertyRow(QStringLiteral("Planetary Returns"), moments, PropertyPlanetaryReturn);
}

void ItemPropertyRows::addTextRows()
{
    rows << textRow(QStringLiteral("Text"), &item->text) << colorRow(QStringLiteral("Color"), &item->color)
         << fontRow(QStringLiteral("Font"), &item->font, item->text);
    addFrameRows();
}

void ItemPropertyRows::addOtherRows()
{
    rows << colorRow(QStringLiteral("Color"), &item->color) << fontRow(QStringLiteral("Font"), &item->font, QString())
         << alignmentRow(&item->alignment);
    addFrameRows();
    if (item->showCaption)
        return;
    // What a text item shows is chosen here; the choice is applied by the designer, and only
    // when the user picked an entry, so that a key the list does not name survives other edits.
    QStringList options = chartNames;
    for (const char *name : fieldKeyNames)
        options << QLatin1String(name);
    // With three chart names the list has seven entries: #date gives 3 + 2 = 5, and a key found
    // nowhere gives -1 and is added as entry 7.
    shownField = fieldChoice(item->key, chartNames);
    // A key the list does not name (a data field) is shown as it is, as the last entry.
    if (shownField < 0) {
        options << item->key;
        shownField = options.size() - 1;
    }
    const int shown = shownField;
    // fieldPicked finds the row by this position, so it must be taken just before the row is
    // added.
    fieldIndex = rows.size();
    // The function that stores does nothing on purpose: store runs for each row on every edit, and
    // writing the key here would replace it when only the colour changed.
    rows << Row{QStringLiteral("Field"), KindChoice,
                [options, shown](CPWItem *row) {
                    row->options = options;
                    row->choice = shown;
                },
                [](const CPWItem &) {}};
}

void ItemPropertyRows::addBarcodeRows()
{
    // A bar code bound to a data field offers that field beside the fixed text; its key goes
    // only when the user picks the fixed text.
    CREPageItem *barcode = item;
    QStringList fields{QStringLiteral("some text")};
    if (!barcode->key.isEmpty())
        fields << barcode->key;
    // The last entry is the current one: 0 when only the fixed text is offered, 1 when a key
    // stands beside it.
    const int shown = fields.size() - 1;
    rows << Row{QStringLiteral("Field"), KindChoice,
                [fields, shown](CPWItem *row) {
                    row->options = fields;
                    row->choice = shown;
                },
                [barcode, shown](const CPWItem &row) {
                    // With a key, shown is 1, so only a change to entry 0 clears it; an edit of
                    // another row leaves the choice at 1 and the key in place. Without a key,
                    // shown is 0 and nothing happens.
                    if (row.choice != shown && row.choice == 0)
                        barcode->key.clear();
                }}
         << choiceRow(QStringLiteral("Bar code"),
                      {QStringLiteral("QR Code"), QStringLiteral("Codabar"), QStringLiteral("Code 128"), QStringLiteral("Code 39"),
                       QStringLiteral("Code 93"), QStringLiteral("EAN 13"), QStringLiteral("EAN 8"),
                       QStringLiteral("Interleaved 2 of 5"), QStringLiteral("MSI"), QStringLiteral("Postnet"), QStringLiteral("UPC")},
                      &barcode->barcodeType)
         << textRow(QStringLiteral("Text"), &barcode->text) << colorRow(QStringLiteral("Color"), &barcode->color)
         << alignmentRow(&barcode->alignment);
}

void ItemPropertyRows::addPageReferenceRows()
{
    CREPageItem *reference = item;
    ReportPage *onPage = page;
    // Counts the page references on this page, the edited one included, to offer as many places.
    // Frames without content are passed over.
    int count = 0;
    if (onPage) {
        for (const CREPageItem *frame : qAsConst(onPage->items))
            count += frame->content && frame->content->type == ItemPageRef ? 1 : 0;
    }
    rows << Row{QStringLiteral("Order #"), KindChoice,
                [reference, count](CPWItem *row) {
                    row->options = numbers(1, count);
                    // Order numbers start at 0 and the labels at 1, so the number serves directly
                    // as the index.
                    row->choice = reference->orderNumber;
                },
                // The reference moves to the chosen place; those between close up behind it.
                [reference, onPage](const CPWItem &row) {
                    // Kept before the loop, because the loop also visits the reference itself and
                    // may change its number.
                    const int from = reference->orderNumber;
                    const int to = row.choice;
                    int moved = 0;
                    if (onPage) {
                        for (CREPageItem *frame : qAsConst(onPage->items)) {
                            CREPageItem *other = frame->content;
                            if (!other || other->type != ItemPageRef)
                                continue;
                            // First the gap at from is closed, then one is opened at to; both
                            // tests are needed in this order. Of 0, 1, 2, 3, moving 1 to 3 turns 2
                            // and 3 into 1 and 2. Moving 3 to 1 turns 1 and 2 into 2 and 3. When
                            // from equals to, the two steps cancel out, so a store without a new
                            // choice keeps the order.
                            if (other->orderNumber > from)
                                --other->orderNumber;
                            if (other->orderNumber >= to)
                                ++other->orderNumber;
                            ++moved;
                        }
                    }
                    // The highest number is one less than the count of references, so a larger
                    // choice is cut to the last place.
                    reference->orderNumber = qMin(to, moved - 1);
                }};
    addFrameRows();
}

// Each call creates new rows without a parent, filled from the item's present values; the caller
// has to hand them to an owner such as the grid.
QVector<CPWItem *> ItemPropertyRows::makeRows() const
{
    QVector<CPWItem *> made;
    for (const Row &row : rows) {
        auto *cell = new CPWItem(row.caption, row.kind);
        row.show(cell);
        made << cell;
    }
    return made;
}

// Compares count, captions and kinds, not values or options: it tells whether the grid was laid
// out for this sort of item, not whether it is up to date.
bool ItemPropertyRows::matches(const QVector<CPWItem *> &grid) const
{
    if (grid.size() != rows.size())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        if (grid.at(i)->caption != rows.at(i).caption || grid.at(i)->kind != rows.at(i).kind)
            return false;
    }
    return true;
}

// Writes every row, not only the edited one, so each store function must leave the item as it was
// when its row is unchanged. The grid needs at least as many rows as this object, in the same
// order.
void ItemPropertyRows::store(const QVector<CPWItem *> &grid) const
{
    for (int i = 0; i < rows.size(); ++i)
        rows.at(i).store(*grid.at(i));
}

// Compares the grid's choice with the entry shown at the start, as the item itself is not told of
// a pick. An item without a Field row gives false.
bool ItemPropertyRows::fieldPicked(const QVector<CPWItem *> &grid) const
{
    return fieldIndex >= 0 && fieldIndex < grid.size() && grid.at(fieldIndex)->choice != shownField;
}

// Fixed keys match by their beginning and come first; chart names must match whole. With five
// chart names, #pagenumber2 gives 5 + 1 = 6, the third chart name gives 2 and an unknown key gives
// -1.
int ItemPropertyRows::fieldChoice(const QString &key, const QStringList &chartNames)
{
    const QStringList keys = fieldKeys();
    for (int i = 0; i < keys.size(); ++i) {
        if (key.startsWith(keys.at(i)))
            return chartNames.size() + i;
    }
    return chartNames.indexOf(key);
}

// Must keep the order and count of fieldKeyNames: the entry at position i there is the label of
// the key at position i here.
QStringList ItemPropertyRows::fieldKeys()
{
    return {QStringLiteral("#text"), QStringLiteral("#pagenumber"), QStringLiteral("#date"), QStringLiteral("#dbname")};
}

// Asks the item, not the grid, so a newly chosen type counts only after store.
bool ItemPropertyRows::returnsApply() const
{
    return natalTypeUsesCurrentTime(item->intProperties.value(PropertyNatalType));
}
