/*
 * Computes a chart step by step through Calculation: settings and person go in first, and the
 * ascendant and midheaven come before the planets, since chartPoints takes both.
 */
#include "FacadeChart.h"

#include "Calculation.h"

NatalData FacadeChart::of(const PersonalData &person, const AstroSettings &settings, bool allPoints)
{
    Calculation calculation;
    calculation.setAstroSettings(settings);
    calculation.setPersonalData(person);
    NatalData chart;
    chart.ascendant = calculation.ascendant(false);
    chart.mc = calculation.midheaven(false);
    chart.cusps = calculation.houseCusps(false);
    chart.planets = calculation.chartPoints(chart.ascendant, chart.mc, allPoints, false);
    return chart;
}
