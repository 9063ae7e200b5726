#pragma once
// The shared fake of the probes: every answer a public member (by default as if no probe were
// attached and nothing ran), every action counted or recorded.
// Installed while it lives; it puts back the probes it found.

#include "posvec/PosVec.h"
#include "services/Probes.h"
#include "services/ScopedService.h"

#include <vector>

class ProbesFake : public Probes {
public:
    bool isCalibrating() override { return calibrating; }
    bool isLocatingSphere() override { return locating; }

    bool isProbeWindowOpen() override { return windowOpen; }
    void probeWindowButton(int32_t page) override { pages.push_back(page); }
    void changeProbe() override { ++probeChanges; }

    bool isOpticalEdgeActive() override { return edgeActive; }
    bool opticalEdgeKeyPress(int32_t key) override
    {
        edgeKeys.push_back(key);
        return key == edgeKeyUsed;
    }
    void drawEdgeIcon(DeviceContext&, int32_t, int32_t) override { ++edgeIcons; }

    bool isOeDistanceCalMeasuring() override { return distanceCalMeasuring; }
    void oeDistanceCalMeasure(double xyLength) override { lengths.push_back(xyLength); }
    bool isOeCrossCalMeasuring() override { return crossCalMeasuring; }
    void oeCrossCalMeasure(double x, double y) override { crossCentres.push_back(PosVec(x, y, 0.0)); }

    // The holder manager's flags.
    bool calibrating = false;
    bool locating = false;
    // The Teach Probe window.
    bool windowOpen = false;
    std::vector<int32_t> pages;
    int probeChanges = 0;
    // The optical edge and its calibrations.
    bool edgeActive = false;
    int32_t edgeKeyUsed = -1;  // the one key the sensor uses
    std::vector<int32_t> edgeKeys;
    int edgeIcons = 0;
    bool distanceCalMeasuring = false;
    std::vector<double> lengths;
    bool crossCalMeasuring = false;
    std::vector<PosVec> crossCentres;

private:
    ScopedService<Probes> mInstalled{this, probes, setProbes};
};
