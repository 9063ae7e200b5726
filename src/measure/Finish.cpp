/*
 * Ends the measurement in progress and turns it into a listed feature, or reports why it can't.
 * finishMeasurement() is the entry: it lets needMorePoints() deal with the two legs of an angle,
 * then takes the probed way if enough points are in, the constructed way if there are parent
 * features, and otherwise shows how many points are missing. Both ways add the feature to the
 * list, record a program step and push an undo in one group with the datum change. They share
 * gMeasuredFeature, gPointsEntered and the point lists of gMeasurement, which the undo classes set
 * up again so that the measurement can go on.
 */
#include "measure/Finish.h"
#include "constructions/Construction.h"
#include "constructions/ConstructionManager.h"
#include "constructions/ConstructionRefusal.h"
#include "containers/Array.h"
#include "devices/BusNames.h"
#include "devices/Sound.h"
#include "features/core/AngleFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureFit.h"
#include "features/core/FeatureList.h"
#include "features/core/ToleranceBinding.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "measure/BusNames.h"
#include "measure/GuidePositions.h"
#include "measure/MeasureState.h"
#include "measure/Measurement.h"
#include "measure/MeasurementListener.h"
#include "measure/ProgramStepMeasure.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/core/ProbeHolderEvents.h"
#include "probes/core/ProbeUse.h"
#include "programs/core/BusNames.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "programs/core/UndoStack.h"
#include "string/String.h"
#include "text/TextList.h"
#include "tolerances/core/Tol.h"
#include "ui/FailureNotices.h"
#include "ui/MessageBoxWindow.h"
#include "video/core/LiveVideo.h"
#include "video/core/MultiEdge.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <new>

namespace {

// Compared with different queries: kSkewType with getTypeCode(), kPlaneType with getType().
constexpr int32_t kSkewType = 12;
constexpr int32_t kPlaneType = 6;

void raise(EventName name, int32_t flag)
{
    ParamList arguments;
    arguments.setLong(0, flag);
    EVT_SetEventName(name, arguments);
}

void showBox(const char* key, int32_t kind) { showMessageBox(currentText(key), 0, kind, 10, nullptr, true, 400, 170); }

// The list takes the feature: a full list or a refused name leaves it out.
bool addToList(const CountPtr<Feature>& feature)
{
    if (!gFeatureList.isValid() || !feature.isValid())
        return false;
    // A thrown text counts as a refusal; exceptions of other types pass on to the caller.
    try {
        gFeatureList->add(feature);
    } catch (const char*) {
        return false;
    }
    CountPtr<Feature> listed;
    // Looks the feature up again and compares addresses, so another feature found under the same
    // id does not count as success.
    return gFeatureList->findById(feature->getId(), listed) && &*listed == &*feature;
}

// A failure is only logged: the feature stays listed and the finish goes on.
void applyToDatum(const CountPtr<Feature>& feature)
{
    if (!feature->applyAlignment(false))
        gOtLog << "Error in finishDatumFunction" << '\n';
}

// The last recorded step of the kind, only when it holds this very feature.
void removeRecordedStep(const char* kind, const CountPtr<Feature>& feature)
{
    // With these tests an undo leaves the program alone when another step has been recorded since,
    // or when the last step holds a different feature.
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    CountPtr<Feature> held;
    if (last.isValid() && last->getTypeName() == String(kind) && last->getFeature(held) && held.isValid() &&
        &*held == &*feature)
        gProgramManager.removeLastStepOfType(String(kind));
}

// The needed count of the second leg and the title's prompt.
void refreshPrompt()
{
    getNeededPointCount(gMeasuredFeature->getType());
    measurementListener().pointCountChanged();
    measurementListener().promptChanged();
}

// "#" in the text becomes the number.
String withCount(const String& text, int32_t count)
{
    // "Take # more" with a count of 2 becomes "Take 2 more"; each "#" in the text is replaced.
    String out;
    const String number(count);
    for (uint32_t i = 0; i < text.length(); ++i) {
        if (text[i] == '#')
            out += number;
        else
            out += static_cast<String::Char>(text[i]);
    }
    return out;
}

// Sorting is asked for only with a datum whose axes are all zeroed, and only for two feature
// types.
bool needsPointSort()
{
    if (!gMeasuredFeature.isValid() || !gDatum.isValid() || !gDatum->allAxesZeroed())
        return false;
    const int32_t type = gMeasuredFeature->getType();
    return type == 8 || type == 11;
}

// Outside multi-edge mode, or with no feature, the minimum passes through unchanged.
int32_t videoMinPointCount(int32_t minimum)
{
    if (!isVedMultiEdgeMode() || !gMeasuredFeature.isValid())
        return minimum;
    return getRequiredMultiEdgePoints(minimum);
}

// The fit of a replayed step: the recorded feature of the same name gives its fit and
// tolerances to the new measurement.
void refitAsRecorded(const CountPtr<Feature>& feature)
{
    CountPtr<ProgramSteps> steps;
    if (!gProgramManager.getSteps(steps) || !steps.isValid())
        return;
    for (uint32_t i = 0; i < steps->count(); ++i) {
        CountPtr<ProgramStep> step;
        CountPtr<Feature> recorded;
        if (!steps->get(i, step) || !step.isValid() || !step->getFeature(recorded) || !recorded.isValid())
            continue;
        // Skips the new feature itself, which may be among the steps, and looks for another one by
        // name. The first match ends the search.
        if (&*recorded == &*feature || !(recorded->getName() == feature->getName()))
            continue;
        // The fit is changed before the tolerances are applied, so they are put on the feature in
        // its final fit.
        feature->refit(recorded->getFitType());
        ToleranceList tolerances;
        if (recorded->tolerances().copyTo(tolerances))
            toleranceBinding::reapplyTolerances(*feature, tolerances);
        return;
    }
}

}  // namespace

// True means that finishMeasurement() must stop here: either points are missing or the first leg
// of an angle has just been closed. False lets it go on, which is also the answer for anything but
// an angle and for an angle made from parents.
bool needMorePoints()
{
    if (!isMeasuringAngle() || gParentCount != 0)
        return false;
    // The cast has no check of its own; it rests on isMeasuringAngle() above.
    auto* angle = static_cast<AngleFeature*>(&*gMeasuredFeature);
    // A leg count of 0 means that the first leg is still open.
    if (angle->getLegCount() == 0) {
        if (gPointsEntered >= gMeasurement.pointsNeeded()) {
            // The leg count keeps the number of points in the first leg, which later tells where
            // the joined list divides. The points move to a list of their own, and the count and
            // the current list start again from nothing for the second leg.
            angle->setLegCount(gPointsEntered);
            gPointsEntered = 0;
            gMeasurement.takeFirstLegPoints(new (std::nothrow) ProbedPointList);
            if (gMeasurement.firstLegPoints().isValid() && gMeasurement.points().isValid())
                *gMeasurement.firstLegPoints() = *gMeasurement.points();
            if (gMeasurement.points().isValid())
                gMeasurement.points()->removeAll();
            refreshPrompt();
        } else {
            showBox("NeedMorePoints", 1);
        }
        // True even when the leg was complete, because the second leg has yet to be probed.
        return true;
    }
    if (gPointsEntered < gMeasurement.pointsNeeded()) {
        showBox("NeedMorePoints", 1);
        return true;
    }
    if (!gMeasurement.firstLegPoints().isValid())
        gMeasurement.takeFirstLegPoints(new (std::nothrow) ProbedPointList);
    // Joins the legs with the first in front, as the leg count is counted from the front. With 3
    // and 4 points the list holds 7, gPointsEntered becomes 7 and the leg count stays 3.
    if (gMeasurement.firstLegPoints().isValid() && gMeasurement.points().isValid()) {
        ProbedPt point;
        for (int32_t i = 0; gMeasurement.points()->getAt(i, point); ++i)
            gMeasurement.firstLegPoints()->addPoint(point);
        *gMeasurement.points() = *gMeasurement.firstLegPoints();
        gPointsEntered = gMeasurement.points()->count();
        gMeasurement.firstLegPoints()->removeAll();
    }
    return false;
}

// Besides the answer it gives the number of points still missing, which is 0 or below when there
// are enough. With a minimum of 3 and 1 point entered it gives 2. Without a feature the minimum is
// 1.
bool hasEnoughPoints(int32_t& missing)
{
    const int32_t minimum = gMeasuredFeature.isValid() ? gMeasuredFeature->getMinPoints() : 1;
    int32_t needed = minimum;
    if (gSystemConfig.isVedEnabled()) {
        if (gProgramManager.isRunning()) {
            // In a running program the count comes from the programmed step: as it stands in
            // crosshair mode, otherwise through the edge rule together with the feature's minimum.
            needed = vedIsCrosshairMode() ? gMeasurement.programmedPointCount()
                                          : getRequiredEdgePoints(gMeasurement.programmedPointCount(), minimum);
        } else {
            needed = videoMinPointCount(minimum);
        }
    }
    missing = needed - gPointsEntered;
    return gPointsEntered >= needed;
}

// Inserts each point behind those with an id not above its own: ids 3, 1, 2 grow as 3, then 1 3,
// then 1 2 3. The list is emptied and refilled in place, so others who hold the same list see the
// new order.
void sortPointsById(const CountPtr<ProbedPointList>& points)
{
    if (!points.isValid())
        return;
    // A stable sort: points of equal id keep their order.
    Array<ProbedPt> sorted;
    ProbedPt point;
    for (int32_t i = 0; points->getAt(i, point); ++i) {
        uint32_t at = sorted.count();
        ProbedPt before;
        while (at > 0 && sorted.get(at - 1, before) && before.getId() > point.getId())
            --at;
        sorted.insert(at, point);
    }
    points->removeAll();
    for (uint32_t i = 0; sorted.get(i, point); ++i)
        points->addPoint(point);
}

// Gives the points ids from 0 up in the order they stand: 5, 9, 9 become 0, 1, 2. It works from a
// copy because the list itself is emptied first.
void renumberPoints(const CountPtr<ProbedPointList>& points)
{
    if (!points.isValid())
        return;
    ProbedPointList copy(*points);
    points->removeAll();
    ProbedPt point;
    for (int32_t i = 0; copy.getAt(i, point); ++i) {
        point.setId(i);
        points->addPoint(point);
    }
}

// Does nothing unless the measured feature is of the point type and its result really is a
// MathPoint.
void storeGuideTarget(const PosVec& target)
{
    if (!gMeasuredFeature.isValid() || gMeasuredFeature->getType() != 7)
        return;
    const CountPtr<MathFeat> result = gMeasuredFeature->getMathFeat();
    if (auto* point = result.isValid() ? dynamic_cast<MathPoint*>(&*result) : nullptr)
        point->setGuidePos(target);
}

// True when a calibration has used the fit, which then must not be listed as a feature. A circle
// gives both centre coordinates, a length only its x value; other readings are never taken.
bool calibrationTakes(const FeatureFit& fit)
{
    if (!fit.feature.isValid())
        return false;
    switch (fit.reading) {
    case FeatureFit::Reading::kCircleCentre:
        return oeCalibrations().takeCircleCentre(fit.x, fit.y);
    case FeatureFit::Reading::kXyLength:
        return oeCalibrations().takeXyLength(fit.x);
    default:
        return false;
    }
}

// Fits the probed points and carries the result through to the list. The outcome tells the caller
// whether the feature was listed, used by a calibration, refused by the list, not fitted, or is to
// be measured again.
FinishResult finishProbedMeasurement()
{
    // Cleared at the start so that a retry asked for by an earlier finish does not linger.
    gMeasurement.setRetry(false);
    // Noted before the fit is handed on, so the choice about the notice further down follows the
    // mode as it was on entry.
    const bool calibrating = isOeDistanceCalMode() || isOeCrossCalMode();
    FinishResult done;
    done.feature = gMeasuredFeature;
    CountPtr<Feature> finished;
    if (gMeasuredFeature.isValid()) {
        gMeasuredFeature->counts().setPointCount(gPointsEntered);
        // A program keeps the ids its points came with, as the sort depends on them; renumbering
        // is only for measurements outside a program.
        if (gProgramManager.isRunning()) {
            if (needsPointSort())
                sortPointsById(gMeasuredFeature->getProbedPoints());
        } else {
            renumberPoints(gMeasuredFeature->getProbedPoints());
        }
        const FeatureFit fit = gMeasuredFeature->finishMeasurement(gMeasuredFeature);
        done.fitStatus = fit.fitStatus;
        // Failure is assumed here and replaced below when something better happens.
        done.outcome = FinishResult::Outcome::kFitFailed;
        // A fit used for calibration leaves "finished" empty, so it skips the list and takes the
        // lower way out.
        if (calibrationTakes(fit))
            done.outcome = FinishResult::Outcome::kCalibration;
        else
            finished = fit.feature;
    }
    if (finished.isValid() && addToList(finished)) {
        done.outcome = FinishResult::Outcome::kListed;
        done.feature = finished;
        // finishMeasurement() goes on working with gMeasuredFeature after the return, so it must
        // now be the listed feature.
        gMeasuredFeature = finished;
        playSound(4);
        gLastFeature = finished;
        gFeatureList->unmarkAll();
        gFeatureList->selectLast();
        gProgramManager.addStep(new (std::nothrow) ProgramStepMeasure(finished));
        // The group makes the undo of the feature and whatever the alignment pushes into one step
        // for the user. The number of target snapshots goes to the undo, which hands it back when
        // it restores them.
        beginGroupUndo();
        const int32_t groups = keepTargetSnapshots();
        pushUndo(new (std::nothrow) UndoFinishProbedMeasurement(finished, groups));
        applyToDatum(finished);
        endGroupUndo();
        // With guide positions active the next position follows, and neither the listener call nor
        // the end of the measurement takes place.
        if (gGuidePositions.isActive()) {
            gGuidePositions.next();
        } else {
            if (!gProgramManager.isRunning())
                measurementListener().featureAdded(done);
            gMeasurement.endForViewChange();
        }
        // The markers are kept before the new point list is started.
        if (finished->getTypeCode() != kSkewType && finished->getType() != kPlaneType)
            keepPointMarkers(finished->getProbedPoints());
        startNewPointList();
        return done;
    }
    // A fit the list does not take leaves the measurement as it was.
    if (finished.isValid()) {
        done.outcome = FinishResult::Outcome::kNotListed;
        done.feature = finished;
        return done;
    }
    // From here on there is no feature to list: the fit failed or a calibration took it.
    playSound(5);
    if (gProgramManager.isRunning()) {
        // The flag spans exactly the time the question is open.
        gProgramRun.setModalShown(true);
        const int32_t answer = showMessageBox(currentText("RetryMeasureStep"), 1, 0, 10, nullptr, true, 400, 170);
        gProgramRun.setModalShown(false);
        // The old points and the feature are dropped, and the retry flag tells that the same step
        // is to be measured again.
        if (answer == MessageBoxWindow::kAnswerYes) {
            startNewPointList();
            gMeasurement.setRetry(true);
            gMeasuredFeature = CountPtr<Feature>();
            done.outcome = FinishResult::Outcome::kRetry;
            return done;
        }
    }
    if (gFeatureList.isValid())
        gFeatureList->selectLast();
    EVT_SetEventName(evt::kShowDroEvent, ParamList());
    if (!calibrating)
        noticeMeasurementFailure(gProgramManager.isRunning());
    gMeasuredFeature = CountPtr<Feature>();
    return done;
}

// Builds the feature from the marked entries of the list. Names and results of the parents are
// gathered in list order, then the construction is run and, on success, the feature is listed much
// as a probed one is.
FinishResult finishConstructedMeasurement()
{
    FinishResult done;
    CountPtr<ParentNameList> names(new (std::nothrow) ParentNameList);
    ParentResults parents;
    for (int32_t i = 0; gFeatureList.isValid() && names.isValid() && i < gFeatureList->getCount(); ++i) {
        CountPtr<Feature> feature;
        if (!gFeatureList->getAt(i, feature) || !feature.isValid() || !feature->isMarked())
            continue;
        names->append(CountPtr<String>(new (std::nothrow) String(feature->getName())));
        CountPtr<MathFeat> parent;
        // A marked feature without a result still adds an empty parent, so names and results keep
        // the same positions.
        if (feature->getMathFeat().isValid())
            feature->getMathFeat()->cloneInCurrentFrame(parent);
        parents.append(parent);
    }
    if (!gMeasuredFeature.isValid() || !names.isValid())
        return done;
    done.feature = gMeasuredFeature;
    CountPtr<MathFeat> result = gMeasuredFeature->getMathFeat();
    if (!result.isValid())
        return done;
    bool built = false;
    CountPtr<Construction> construction;
    CountPtr<ConstructionList> list;
    // Cleared before the attempt, so that lastRefusal() at the end speaks of this construction and
    // not of an earlier one.
    clearRefusal();
    // A running program repeats the construction bound to the feature. Otherwise the manager looks
    // for one that suits the wanted type and the parents, and fills in both the list and the
    // choice.
    if (gProgramManager.isRunning()) {
        construction = gMeasuredFeature->binding().getConstruction();
        list = gMeasuredFeature->binding().getConstructionList();
        built = construction.isValid() && construction->run(parents, result);
    } else {
        list = new (std::nothrow) ConstructionList;
        built =
            list.isValid() && gConstructionManager.construct(result->getType(), parents, *list, construction, result);
    }
    bool listed = false;
    if (built) {
        const CountPtr<Feature> feature = gMeasuredFeature;
        result->setParentNames(names);
        feature->setMathFeat(result);
        feature->binding().setConstruction(construction);
        feature->binding().setConstructionList(list);
        // Set before the feature goes into the list and put back to 0 below if the list refuses
        // it.
        feature->counts().setFeatureCount(gParentCount);
        listed = addToList(feature);
        if (listed) {
            gLastFeature = feature;
            gProgramManager.addStep(new (std::nothrow) ProgramStepMeasure(feature));
            beginGroupUndo();
            pushUndo(new (std::nothrow) UndoFinishConstructedMeasurement(feature));
            applyToDatum(feature);
            endGroupUndo();
        } else {
            feature->counts().setFeatureCount(0);
        }
    }
    // Leaves before unmarkAll(), so the parents are still marked after a refusal by the list.
    if (built && !listed) {
        done.outcome = FinishResult::Outcome::kNotListed;
        return done;
    }
    if (gFeatureList.isValid()) {
        gFeatureList->unmarkAll();
        gFeatureList->selectLast();
    }
    if (!built) {
        done.outcome = FinishResult::Outcome::kFitFailed;
        measurementListener().constructionFailed(done);
        noticeConstructionFailure(refusalKey(lastRefusal()));
        return done;
    }
    done.outcome = FinishResult::Outcome::kListed;
    measurementListener().featureAdded(done);
    return done;
}

// Gives 1 when a feature was listed, and also when nothing was being measured or needMorePoints()
// has dealt with the call; 0 when the attempt failed.
int32_t finishMeasurement(bool fromKey)
{
    if (!gMeasuring) {
        if (gFeatureList.isValid() && gFeatureList->getDisp() && !gFeatureList->getDprog()) {
            gFeatureList->clearCur();
            EVT_SetEventName(evt::kShowDroEvent, ParamList());
        }
        return 1;
    }
    if (needMorePoints())
        return 1;
    bool result = false;
    int32_t missing = 0;
    // Points go before parents: marked features are used only if there are too few points for a
    // probed finish.
    if (hasEnoughPoints(missing)) {
        result = finishProbedMeasurement().listed();
        if (fromKey && result && gProgramManager.isRunning())
            gMeasurement.setStepDone(true);
        // Pending marks are cleared after a probed finish whether or not it was listed.
        vedClearPendingMarks();
    } else if (gParentCount >= 1) {
        result = finishConstructedMeasurement().listed();
    } else {
        showMessageBox(withCount(currentText("MinPointsNeeded"), missing), 0, 0, 10, nullptr, true, 400, 170);
    }
    // The sphere was measured only for its centre. The mode ends even after a failure; after a
    // success the centre is passed on in world coordinates, or as a default position if it can't
    // be found, and the feature is taken out of the list again.
    if (isLocatingSphere()) {
        setLocatingSphere(false);
        if (result && gMeasuredFeature.isValid()) {
            PosVec centre;
            CountPtr<RefFrame> frame;
            const CountPtr<MathFeat> math = gMeasuredFeature->getMathFeat();
            if (math.isValid() && findCurrentRefFrame(frame) && frame.isValid() && math->getCenter(centre))
                frame->frameToWorld(centre);
            else
                centre = PosVec();
            sphereLocated(centre);
            if (gFeatureList.isValid())
                gFeatureList->deleteFeature(gMeasuredFeature->getId());
            EVT_SetEventName(evt::kShowDroEvent, ParamList());
            probeHolderEvents().probeChangeAsked();
            if (isTeachAfterLocate())
                probeHolderEvents().teachProbeAsked(1);
        }
    }
    // Needs the feature already listed, since it changes the fit and the tolerances of the new
    // measurement itself.
    if (result && gProgramManager.isRunning() && gMeasuredFeature.isValid())
        refitAsRecorded(gMeasuredFeature);
    // Repeat mode starts the same type again and carries over whether the feature was a height.
    if (result && gMeasurement.repeat())
        beginMeasurement(gMeasurement.lastType(),
                         gMeasuredFeature.isValid() && gMeasuredFeature->flags().isHeightFeature());
    return result ? 1 : 0;
}

UndoFinishProbedMeasurement::UndoFinishProbedMeasurement(const CountPtr<Feature>& feature, int32_t targetGroups)
    : mFeature(feature), mTargetGroups(targetGroups)
{}

UndoFinishProbedMeasurement::~UndoFinishProbedMeasurement() = default;

// Takes the step and the list entry away, then makes the feature the current measurement again
// with its points, so that it can be continued or finished anew.
void UndoFinishProbedMeasurement::undo()
{
    if (!mFeature.isValid())
        return;
    removeRecordedStep("ProgramStepProbed", mFeature);
    if (gFeatureList.isValid())
        gFeatureList->removeById(mFeature->getId());
    gMeasuredFeature = mFeature;
    gLastFeature = mFeature;
    gMeasurement.takePoints(mFeature->getProbedPoints());
    gPointsEntered = gMeasurement.points().isValid() ? gMeasurement.points()->count() : 0;
    // Divides the joined list again: with 7 points and a leg count of 3, the first 3 move to the
    // first leg and 4 remain. The index is tested before a point is taken; the other way round one
    // point too many would leave the list.
    if (mFeature->getType() == 0 && gMeasurement.points().isValid()) {
        gMeasurement.takeFirstLegPoints(new (std::nothrow) ProbedPointList);
        ProbedPt point;
        for (int32_t i = 0; i < mFeature->getLegCount() && gMeasurement.points()->takeFirstPoint(point); ++i)
            if (gMeasurement.firstLegPoints().isValid())
                gMeasurement.firstLegPoints()->addPoint(point);
    }
    restoreKeptTargetSnapshots(mTargetGroups);
    raise(evt::kBeginMeasurementEvent, 1);
}

UndoFinishConstructedMeasurement::UndoFinishConstructedMeasurement(const CountPtr<Feature>& feature) : mFeature(feature)
{}

UndoFinishConstructedMeasurement::~UndoFinishConstructedMeasurement() = default;

// The counterpart for a constructed feature: there are no points to hand back, so it restores the
// feature and raises the events that announce the undo.
void UndoFinishConstructedMeasurement::undo()
{
    if (!mFeature.isValid())
        return;
    removeRecordedStep("ProgramStepConstructed", mFeature);
    if (gFeatureList.isValid())
        gFeatureList->removeById(mFeature->getId());
    gMeasuredFeature = mFeature;
    gLastFeature = mFeature;
    raise(evt::kBeginMeasurementEvent, 1);
    EVT_SetEventName(evt::kUndoConstructionEvent, ParamList());
    raise(evt::kShowFlEvent, 0);
}
