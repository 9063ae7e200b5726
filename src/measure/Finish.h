#pragma once
// The end of a measurement: a probed measurement is fitted from its points, one with selected
// parents is built as a construction. The finished feature enters the feature list, a measure
// step goes to the program manager, and the finish is one undo group, so that one Undo returns
// to the measurement as it was.

#include "containers/CountPtr.h"
#include "measure/FinishResult.h"
#include "programs/core/UndoAction.h"

#include <cstdint>

class Feature;
struct FeatureFit;
class PosVec;
class ProbedPointList;

// FINISH: 1 when no measurement was in progress, when needMorePoints held it back, or when the
// finish succeeded; 0 otherwise.
int32_t finishMeasurement(bool fromKey);
// The two legs of an angle measured by points: true while the finish must wait.
bool needMorePoints();
// The minimum count is reached; missing takes the points still missing.
bool hasEnoughPoints(int32_t& missing);
// The measured feature fitted from its points and listed; a failed fit shows the DRO and signals
// the failure, unless a calibration took the reading.
FinishResult finishProbedMeasurement();
// The measured feature, when it is a point with a result, keeps the guide target with it.
void storeGuideTarget(const PosVec& target);
// The measured feature built from the marked parents and listed.
FinishResult finishConstructedMeasurement();
// A running optical edge calibration takes the fit's reading: true when it did.
bool calibrationTakes(const FeatureFit& fit);
void sortPointsById(const CountPtr<ProbedPointList>& points);
void renumberPoints(const CountPtr<ProbedPointList>& points);

class UndoFinishProbedMeasurement : public UndoAction {
public:
    UndoFinishProbedMeasurement(const CountPtr<Feature>& feature, int32_t targetGroups);
    ~UndoFinishProbedMeasurement() override;
    void undo() override;

private:
    CountPtr<Feature> mFeature;
    int32_t mTargetGroups;
};

class UndoFinishConstructedMeasurement : public UndoAction {
public:
    explicit UndoFinishConstructedMeasurement(const CountPtr<Feature>& feature);
    ~UndoFinishConstructedMeasurement() override;
    void undo() override;

private:
    CountPtr<Feature> mFeature;
};
