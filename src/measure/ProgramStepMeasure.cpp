/*
 * Carries out the program step that has a recorded feature measured again. A new step captures the
 * tool, colour, view mode, halvane and edge probe in force; a run passes most of these on with the
 * feature to the replay code and turns its answer into a step result. Saving refers to a listed
 * feature by number only and writes an unlisted one in full. The functions at the end find the
 * step that holds a given feature and refit the last feature as another type, keeping list, step
 * and last feature on the same object.
 */
#include "measure/ProgramStepMeasure.h"

#include "features/core/Feature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "features/core/FeaturePoints.h"
#include "geometry/core/MathFeat.h"
#include "measure/Finish.h"
#include "measure/MeasureState.h"
#include "measure/PointEntry.h"
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "programs/core/ProgramManager.h"
#include "services/UnitState.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"

#include <new>

namespace {

constexpr const char* kProbed = "ProgramStepProbed";
constexpr const char* kConstructed = "ProgramStepConstructed";
// Stands in when there are no display settings, and is the default for a record without the
// "oeProbe" entry.
constexpr int32_t kDefaultOeProbe = 3;
constexpr int32_t kImageType = 14;
constexpr int32_t kViewModes = 7;

ProgramStep* makeMeasureStep() { return new (std::nothrow) ProgramStepMeasure; }

// Takes the key of a text, not the text itself; the wording comes from the current language list.
void showWarning(const char* key) { showMessageBox(currentText(key), 0, 0, 10, nullptr, true, 400, 170); }

}  // namespace

ProgramStepMeasure::ProgramStepMeasure() = default;

ProgramStepMeasure::ProgramStepMeasure(const CountPtr<Feature>& feature)
    : mFeatPtr(feature), mViewMode(gUnitState.viewMode())
{
    // A feature that counts other features among its inputs is constructed; one without them, or
    // no feature at all, counts as probed.
    mType = String(feature.isValid() && feature->counts().getFeatureCount() > 0 ? kConstructed : kProbed);
    vedGetToolAndColour(mMode, mColor);
    mHalvane = getCurMagHalvaneType();
    mOeProbe = gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : kDefaultOeProbe;
}

ProgramStepMeasure::~ProgramStepMeasure() = default;

namespace {
// Gives the finish the plain yes-or-no form that the replay takes as a callback.
bool replayFinish() { return finishMeasurement(true) != 0; }
}  // namespace

// Copies the recorded settings into mRun on every call, so the replay works with the step's
// present values. Progress between calls is kept in mRun; the feature and the tick are passed
// beside it.
void ProgramStepMeasure::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    mRun.toolMode = mMode;
    mRun.toolColour = mColor;
    mRun.halvane = mHalvane;
    mRun.oeProbe = mOeProbe;
    switch (replayMeasureStep(mFeatPtr, mRun, tick, replayFinish)) {
    case ReplayAnswer::NextStep:
        result = CountPtr<ExecuteStepResult>(new ExecuteStepResultNextStep);
        break;
    case ReplayAnswer::StopProgram:
        result = CountPtr<ExecuteStepResult>(new ExecuteStepResultStopProgram);
        break;
    case ReplayAnswer::Wait:
        // The plain base result stands for waiting; the two derived ones move on or stop the
        // program.
        result = CountPtr<ExecuteStepResult>(new ExecuteStepResult);
        break;
    }
}

void ProgramStepMeasure::prepareForRun() { prepareMeasureStepRun(mRun); }

void ProgramStepMeasure::runStopped() { measureStepRunStopped(mRun); }

bool ProgramStepMeasure::needsReference() { return measureStepNeedsReference(mFeatPtr); }

// Puts the feature into the list and, for a positive shift, renumbers it and the parents it refers
// to. Only apply without a feature answers false.
bool ProgramStepMeasure::rebuild(bool apply, int32_t firstShifted, int32_t shift)
{
    if (!apply)
        return true;
    if (!mFeatPtr.isValid())
        return false;
    if (gFeatureList.isValid()) {
        // A refusal by the list is not passed on: the renumbering below still runs and the result
        // stays true.
        try {
            gFeatureList->add(mFeatPtr);
        } catch (const char*) {
        }
    }
    if (shift > 0) {
        if (mFeatPtr->getId() >= firstShifted) {
            mFeatPtr->setId(mFeatPtr->getId() + shift);
            mFeatPtr->setName(String(static_cast<int>(mFeatPtr->getId())));
        }
        // Parent names are asked for only when the feature has its math part; otherwise the empty
        // pointer skips the loop.
        const CountPtr<ParentNameList> parents =
            mFeatPtr->getMathFeat().isValid() ? mFeatPtr->getParentNames() : CountPtr<ParentNameList>();
        if (parents.isValid()) {
            for (auto* node = parents->firstPos(); parents->validPos(node); node = parents->nextPos(node)) {
                CountPtr<String> name;
                if (!parents->getPos(node, name) || !name.isValid())
                    continue;
                // Parents are named by their numbers as text, so they must move together with the
                // features they mean. With firstShifted 5 and shift 3, "7" becomes "10" and "4"
                // stays.
                const int32_t value = name->toLong();
                if (value >= firstShifted)
                    *name = String(static_cast<int>(value + shift));
            }
        }
    }
    return true;
}

// Without a feature the caller's text is left as it was.
void ProgramStepMeasure::getPrompt(String& text)
{
    if (!mFeatPtr.isValid())
        return;
    if (isMeasuringAngle()) {
        // The second prompt appears as soon as one leg of the angle has been measured.
        text = currentText(getMeasuredLegCount() != 0 ? "MeasureAngle2" : "MeasureAngle1");
        return;
    }
    text = currentText(isMeasuringImageFeature() ? "Enter" : "Measure");
    text += " ";
    text += isMeasuringImageFeature() ? mFeatPtr->getLabel() : mFeatPtr->getShortLabel();
}

String ProgramStepMeasure::getDisplayName() { return mFeatPtr.isValid() ? mFeatPtr->getLabel() : String(""); }

ScrBitmap* ProgramStepMeasure::getIcon() { return mFeatPtr.isValid() ? mFeatPtr->getIcon() : nullptr; }

// Null without a feature; otherwise it points into the held feature and lives no longer than that.
const String* ProgramStepMeasure::getFeatureName() { return mFeatPtr.isValid() ? &mFeatPtr->getName() : nullptr; }

bool ProgramStepMeasure::getFeature(CountPtr<Feature>& out)
{
    out = mFeatPtr;
    return mFeatPtr.isValid();
}

bool ProgramStepMeasure::featureId(int32_t& id) { return stepFeatureId(*this, id); }

bool ProgramStepMeasure::save(TokenFile& file)
{
    TokenScope scope(file, "MeasureStep");
    if (!scope.entered() || !mFeatPtr.isValid())
        return false;
    CountPtr<Feature> listed;
    // Hidden means that the feature list knows no feature of this number, so the number alone
    // could not bring it back on loading.
    const bool hidden = !(gFeatureList.isValid() && gFeatureList->findById(mFeatPtr->getId(), listed));
    if (!file.writeString("type", mType) || !file.writeInt("mode", mMode) || !file.write("color", &mColor, 2) ||
        !file.writeInt("id", mFeatPtr->getId()) || !file.writeInt("viewmode", mViewMode) ||
        !file.writeInt("hidden", hidden) || !file.writeInt("oeProbe", mOeProbe) || !file.writeInt("halvane", mHalvane))
        return false;
    if (!hidden)
        return true;
    // This second "type" is the numeric type code, unlike the text entry of that name at the head
    // of the record. It comes before the feature because load must build the right class first.
    const int32_t code = featureTypeCodeOf(*mFeatPtr);
    return code >= 0 && file.writeInt("type", code) && mFeatPtr->write(file);
}

// Reads into locals and checks them before touching the step. A feature that is not hidden is
// looked up by number, so the feature list must be filled before the steps are loaded.
bool ProgramStepMeasure::load(TokenFile& file)
{
    TokenScope scope(file, "MeasureStep");
    if (!scope.entered())
        return false;
    String type;
    int32_t mode = 0;
    uint16_t color = 0;
    int32_t id = 0;
    int32_t viewMode = 0;
    uint8_t hidden = 0;
    int32_t oeProbe = kDefaultOeProbe;
    int32_t halvane = 0;
    if (!file.readString("type", type) || !file.read("mode", &mode, 4) || !file.read("color", &color, 2) ||
        !file.read("id", &id, 4) || !file.read("viewmode", &viewMode, 4) || !file.read("hidden", &hidden, 1))
        return false;
    // The results of these two reads are not tested, and each call brings a default, so neither
    // entry is required.
    file.readInt("oeProbe", oeProbe, kDefaultOeProbe);
    file.readInt("halvane", halvane, 0);
    // A damaged or foreign record is refused whole.
    const bool known = type == String(kProbed) || type == String(kConstructed);
    // View modes run from 0 to 6 and edge probes from 0 to 3.
    if (!known || hidden > 1 || viewMode < 0 || viewMode >= kViewModes || oeProbe < 0 || oeProbe > 3)
        return false;
    CountPtr<Feature> feature;
    if (hidden == 1) {
        int32_t code = -1;
        // Code 13 is refused although it lies within the range of type codes.
        if (!file.read("type", &code, 4) || code < 0 || code > 15 || code == 13)
            return false;
        if (!createFeatureByType(static_cast<uint32_t>(code), feature) || !feature->read(file))
            return false;
    } else if (!gFeatureList.isValid() || !gFeatureList->findById(id, feature)) {
        return false;
    }
    // From here nothing can fail, so a refused record leaves all members as they were.
    mType = type;
    mMode = mode;
    mColor = color;
    mViewMode = viewMode;
    mOeProbe = oeProbe;
    mHalvane = halvane;
    mFeatPtr = feature;
    return true;
}

// Refuses, with a warning on screen, when a listed feature depends on this one or when this one is
// flagged as a datum. For each listed feature the parent test comes first, so its warning wins if
// both apply there.
bool ProgramStepMeasure::canDelete()
{
    if (!mFeatPtr.isValid() || !gFeatureList.isValid())
        return true;
    for (int32_t i = 0; i < gFeatureList->getCount(); ++i) {
        CountPtr<Feature> other;
        if (!gFeatureList->getAt(i, other) || !other.isValid())
            continue;
        if (gFeatureList->isParentOf(mFeatPtr->getId(), other->getId())) {
            showWarning("ProgFeatDeleteParentWarning");
            return false;
        }
        if (mFeatPtr->flags().isDrel()) {
            showWarning("ProgFeatDeleteDatumWarning");
            return false;
        }
    }
    return true;
}

// Removes the feature without any test of its own; the tests and warnings are in canDelete.
void ProgramStepMeasure::onDelete()
{
    if (mFeatPtr.isValid() && gFeatureList.isValid())
        gFeatureList->removeById(mFeatPtr->getId());
}

bool ProgramStepMeasure::getFeatureKind(int32_t& code)
{
    if (!mFeatPtr.isValid())
        return false;
    code = mFeatPtr->values().getProjectionCode();
    return true;
}

void ProgramStepMeasure::setFeature(const CountPtr<Feature>& feature)
{
    // An empty pointer is ignored, so a step cannot lose its feature this way.
    if (feature.isValid())
        mFeatPtr = feature;
}

void registerMeasurement()
{
    // Both tags build the same class; which of the two a step is comes from the "type" text in its
    // record.
    registerStepKind(kProbed, makeMeasureStep);
    registerStepKind(kConstructed, makeMeasureStep);
}

// Compares the objects themselves, not numbers or names, so a copy of the feature does not match.
// The first match wins, and out is untouched when there is none.
bool findStepOfFeature(const CountPtr<Feature>& feature, CountPtr<ProgramStep>& out)
{
    CountPtr<ProgramSteps> steps;
    if (!feature.isValid() || !gProgramManager.getSteps(steps) || !steps.isValid())
        return false;
    for (uint32_t i = 0; i < steps->count(); ++i) {
        CountPtr<ProgramStep> step;
        CountPtr<Feature> held;
        if (steps->get(i, step) && step.isValid() && step->getFeature(held) && held.isValid() && &*held == &*feature) {
            out = step;
            return true;
        }
    }
    return false;
}

// Fits the points of the last feature again as another type and puts the result in its place. A
// default result means the change was refused before any fit; false with a status means the fit
// gave no feature or a calibration took it. In both cases the old feature stays.
FitChange changeMagicType(int32_t type)
{
    if (!gLastFeature.isValid() || !gLastFeature->flags().isMagic() || gLastFeature->flags().isDrel())
        return {};
    // Accepts types 1 to 3 and 5 to 11; 4, for example, is refused before anything is built.
    const bool hasClass = type == 1 || type == 2 || type == 3 || (type >= 5 && type <= 11);
    CountPtr<Feature> fresh;
    if (!hasClass || !createFeatureByType(static_cast<uint32_t>(type), fresh))
        return {};
    // Points and counts must be in place before the finish, which computes the new feature from
    // them.
    fresh->counts().setPointCount(gLastFeature->counts().getPointCount());
    featurePoints::setProbedPointList(*fresh, gLastFeature->getProbedPoints());
    fresh->counts().setFeatureCount(gLastFeature->counts().getFeatureCount());
    const FeatureFit fit = fresh->finishMeasurement(fresh);
    // A calibration that waits for a circle or a distance takes this one too, as a measured one.
    if (!fit.feature.isValid() || calibrationTakes(fit))
        return {false, fit.fitStatus};
    const CountPtr<Feature> finished = fit.feature;
    CountPtr<ProgramStep> step;
    // Searched while gLastFeature still is the old object, because the step is found by identity.
    // During a run no search is made and the step keeps its feature.
    const bool found = !gProgramManager.isRunning() && findStepOfFeature(gLastFeature, step);
    // The guard at the top asks for this flag, so without it the type could not be changed a
    // second time.
    finished->flags().setMagic(true);
    finished->setId(gLastFeature->getId());
    finished->setName(gLastFeature->getName());
    if (gFeatureList.isValid()) {
        gFeatureList->unmarkAll();
        // The old feature goes before the new one is added: both carry the same number, and
        // removal by number could not tell them apart.
        gFeatureList->removeById(gLastFeature->getId());
        try {
            gFeatureList->add(finished);
        } catch (const char*) {
        }
        gFeatureList->selectLast();
    }
    gLastFeature = finished;
    // Other step kinds hold features too, such as the one for typed-in features; for those the
    // cast gives null and the step is left alone.
    if (auto* measure = found ? dynamic_cast<ProgramStepMeasure*>(&*step) : nullptr)
        measure->setFeature(finished);
    return {true, fit.fitStatus};
}
