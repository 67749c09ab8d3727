/*
 * Holds the installed maker in a function-local static, which is built on first use, whether
 * install() or make() comes first.
 */
#include "AspectReadings.h"

namespace {

AspectReadings::Maker &installedMaker()
{
    static AspectReadings::Maker maker;
    return maker;
}

} // namespace

AspectReadings::~AspectReadings() = default;

void AspectReadings::install(Maker maker)
{
    installedMaker() = std::move(maker);
}

std::unique_ptr<AspectReadings> AspectReadings::make()
{
    const Maker &maker = installedMaker();
    return maker ? maker() : nullptr;
}
