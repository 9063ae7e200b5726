#pragma once
// A sphere, always fitted in three dimensions: it shows its centre in three rows and its radius or
// diameter, and its form. The same class takes the points of a probe qualification on the
// reference sphere, with the prompts of that.

#include "features/core/Feature.h"

class SphereFeature : public Feature {
public:
    SphereFeature();
    SphereFeature(const SphereFeature& other);
    SphereFeature& operator=(const SphereFeature& other);
    ~SphereFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMinPoints() override;
    QuickString getProbePrompt() override;
    QuickString getConstructPrompt() override { return QuickString("ConstructSphere"); }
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
    bool hasZ() override { return true; }
    void getToleranceNames(TextArray& names) override;
    void createDefaultTolerance(int32_t group) override;
    void reapplyTolerance(const CountPtr<Tol>& tolerance) override;
    void setToleranceByName(const String& toleranceName) override;
};
