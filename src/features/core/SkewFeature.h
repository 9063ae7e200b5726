#pragma once
// A line measured to skew the coordinate system: it turns the current system so that one of its
// axes runs along the line. Everything else is the line's; files, reports and constructions tell
// it from an ordinary line by its type code 12.

#include "features/core/LineFeature.h"
#include "geometry/core/FeatureTypes.h"

class SkewFeature : public LineFeature {
public:
    static constexpr int32_t kSkewTypeCode = featureType::kSkewLineCode;

    SkewFeature();
    SkewFeature(const SkewFeature& other);
    SkewFeature& operator=(const SkewFeature& other);
    ~SkewFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    // The setting "MinSkewPts" (2 without settings).
    int32_t getMinPoints() override;
    QuickString getProbePrompt() override { return QuickString("ProbeSkew"); }
    QuickString getConstructPrompt() override { return QuickString("ConstructSkew"); }
    // rotated: about the normal of the line's projection plane, turning its first axis onto the
    // line (refused for "3D" and "**"); otherwise the axis is chosen from the line's direction.
    bool applyAlignment(bool rotated) override;
    int32_t getTypeCode() override { return kSkewTypeCode; }
};
