#pragma once

#include "AstroSettings.h"
#include "PersonalData.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>

Q_DECLARE_METATYPE(QList<PersonalData>)

// What a chart is computed from, for the chart tests and the benchmarks: person records at a place
// and moment, and the points asked for. Latitudes north and longitudes east are positive; the
// coordinates are stored as the shortest text that reads back as the same degrees.
namespace ChartInputs {

// A record at a hand-entered offset in hours, no zone.
PersonalData record(const QString &name, const QDate &date, const QTime &time, float utc, double latitude,
                    double longitude);
// A record whose offset comes from zone, summer time included; with zone empty, the hand-entered offset.
PersonalData inZone(const QDateTime &civil, const QString &zone, float offset, double latitude, double longitude);

// The record with the city, region and country its place texts show.
PersonalData inCity(PersonalData record, const QString &city, const QString &region, const QString &country);
// The record switched on, as a partner the charts take.
PersonalData enabled(PersonalData record);
// A partner of the printed reports, switched on: born in Kathmandu, a zone three quarters of an
// hour off the whole hours (UTC +5:45), on 11 Feb 1990 at 06:05.
PersonalData partnerInKathmandu();

AstroSettings everyPoint();
AstroSettings noPoint();
// The Sun and the Moon with major and minor aspects.
AstroSettings sunAndMoonOnly();

// Adds the columns "type" and "records" and a row for each chart type, named after it, with the
// records whose charts that type shows, in the order it shows them.
void addChartTypeRows(const PersonalData &person, const PersonalData &local, const PersonalData &partner);

}
