#pragma once

#include <cstddef>
#include <iterator>

// What a report item is (CREPageItem::type). A page lists frames; each frame owns one content
// item of one of the other types. Types 3, 4, 7, 8 and 9 only come from layout files. The
// numbers are stored in layout files and never change; a new type takes the number of
// ItemTypeEnd, which moves on by one, and joins chartItemTypes or plainItemTypes below
// (README: "A new report item, step by step").
enum ReportItemType : int {
    ItemNone = 0,
    ItemFrame = 1,
    ItemImage = 2,
    ItemLabel = 3,
    ItemShape = 4,
    ItemCaption = 5,
    ItemText = 6,
    ItemListImage = 7,
    ItemPageRef = 8,
    ItemImageStrip = 9,
    ItemBarcode = 10,
    ItemChart = 11,
    ItemGrid = 12,
    ItemTable = 13,
    ItemGraph = 14,
    ItemPlanetTable = 15,
    ItemMoonTable = 16,
    ItemAspectTable = 17,
    ItemMap = 18,
    ItemPeriodTable = 19,
    // One past the last type.
    ItemTypeEnd
};

// Whether a number (read from a file, say) names an item type.
constexpr bool isItemType(int type)
{
    return type > ItemNone && type < ItemTypeEnd;
}

// The chart items: views of the report's data, built and laid out anew at the item's size. Named
// one by one, so that a type added after them is not a chart by its number alone.
constexpr ReportItemType chartItemTypes[] = {ItemChart, ItemGrid, ItemTable, ItemGraph, ItemPlanetTable,
                                             ItemMoonTable, ItemAspectTable, ItemMap, ItemPeriodTable};
// Every other item type: painted from the item's own properties, with no calculation.
constexpr ReportItemType plainItemTypes[] = {ItemFrame, ItemImage, ItemLabel, ItemShape, ItemCaption,
                                             ItemText, ItemListImage, ItemPageRef, ItemImageStrip, ItemBarcode};

// Whether the list names the type.
template <std::size_t count>
constexpr bool listsItemType(const ReportItemType (&types)[count], int type)
{
    for (ReportItemType listed : types) {
        if (listed == type)
            return true;
    }
    return false;
}

// Whether an item of the type is a chart (chartItemTypes).
constexpr bool isChartItem(int type)
{
    return listsItemType(chartItemTypes, type);
}

// Every type is in exactly one of the two lists: a new type must say which kind it is.
constexpr bool itemTypesSortedOnce()
{
    for (int type = ItemNone + 1; type < ItemTypeEnd; ++type) {
        if (listsItemType(chartItemTypes, type) == listsItemType(plainItemTypes, type))
            return false;
    }
    return std::size(chartItemTypes) + std::size(plainItemTypes) == std::size_t(ItemTypeEnd - 1);
}
static_assert(itemTypesSortedOnce(), "every item type is either a chart or a plain item, once");

// Keys of CREPageItem::intProperties.
enum IntPropertyId : int {
    PropertyStyle = 0,
    PropertyAlign = 1,
    PropertyNatalType = 2,
    PropertyStep = 3,
    PropertyBackground = 4,
    PropertyPeriodType = 5,
    PropertyPeriodData = 6,
    PropertyPlanetaryReturn = 7 // entry number in the report's return dates, 0 none
};

// Keys of CREPageItem::dateProperties.
enum DatePropertyId : int {
    PropertyMonth = 0,
    PropertyDateStart = 1,
    PropertyDateEnd = 2
};

// Keys of CREPageItem::dateTimeProperties.
enum DateTimePropertyId : int {
    PropertyStartDate = 0,
    PropertyMapDate = 1
};

// Keys of CREPageItem::pointsProperties.
enum PointsPropertyId : int {
    PropertyPoints = 0
};
