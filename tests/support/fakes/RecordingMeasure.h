#pragma once
// The shared fake of the measurement as the modules below it use it: every call recorded.
// Installed while it lives.

#include "services/Measure.h"
#include "services/ScopedService.h"

#include <cstdint>
#include <vector>

class RecordingMeasure : public Measure {
public:
    void startNewPointList() override { ++newPointLists; }
    void recordMeasureStep(const CountPtr<Feature>& feature) override
    {
        steps.push_back(feature.isValid() ? &*feature : nullptr);
    }

    void endMeasuring() override { ++measurementsEnded; }
    void createSkewAtAngle(double angle, int32_t code) override { skews.push_back({angle, code}); }
    bool isAbortRequested() override { return abortRequested; }
    void clearAbortRequest() override { abortRequested = false; }

    struct Skew {
        double angle;
        int32_t code;
    };

    // The answers.
    bool abortRequested = false;
    // The calls.
    int newPointLists = 0;
    std::vector<Skew> skews;
    int measurementsEnded = 0;
    std::vector<const Feature*> steps;  // the features whose steps were handed over (not held)

private:
    ScopedService<Measure> mInstalled{this, measure, setMeasure};
};
