#pragma once
// A point-to-point distance: measured from exactly two hits (no fit; in the three-dimensional
// class each hit is moved by its probe radius along its approach axis) or constructed from two
// features. It shows its components and its length and offers the distance tolerances. While the
// optical-edge distance calibration measures, a finished distance goes to it instead of the list.

#include "features/core/Feature.h"

class DistanceFeature : public Feature {
public:
    DistanceFeature();
    DistanceFeature(const DistanceFeature& other);
    DistanceFeature& operator=(const DistanceFeature& other);
    ~DistanceFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMaxPoints() override { return 2; }
    int32_t getMinPoints() override { return 2; }
    QuickString getProbePrompt() override { return QuickString("ProbeDistance"); }
    QuickString getConstructPrompt() override { return QuickString("ConstructDistance"); }
    ScrBitmap* getIcon() override;
    bool getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                      int32_t& valueKind, LabelToggle& labelToggle) override;
    bool getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind) override;
    void getToleranceGroups(Stack<ToleranceGroup>& groups) override;
    FeatureFit finishMeasurement(const CountPtr<Feature>& self) override;
    bool hasZ() override;
    void getToleranceNames(TextArray& names) override;
    void createDefaultTolerance(int32_t group) override;
    void reapplyTolerance(const CountPtr<Tol>& tolerance) override;
    void setToleranceByName(const String& toleranceName) override;
};
