/*
 * Turns the chosen chart type into one or two charts and the aspects to draw with them. calculate
 * picks the records, chartOf computes each in full, and the number of charts then decides whether
 * the aspects come from within the one chart or from comparing the two. All charts are computed on
 * the same calculation object, one after another.
 */
#include "CalculateNatalChart.h"

#include "Calculation.h"
#include "GlobalEnums.h"

CalculateNatalChart::CalculateNatalChart(QObject *parent)
    : CalculateNatalChart(false, parent)
{
}

// The flag is inverted for the base class: a worker that stays must not emit finished after a
// request.
CalculateNatalChart::CalculateNatalChart(bool staysOnThread, QObject *parent)
    : CalculateCommon(!staysOnThread, parent)
{
    qRegisterMetaType<QList<NatalData>>("QList<NatalData>");
    qRegisterMetaType<QList<Aspect>>("QList<Aspect>");
}

void CalculateNatalChart::setTypeNatal(const int &type)
{
    applyInput([this, type] { typeNatal = type; });
}

void CalculateNatalChart::calculate()
{
    calculation->setAstroSettings(settings);

    QList<NatalData> charts;
    switch (typeNatal) {
    case GlobalEnums::Current:
        charts << chartOf(local);
        break;
    case GlobalEnums::Personal:
        charts << chartOf(personal);
        break;
    case GlobalEnums::Partner:
        charts << chartOf(partner);
        break;
    case GlobalEnums::PersonalTransit:
        charts << chartOf(personal) << chartOf(local);
        break;
    case GlobalEnums::PartnerTransit:
        charts << chartOf(partner) << chartOf(local);
        break;
    case GlobalEnums::PersonalPartner:
        charts << chartOf(personal) << chartOf(partner);
        break;
    default:
        // Leaves before the aspects are chosen, since charts is still empty and has no first
        // element.
        return;
    }

    // Within one chart every aspect is found from both of its points; the wheel draws it once.
    // Between two charts Moon-to-Sun and Sun-to-Moon join different points, so all stay.
    const QList<Aspect> aspects = charts.size() == 1
        ? Calculation::removeMirroredAspects(charts.first().aspects)
        : calculation->crossAspects(charts.first().planets, charts.last().planets);
    emit result(charts, aspects, requestNumber());
}

// Sets its own record first, so no chart depends on which one was computed before it. The steps
// build on each other: the houses give the angles, the angles go into the points, and the aspects
// are found among those points.
NatalData CalculateNatalChart::chartOf(const PersonalData &record)
{
    calculation->setPersonalData(record);
    NatalData chart;
    const Houses houses = calculation->houses(false);
    chart.ascendant = houses.ascendant;
    chart.mc = houses.midheaven;
    chart.cusps = houses.cusps;
    chart.planets = calculation->chartPoints(chart.ascendant, chart.mc, false, false);
    chart.aspects = calculation->aspectsWithin(chart.planets, {});
    return chart;
}
