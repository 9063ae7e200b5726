#pragma once
// A straight line: measured and fitted in the system projection (or one chosen from the points),
// typed in or constructed. Its angle row aligns the coordinate system on it; a measured line can
// be refitted as a best-form line. An offset line is built through its first two points, each
// compensated by an extra radius, and must run along the machine axis the operator chose.

#include "features/core/Feature.h"

class LineFeature : public Feature {
public:
    enum FitCode : int32_t { kLeastSquares = 0, kBestForm = 1 };

    LineFeature();
    LineFeature(const LineFeature& other);
    LineFeature& operator=(const LineFeature& other);
    ~LineFeature() override;

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMinPoints() override;
    QuickString getProbePrompt() override;
    QuickString getConstructPrompt() override { return QuickString("ConstructLine"); }
    ScrBitmap* getIcon() override;
    bool getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                      int32_t& valueKind, LabelToggle& labelToggle) override;
    bool getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind) override;
    void getToleranceGroups(Stack<ToleranceGroup>& groups) override;
    bool zeroOnFeature(int32_t axis) override;
    FeatureFit finishMeasurement(const CountPtr<Feature>& self) override;
    void duplicate() override;
    bool hasPosition() override { return true; }
    bool hasAngle() override { return true; }
    bool hasForm() override { return true; }
    void getToleranceNames(TextArray& names) override;
    void createDefaultTolerance(int32_t group) override;
    void reapplyTolerance(const CountPtr<Tol>& tolerance) override;
    void setToleranceByName(const String& toleranceName) override;
    String getFitName() override;
    void getFitNames(TextArray& names) override;
    FitChange refit(int32_t fitType) override;

private:
    // Through the first two points, each compensated by its offset, along the chosen axis.
    bool finishOffsetLine();
};
