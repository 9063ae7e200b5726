/*
 * Reads single values out of the global settings objects for the fits. Nothing is cached here, so
 * a changed setting shows at the next call.
 */
#include "fitting/FitSettings.h"

#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemProjection.h"

namespace {

// Null until the setup settings exist; the getters test it before use and fall back to their
// literal defaults.
const SetupSettings* setup() { return gSetupSettings.isValid() ? &*gSetupSettings : nullptr; }

}  // namespace

int32_t FitSettings::enablePointFiltration() { return setup() != nullptr ? setup()->isPointFiltrationEnabled() : 0; }

double FitSettings::proportionFactor() { return setup() != nullptr ? setup()->getProportionFactor() : 0.75; }

double FitSettings::quantizationFactor() { return setup() != nullptr ? setup()->getQuantizationFactor() : 0.003; }

double FitSettings::sigmaFactor() { return setup() != nullptr ? setup()->getSigmaFactor() : 2.0; }

int32_t FitSettings::fwdLine() { return setup() != nullptr ? setup()->getFwdLine() : 2; }

int32_t FitSettings::fwdCircle() { return setup() != nullptr ? setup()->getFwdCircle() : 3; }

int32_t FitSettings::fwdArc() { return setup() != nullptr ? setup()->getFwdArc() : 3; }

int32_t FitSettings::fwdSphere() { return setup() != nullptr ? setup()->getFwdSphere() : 4; }

int32_t FitSettings::minLevelPoints()
{
    int32_t count = setup() != nullptr ? setup()->getMinLevelPts() : 3;
    // Clamps what the settings hold: 2 becomes 3 and 150 becomes 99.
    return count < 3 ? 3 : count > 99 ? 99 : count;
}

bool FitSettings::isPolarDisplay() { return gDisplaySettings.isValid() && gDisplaySettings->getDisplayMode() == 1; }

// Read straight from the global projection object, with no validity test or fallback.
int32_t FitSettings::systemProjection() { return gSystemProjection.getCode(); }
