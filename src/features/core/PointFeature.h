#pragma once
// A single point: measured (the point fit reduces its hits to one position), typed in or
// constructed. It shows its position and form and offers the position tolerances only.

#include "features/core/Feature.h"

class PointFeature : public Feature {
public:
    PointFeature();
    PointFeature(const PointFeature& other);
    PointFeature& operator=(const PointFeature& other);
    ~PointFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMinPoints() override;
    QuickString getProbePrompt() override;
    QuickString getConstructPrompt() override { return QuickString("ConstructPoint"); }
    ScrBitmap* getIcon() override;
    bool getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                      int32_t& valueKind, LabelToggle& labelToggle) override;
    bool getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind) override;
    void getToleranceGroups(Stack<ToleranceGroup>& groups) override;
    FeatureFit finishMeasurement(const CountPtr<Feature>& self) override;
    void duplicate() override;
    bool hasPosition() override { return true; }
    void getToleranceNames(TextArray& names) override;
    void createDefaultTolerance(int32_t group) override;
    void reapplyTolerance(const CountPtr<Tol>& tolerance) override;
    void setToleranceByName(const String& toleranceName) override;
};
