/*
 * Passes requests for aspect texts on to the one shared controller, which stays in use for as long
 * as the object lives.
 */
#include "InfoControlReadings.h"

#include "InfoControl.h"

InfoControlReadings::InfoControlReadings()
    : control(InfoControl::instance())
{
}

InfoControlReadings::~InfoControlReadings()
{
    InfoControl::release();
}

QString InfoControlReadings::transitAspectText(const Aspect &aspect, bool personal)
{
    return control->transitAspectText(aspect, personal);
}

QString InfoControlReadings::synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry)
{
    return control->synastryAspectText(point, aspect, synastry);
}

void InfoControlReadings::install()
{
    // Only a factory is handed over; the controller is taken up when it runs.
    AspectReadings::install([] { return std::make_unique<InfoControlReadings>(); });
}
