#pragma once
// The shared fake of the probes: every answer a public member (by default as if no probe were
// attached and nothing ran), every action counted or recorded.
// Installed while it lives; it puts back the probes it found.

#include "containers/CountPtr.h"
#include "geometry/core/ProbeTip.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "services/Probes.h"
#include "services/ScopedService.h"

#include <functional>
#include <string>
#include <vector>

class ProbesFake : public Probes {
public:
    // Empty: no probe answers, the caller takes a zero tip.
    bool currentTip(CountPtr<ProbeTip>& out) override
    {
        if (!tip.isValid())
            return false;
        out = tip;
        return true;
    }
    bool isQualifiedTipInUse() override { return qualifiedTipInUse; }

    double qualificationSphereDiameter() override { return diameter; }
    bool findQualSphereAtStartup() override { return findAtStartup; }
    bool qualifyAtStartup() override { return qualify; }
    bool isHardProbe() override { return hardProbe; }
    void loadTouchProbeSettings() override { ++settingsLoads; }

    void startProbes() override { ++starts; }
    bool hasProbeManager() override { return manager; }
    void setCalibrating(bool on) override { calibrating = on; }
    bool isCalibrating() override { return calibrating; }
    void setLocatingSphere(bool on) override { locating = on; }
    bool isLocatingSphere() override { return locating; }
    void setTeachAfterLocate(bool on) override { teachAfterLocate = on; }
    bool isTeachAfterLocate() override { return teachAfterLocate; }

    bool hasCurrentHolder() override { return holder; }
    bool isCurrentTipQualified() override { return qualified; }
    void drawHolderLabel(DeviceContext&, int32_t, int32_t) override { ++labels; }
    void resetProbeData() override { ++resets; }
    void clearQualSpherePosition() override { ++sphereCleared; }

    // The edge probe selections the program's steps asked for, in order.
    void selectOeProbeForStep(int32_t selection) override { oeProbesForSteps.push_back(selection); }
    std::vector<int32_t> oeProbesForSteps;

    bool isProbeWindowOpen() override { return windowOpen; }
    // Open while whileWindowRuns runs (the window's modal loop).
    void runProbeWindow() override
    {
        ++windowsRun;
        if (!whileWindowRuns)
            return;
        windowOpen = true;
        whileWindowRuns();
        windowOpen = false;
    }
    void closeProbeWindow(int32_t) override { windowOpen = false; }
    void probeWindowButton(int32_t page) override { pages.push_back(page); }

    void approachDirection(UnitVec& out) override { out = approach; }
    void addCalibrationPoint(const PosVec& position, const UnitVec&) override { calibrationPoints.push_back(position); }
    bool isSphereCalibration() override { return sphereCalibration; }
    bool holderTakesTouch(const ProbedPt&) override { return holderTakes; }
    void warnIfTipNotQualified() override { ++tipWarnings; }
    void keepHolderTip(const String&, CountPtr<ProbeTip>&) override {}
    void sphereLocated(const PosVec& position) override { locatedSpheres.push_back(position); }
    void abortCalibration() override { ++calibrationAborts; }

    bool initializeOpticalEdge() override { return opticalEdge; }
    bool isOpticalEdgeActive() override { return edgeActive; }
    bool opticalEdgeKeyPress(int32_t key) override
    {
        edgeKeys.push_back(key);
        return key == edgeKeyUsed;
    }
    bool serviceOpticalEdge() override
    {
        ++edgeServices;
        return false;
    }
    void drawEdgeIcon(DeviceContext&, int32_t, int32_t) override { ++edgeIcons; }
    bool isOeEdgeEventTaken() override { return oeEdgeEvents; }
    bool isOeAutoCircleReady() override { return autoCircleReady; }
    void startOeAutoCircle() override { ++autoCircleStarts; }
    bool isOeAutoCircleActive() override { return autoCircleActive; }
    void oeAutoCircleEdgeSeen() override { ++autoCircleEdges; }
    void stopOeAutoCircle() override { ++autoCircleStops; }

    bool isOeDistanceCalActive() override { return distanceCalActive; }
    bool isOeCrossCalActive() override { return crossCalActive; }
    bool isOeDistanceCalMeasuring() override { return distanceCalMeasuring; }
    void oeDistanceCalMeasure(double xyLength) override { lengths.push_back(xyLength); }
    bool isOeCrossCalMeasuring() override { return crossCalMeasuring; }
    void oeCrossCalMeasure(double x, double y) override { crossCentres.push_back(PosVec(x, y, 0.0)); }

    // Tips, settings and the manager.
    CountPtr<ProbeTip> tip;
    bool qualifiedTipInUse = false;
    double diameter = 0.0;
    bool findAtStartup = false;
    bool qualify = false;
    bool hardProbe = false;
    int settingsLoads = 0;
    int starts = 0;
    bool manager = false;
    bool calibrating = false;
    bool locating = false;
    bool teachAfterLocate = false;
    // The probe button and the Teach Probe window.
    bool holder = false;
    bool qualified = false;
    int labels = 0;
    int resets = 0;
    int sphereCleared = 0;
    bool windowOpen = false;
    int windowsRun = 0;
    std::function<void()> whileWindowRuns;
    std::vector<int32_t> pages;
    // The measurement's touches.
    UnitVec approach = UnitVec(0.0, 0.0, 1.0);
    std::vector<PosVec> calibrationPoints;
    bool sphereCalibration = false;
    bool holderTakes = false;
    int tipWarnings = 0;
    std::vector<PosVec> locatedSpheres;
    int calibrationAborts = 0;
    // The optical edge and its calibrations.
    bool opticalEdge = false;
    bool edgeActive = false;
    int32_t edgeKeyUsed = -1;  // the one key the sensor uses
    std::vector<int32_t> edgeKeys;
    int edgeServices = 0;
    int edgeIcons = 0;
    bool oeEdgeEvents = false;
    bool autoCircleReady = false;
    int autoCircleStarts = 0;
    bool autoCircleActive = false;
    int autoCircleEdges = 0;
    int autoCircleStops = 0;
    bool distanceCalActive = false;
    bool crossCalActive = false;
    bool distanceCalMeasuring = false;
    std::vector<double> lengths;
    bool crossCalMeasuring = false;
    std::vector<PosVec> crossCentres;

private:
    ScopedService<Probes> mInstalled{this, probes, setProbes};
};
