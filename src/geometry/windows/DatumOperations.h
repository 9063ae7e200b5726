#pragma once
// The bodies of the datum's DRO zero and preset, of zero, level and skew on features, and the
// boxes and steps of its saved coordinate systems: they show the recording guard's box, record the
// program steps and push the undo actions, none of which the geometry library may do itself: the
// coordinate system service (services/CoordinateSystem.h).

#include "services/CoordinateSystem.h"

class PosVec;

class DatumOperations : public CoordinateSystem {
public:
    void zeroAxes(int32_t code) override;
    void preset(int32_t code, const double values[3]) override;
    void presetQ(int32_t code, const double* value) override;
    bool zeroOnFeature(int32_t id, const CountPtr<MathFeat>& result, int32_t code) override;
    bool primaryOnFeat(int32_t id, const CountPtr<MathFeat>& result, int32_t code) override;
    bool skew(int32_t id, const CountPtr<MathFeat>& line, int32_t code, bool rotated, int32_t largestAxis) override;
    void showUcsMessage(const char* key) override;
    void recordSaveUcs(int32_t ucsId, int32_t beforeFeatureId) override;
    void recordSelectUcs(int32_t ucsId) override;
};

// While a program is recorded into an existing one, shows the refusal and answers true.
bool refuseWhileInserting();

// The point a zero on the feature uses, in the current frame (in the result's measure frame when
// the current frame is missing).
void featureReferencePoint(const CountPtr<MathFeat>& result, PosVec& out);

void installDatumOperations();
void restoreDatumOperations();
