/*
 * Calculates and paints tables of points, houses and signs, built from blocks of weighted columns.
 * Data arrive from the Mediator on screen or through setReportData for a report, and
 * startCalculate hands them to a worker whose answer comes back in result or resultPartnerData.
 * The layout then runs in a fixed order: computeColumns collects blocks and weights, and the unit
 * rule turns these into one unit that serves as row height and as width per weight. paint walks
 * the blocks from left to right with runningX as the shared position that blockLeft reads.
 */
#include "TablePlanetInfo.h"

#include "CalculatePlanetInfo.h"
#include "DegreeText.h"
#include "FormatDateTime.h"
#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "Mediator.h"
#include "PlanetTableColumn.h"
#include "Planets.h"
#include "ThreadCreate.h"
#include "ZodiacSign.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

namespace {

// Columns whose texts are glyphs or carry the glyph font's degree mark.
bool isGlyphColumn(int key)
{
    switch (key) {
    case TablePlanetInfo::KeyGlyph:
    case TablePlanetInfo::KeyPosition:
    case TablePlanetInfo::KeyDeclination:
    case TablePlanetInfo::KeyLongitude:
    case TablePlanetInfo::KeyRuler:
    case TablePlanetInfo::KeyHouseCusp:
    case TablePlanetInfo::KeyPosition2:
    case TablePlanetInfo::KeyDeclination2:
    case TablePlanetInfo::KeySigns:
        return true;
    default:
        return false;
    }
}

int columnWeight(int key)
{
    // A weight is a share, not a width; times unitWidth it gives the column's width.
    return planetTableColumns().value(key).width;
}

constexpr int signCount = 12;
constexpr double textSizeOfRow = 0.65;
// The smallest text a table writes while its rows have room for it, and that room: a text
// this size needs a row this share larger to keep clear of the row's lines.
constexpr int smallestReadablePixels = 9;
// For 9 pixel text this asks for a row of at least 11.7.
constexpr double rowOfSmallestText = 1.3;
constexpr double textInsetUnits = 5.0;

} // namespace

// A screen table that starts empty and waits for the Mediator's data.
TablePlanetInfo::TablePlanetInfo(QQuickItem *parent)
    : TablePlanetInfo(true, false, parent)
{
}

TablePlanetInfo::TablePlanetInfo(bool hasData, bool isPrint, QQuickItem *parent)
    : ShownPaintedItem(parent),
      textColor(Qt::black),
      mediator(Mediator::instance()),
      print(isPrint)
{
    qRegisterMetaType<QList<PlanetInfo>>("QList<PlanetInfo>");
    qRegisterMetaType<QList<HouseInfo>>("QList<HouseInfo>");
    if (!hasData)
        fillSampleData();
    // A printed table does not follow the Mediator, so data changes on screen cannot replace the
    // report's records.
    if (!print)
        connect(mediator, &Mediator::dataUpdate, this, &TablePlanetInfo::updateData);
}

TablePlanetInfo::~TablePlanetInfo()
{
    // Matches the instance() call of the constructor; mediator must not be used after this.
    Mediator::release();
}

void TablePlanetInfo::paint(QPainter *painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (sizeFromItem) {
        // Read anew at each paint, because adoptTableSize can have replaced both values with the
        // table's own size.
        const QRectF bounds = contentsBoundingRect();
        availableWidth = static_cast<float>(bounds.width());
        availableHeight = static_cast<float>(bounds.height());
        computeColumns();
        updateLayout();
        // contentHeight returns availableHeight, which was just set again, so its readers are
        // told.
        emit contentHeightChanged();
    }
    drawBackground(painter);
    if (withFrame)
        drawFrame(painter);

    const QList<int> kinds = sectionKinds();
    // Each block is drawn with the kind at the same index, so nothing is drawn unless the two
    // lists match in length.
    if (kinds.size() != blocks.size())
        return;
    runningX = left;
    for (int i = 0; i < blocks.size(); ++i) {
        drawBlockGrid(painter, blocks.at(i));
        drawBlockCells(painter, blocks.at(i), kinds.at(i));
        // With left 0, gap 5 and a first block 100 wide, that block spans 5 to 105, runningX
        // becomes 105 and the next block starts at 110.
        runningX += gap + blockWidth(blocks.at(i));
    }
}

QString TablePlanetInfo::colorName() const
{
    return textColor.name(QColor::HexArgb);
}

void TablePlanetInfo::setColor(const QString &name)
{
    // A name Qt cannot parse leaves the colour invalid. No repaint is requested here.
    textColor.setNamedColor(name);
}

bool TablePlanetInfo::isCustom() const
{
    return custom;
}

void TablePlanetInfo::setIsCustom(bool value)
{
    // Takes effect at the next startCalculate, which picks the settings by this flag.
    custom = value;
}

GlobalEnums::TypeNatal TablePlanetInfo::typePlanetPosition() const
{
    return typeNatal;
}

void TablePlanetInfo::setTypePlanetPosition(GlobalEnums::TypeNatal type)
{
    if (type == typeNatal)
        return;
    typeNatal = type;
    // The setter only announces the change; points of the new type come with the next calculation.
    emit typePlanetPositionChanged();
}

QVariant TablePlanetInfo::astroSettingsMap() const
{
    return settings.toVariantMap();
}

void TablePlanetInfo::setAstroSettings(const QVariant &map)
{
    // Used by startCalculate only while custom is set; otherwise the Mediator's settings apply.
    settings = AstroSettings::fromVariantMap(map);
}

int TablePlanetInfo::contentHeight() const
{
    return static_cast<int>(availableHeight);
}

void TablePlanetInfo::startCalculate()
{
    // The lists are emptied as well, so isEmpty holds until an answer arrives and values of the
    // previous request are not mixed with the new one.
    stale = false;
    planets.clear();
    houses.clear();
    planetsSecond.clear();
    housesSecond.clear();

    auto *worker = new CalculatePlanetInfo;
    auto *runner = new ThreadCreate(worker);
    // The worker has one signal for a single chart and one for two charts; both are connected
    // before start() so that neither answer can be missed.
    runner->deliver(&CalculatePlanetInfo::result, this, &TablePlanetInfo::result);
    runner->deliver(&CalculatePlanetInfo::resultPartnerData, this, &TablePlanetInfo::resultPartnerData);
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setPartnerData(partner);
    worker->setAstroSettings(custom ? settings : mediator->astroSettings(QString()));
    worker->setTypeNatal(typeNatal);
    newestRequest = runner->start();
}

void TablePlanetInfo::setReportData(const PersonalData &personalData, const PersonalData &localData,
                                    const AstroSettings &chartSettings)
{
    personal = personalData;
    local = localData;
    settings = chartSettings;
    // Without this flag startCalculate would ignore chartSettings and take the Mediator's
    // settings.
    custom = true;
    typeNatal = GlobalEnums::Personal;
    startCalculate();
}

void TablePlanetInfo::setPrintSize(float width, float height)
{
    availableWidth = width;
    availableHeight = height;
    // From now on paint keeps this size and the layout made here instead of measuring the item.
    sizeFromItem = false;
    relayout();
}

QString TablePlanetInfo::cellText(int row, int key) const
{
    if (row < 0)
        return QString();
    // This range test relies on the order of the keys: all columns describing a point of the first
    // chart lie from KeyGlyph up to, but not including, KeyHouseCusp. A row past the end of its
    // list gives an empty text, so columns of different length can share one grid.
    if (key >= KeyGlyph && key < KeyHouseCusp)
        return row < planets.size() ? pointText(planets.at(row), key) : QString();
    if (key == KeyPosition2 || key == KeyDeclination2) {
        // The second chart's keys are mapped to those of the first, so pointText formats both
        // charts alike.
        const int firstChartKey = key == KeyPosition2 ? KeyPosition : KeyDeclination;
        return row < planetsSecond.size() ? pointText(planetsSecond.at(row), firstChartKey) : QString();
    }
    if (key == KeyHouseCusp) {
        if (row >= houses.size())
            return QString();
        const HouseInfo &house = houses.at(row);
        return QString::number(house.house) + QLatin1Char(' ') + DegreeText::inSign(house.sign, house.degree);
    }
    // The sign column does not depend on calculated data; its rows 0 to 11 are the sign indexes
    // themselves.
    if (key == KeySigns && row < signCount) {
        const ZodiacSign sign = zodiacSignAt(row);
        return capitalize(sign.glyph + QLatin1Char(' ') + sign.name);
    }
    return QString();
}

QString TablePlanetInfo::pointText(const PlanetInfo &point, int key) const
{
    switch (key) {
    case KeyGlyph:
        return Planets::glyph(point.id);
    case KeyName:
        return capitalize(Planets::keyName(point.id));
    case KeyPosition:
        return DegreeText::inSign(point.sign, point.degree);
    case KeyDeclination:
        return DegreeText::angle(point.declination);
    case KeyLongitude:
        return DegreeText::angle(point.longitude);
    case KeyElement:
        return capitalize(zodiacSignAt(point.sign).element);
    case KeyQuality:
        return capitalize(zodiacSignAt(point.sign).quality);
    case KeyHouse:
        return QString::number(point.house);
    case KeyRetrograde:
        // The codes 1 and 2 both count as retrograde, any other value does not.
        return point.retrograde == 1 || point.retrograde == 2 ? tr("Retr") : tr("No");
    case KeyRuler:
        return Planets::glyph(zodiacSignAt(point.sign).ruler);
    default:
        // Type, dignity and lord columns are shown by no table.
        return QString();
    }
}

QString TablePlanetInfo::columnTitle(int key)
{
    return planetTableColumns().value(key).title;
}

QString TablePlanetInfo::sectionTitle(int kind)
{
    switch (kind) {
    case Personal:
        return tr("Personal");
    case Current:
        return tr("Current");
    case Partner:
        return tr("Partner");
    case Zodiac:
        return tr("Zodiac");
    case House:
        return tr("House");
    default:
        return QString();
    }
}

QFont TablePlanetInfo::cellFont(int key)
{
    // The size is left open here; drawCellText sets it from the row height.
    return QFont(isGlyphColumn(key) ? GlyphFont::family() : GlobalOptions::fontName());
}

bool TablePlanetInfo::isEmpty() const
{
    // Houses do not count: a table holding only houses is still reported as empty.
    return planets.isEmpty() && planetsSecond.isEmpty();
}

int TablePlanetInfo::pointCount() const
{
    return planets.size();
}

QRectF TablePlanetInfo::tableRect() const
{
    return QRectF(left, top, tableWidth, tableHeight);
}

void TablePlanetInfo::setWithFrame(bool on)
{
    withFrame = on;
    // The gap separates blocks from the frame and from each other, and enters the unit rule, so a
    // layout made before this call no longer fits.
    gap = on ? static_cast<float>(textInsetUnits * GlobalOptions::ppp()) : 0.0f;
}

void TablePlanetInfo::computeColumns()
{
    blocks = columnBlocks();
    // Summed from zero on each call and read by applyUnitRule, so this must run before it whenever
    // the columns change.
    totalWeight = 0;
    for (const QList<int> &keys : qAsConst(blocks)) {
        for (int key : keys)
            totalWeight += columnWeight(key);
    }
}

bool TablePlanetInfo::hasSecondChart() const
{
    return typeNatal == GlobalEnums::PersonalTransit || typeNatal == GlobalEnums::PartnerTransit
           || typeNatal == GlobalEnums::PersonalPartner;
}

void TablePlanetInfo::applyUnitRule()
{
    // At least one row, so the division below holds for a table without data.
    const int rows = qMax(1, rowCount());
    const int gaps = blocks.size() + 1;
    const float byHeight = (availableHeight - 2 - 2 * gap) / rows;
    // One gap stands before each block and one after the last. For 400 x 200, gap 5, 12 rows and
    // two blocks weighing 30 together, the width allows 383 / 30 = 12.77 and the height 15.67; the
    // unit is 12.77 and the table about 398 x 163.
    const float byWidth = totalWeight > 0 ? (availableWidth - 2 - gaps * gap) / totalWeight : byHeight;
    // An area smaller than its gaps would give a negative unit; it becomes 0 instead.
    const float unit = qMax(0.0f, qMin(byHeight, byWidth));
    unitWidth = unit;
    rowHeight = unit;
    tableWidth = unit * totalWeight + gaps * gap;
    tableHeight = rows * unit + 2 * gap;
}

void TablePlanetInfo::adoptTableSize()
{
    // A size given by setPrintSize stays as the report set it.
    if (!sizeFromItem)
        return;
    availableWidth = tableWidth;
    availableHeight = tableHeight;
}

float TablePlanetInfo::blockLeft() const
{
    // Valid only while paint walks the blocks, since runningX moves on after each one.
    return runningX + gap;
}

float TablePlanetInfo::blockTop() const
{
    return top + gap;
}

float TablePlanetInfo::blockWidth(const QList<int> &keys) const
{
    int weight = 0;
    for (int key : keys)
        weight += columnWeight(key);
    // The gap is not included; callers add it themselves.
    return weight * unitWidth;
}

void TablePlanetInfo::drawHeaderedGrid(QPainter *painter, const QList<int> &keys, float bandTop, int dataRows,
                                       float outerTop)
{
    painter->setPen(QPen(textColor, 1));
    const float x0 = blockLeft();
    const float x1 = x0 + blockWidth(keys);
    // The caption takes two row heights. With rows 20 high and 12 data rows, the first line under
    // the caption lies 40 below bandTop and the bottom edge 280 below it.
    const float bottom = bandTop + (dataRows + 2) * rowHeight;
    painter->drawLine(QLineF(x0, bandTop, x1, bandTop));
    for (int i = 0; i <= dataRows; ++i) {
        const float y = bandTop + (i + 2) * rowHeight;
        painter->drawLine(QLineF(x0, y, x1, y));
    }
    painter->drawLine(QLineF(x0, outerTop, x0, bottom));
    float x = x0;
    for (int j = 0; j < keys.size(); ++j) {
        x += columnWeight(keys.at(j)) * unitWidth;
        // Only the outer edges reach up to outerTop; the lines between columns begin at bandTop,
        // which keeps the space above the captions undivided.
        painter->drawLine(QLineF(x, j == keys.size() - 1 ? outerTop : bandTop, x, bottom));
    }
}

void TablePlanetInfo::drawHeaderedCells(QPainter *painter, const QList<int> &keys, float bandTop, int dataRows)
{
    painter->setPen(textColor);
    float x = blockLeft();
    for (int key : keys) {
        const float width = columnWeight(key) * unitWidth;
        drawCellText(painter, QRectF(x, bandTop, width, 2 * rowHeight), columnTitle(key), captionFont());
        const QFont font = cellFont(key);
        for (int row = 0; row < dataRows; ++row) {
            // The offset of two rows has to match the one in drawHeaderedGrid, or the texts leave
            // their lines.
            const QRectF cell(x, bandTop + (row + 2) * rowHeight, width, rowHeight);
            drawCellText(painter, cell, cellText(row, key), font);
        }
        x += width;
    }
}

void TablePlanetInfo::drawCellText(QPainter *painter, const QRectF &cell, const QString &text, QFont font)
{
    // The font is a copy, so setting its size leaves the caller's font as it was.
    font.setPixelSize(textPixelSize());
    painter->setFont(font);
    painter->drawText(cell.adjusted(textInsetUnits * GlobalOptions::ppp(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      text);
}

QFont TablePlanetInfo::captionFont() const
{
    return QFont(GlobalOptions::fontName());
}

int TablePlanetInfo::textPixelSize() const
{
    const int share = static_cast<int>(textSizeOfRow * rowHeight);
    // A row of 12 would give 7 pixels but has the room, so 9 is used; a row of 11 is below 11.7
    // and stays at 7; a row of 20 gives 13.
    if (share < smallestReadablePixels && rowHeight >= smallestReadablePixels * rowOfSmallestText)
        return smallestReadablePixels;
    // QFont does not accept a pixel size of 0, which a very low row would give.
    return qMax(1, share);
}

void TablePlanetInfo::updateData(PersonalData pers, PersonalData localData, PersonalData partnerData,
                                 TypeUpdate type)
{
    // Other kinds of update are dropped whole; not even the records are stored.
    if (type != UpdateAll && type != UpdateRenewal)
        return;
    personal = pers;
    local = localData;
    partner = partnerData;
    // A hidden table keeps the new records but puts off the calculation until itemChange sees it
    // shown. An item without a window calculates at once.
    if (window() && !isVisible()) {
        stale = true;
        return;
    }
    startCalculate();
}

void TablePlanetInfo::itemChange(ItemChange change, const ItemChangeData &value)
{
    ShownPaintedItem::itemChange(change, value);
    if (change != ItemVisibleHasChanged)
        return;
    // Several updates while hidden lead to a single calculation, made from the last records
    // stored.
    if (value.boolValue && stale) {
        stale = false;
        startCalculate();
    }
}

void TablePlanetInfo::result(QList<PlanetInfo> pInfo, QList<HouseInfo> house, quint64 request)
{
    if (request != newestRequest)
        return;
    planets = pInfo;
    houses = house;
    // A single chart has no second list; leftovers would still be shown by cellText in the second
    // chart's columns.
    planetsSecond.clear();
    housesSecond.clear();
    relayout();
    update();
    // Emitted after the layout, so whoever waits for it can paint at once.
    emit calcFinish();
}

void TablePlanetInfo::resultPartnerData(QList<PlanetInfo> pInfo, QList<HouseInfo> house,
                                        QList<PlanetInfo> pInfoPartner, QList<HouseInfo> housePartner,
                                        quint64 request)
{
    // The same number check as in result, as both signals belong to one request.
    if (request != newestRequest)
        return;
    planets = pInfo;
    houses = house;
    planetsSecond = pInfoPartner;
    housesSecond = housePartner;
    relayout();
    update();
}

void TablePlanetInfo::fillSampleData()
{
    for (int number = 1; number <= signCount; ++number) {
        HouseInfo house;
        house.house = number;
        houses.append(house);
    }
    const QList<int> ids = Planets::listPlanets();
    for (int id : ids) {
        PlanetInfo point;
        point.id = id;
        // All sample points stand in house 1; fields not set here keep their defaults.
        point.house = 1;
        planets.append(point);
    }
}

void TablePlanetInfo::relayout()
{
    // Columns come first, because the layout reads their blocks and total weight.
    computeColumns();
    updateLayout();
}

void TablePlanetInfo::drawBackground(QPainter *painter)
{
    // With an invalid colour nothing is filled, and what lies beneath the table stays visible.
    if (!backgroundColor.isValid())
        return;
    painter->setPen(Qt::NoPen);
    painter->fillRect(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(tableWidth),
                            static_cast<int>(tableHeight)),
                      backgroundColor);
}

void TablePlanetInfo::drawFrame(QPainter *painter)
{
    painter->setPen(QPen(textColor, 1));
    painter->setBrush(Qt::NoBrush);
    const float right = left + tableWidth;
    const float bottom = top + tableHeight;
    painter->drawLine(QLineF(left, top, right, top));
    painter->drawLine(QLineF(left, bottom, right, bottom));
    painter->drawLine(QLineF(left, top, left, bottom));
    painter->drawLine(QLineF(right, top, right, bottom));
}
