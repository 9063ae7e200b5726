#pragma once
// The angle between two straight legs: measured as two legs of points in one run (the first
// LegCount points are the first leg) or constructed from two linear parents. Each leg is fitted
// as a line and the angle is their intersection angle; which of the four angles around the apex
// is shown (the angle type, 0 to 3) the operator changes afterwards without measuring again. The
// class keeps its own record "AngleFeature" around the feature record for the leg count.

#include "features/core/Feature.h"

class AngleFeature : public Feature {
public:
    static constexpr int32_t kNextType = -1;

    AngleFeature();
    AngleFeature(const AngleFeature& other);
    AngleFeature& operator=(const AngleFeature& other);
    ~AngleFeature() override;

    // The measurement sets it when the first leg is complete.
    void setLegCount(int32_t count) { mLegCount = count; }
    bool hasNoLegs() const { return mLegCount == 0; }
    int32_t getAngleType();
    // Stores the type into the result, nothing else.
    void setAngleType(int32_t type);
    // The text of the type's key; any value but 1, 2 and 3 names the intersection angle.
    static String getAngleTypeName(int32_t type);

    String getTypeText() override;
    String getPrintedTypeText() override;
    int32_t getMaxPoints() override { return 99; }
    int32_t getMinPoints() override { return 2; }
    QuickString getProbePrompt() override { return QuickString("ProbeAngle1"); }
    QuickString getConstructPrompt() override { return QuickString("ConstructAngle"); }
    ScrBitmap* getIcon() override;
    bool getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                      int32_t& valueKind, LabelToggle& labelToggle) override;
    bool getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind) override;
    void getToleranceGroups(Stack<ToleranceGroup>& groups) override;
    // Changes the angle type: the argument is the new type, kNextType for the next in the cycle.
    bool zeroOnFeature(int32_t type) override;
    FeatureFit finishMeasurement(const CountPtr<Feature>& self) override;
    int32_t getLegCount() override { return mLegCount; }
    bool hasAngle() override { return true; }
    void getToleranceNames(TextArray& names) override;
    void createDefaultTolerance(int32_t group) override;
    void reapplyTolerance(const CountPtr<Tol>& tolerance) override;
    void setToleranceByName(const String& toleranceName) override;
    int32_t getFitType() override { return getAngleType(); }
    // Sets the angle type of a measured angle; false for parallel legs or a constructed angle.
    FitChange refit(int32_t type) override;
    bool read(TokenFile& file) override;
    bool write(TokenFile& file) override;

private:
    // Moves the drawn start and end of a measured angle from one type's places to another's.
    void moveLegEnds(int32_t from, int32_t to);
    bool isParallel();

    int32_t mLegCount = 0;
};
