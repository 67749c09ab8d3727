#pragma once

#include "AspectPeriod.h"
#include "AstroSettings.h"
#include "PersonalData.h"
#include "ShownPaintedItem.h"
#include "TypeUpdate.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QVariant>

#include <memory>

class AspectPeriodGridView;
class AspectPeriodItem;
class AspectReadings;
class CalculateAspectPeriodTable;
class Mediator;

// The aspect period table (QML type "AspectPeriodTable" 1.0): for a range of days, one bar per
// period during which an aspect holds, over a grid of one column per day and one band of rows
// per chart point (a band is one row deeper than the rows its periods take, and its bars sit
// half a row down). The period search runs on a worker thread when the page calls calculate();
// a new broadcast of the person's data is only kept until then. The range runs from the first
// day's midnight to the midnight after the last as the local record's clock reads them, and every
// begin and end is shown and placed as that clock reads it at its own instant, whatever offset
// the chart moment has. Only the newest request's result is shown: a new request, or the table's
// end, cancels the search still running for an older one.
//
// On screen the bars are child items, made and placed on the GUI thread when the item is
// polished, never while the scene graph paints; the table, as large as all its days and bands,
// paints nothing itself there: its grid is painted by an AspectPeriodGridView over the part the
// page shows (setVisibleArea). A pressed bar's reading comes from the installed
// AspectReadings, held from the first press to the table's end. The keys reach the bars too:
// Tab gives the table the focus, the arrow keys choose a bar, Enter shows its reading. For
// reports the table is built in print mode (see AspectPeriodTableWithHeaders) and draws its bars
// itself. GUI thread only; the worker and
// its thread belong to their ThreadCreate.
class AspectPeriodTable : public ShownPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(float contentWidth READ contentWidth WRITE setContentWidth NOTIFY contentWidthChanged)
    Q_PROPERTY(float contentHeight READ contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(int typeTable READ typeTable WRITE setTypeTable)
    Q_PROPERTY(int step READ step WRITE setStep)
    Q_PROPERTY(QString dateStart READ dateStartText WRITE setDateStartText)
    Q_PROPERTY(QString dateEnd READ dateEndText WRITE setDateEndText)
    // The layout's values change together; the page binds its indicator to them.
    Q_PROPERTY(float widthItem READ widthItem NOTIFY layoutChanged)
    Q_PROPERTY(float heightItem READ heightItem NOTIFY layoutChanged)
    Q_PROPERTY(int numColumn READ numColumn NOTIFY layoutChanged)
    Q_PROPERTY(QList<int> planets READ planets NOTIFY layoutChanged)
    Q_PROPERTY(QMap<int, int> maxLinePosition READ maxLinePosition NOTIFY layoutChanged)
    Q_PROPERTY(int typeData READ typeData WRITE setTypeData)
    Q_PROPERTY(QVariant astroSettings READ astroSettingsMap WRITE setAstroSettingsMap)
    Q_PROPERTY(bool isCustom READ isCustom WRITE setIsCustom)
    // The bar the arrow keys chose, in the table's coordinates; empty while none is.
    Q_PROPERTY(QRectF keyRect READ keyRect NOTIFY keyRectChanged)

public:
    explicit AspectPeriodTable(QQuickItem *parent = nullptr);
    // The report table: bars are painted with the table, never made as items.
    AspectPeriodTable(bool isPrint, QQuickItem *parent);
    ~AspectPeriodTable() override;

    static void registerQmlType();

    float contentWidth() const { return m_contentWidth; }
    void setContentWidth(float value);
    float contentHeight() const { return m_contentHeight; }
    int typeTable() const { return m_typeTable; }
    void setTypeTable(int value) { m_typeTable = value; }
    int step() const { return m_step; }
    void setStep(int value) { m_step = value; }
    // Dates as text in the user's date order. A text that does not read gives an invalid date,
    // and calculate() then refuses to run.
    QString dateStartText() const;
    void setDateStartText(const QString &text);
    QString dateEndText() const;
    void setDateEndText(const QString &text);
    QDate dateStart() const { return m_dateStart; }
    QDate dateEnd() const { return m_dateEnd; }
    float widthItem() const { return m_widthItem; }
    float heightItem() const { return m_heightItem; }
    int numColumn() const { return m_numColumn; }
    QList<int> planets() const { return m_planets; }
    QMap<int, int> maxLinePosition() const { return m_maxLinePosition; }
    int typeData() const { return m_typeData; }
    void setTypeData(int value) { m_typeData = value; }
    QVariant astroSettingsMap() const;
    void setAstroSettingsMap(const QVariant &map);
    bool isCustom() const { return m_isCustom; }
    void setIsCustom(bool value) { m_isCustom = value; }

    // Starts the period search for the range; false when it cannot run (a date that does not
    // read, an end before the start, no aspect kind or no point enabled): nothing starts and the
    // table shown stays as it is.
    Q_INVOKABLE bool calculate();
    // The part of the table the page shows, in the table's coordinates; called by the page on
    // every scroll and change of its size. Until then the whole table counts as shown.
    Q_INVOKABLE void setVisibleArea(float x, float y, float width, float height);

    QList<AspectPeriod> aspectPeriods() const { return periods; }
    // The bars on screen, in the order of aspectPeriods().
    QList<AspectPeriodItem *> barItems() const { return items; }
    int selectedBar() const { return selectedIndex; }
    // The bar the arrow keys chose, -1 for none.
    int keyBar() const { return keyIndex; }
    QRectF keyRect() const;
    // Lays the table out and, on screen, makes the bars that are missing; done before every
    // frame, and callable where no window renders the table.
    void arrange();
    // The rectangle of period k in the table's coordinates.
    QRectF barRectangle(int k) const;
    // The reading shown for a pressed bar: the reading's bold italic title enlarged and
    // followed by the period's two moments; a reading without a whole title as it is.
    static QString readingWithDates(const QString &reading, const AspectPeriod &period);
    // The tooltip of a bar: its two points and the aspect, then its two moments.
    static QString toolTipText(const AspectPeriod &period, int typeTable);

    // The whole table: its grid, and for a report its bars.
    void paint(QPainter *painter) override;
    // The grid lines that cross `area` (table coordinates).
    void drawGrid(QPainter *painter, const QRectF &area) const;

signals:
    void startCalculate();
    void stopCalculate();
    void openToolTip(QPoint pos, QString info);
    void closeToolTip();
    void infoAspect(QString info);
    void currentProccesChanged(QString percent);
    void contentWidthChanged();
    void contentHeightChanged();
    void layoutChanged();
    void updateScene();
    void keyRectChanged();

private slots:
    void updateData(PersonalData pers, PersonalData local, PersonalData partner, TypeUpdate type);
    void resultPeriod(QList<AspectPeriod> asp, QMap<int, int> maxLinePosition, quint64 request);
    void itemEnter(AspectPeriod asp, QPoint pos);
    void itemLeave();
    void itemClicked(int id, AspectPeriod asp);
    void repaint();
    void currentProccesCalculate(float percent);

protected:
    virtual void updateLayout();
    void updatePolish() override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    // On screen the table is in the Tab order: the arrow keys choose a bar (its tooltip shown
    // as the pointer over it shows it), Enter shows its reading as a press does.
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // The settings the search and the bands use: the table's own ones or the global ones.
    AstroSettings settingsInUse() const;
    void setContentHeight(float value);
    // Rows of point id's band, the empty row included.
    int bandRows(int id) const;
    void placeBars(QPainter *painter);

    QMap<int, int> m_maxLinePosition;
    float m_widthItem = 0;
    float m_heightItem = 0;
    int numRows = 0;
    int m_numColumn = 0;
    QList<int> m_planets;
    QDate m_dateStart;
    QDate m_dateEnd;
    float minColumnWidth;
    float lineHeight;
    float leftMargin = 0;
    float topMargin = 0;
    const bool isPrint;
    QList<AspectPeriod> periods;
    AstroSettings astroSettings;
    bool m_isCustom = false;
    Mediator *mediator;
    QList<AspectPeriodItem *> items;
    PersonalData personal;
    PersonalData local;
    PersonalData partner;
    int m_typeTable = 0;
    int m_step = 15;
    float m_contentWidth = 0;
    float m_contentHeight = 0;
    int m_typeData = 0;
    int selectedIndex = -1;
    quint64 newestRequest = 0;
    // The newest request's worker until its thread ends.
    QPointer<CalculateAspectPeriodTable> newestSearch;
    // Made at the first press and kept, so the readings stay loaded while the table lives.
    std::unique_ptr<AspectReadings> readings;

private:
    void clearItems();
    void chooseBar(int index);
    // Repaints the grid: the table's own drawing in a report, its grid view's on screen.
    void redrawGrid();
    void placeGridView();

    // On screen only.
    AspectPeriodGridView *gridView = nullptr;
    QRectF visibleArea;
    int keyIndex = -1;
};
