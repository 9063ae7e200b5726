#pragma once
// A slot: two parallel sides joined by two half circles, held as the centres of the end circles
// and their common radius. It is measured from five points in a fixed pattern and fitted in the
// system projection (or one chosen from the points); it shows its position, length, width and the
// angle of its axis, and is drawn as its two sides and two ends of eight segments each.

#include "features/core/Feature.h"

class MathFeat;

class SlotFeature : public Feature {
public:
    SlotFeature();
    SlotFeature(const SlotFeature& other);
    SlotFeature& operator=(const SlotFeature& other);
    ~SlotFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMaxPoints() override { return 5; }
    int32_t getMinPoints() override { return 5; }
    QuickString getProbePrompt() override { return QuickString("ProbeSlot"); }
    QuickString getConstructPrompt() override { return QuickString("ConstructSlot"); }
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

// Slots and rectangles show alike: a centre line with a half width, closed by two half
// circles or by two straight ends.
namespace centreLineShape {

// Rows 0 and 1 the base positions, then the length and the width; keepPositionToggle leaves the
// position toggle on those two rows.
bool resultRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value,
               QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle, bool keepPositionToggle);
// With the Z axis the coordinate along display axis 2, then the angle of the axis from axis 0.
bool infoRow(Feature& feature, int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind);
// The position group alone; "None" and "TolBidir" whatever the current tolerance.
void toleranceGroups(Stack<ToleranceGroup>& groups);
void toleranceNames(Feature& feature, TextArray& names);

}  // namespace centreLineShape
