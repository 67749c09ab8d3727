/*
 * Holds one process-wide factory, which setSource() replaces and open() calls anew for each use.
 */
#include "AspectReadings.h"

namespace {

AspectReadings::Source &installedSource()
{
    static AspectReadings::Source source;
    return source;
}

} // namespace

void AspectReadings::setSource(Source source)
{
    installedSource() = std::move(source);
}

std::unique_ptr<AspectReadings> AspectReadings::open()
{
    const Source &source = installedSource();
    // Calling an empty std::function would throw, hence the test.
    return source ? source() : nullptr;
}
