#pragma once

#include "AspectReadings.h"

class InfoControl;

// The aspect readings of the shared readings controller for the chart views: holds one use of
// InfoControl from construction to destruction. GUI thread.
class InfoControlReadings : public AspectReadings
{
public:
    InfoControlReadings();
    ~InfoControlReadings() override;

    QString transitAspectText(const Aspect &aspect, bool personal) override;
    QString synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry) override;

    // Makes the chart views take their readings from the shared controller.
    static void install();

private:
    InfoControl *control;
};
