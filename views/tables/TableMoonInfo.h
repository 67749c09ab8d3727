#pragma once

#include "MoonInfo.h"
#include "PersonalData.h"

#include <QObject>
#include <QRectF>
#include <QStringList>

class QPainter;

// The Moon panel of printed reports: a framed block of five lines with the Moon's quarter, its
// phase, its longitude, its place in the sign and its distance from the Sun.
//
// Lives on the GUI thread for one paint: the report renderer creates it, sizes it, fills it
// (from a calculation, its cache or, in the designer's preview, sample data), paints it and
// deletes it. The calculation runs on a worker thread owned by its ThreadCreate; only the result
// of the newest request is taken. Asked for the report's data, the panel shows nothing of the
// sample: until a result (or cached data) arrives it paints an empty frame, never a Moon at
// 0 degrees Aries.
class TableMoonInfo : public QObject
{
    Q_OBJECT
public:
    // Without data the panel holds sample data for the designer's preview.
    explicit TableMoonInfo(bool hasData, QObject *parent = nullptr);

    void setPrintSize(float width, float height);
    // Stores both records and starts the calculation.
    void setReportData(const PersonalData &personal, const PersonalData &local);
    // Data from the renderer's cache; no signal.
    void setMoonInfo(const MoonInfo &info);
    MoonInfo moonInfo() const;
    // True once the panel has data to show: sample data, a result or cached data.
    bool hasMoonData() const;

    void paint(QPainter *painter);

    // The five lines as painted.
    QStringList lines() const;
    // "1st" to "4th", from the Moon's distance from the Sun (above 0 up to 360 degrees).
    static QString quarter(double elongation);
    // Where the last layout put the frame, and the height of one line.
    QRectF frameRect() const;
    float cellHeight() const;

signals:
    void calcFinish();

private slots:
    void result(MoonInfo info, quint64 request);

private:
    void startCalculate();
    void updateLayout();
    void drawTexts(QPainter *painter);

    MoonInfo moon;
    PersonalData personal;
    PersonalData local;
    float availableWidth = 0;
    float availableHeight = 0;
    QRectF frame;
    const float margin;
    float cell = 0;
    bool hasData = false;
    quint64 newestRequest = 0;
};
