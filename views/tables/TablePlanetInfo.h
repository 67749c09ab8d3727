#pragma once

#include "AstroSettings.h"
#include "GlobalEnums.h"
#include "HouseInfo.h"
#include "PersonalData.h"
#include "PlanetInfo.h"
#include "ShownPaintedItem.h"
#include "TypeUpdate.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>

class Mediator;

// The painted table of chart points: one row per point with its glyph, name and position,
// and optional blocks of house cusps, zodiac signs or a second chart's positions. This base
// owns the rows (from CalculatePlanetInfo), the calculation, the text of every cell, the
// background and frame, and paints the table block by block; a concrete table decides its
// blocks, its row count, its layout and how a block's lines and texts are placed.
//
// On screen the table follows the Mediator and lays itself out from the item's size at every
// paint; in a report it is sized once (setPrintSize), filled once (setReportData) and painted
// onto the report's painter. Only the newest calculation fills the table: a result of an
// earlier request is dropped, and until the newest arrives the table has no rows. A table hidden
// on screen computes nothing for the broadcasts (the live clock's come every second); it
// computes the latest data when it is shown.
class TablePlanetInfo : public ShownPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString color READ colorName WRITE setColor)
    Q_PROPERTY(bool isCustom READ isCustom WRITE setIsCustom)
    Q_PROPERTY(GlobalEnums::TypeNatal typePlanetPosition READ typePlanetPosition WRITE setTypePlanetPosition
                   NOTIFY typePlanetPositionChanged)
    Q_PROPERTY(QVariant astroSettings READ astroSettingsMap WRITE setAstroSettings)
    Q_PROPERTY(int contentHeight READ contentHeight NOTIFY contentHeightChanged)
    // Pixel size of the cells' texts and glyphs at the present size.
    Q_PROPERTY(int textPixelSize READ textPixelSize NOTIFY contentHeightChanged)

public:
    // Pixel size of every text: a fixed share of the row height, yet on a row tall enough for
    // it never below the smallest size read with ease on a screen.
    int textPixelSize() const;

    // What a block shows; its caption in the two-chart table.
    enum TableSectionKind { Personal = 0, Current = 1, Partner = 2, Zodiac = 3, House = 4 };

    // Column keys of planetTableColumns() that the cell texts know.
    enum ColumnKey {
        KeyGlyph = 0,
        KeyName = 1,
        KeyPosition = 2,
        KeyDeclination = 3,
        KeyLongitude = 4,
        KeyElement = 5,
        KeyQuality = 6,
        KeyHouse = 7,
        KeyRetrograde = 10,
        KeyRuler = 11,
        KeyHouseCusp = 13,
        KeyPosition2 = 14,
        KeyDeclination2 = 15,
        KeySigns = 26
    };

    // The on-screen table: with data, connected to the Mediator.
    explicit TablePlanetInfo(QQuickItem *parent = nullptr);
    // The report table: isPrint leaves the Mediator's broadcasts alone; without data the table
    // shows sample rows for the designer's preview until data are asked for.
    TablePlanetInfo(bool hasData, bool isPrint, QQuickItem *parent);
    ~TablePlanetInfo() override;

    void paint(QPainter *painter) override;

    QString colorName() const;
    void setColor(const QString &name);
    bool isCustom() const;
    void setIsCustom(bool value);
    GlobalEnums::TypeNatal typePlanetPosition() const;
    // Does not recalculate by itself.
    void setTypePlanetPosition(GlobalEnums::TypeNatal type);
    QVariant astroSettingsMap() const;
    // A map of the chart-settings flag names; used while isCustom is set.
    void setAstroSettings(const QVariant &map);
    int contentHeight() const;

    // Empties the table and starts a calculation with the stored records and settings.
    Q_INVOKABLE void startCalculate();

    // Report-item interface.
    void setReportData(const PersonalData &personal, const PersonalData &local, const AstroSettings &settings);
    void setPrintSize(float width, float height);

    // The text of a cell as it is painted; empty for a row the key's list does not hold.
    QString cellText(int row, int key) const;
    static QString columnTitle(int key);
    static QString sectionTitle(int kind);
    static QFont cellFont(int key);

    // Neither chart has point rows.
    bool isEmpty() const;
    // Point rows of the first chart.
    int pointCount() const;
    // Where the last layout put the table (available area coordinates).
    QRectF tableRect() const;

signals:
    void calcFinish();
    void contentHeightChanged();
    void typePlanetPositionChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    // The blocks laid side by side, each a list of column keys.
    virtual QList<QList<int>> columnBlocks() const = 0;
    // One TableSectionKind per block.
    virtual QList<int> sectionKinds() const = 0;
    // Sets the unit, the table size and its left and top from the available size.
    virtual void updateLayout() = 0;
    virtual void drawBlockGrid(QPainter *painter, const QList<int> &keys) = 0;
    virtual void drawBlockCells(QPainter *painter, const QList<int> &keys, int kind) = 0;
    // Row units of the whole table, header included.
    virtual int rowCount() const = 0;

    void setWithFrame(bool on);
    void computeColumns();
    bool hasSecondChart() const;

    // The unit rule both layouts share: one unit is the row height and the width of one weight
    // unit, as large as the available area allows; sets the table's width and height.
    void applyUnitRule();
    // On screen the item takes the table's size after the layout.
    void adoptTableSize();

    // Left and top of the block being drawn.
    float blockLeft() const;
    float blockTop() const;
    float blockWidth(const QList<int> &keys) const;

    // A header band of two units and dataRows rows of one unit from bandTop: horizontal lines
    // over the block's width, vertical lines after every column from bandTop down, the block's
    // two outer edges from outerTop (above bandTop when a caption band sits over the header).
    void drawHeaderedGrid(QPainter *painter, const QList<int> &keys, float bandTop, int dataRows, float outerTop);
    // The column titles in the header band from bandTop, then cellText of rows 0 .. dataRows - 1.
    void drawHeaderedCells(QPainter *painter, const QList<int> &keys, float bandTop, int dataRows);
    // Text inset from the cell's left edge, vertically centred.
    void drawCellText(QPainter *painter, const QRectF &cell, const QString &text, QFont font);
    QFont captionFont() const;

    float left = 0;
    float top = 0;
    float availableWidth = 0;
    float availableHeight = 0;
    float tableWidth = 0;
    float tableHeight = 0;
    float unitWidth = 0;
    float rowHeight = 0;
    float gap = 0;
    QColor textColor;
    QColor backgroundColor;

private slots:
    void updateData(PersonalData pers, PersonalData local, PersonalData partner, TypeUpdate type);
    void result(QList<PlanetInfo> pInfo, QList<HouseInfo> house, quint64 request);
    void resultPartnerData(QList<PlanetInfo> pInfo, QList<HouseInfo> house, QList<PlanetInfo> pInfoPartner,
                           QList<HouseInfo> housePartner, quint64 request);

private:
    void fillSampleData();
    void relayout();
    void drawBackground(QPainter *painter);
    void drawFrame(QPainter *painter);
    QString pointText(const PlanetInfo &point, int key) const;

    QList<PlanetInfo> planets;
    QList<QList<int>> blocks;
    GlobalEnums::TypeNatal typeNatal = GlobalEnums::Personal;
    int totalWeight = 0;
    bool sizeFromItem = true;
    float runningX = 0;
    Mediator *mediator;
    QList<HouseInfo> houses;
    QList<PlanetInfo> planetsSecond;
    QList<HouseInfo> housesSecond;
    AstroSettings settings;
    PersonalData personal;
    PersonalData local;
    PersonalData partner;
    bool print = false;
    bool custom = false;
    bool withFrame = false;
    quint64 newestRequest = 0;
    // A broadcast came while the table was hidden on screen: it computes when shown.
    bool stale = false;
};
