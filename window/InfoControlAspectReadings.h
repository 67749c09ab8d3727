#pragma once

#include "AspectReadings.h"

class InfoControl;

// The aspect views' readings as the readings controller makes them: each use holds one use of
// the shared InfoControl, taken when the use is opened and given back when it goes.
// GUI thread only.
class InfoControlAspectReadings : public AspectReadings
{
public:
    InfoControlAspectReadings();
    ~InfoControlAspectReadings() override;

    QString transitAspectText(const Aspect &aspect, bool personal) const override;
    QString synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry) const override;

    // Makes every AspectReadings::open() give a use of the readings controller.
    static void install();

private:
    InfoControl *controller;
};
