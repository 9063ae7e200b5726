#pragma once
// The state of a measurement in progress, and the predicates over it that the modules above
// read. The feature being measured (gMeasuredFeature) and the feature selected in the list
// (gLastFeature) are the feature model's.

#include "containers/CountPtr.h"
#include "features/core/MeasuredFeature.h"
#include "services/UnitState.h"

#include <cstdint>

class Feature;
class ProbedPointList;
class String;

// A measurement or construction is in progress.
extern const bool& gMeasuring;  // gUnitState.measuring

// The measurement in progress, one object. Its measuring flag is gUnitState.measuring, which only
// its operations write: the screens begin the point taking, and they and the archive end it when
// they show the feature list, the DRO or the main screen. The counts of the points entered and of
// the chosen parents are the feature model's (gPointsEntered, gParentCount beside the feature
// list, which reads them), as is the feature being measured.
class MeasurementState {
public:
    bool measuring() const { return gUnitState.measuring(); }

    // The point taking begins; unless it keeps what was entered, on a new point list with no
    // parents chosen and no construction selection.
    void begin(bool keepEntered);
    // Parents are chosen for a construction (its undo takes them up again).
    void beginConstruction();
    // A feature is created from typed values.
    void beginCreate();
    // The create window closes: neither measuring nor creating.
    void endCreate();
    // Parents begin to be chosen for a construction: none yet, on a new point list.
    void startParentSelection();
    // QUIT drops the points, the parents, the construction selection and the create mode; the
    // view shown next ends the point taking.
    void quitPointTaking();
    // The point taking ends as another view takes the screen; the points and the selection stay.
    void endForViewChange();
    // Everything dropped: a new point list, no parents, not measuring, constructing or creating.
    void abandon();

    // The points of the current measurement; a list taken becomes it (null: none).
    const CountPtr<ProbedPointList>& points() const { return mPoints; }
    void takePoints(CountPtr<ProbedPointList> list);
    // The construction selection: parents are being chosen.
    bool constructionSelect() const { return mConstructionSelect; }
    void setConstructionSelect(bool on) { mConstructionSelect = on; }
    // A feature is being created from typed values.
    bool createMode() const { return mCreateMode; }
    void setCreateMode(bool on) { mCreateMode = on; }
    // The open create window's title texts, singular and plural (empty while none is open); the
    // title pane shows the plural one while measurements repeat.
    const CountPtr<String>& createTitle() const { return mCreateTitle; }
    const CountPtr<String>& createTitlePlural() const { return mCreateTitlePlural; }
    void setCreateTitle(CountPtr<String> title);
    void setCreateTitlePlural(CountPtr<String> title);
    // The same type is begun again after each finish; the count at which the measurement
    // finishes by itself (-1 while computed); the type code of the last measurement begun (15,
    // magic, at start-up).
    bool repeat() const { return mRepeat; }
    // The operator asks for measurements of one type in a row; QUIT ends the row.
    void repeatMeasurements() { mRepeat = true; }
    void stopRepeating() { mRepeat = false; }
    int32_t pointsNeeded() const { return mPointsNeeded; }
    void setPointsNeeded(int32_t count) { mPointsNeeded = count; }
    int32_t lastType() const { return mLastType; }
    void setLastType(int32_t type) { mLastType = type; }
    // What a replayed measure step shares with the point entry, the finish, the keys and the
    // panes: FINISH completed the step's measurement; the operator asked to retry a failed one;
    // the step's recorded point count; the angle's second leg is being replayed; the first leg's
    // points of an angle; the step's recorded feature.
    bool stepDone() const { return mStepDone; }
    void setStepDone(bool done) { mStepDone = done; }
    bool retry() const { return mRetry; }
    void setRetry(bool on) { mRetry = on; }
    int32_t programmedPointCount() const { return mProgrammedPointCount; }
    void setProgrammedPointCount(int32_t count) { mProgrammedPointCount = count; }
    bool angleSecondLeg() const { return mAngleSecondLeg; }
    void setAngleSecondLeg(bool on) { mAngleSecondLeg = on; }
    const CountPtr<ProbedPointList>& firstLegPoints() const { return mFirstLegPoints; }
    void takeFirstLegPoints(CountPtr<ProbedPointList> list);
    const CountPtr<Feature>& stepFeature() const { return mStepFeature; }
    void setStepFeature(CountPtr<Feature> feature);

private:
    CountPtr<ProbedPointList> mPoints;
    bool mConstructionSelect = false;
    bool mCreateMode = false;
    CountPtr<String> mCreateTitle;
    CountPtr<String> mCreateTitlePlural;
    bool mRepeat = false;
    int32_t mPointsNeeded = 0;
    int32_t mLastType = 15;
    bool mStepDone = false;
    bool mRetry = false;
    int32_t mProgrammedPointCount = 0;
    bool mAngleSecondLeg = false;
    CountPtr<ProbedPointList> mFirstLegPoints;
    CountPtr<Feature> mStepFeature;
};
extern MeasurementState gMeasurement;

// Beside the feature list, which reads them: how many points were entered, how many parents are
// chosen.
extern int32_t gPointsEntered;
extern int32_t gParentCount;

// A new empty point list, no point entered, no pending video edge marks.
void startNewPointList();
// The predicates over the measured feature are features/core/MeasuredFeature.h's.
// The measurement finishes by itself at its last point.
bool isAutoFinishOn();
