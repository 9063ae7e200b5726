#pragma once
// The feature that collects points before their type is known. It has no result while it is
// measured; finishing hands its points to the type recognition, which answers the recognised,
// fitted feature (a point, line, circle, ...) with its magic flag set, in place of this one. The
// feature list therefore never holds a magic feature.
//
// The recognition makes its candidates as real features through the table in MagicFeature.cpp:
// one row per shape with the feature class that measures it.

#include "features/core/Feature.h"

class MagicFeature : public Feature {
public:
    MagicFeature();
    MagicFeature(const MagicFeature& other);
    MagicFeature& operator=(const MagicFeature& other);
    ~MagicFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMinPoints() override { return 1; }
    QuickString getProbePrompt() override { return QuickString("ProbeMagic"); }
    ScrBitmap* getIcon() override { return nullptr; }
    // The recognised feature, or empty (logged) when no type fits or there are no points.
    FeatureFit finishMeasurement(const CountPtr<Feature>& self) override;
    bool hasKnownType() override { return false; }
};

// The types a feature measured in type recognition may still become; false when it can no longer
// change (the list then holds its present type only). One point ends the recognition.
bool getMagicCandidates(Feature& feature, Array<int32_t>& types);
