#pragma once
// A full circle: measured and fitted by the fit its fit code chooses (least squares, maximum
// inscribed, minimum circumscribed, least radial distance), typed in or constructed. It shows its
// centre, its radius or diameter and its form, and can be refitted with any of the four fits.

#include "features/core/Feature.h"

class CircleFeature : public Feature {
public:
    enum FitCode : int32_t { kLeastSquares = 0, kMaxInscribed = 1, kMinCircumscribed = 2, kLeastRadial = 3 };

    CircleFeature();
    CircleFeature(const CircleFeature& other);
    CircleFeature& operator=(const CircleFeature& other);
    ~CircleFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMinPoints() override;
    QuickString getProbePrompt() override { return QuickString("ProbeCircle"); }
    QuickString getConstructPrompt() override { return QuickString("ConstructCircle"); }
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
    String getFitName() override;
    void getFitNames(TextArray& names) override;
    FitChange refit(int32_t fitType) override;
};
