#pragma once
// The shared fake of the coordinate system's operations: every call recorded, the feature
// operations answering as told (true unless a test says otherwise), with a hook that runs when
// one of them answers true (the real ones close the undo group there).
// Installed while it lives; it puts back the operations it found.

#include "containers/CountPtr.h"
#include "geometry/core/MathFeat.h"
#include "services/CoordinateSystem.h"
#include "services/ScopedService.h"

#include <cstdint>
#include <functional>
#include <vector>

class CoordinateSystemFake : public CoordinateSystem {
public:
    struct Preset {
        int32_t code;
        double values[3];
    };
    // A zero, level or skew on a feature; the result is not held.
    struct FeatureCall {
        int32_t id;
        int32_t code;
        const MathFeat* result;
        bool rotated;
        int32_t largestAxis;
    };

    void zeroAxes(int32_t code) override { zeroCodes.push_back(code); }
    void preset(int32_t code, const double values[3]) override
    {
        presets.push_back({code, {values[0], values[1], values[2]}});
    }
    void presetQ(int32_t code, const double* value) override { qPresets.push_back({code, {*value, 0.0, 0.0}}); }
    bool zeroOnFeature(int32_t id, const CountPtr<MathFeat>& result, int32_t code) override
    {
        return answerFor(featureZeroes, {id, code, result.isValid() ? &*result : nullptr, false, 0});
    }
    bool primaryOnFeat(int32_t id, const CountPtr<MathFeat>& result, int32_t code) override
    {
        return answerFor(primaries, {id, code, result.isValid() ? &*result : nullptr, false, 0});
    }
    bool skew(int32_t id, const CountPtr<MathFeat>& line, int32_t code, bool rotated, int32_t largestAxis) override
    {
        return answerFor(skews, {id, code, line.isValid() ? &*line : nullptr, rotated, largestAxis});
    }

    // Back to no calls and the answer true; the hook stays.
    void clear()
    {
        zeroCodes.clear();
        presets.clear();
        qPresets.clear();
        featureZeroes.clear();
        primaries.clear();
        skews.clear();
        answer = true;
    }

    // The answer of the feature operations and what runs when it is true.
    bool answer = true;
    std::function<void()> onSuccess;
    // The calls.
    std::vector<int32_t> zeroCodes;
    std::vector<Preset> presets;
    std::vector<Preset> qPresets;  // the angle in values[0]
    std::vector<FeatureCall> featureZeroes;
    std::vector<FeatureCall> primaries;
    std::vector<FeatureCall> skews;

private:
    bool answerFor(std::vector<FeatureCall>& calls, const FeatureCall& call)
    {
        calls.push_back(call);
        if (answer && onSuccess)
            onSuccess();
        return answer;
    }

    ScopedService<CoordinateSystem> mInstalled{this, coordinateSystem, setCoordinateSystem};
};
