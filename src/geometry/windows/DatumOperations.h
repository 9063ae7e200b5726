#pragma once
// The bodies of the datum's DRO zero and preset and of zero, level and skew on features (the
// coordinate system service, services/CoordinateSystem.h), and the boxes and steps of its saved
// coordinate systems: they show the recording guard's box, record the program steps and push the
// undo actions, none of which the geometry library may do itself.

#include "services/CoordinateSystem.h"

class PosVec;
class RefFrame;

class DatumOperations : public CoordinateSystem {
public:
    void zeroAxes(int32_t code) override;
    void preset(int32_t code, const double values[3]) override;
    void presetQ(int32_t code, const double* value) override;
    bool zeroOnFeature(int32_t id, const CountPtr<MathFeat>& result, int32_t code) override;
    bool primaryOnFeat(int32_t id, const CountPtr<MathFeat>& result, int32_t code) override;
    bool skew(int32_t id, const CountPtr<MathFeat>& line, int32_t code, bool rotated, int32_t largestAxis) override;
};

// The frame made current (the datum's installFrame): the measurement's points belonged to the
// frame before, the side pane shows the new one, and an automatic save is recorded.
bool installNewFrame(const CountPtr<RefFrame>& frame);

// The datum's save and selection of a saved coordinate system as the user or a step asks them: a
// refusal shows its box, and outside a run the change is recorded as its steps.
bool saveCoordinateSystem();
bool selectCoordinateSystem(int32_t slot);

// While a program is recorded into an existing one, shows the refusal and answers true.
bool refuseWhileInserting();

// The point a zero on the feature uses, in the current frame (in the result's measure frame when
// the current frame is missing).
void featureReferencePoint(const CountPtr<MathFeat>& result, PosVec& out);

void installDatumOperations();
void restoreDatumOperations();
