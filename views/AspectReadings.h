#pragma once

#include "Aspect.h"
#include "Planet.h"

#include <QString>

#include <functional>
#include <memory>

// The reading texts the aspect views show for a pressed aspect. The texts are made by the
// readings, a level above the views, so the main window installs the source at start-up
// (setSource). A view opens a use of it with open() and holds it as long as it needs the texts;
// the source is free to share one readings controller between all uses. Without an installed
// source open() gives null and a press shows no text. GUI thread only.
class AspectReadings
{
public:
    using Source = std::function<std::unique_ptr<AspectReadings>()>;

    virtual ~AspectReadings() = default;

    // The reading of an aspect between transit points (personal false) or of a transit point to
    // a natal point (personal true).
    virtual QString transitAspectText(const Aspect &aspect, bool personal) const = 0;
    // The reading of an aspect between a person's point and a partner's.
    virtual QString synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry) const = 0;

    static void setSource(Source source);
    static std::unique_ptr<AspectReadings> open();
};
