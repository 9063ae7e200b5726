#pragma once
// A cone, a feature only of space: fitted from its points in three dimensions. It shows its apex,
// its taper and the tilt of its axis (which aligns the coordinate system on the axis), then the
// coordinate along the third display axis, the azimuth of the axis and the form.

#include "features/core/Feature.h"

class ConeFeature : public Feature {
public:
    ConeFeature();
    ConeFeature(const ConeFeature& other);
    ConeFeature& operator=(const ConeFeature& other);
    ~ConeFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMinPoints() override;
    QuickString getProbePrompt() override { return QuickString("ProbeCone"); }
    QuickString getConstructPrompt() override { return QuickString("ConstructCone"); }
    ScrBitmap* getIcon() override;
    bool getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                      int32_t& valueKind, LabelToggle& labelToggle) override;
    bool getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind) override;
    void getToleranceGroups(Stack<ToleranceGroup>& groups) override;
    bool zeroOnFeature(int32_t axis) override;
    void duplicate() override;
    FeatureFit finishMeasurement(const CountPtr<Feature>& self) override;
    bool getAxisVector(bool live, UnitVec& axis) override;
    bool hasPosition() override { return true; }
    bool hasAngle() override { return true; }
    bool hasForm() override { return true; }
    bool hasZ() override { return true; }
    void getToleranceNames(TextArray& names) override;
    void createDefaultTolerance(int32_t group) override;
    void reapplyTolerance(const CountPtr<Tol>& tolerance) override;
    void setToleranceByName(const String& toleranceName) override;
};
