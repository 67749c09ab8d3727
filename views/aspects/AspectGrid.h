#pragma once

#include "Aspect.h"
#include "AstroSettings.h"
#include "GlobalEnums.h"
#include "NatalChart.h"
#include "PersonalData.h"
#include "Planet.h"
#include "RequestTracker.h"
#include "ShownPaintedItem.h"
#include "TypeUpdate.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QVariant>

#include <memory>

class AspectGridItem;
class AspectReadings;
class CalculateAspectGrid;
class Mediator;
class PainterLetter;
class QTimer;
class ThreadCreate;

// The aspect grid: the aspects among the points of one chart as a triangle (chart types
// Current, Personal, Partner), or between the points of two charts as a square whose columns
// hold the first chart's points and whose rows the second's (the other three types). It runs
// the aspect grid worker for its records and draws the worker's points and aspects.
//
// On screen each aspect is a cell item and each point glyph a glyph item, children of the view:
// a click on a cell gives that aspect's reading (infoAspect), a press held 500 ms the aspect's
// name as a tooltip, a press on a point glyph the point's name. The keys reach the cells too:
// Tab gives the grid the focus, the arrow keys choose a cell, Enter shows its reading. A report
// builds it with the print constructor and it paints the glyphs as text onto the report's
// painter.
//
// GUI thread; the calculations run one after another on one worker, kept on its thread by a
// ThreadCreate child, and only the newest request's result is shown. A grid given a wheel
// (the wheel page's) computes nothing: it shows the points of the wheel's first chart and the
// aspects the wheel draws, from each of the wheel's results, so one worker computes the page's
// chart. A result that draws the
// grid as it stands (the live clock's ticks, mostly) hands its data to the cells and costs no
// paint. Paints may run on the scene's render thread: the items
// are then placed by a queued call on the GUI thread.
class AspectGrid : public ShownPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QVariant astroSettings READ astroSettings WRITE setAstroSettings)
    Q_PROPERTY(QString currentDate READ currentDate WRITE setCurrentDate)
    Q_PROPERTY(GlobalEnums::TypeNatal typePlanetPosition READ typePlanetPosition WRITE setTypePlanetPosition)
    Q_PROPERTY(bool isCurrentDate READ isCurrentDate WRITE setIsCurrentDate)
    Q_PROPERTY(bool isCustom READ isCustom WRITE setIsCustom)
    Q_PROPERTY(NatalChart *wheel READ wheel WRITE setWheel)
    // The cell the arrow keys chose, in the grid's coordinates; empty while none is.
    Q_PROPERTY(QRectF keyRect READ keyRect NOTIFY keyRectChanged)

public:
    // The pages' grid.
    explicit AspectGrid(QQuickItem *parent = nullptr);
    // A report's grid: not connected to the Mediator, glyphs painted as text. Without data
    // (the designer's preview) it shows the heads of every chart point and no aspects.
    AspectGrid(bool hasData, QQuickItem *parent);
    ~AspectGrid() override;

    QVariant astroSettings() const { return QVariant::fromValue(customSettings); }
    // The view's own chart settings, used while isCustom is set.
    void setAstroSettings(const QVariant &settings);
    QString currentDate() const;
    // A moment in the user's date format with seconds becomes the local record's, read in its
    // zone (a time skipped by a change to summer time is the same time past the gap); anything
    // else is ignored. Nothing is recomputed. Unless isCurrentDate is set, the grid keeps that
    // moment through the Mediator's broadcasts.
    void setCurrentDate(const QString &text);
    GlobalEnums::TypeNatal typePlanetPosition() const { return GlobalEnums::TypeNatal(m_typePlanetPosition); }
    // A new type empties the grid until the next result.
    void setTypePlanetPosition(GlobalEnums::TypeNatal type);
    void setTypePlanetPosition(int type) { setTypePlanetPosition(GlobalEnums::TypeNatal(type)); }
    // The grid shows the moment each broadcast carries rather than the one it was given.
    bool isCurrentDate() const { return m_isCurrentDate; }
    void setIsCurrentDate(bool value) { m_isCurrentDate = value; }
    bool isCustom() const { return m_isCustom; }
    void setIsCustom(bool value) { m_isCustom = value; }

    // Without a wheel, computes the grid's chart; with one, does nothing (the wheel computes).
    Q_INVOKABLE void startCalculate();

    NatalChart *wheel() const { return followed; }
    // The grid shows the wheel's charts from its next result on; its own records, moment and
    // settings no longer count. Set once, before the first calculation.
    void setWheel(NatalChart *wheel);

    // Report side. The grid's side in pixels while greater than 0, instead of the item's size.
    void setPrintWidth(double width);
    // From here on the grid shows the result of these data or nothing, never the preview's heads.
    void setReportData(const PersonalData &personalData, const PersonalData &localData,
                       const PersonalData &partnerData, const AstroSettings &settings, const QDateTime &date,
                       int typePlanetPosition);

    void paint(QPainter *painter) override;

    QList<Planet> points() const { return planets; }
    QList<Aspect> aspects() const { return aspectList; }
    // The cell side of the last paint.
    float cellSize() const { return m_cellSize; }
    // The aspect key of the cell the arrow keys chose; empty for none.
    QString keyCell() const { return keyCellKey; }
    QRectF keyRect() const;

    // The reading as the popup shows it: its bold-italic title enlarged, white and on a line of
    // its own. A text without a whole title is returned unchanged.
    static QString formatReading(const QString &text);
    // "%1:%2:%3": the aspect's first and second point ids and its name.
    static QString aspectKey(const Aspect &aspect);
    // Side of the grid in cells for a number of points.
    static int units(int pointCount) { return pointCount <= 3 ? 7 : pointCount + 4; }

public slots:
    // Takes the records of a data change (0) and of the aspects page's update (2) and recomputes.
    void updateData(PersonalData pers, PersonalData localData, PersonalData partnerData, TypeUpdate type);

signals:
    void infoAspect(QString info);
    // A result is stored and a repaint requested; the report waits for it.
    void calcFinish();
    void stopCalcThread();
    void clickedOutsideFigure(int posX, int posY);
    void openToolTip(QPointF pos, QString info);
    void closeToolTip();
    void keyRectChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // On screen the grid is in the Tab order: the arrow keys choose a cell across the grid (its
    // aspect named as a held press names it), Enter shows its reading as a click does.
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void itemData(Planet planet, Aspect aspect);
    void result(QList<Planet> points, QList<Aspect> aspects, quint64 request);
    void takeWheelResult();
    void startEventLetterAspect(QPointF pos, Aspect aspect);
    void startEventLetterPlanet(QPointF pos, int id);
    void startPressItem(QPointF pos, Aspect aspect);
    void pressItem();

private:
    // Where one paint put a clickable glyph or cell.
    struct Placement
    {
        enum Kind { ColumnHead, RowHead, Cell };
        Kind kind;
        int id;          // point id of a head
        Planet column;   // column point of a cell
        Aspect aspect;
        QRectF box;
        QFont font;
    };

    void setUp();
    void show(const QList<Planet> &points, const QList<Aspect> &aspects);
    // The wall-clock moment given by setCurrentDate() as the local record's, read in its zone.
    void applyGivenMoment();
    void clearGrid();
    // Ends a press whose cell a new result or a cleared grid took away.
    void forgetPressIfGone();
    void deleteHeads();
    void fillPlaceholders();
    void paintTriangle(QPainter *painter, float c, double x0, double y0, QList<Placement> &placed);
    void paintSquare(QPainter *painter, float c, double x0, double y0, QList<Placement> &placed);
    void paintCaptions(QPainter *painter, float c, double x0, double y0);
    void paintPointCell(QPainter *painter, double x, double y, float c, int id, bool column,
                        QList<Placement> &placed);
    void paintAspectCell(QPainter *painter, double x, double y, float c, const Planet &column,
                         const Aspect &aspect, QList<Placement> &placed);
    void handOver(const QList<Placement> &placed);
    void applyPlacements(const QList<Placement> &placed, quint64 generation);
    PainterLetter *headItem(int id, bool column);
    // The grid would be drawn as it is: the same points in the same order and, in every cell,
    // the same aspect glyph in the same colour.
    bool drawsAsShown(const QList<Planet> &points, const QList<Aspect> &aspects) const;
    // Hands the cells their aspects and column points of the newest result.
    void refreshCells();
    QString readingOf(const Planet &planet, const Aspect &aspect);
    void chooseCell(const QString &key);
    // Forgets the chosen cell once a new result took it away.
    void forgetKeyCellIfGone();

    const bool isPrint;
    PersonalData personal;
    PersonalData local;
    PersonalData partner;
    Mediator *mediator = nullptr;
    QList<Planet> planets;
    QList<Aspect> aspectList;
    QMap<QString, AspectGridItem *> cells;
    QMap<int, PainterLetter *> rowHeads;
    QMap<int, PainterLetter *> columnHeads;
    AstroSettings customSettings;
    AstroSettings lastSettings;
    float m_cellSize = 0.0f;
    double printWidth = 0.0;
    bool m_isCustom = false;
    bool m_isCurrentDate = false;
    int m_typePlanetPosition = GlobalEnums::Current;
    QTimer *holdTimer = nullptr;
    QPointF pressedPosition;
    Aspect pressedAspect;
    bool held = false;
    // The moment last given by setCurrentDate(); invalid until then.
    QDate givenDate;
    QTime givenTime;
    // A report's preview without data shows placeholder heads; asked for data it never does.
    bool placeholders = false;
    // A result older than the one shown must not replace it.
    RequestTracker requests;
    // The one worker of this grid, made at the first calculation (the runner is a child of the
    // grid and ends with it).
    ThreadCreate *runner = nullptr;
    CalculateAspectGrid *worker = nullptr;
    // The wheel whose results the grid shows, if any.
    QPointer<NatalChart> followed;
    // Counts data changes, so that items placed by a paint of older data are not placed.
    quint64 generation = 0;
    // The readings in use, taken at the first click and given back with the view.
    std::unique_ptr<AspectReadings> readings;
    QString keyCellKey;
};
