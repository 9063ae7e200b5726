/*
 * Gives the coordinate-system operations an inert form and holds the pointer that selects the
 * object in use. With the default in place, an operation logs its name and changes nothing. The
 * feature operations tell the caller so by returning false, while the void ones give no sign of
 * it.
 */
#include "services/CoordinateSystem.h"

#include "module/NotConnected.h"

namespace {
CoordinateSystem gDefaultCoordinateSystem;
CoordinateSystem* gCoordinateSystem = &gDefaultCoordinateSystem;
}  // namespace

void CoordinateSystem::zeroAxes(int32_t) { logNotConnected("CoordinateSystem::zeroAxes"); }
// Matches the header's values[3], since the language treats an array parameter as a pointer. The
// values are not read here, but an override may count on three.
void CoordinateSystem::preset(int32_t, const double*) { logNotConnected("CoordinateSystem::preset"); }
void CoordinateSystem::presetQ(int32_t, const double*) { logNotConnected("CoordinateSystem::presetQ"); }

bool CoordinateSystem::zeroOnFeature(int32_t, const CountPtr<MathFeat>&, int32_t)
{
    logNotConnected("CoordinateSystem::zeroOnFeature");
    return false;
}

bool CoordinateSystem::primaryOnFeat(int32_t, const CountPtr<MathFeat>&, int32_t)
{
    logNotConnected("CoordinateSystem::primaryOnFeat");
    return false;
}

bool CoordinateSystem::skew(int32_t, const CountPtr<MathFeat>&, int32_t, bool, int32_t)
{
    logNotConnected("CoordinateSystem::skew");
    return false;
}

void CoordinateSystem::showUcsMessage(const char*) { logNotConnected("CoordinateSystem::showUcsMessage"); }
void CoordinateSystem::recordSaveUcs(int32_t, int32_t) { logNotConnected("CoordinateSystem::recordSaveUcs"); }
void CoordinateSystem::recordSelectUcs(int32_t) { logNotConnected("CoordinateSystem::recordSelectUcs"); }

CoordinateSystem& coordinateSystem() { return *gCoordinateSystem; }
void setCoordinateSystem(CoordinateSystem* operations)
{
    gCoordinateSystem = operations != nullptr ? operations : &gDefaultCoordinateSystem;
}
