#pragma once
// A circular arc: measured from the points the operator probes along it and fitted in the system
// projection (or one chosen from the points), typed in or constructed. It shows its centre, its
// radius or diameter and its form, and is drawn from its start through its middle to its end.

#include "features/core/Feature.h"

class ArcFeature : public Feature {
public:
    ArcFeature();
    ArcFeature(const ArcFeature& other);
    ArcFeature& operator=(const ArcFeature& other);
    ~ArcFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMinPoints() override;
    QuickString getProbePrompt() override { return QuickString("ProbeArc"); }
    QuickString getConstructPrompt() override { return QuickString("ConstructArc"); }
    ScrBitmap* getIcon() override;
    bool getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                      int32_t& valueKind, LabelToggle& labelToggle) override;
    bool getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind) override;
    void getToleranceGroups(Stack<ToleranceGroup>& groups) override;
    FeatureFit finishMeasurement(const CountPtr<Feature>& self) override;
    void duplicate() override;
    bool hasPosition() override { return true; }
    bool hasForm() override { return true; }
    bool hasRadius() override { return true; }
    void getToleranceNames(TextArray& names) override;
    void createDefaultTolerance(int32_t group) override;
    void reapplyTolerance(const CountPtr<Tol>& tolerance) override;
    void setToleranceByName(const String& toleranceName) override;
};
