/*
 * Passes aspect text requests on to the shared InfoControl; the constructor's instance() is
 * matched by the destructor's release(), so the pointer stays covered by this object's own use.
 */
#include "InfoControlAspectReadings.h"

#include "InfoControl.h"

InfoControlAspectReadings::InfoControlAspectReadings()
    : controller(InfoControl::instance())
{
}

InfoControlAspectReadings::~InfoControlAspectReadings()
{
    InfoControl::release();
}

QString InfoControlAspectReadings::transitAspectText(const Aspect &aspect, bool personal) const
{
    return controller->transitAspectText(aspect, personal);
}

QString InfoControlAspectReadings::synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry) const
{
    return controller->synastryAspectText(point, aspect, synastry);
}

void InfoControlAspectReadings::install()
{
    // Takes no use yet: the lambda reaches instance() only when it runs.
    AspectReadings::setSource([] { return std::unique_ptr<AspectReadings>(new InfoControlAspectReadings); });
}
