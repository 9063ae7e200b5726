/*
 * Runs, rebuilds and stores a program step whose feature was typed in. A run leaves the recorded
 * feature alone and works on a clone, while a rebuild puts the recorded feature itself into the
 * list. Saving and loading share one record order, with the type code ahead of the feature. A step
 * made by the loader holds no feature until its load succeeds, so the methods test the pointer
 * before using it.
 */
#include "measure/ProgramStepCreateFeature.h"
#include "programs/core/BusNames.h"

#include "features/core/Feature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "features/core/ToleranceBinding.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "posvec/Projection.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "storage/TokenFile.h"

namespace {

constexpr int32_t kSkewCode = 12;
// Type codes are 0-15; a file may hold anything.
constexpr int32_t kLastTypeCode = 15;

}  // namespace

const char* const ProgramStepCreateFeature::kTypeName = "ProgramStepCreateFeature";

ProgramStepCreateFeature::ProgramStepCreateFeature(const CountPtr<Feature>& feature) : mFeatPtr(feature) {}

ProgramStepCreateFeature::~ProgramStepCreateFeature() = default;

ProgramStep* ProgramStepCreateFeature::create() { return new ProgramStepCreateFeature; }

// The step has no wait state: even when the clone fails, the result is the next step and the
// program goes on.
void ProgramStepCreateFeature::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    CountPtr<Feature> copy;
    if (cloneFeature(mFeatPtr, copy)) {
        if (copy->getTypeCode() == kSkewCode) {
            // The alignment sets the projection of the skew; the copy keeps its own.
            const int32_t code = copy->values().getProjectionCode();
            copy->applyAlignment(true);
            copy->setProjection(Projection(code));
        }
        finishCreatedFeature();
    }
    result = new ExecuteStepResultNextStep;
}

bool ProgramStepCreateFeature::rebuild(bool apply, int32_t firstShifted, int32_t shift)
{
    // Without apply nothing is changed and the answer is yes.
    if (!apply)
        return true;
    if (!mFeatPtr.isValid() || !gFeatureList.isValid())
        return false;
    // Makes room for numbers inserted earlier: with firstShifted 5 and shift 3, feature 6 becomes
    // 9 and is named "9", while feature 4 stays. This happens before the add, so the list receives
    // the new number.
    if (shift > 0 && mFeatPtr->getId() >= firstShifted) {
        mFeatPtr->setId(mFeatPtr->getId() + shift);
        mFeatPtr->setName(String(static_cast<long>(mFeatPtr->getId())));
    }
    // The list reports a refusal by throwing a text; caught here, it becomes a log line and a
    // false result.
    try {
        gFeatureList->add(mFeatPtr);
    } catch (const char*) {
        gOtLog << "ProgramStepCreateFeature: feature " << mFeatPtr->getId() << " not rebuilt" << '\n';
        return false;
    }
    return true;
}

String ProgramStepCreateFeature::getDisplayName() { return mFeatPtr.isValid() ? mFeatPtr->getLabel() : String(""); }

ScrBitmap* ProgramStepCreateFeature::getIcon() { return mFeatPtr.isValid() ? mFeatPtr->getIcon() : nullptr; }

// The pointer leads into the held feature, so it must not be kept beyond the life of that feature.
const String* ProgramStepCreateFeature::getFeatureName() { return mFeatPtr.isValid() ? &mFeatPtr->getName() : nullptr; }

bool ProgramStepCreateFeature::getFeature(CountPtr<Feature>& out)
{
    out = mFeatPtr;
    return mFeatPtr.isValid();
}

bool ProgramStepCreateFeature::featureId(int32_t& id) { return stepFeatureId(*this, id); }

bool ProgramStepCreateFeature::getFeatureKind(int32_t& code)
{
    if (!mFeatPtr.isValid())
        return false;
    // The kind handed out is the projection code, not the type code that save writes.
    code = mFeatPtr->values().getProjectionCode();
    return true;
}

bool ProgramStepCreateFeature::save(TokenFile& file)
{
    if (!mFeatPtr.isValid())
        return false;
    const int32_t code = featureTypeCodeOf(*mFeatPtr);
    TokenScope scope(file, "CreatedFeature");
    return code >= 0 && scope.entered() && file.writeInt("featureType", code) && mFeatPtr->write(file);
}

bool ProgramStepCreateFeature::load(TokenFile& file)
{
    TokenScope scope(file, "CreatedFeature");
    int32_t code = 0;
    if (!scope.entered() || !file.read("featureType", &code, sizeof code))
        return false;
    CountPtr<Feature> feature;
    // The range is tested before the cast, since a negative code would turn into a large unsigned
    // one.
    if (code < 0 || code > kLastTypeCode || !createFeatureByType(static_cast<uint32_t>(code), feature))
        return false;
    if (!feature->read(file))
        return false;
    // Assigned last, so a failed load leaves the step with the feature it had.
    mFeatPtr = feature;
    return true;
}

void finishCreatedFeature()
{
    // Selects by position, so the new feature must already stand at the end of the list when this
    // is called.
    if (gFeatureList.isValid())
        gFeatureList->selectLast();
    // The recorded feature is looked up by the name of the measured one. Its tolerances go through
    // a local list and are applied only when both the lookup and the copy succeed.
    if (gProgramManager.isRunning() && gMeasuredFeature.isValid()) {
        CountPtr<Feature> recorded;
        ToleranceList tolerances;
        if (gProgramCursor.findRecordedFeature(gMeasuredFeature->getName(), recorded) && recorded.isValid() &&
            recorded->tolerances().copyTo(tolerances))
            toleranceBinding::reapplyTolerances(*gMeasuredFeature, tolerances);
    }
    ParamList arguments;
    arguments.setLong(0, 1);
    EVT_SetEventName(evt::kShowFlEvent, arguments);
}

// Uses the same text that getTypeName returns, so the tag of a step leads back to this factory.
void registerCreateSteps() { registerStepKind(ProgramStepCreateFeature::kTypeName, ProgramStepCreateFeature::create); }
