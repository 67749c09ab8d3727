#pragma once

#include "Aspect.h"
#include "Planet.h"

#include <QString>

#include <functional>
#include <memory>

// Where a chart view gets the reading text of one aspect. The readings live above the views, so
// the program installs a maker of these at start-up (the main window's type registration); a
// view makes one the first time it needs a text and keeps it until it is destroyed, so the
// readings it holds stay in use exactly as long as the view. Without an installed maker no
// reading is made. GUI thread.
class AspectReadings
{
public:
    using Maker = std::function<std::unique_ptr<AspectReadings>()>;

    virtual ~AspectReadings();

    // The reading (HTML) of an aspect between a transiting and a natal point; personal false
    // gives the general text.
    virtual QString transitAspectText(const Aspect &aspect, bool personal) = 0;
    // The reading (HTML) of an aspect between the person's point and the partner's.
    virtual QString synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry) = 0;

    // Installs the maker every later make() uses; an empty one makes none.
    static void install(Maker maker);
    // A new holder of the readings, or null when none is installed.
    static std::unique_ptr<AspectReadings> make();
};
