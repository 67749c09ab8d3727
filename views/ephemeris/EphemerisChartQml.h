#pragma once

#include "AstroSettings.h"
#include "EphemerisCurveCache.h"
#include "EphemerisChart.h"
#include "EphemerisItem.h"
#include "PersonalData.h"
#include "ShownPaintedItem.h"
#include "TypeUpdate.h"

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QVariantList>

class CalculateEphemerisChart;
class Mediator;
class QTimer;
class ThreadCreate;

// The graphic ephemeris of the main window (QML type "EphemerisChart" 1.0): a window of time,
// one sample per step across the graph's width, filled by one kept-alive worker in runs of
// samples that arrive one by one, so the GUI thread takes each in a moment and never waits for a
// run. While the page is not shown (active false) the fill waits, and goes on when it is again.
// Dragging sideways travels through time (the samples that come into view are computed, those
// far outside dropped), the wheel changes the step around the mouse, "Precise" computes one
// sample per pixel. The item paints grid, curves, frame, axes and end glyphs; the curves come
// from an image that each frame extends by the samples that came in since the last one.
//
// Moments are civil times at the graph's UTC offset and are stepped in seconds of that offset,
// so a summer-time change of the computer's zone moves no sample. The offset is the present
// place's at the first day of each new fill (its fixed offset for a place without a zone), until
// the user picks one. With several samples per label distance ("Precise") a label's period is a
// whole number of steps, so each label and grid line stands on a sample at the label's own moment
// (a day's midnight), counted from the fill's first sample. Every request carries a number;
// a result of any request but the newest (an abandoned fill) is dropped. GUI thread; the worker
// and its thread belong to their ThreadCreate, which this item ends when it restarts or goes.
class EphemerisChartQml : public ShownPaintedItem, public EphemerisChart
{
    Q_OBJECT
    Q_PROPERTY(QString dateTimeStart READ dateTimeStart WRITE setDateTimeStartText NOTIFY dateTimeStartChanged)
    Q_PROPERTY(QString dateTimeEnd READ dateTimeEnd WRITE setDateTimeEndText NOTIFY dateTimeEndChanged)
    Q_PROPERTY(int typeStep READ typeStep WRITE setTypeStep NOTIFY typeStepChanged)
    Q_PROPERTY(float utc READ utc WRITE setUtc NOTIFY utcChanged)
    Q_PROPERTY(int angleStart READ angleStartValue WRITE setAngleStart NOTIFY angleStartChanged)
    Q_PROPERTY(int angleEnd READ angleEndValue WRITE setAngleEnd NOTIFY angleEndChanged)
    Q_PROPERTY(QString fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QString backgroundColor READ backgroundColorName WRITE setBackgroundColorName)
    Q_PROPERTY(QRect rectGraph READ rectGraph NOTIFY rectGraphChanged)
    Q_PROPERTY(int lineCount READ lineCount CONSTANT)
    Q_PROPERTY(bool isMove READ isMove CONSTANT)
    Q_PROPERTY(bool isPrecise READ isPrecise WRITE setIsPrecise NOTIFY isPreciseChanged)
    // The page is shown; a fill asks the worker for nothing while it is not.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    // Direction of a fill: samples appended (Forwards), put in front (Backwards), or none while
    // the mouse is pressed.
    enum LineDraw { None = 0, Backwards = 1, Forwards = 2 };

    explicit EphemerisChartQml(QQuickItem *parent = nullptr);
    ~EphemerisChartQml() override;

    static void registerQmlType();

    QString dateTimeStart() const { return m_dateTimeStart; }
    QString dateTimeEnd() const { return m_dateTimeEnd; }
    // Only the texts change; the graph does not move.
    void setDateTimeStartText(const QString &text);
    void setDateTimeEndText(const QString &text);
    int typeStep() const { return labelStep; }
    void setTypeStep(int value);
    float utc() const { return m_utc; }
    void setUtc(float value);
    int angleStartValue() const { return angleStart; }
    void setAngleStart(int value);
    int angleEndValue() const { return angleEnd; }
    void setAngleEnd(int value);
    QString fontColor() const;
    void setFontColor(const QString &name);
    QString backgroundColorName() const;
    void setBackgroundColorName(const QString &name);
    QRect rectGraph() const { return m_rectGraph; }
    int lineCount() const { return series.size(); }
    bool isMove() const { return m_isMove; }
    bool isPrecise() const { return m_isPrecise; }
    void setIsPrecise(bool value);
    bool isActive() const { return m_active; }
    void setActive(bool value);
    // Whether a fill stands still until the page is shown again: no sample comes in meanwhile.
    bool isWaitingForPage() const { return waiting; }

    // An offset written is the user's pick: later fills keep it.
    Q_INVOKABLE void precise();
    // The points of curve i as the graph places them.
    Q_INVOKABLE QVariantList linePoints(int i) const;
    Q_INVOKABLE void repaint();

    // The moments at the graph area's edges.
    void setDateTimeStart(const QDateTime &dateTime) override;
    void setDateTimeEnd(const QDateTime &dateTime) override;
    QDateTime displayStartMoment() const { return displayStart; }
    QDateTime displayEndMoment() const { return displayEnd; }
    // Distance in pixels between two samples.
    int stepPixels() const { return stepPx; }
    QList<QDateTime> moments() const { return dates; }
    // The samples that carry a date label and a grid line, ascending.
    QList<int> labelledSamples() const;

    void paint(QPainter *painter) override;
    void drawDateAxis(QPainter *painter, float x0) override;
    void drawGrid(QPainter *painter, float x0) override;

signals:
    void dateTimeStartChanged();
    void dateTimeEndChanged();
    void typeStepChanged();
    void utcChanged();
    void angleStartChanged();
    void angleEndChanged();
    void rectGraphChanged();
    void isPreciseChanged();
    void activeChanged();
    void startTimer(int msec);

private slots:
    void addNewData(QMap<int, EphemerisItem> map, QDateTime date, quint64 request);
    void startCalculate(int ld);
    void defaultData(int ld);
    void changedData();
    void updateData(PersonalData pers, PersonalData local, PersonalData partner, TypeUpdate type);
    void workerDestroyed();
    void runnerDestroyed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void restartFill();
    // Asks the worker for the next run from nextDate; waits instead while the page is not shown.
    void request();
    // The last sample is in: what the worker still sends of its run is dropped.
    void endFill();
    void trim();
    // One of the stopped worker and its runner is gone; after both the new fill starts.
    void stoppedOne();
    // Samples from one label to the next at a step kind: the fewest that both keep the labels
    // spacing apart and divide the kind's period into whole seconds.
    int samplesPerLabel(int kind) const;
    int stepSecondsOf(int kind) const;
    bool isLabelled(int sample) const;
    // While the offset follows the place: the place's offset on the first day shown.
    void takePlaceOffset();
    float sampleXOf(int j, float x0) const;
    // Visits each sample (its index and x) in fill order.
    template<typename Visit> void visitSamples(float x0, Visit visit);
    QDateTime atGraphOffset(const QDateTime &t) const;
    // The curves under the frame, from the image that holds those drawn so far.
    void drawCachedCurves(QPainter *painter);

    Mediator *mediator;
    CalculateEphemerisChart *worker = nullptr;
    QPointer<ThreadCreate> runner;
    QTimer *timer;
    PersonalData local;
    AstroSettings settings;
    QDateTime firstDate;
    QDateTime lastDate;
    QDateTime displayStart;
    QDateTime displayEnd;
    QDateTime nextDate;
    QString m_dateTimeStart;
    QString m_dateTimeEnd;
    int stepSeconds = 0;
    float m_utc = 0;
    // The offset is the place's, not one the user picked.
    bool placeOffset = true;
    // The first sample of the fill: labels stand every samplesPerLabel steps from it.
    QDateTime labelAnchor;
    QRect m_rectGraph;
    bool m_isPrecise = false;
    double pressX = 0;
    double pressY = 0;
    bool m_isMove = true;
    bool fillActive = false;
    bool stopping = false;
    int awaitedDestructions = 0;
    // A full update arrived: the graph has data to compute with.
    bool hasData = false;
    quint64 newestRequest = 0;
    // Samples of the current run not yet received.
    int runLeft = 0;
    bool m_active = true;
    // A run was due while the page was not shown.
    bool waiting = false;
    // The curves drawn so far; a new fill's series count anew.
    EphemerisCurveCache curves;
    quint64 fillGeneration = 0;
};
