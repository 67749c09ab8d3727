#pragma once

#include "AstroSettings.h"
#include "EphemerisChart.h"
#include "PersonalData.h"

#include <QObject>

#include <atomic>
#include <memory>

// The graphic ephemeris of a printed report: the whole series computed in one run of the table
// worker and painted, curves included, onto the painter the report renderer hands over.
//
// Lives on the GUI thread for one paint of one report item: the renderer creates it (without a
// parent), sizes it, fills it from a calculation or its cache, paints it and deletes it. Until
// data are asked for it shows a sample line for the designer's preview; once asked, it shows
// only data: the sample goes and a result that does not arrive leaves an empty frame. Of several
// requests only the newest one's result is taken; a newer request, or the view's deletion,
// cancels the calculation of an older one.
class EphemerisChartReport : public QObject, public EphemerisChart
{
    Q_OBJECT
public:
    explicit EphemerisChartReport(QObject *parent = nullptr);
    ~EphemerisChartReport() override;

    void setPrintSize(double width, double height);
    void setBackgroundColor(const QString &name);
    // Starts the calculation of count moments from start, typeStep apart, at utc hours; steps of
    // 30 days and more leave the Moon and Lilith out.
    void setReportData(const PersonalData &personal, const PersonalData &local, const AstroSettings &settings,
                       const QDateTime &start, const int &typeStep, const int &count, const float &utc);
    // Results from the report's cache; no calcFinish().
    void setResultData(const QList<EphemerisList> &list, const QList<QDateTime> &moments);
    // Paints into (0, 0, width, height) of the painter's coordinates.
    void paint(QPainter *painter);

    void setDateTimeStart(const QDateTime &) override {}
    void setDateTimeEnd(const QDateTime &) override {}
    // A day as the report's other dates print it (the birth fields): in the user's date order,
    // the month by its name.
    QString dateLabel(int index) const override;

    // The settings the calculation was started with.
    AstroSettings reportSettings() const { return settings; }

signals:
    void calcFinish();

protected slots:
    void result(QList<EphemerisList> listDataChart, QList<QDateTime> listDate, quint64 request);

protected:
    virtual void relayout();

private:
    void takeData(const QList<EphemerisList> &list, const QList<QDateTime> &moments);

    PersonalData personal;
    PersonalData local;
    AstroSettings settings;
    QDateTime start;
    int seriesStep = 1;
    int count = 0;
    float utc = 0;
    quint64 newestRequest = 0;
    std::shared_ptr<std::atomic<bool>> runningCancellation; // of the newest request
};
