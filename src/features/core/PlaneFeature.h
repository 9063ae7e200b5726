#pragma once
// A plane, always fitted in space: by least squares, or afterwards as a best-form plane. It shows
// the coordinate along the axis its normal points to most and its tilt from that axis, and in the
// three-dimensional machine class zeroes that axis or aligns the coordinate system on it. An
// offset plane is built through its first three points, their tip radii raised by the offsets
// the operator entered, and must face the machine axis the operator chose.

#include "features/core/Feature.h"

class PlaneFeature : public Feature {
public:
    enum FitCode : int32_t { kLeastSquares = 0, kBestForm = 1 };

    PlaneFeature();
    PlaneFeature(const PlaneFeature& other);
    PlaneFeature& operator=(const PlaneFeature& other);
    ~PlaneFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMinPoints() override;
    QuickString getProbePrompt() override;
    QuickString getConstructPrompt() override { return QuickString("ConstructPlane"); }
    ScrBitmap* getIcon() override;
    bool getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                      int32_t& valueKind, LabelToggle& labelToggle) override;
    bool getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind) override;
    void getToleranceGroups(Stack<ToleranceGroup>& groups) override;
    bool zeroOnFeature(int32_t axis) override;
    void duplicate() override;
    // Whatever the axis: the label of the dominant axis.
    String getAxisLabel(int16_t axis, String& secondLabel, int32_t& valueKind) override;
    FeatureFit finishMeasurement(const CountPtr<Feature>& self) override;
    bool getAxisVector(bool live, UnitVec& axis) override;
    bool hasAngle() override { return true; }
    bool hasForm() override { return true; }
    bool hasZ() override { return true; }
    void getToleranceNames(TextArray& names) override;
    void createDefaultTolerance(int32_t group) override;
    void reapplyTolerance(const CountPtr<Tol>& tolerance) override;
    void setToleranceByName(const String& toleranceName) override;
    String getFitName() override;
    void getFitNames(TextArray& names) override;
    FitChange refit(int32_t fitType) override;

    // 0 X, 1 Y, 2 Z: the largest component of the normal in the current frame.
    int32_t getDominantAxis();

private:
    CountPtr<Feature> finishOffsetPlane(const CountPtr<Feature>& self);
};
