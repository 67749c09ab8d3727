#pragma once

#include "Aspect.h"
#include "AspectDescriptionCommon.h"
#include "AstroSettings.h"
#include "PersonalData.h"
#include "Planet.h"

#include <QList>
#include <QObject>
#include <QRectF>

class QPainter;

// The aspect list of printed reports: a framed column with one line per aspect of the person's
// chart, or between the person's and the partner's charts, naming both points and the aspect
// with their glyphs.
//
// Lives on the GUI thread for one paint: the report renderer creates it, sizes it, starts the
// calculation (or, in the designer's preview, paints the sample rows it starts with) and deletes
// it. The calculation runs on a worker thread owned by its ThreadCreate; only the result of the
// newest request is taken. Asked for the report's data, the list drops the sample rows at once:
// a result that never arrives leaves an empty frame, never invented aspects.
class TableAspectInfo : public QObject
{
    Q_OBJECT
public:
    explicit TableAspectInfo(QObject *parent = nullptr);

    void setPrintSize(int width, int height);
    // Stores the records and settings, empties the list and starts the calculation: of the
    // aspects between the two charts for GlobalEnums::PersonalPartner, else of the person's own.
    void setReportData(const PersonalData &personal, const PersonalData &partner, const AstroSettings &settings,
                       int typeNatal);

    void paint(QPainter *painter);

    QList<Aspect> aspects() const;
    // The text of one row as painted.
    QString rowText(const Aspect &aspect) const;
    QRectF frameRect() const;
    float cellHeight() const;

signals:
    void calcFinish();

private slots:
    void result(QList<Planet> points, QList<Aspect> found, quint64 request);

private:
    void fillSampleData();
    void startCalculate();
    void updateLayout();
    void drawRows(QPainter *painter);

    // The aspects' names, read once per list.
    const AspectDescriptionCommon definitions;
    QList<Planet> planets;
    QList<Aspect> aspectRows;
    PersonalData personal;
    PersonalData partner;
    AstroSettings settings;
    int typeNatal = 0;
    float availableWidth = 0;
    float availableHeight = 0;
    QRectF frame;
    const float margin;
    float cell = 0;
    int textColumns = 1;
    int rowsPerColumn = 1;
    quint64 newestRequest = 0;
};
