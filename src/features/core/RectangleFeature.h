#pragma once
// A rectangle in a plane: measured from five points in the slot's pattern and held as the centre
// line along its length with its half width. It shows its position, length, width and the angle
// of its long axis, and is drawn as its four sides.

#include "features/core/Feature.h"

class RectangleFeature : public Feature {
public:
    RectangleFeature();
    RectangleFeature(const RectangleFeature& other);
    RectangleFeature& operator=(const RectangleFeature& other);
    ~RectangleFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMaxPoints() override { return 5; }
    int32_t getMinPoints() override { return 5; }
    QuickString getProbePrompt() override { return QuickString("ProbeRectangle"); }
    QuickString getConstructPrompt() override { return QuickString("ConstructRectangle"); }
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
