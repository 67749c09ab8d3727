#pragma once

// What a report item is (CREPageItem::type). A page lists frames; each frame owns one content
// item of one of the other types. Types 3, 4, 7, 8 and 9 only come from layout files. The
// numbers are stored in layout files and never change; a new type takes the number of
// ItemTypeEnd, which moves on by one (README: "A new report item, step by step").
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
    // One past the last type. The types from ItemChart up to here are chart items.
    ItemTypeEnd
};

// Whether a number (read from a file, say) names an item type.
constexpr bool isItemType(int type)
{
    return type > ItemNone && type < ItemTypeEnd;
}

// Whether an item of the type is a chart: a view of the report's data, built and laid out anew
// at the item's size.
constexpr bool isChartItem(int type)
{
    return type >= ItemChart && type < ItemTypeEnd;
}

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
