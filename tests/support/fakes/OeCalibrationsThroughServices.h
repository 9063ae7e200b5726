#pragma once
// The optical edge's calibrations as the test programs answer them: each reading goes on through
// the probes' service, so that the shared fake a test installs sees what the measurement hands
// on. The unit's wiring answers the same calls straight from the procedures
// (src/tarvo/ProbeWiring.cpp).

#include "probes/core/OpticalEdgeSources.h"
#include "services/Probes.h"

class OeCalibrationsThroughServices final : public OeCalibrations {
public:
    bool takeCircleCentre(double x, double y) override
    {
        if (!probes().isOeCrossCalMeasuring())
            return false;
        probes().oeCrossCalMeasure(x, y);
        return true;
    }
    bool takeXyLength(double length) override
    {
        if (!probes().isOeDistanceCalMeasuring())
            return false;
        probes().oeDistanceCalMeasure(length);
        return true;
    }
};
