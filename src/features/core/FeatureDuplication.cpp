// Duplicating a feature to the end of the list, and zeroing an axis of the coordinate system on a
// feature, which goes through a duplicate when features of another system follow it.
#include "features/core/FeatureDuplication.h"
#include "programs/core/BusNames.h"

#include "features/core/Feature.h"
#include "features/core/FeatureClient.h"

#include "constructions/ConstructionManager.h"
#include "devices/Sound.h"
#include "features/core/FeatureList.h"
#include "features/core/UndoDuplicate.h"
#include "geometry/core/Datum.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathPlane.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "services/CoordinateSystem.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace {

// Lies outside 0 to 2, so it cannot be mistaken for X, Y or Z.
constexpr int32_t kNoMachineAxis = 7;
const char* const kConstructedStep = "ProgramStepConstructed";

void showFeatureList()
{
    ParamList arguments;
    arguments.setLong(0, 1);
    EVT_SetEventName(evt::kShowFlEvent, arguments);
}

// Compares the objects as well as the ids: another feature found under the same id does not count
// as this one being listed.
bool isListed(const CountPtr<Feature>& feature)
{
    CountPtr<Feature> listed;
    return feature.isValid() && gFeatureList.isValid() && gFeatureList->findById(feature->getId(), listed) &&
           &*listed == &*feature;
}

}  // namespace

namespace featureDuplication {

// Clones the feature's result, offers the clone as the only parent to the construction manager and
// has the target's own result constructed from it. The target must therefore arrive with a result
// of the wanted type. Returns nothing, so a caller learns of success by looking at the measured
// feature, as zeroOnDuplicate does.
void duplicateInto(Feature& feature, const CountPtr<Feature>& target, bool inCurrentFrame)
{
    const CountPtr<MathFeat> own = feature.getMathFeat();
    if (!target.isValid() || !own.isValid())
        return;
    // The copy names the feature itself as its parent, not the parents the feature was built from.
    CountPtr<ParentNameList> names(new ParentNameList);
    names->append(CountPtr<String>(new String(feature.getName())));
    CountPtr<MathFeat> source;
    if (inCurrentFrame)
        own->cloneInCurrentFrame(source);
    else
        own->clone(source);
    CountPtr<MathFeat> result = target->getMathFeat();
    if (!result.isValid())
        return;
    ParentResults parents;
    parents.append(source);
    CountPtr<ConstructionList> candidates(new ConstructionList);
    CountPtr<Construction> construction;
    if (source.isValid() &&
        gConstructionManager.construct(result->getType(), parents, *candidates, construction, result)) {
        result->setParentNames(names);
        target->binding().setConstruction(construction);
        target->binding().setConstructionList(candidates);
        target->counts().setFeatureCount(1);
        if (gFeatureList.isValid()) {
            // The list refuses a name already present by throwing; a refused copy is simply not added.
            try {
                gFeatureList->add(target);
            } catch (const char*) {
            }
        }
        // A full list drops the copy after telling the operator: it must not become current.
        if (isListed(target)) {
            gMeasuredFeature = target;
            gLastFeature = target;
            gFeatureList->unmarkAll();
            gFeatureList->selectLast();
            showFeatureList();
            // Comes last, so the client finds the list, the selection and the measured feature
            // already pointing at the copy.
            featureClient().duplicateMeasured(gMeasuredFeature);
        }
    }
    // Depends only on the result type, so the picture is copied even when the construction failed
    // or the list refused the target.
    if (result->getType() == featureType::kImage)
        feature.copyImageTo(target);
}

// Translates a row through the projection the result is shown in. In YZ row 0 is Y, giving 1, and
// row 1 is Z, giving 2; row 2 has no axis there and gives 7.
int32_t machineAxisForDisplayAxis(const CountPtr<MathFeat>& result, int32_t axis)
{
    using namespace featureType;
    if (!result.isValid())
        return kNoMachineAxis;
    int32_t machine = kNoMachineAxis;
    const int32_t type = result->getType();
    switch (result->getProjectionCode()) {
    case Projection::kYZ:
        machine = axis == 0 ? 1 : axis == 1 ? 2 : kNoMachineAxis;
        break;
    case Projection::kZX:
        machine = axis == 0 ? 2 : axis == 1 ? 0 : kNoMachineAxis;
        break;
    case Projection::kXY:
        machine = axis == 0 ? 0 : axis == 1 ? 1 : kNoMachineAxis;
        break;
    case Projection::k3D: {
        // In space three steps can set the axis and the last one that applies wins: the row taken
        // directly, then the axis projection, then the normal of a plane.
        if ((type == kPoint || type == kSphere || type == kCircle || type == kArc) && axis >= 0 && axis <= 2)
            machine = axis;
        int32_t plane = Projection::kNone;
        if (result->getAxisProjection(plane)) {
            if (plane == Projection::kYZ)
                machine = axis == 0 ? 1 : 2;
            else if (plane == Projection::kZX)
                machine = axis == 0 ? 2 : 0;
            else if (plane == Projection::kXY)
                machine = axis == 0 ? 0 : 1;
        }
        const MathPlane* flat = type == kPlane ? dynamic_cast<const MathPlane*>(&*result) : nullptr;
        // A plane is zeroed along the axis its normal leans to most: a normal of (0.1, 0.2, 0.97)
        // gives Z for row 0.
        if (flat != nullptr && axis == 0)
            machine = flat->getNormal().largestComponent();
        break;
    }
    default:
        break;
    }
    // Outside full 3D a point can still carry a Z row, which the flat projections above left
    // without an axis.
    if (!gSystemConfig.isFull3D() && type == kPoint && gSystemConfig.isZAxisEnabled() && axis == 2)
        machine = 2;
    return machine;
}

}  // namespace featureDuplication

// Zeroes directly when only datum features follow this one in the list, else hands over to
// zeroOnDuplicate. True means the coordinate system was really changed; a row out of range, a
// missing datum or a refusal gives false.
bool Feature::zeroOnFeature(int32_t axis)
{
    if (gProgramManager.isRecordingFirstPass()) {
        showMessageBox(lookupText("PrgOpNotAllowed"), 0, 1, 10, nullptr, true, 400, 170);
        return false;
    }
    const int32_t type = getType();
    if (type == kNoResultType || type == featureType::kDistance)
        return false;
    // Rows 0 and 1 are positions, row 2 only with a Z row; a higher row zeroes nothing here.
    const int32_t lastRow = values().hasZRow() ? 2 : 1;
    const bool zeroes = axis >= 0 && axis <= lastRow;
    // Each path from here must close this group exactly once: zeroOnDuplicate, the coordinate
    // system on success, or the end of this method.
    beginGroupUndo();
    if (zeroes && gFeatureList.isValid() && !gFeatureList->onlyDatumFeaturesAfter(getId()))
        return featureDuplication::zeroOnDuplicate(*this, axis);
    bool zeroed = false;
    if (zeroes && gDatum.isValid()) {
        CountPtr<MathFeat> result = getMathFeat();
        // Closes the group with its own record when it zeroes.
        zeroed = coordinateSystem().zeroOnFeature(getId(), result,
                                                  featureDuplication::machineAxisForDisplayAxis(result, axis));
        if (zeroed) {
            EVT_SetEventName(evt::kInchMmStateChanged, ParamList());
            playSound(1);
        }
    }
    if (gFeatureList.isValid())
        gFeatureList->reapplyTolerances();
    // Only a failed zeroing leaves the group open, so closing it after a success would end it
    // twice.
    if (!zeroed)
        endGroupUndo();
    return zeroed;
}

namespace featureDuplication {

// Relies on duplicate() making the copy the measured feature, which is the only way the copy is
// found. The caller has opened the undo group, and both exits close it.
bool zeroOnDuplicate(Feature& feature, int32_t axis)
{
    const CountPtr<Feature> before = gMeasuredFeature;
    feature.duplicate();
    const CountPtr<Feature> copy = gMeasuredFeature;
    // A duplicate that was not built leaves another feature (or none) measured: zero nothing.
    if (!copy.isValid() || &*copy == &feature || (before.isValid() && &*copy == &*before) || !isListed(copy)) {
        endGroupUndo();
        return false;
    }
    // Pushed before the zeroing, so that undoing in reverse order takes back the zero first and
    // then removes the copy it was made on.
    pushUndo(new UndoDuplicate(copy->getId(), feature.getId()));
    // The copy stands at the end of the list, so no feature of another system follows it and it
    // can be zeroed on directly.
    const bool zeroed = copy->zeroOnFeature(axis);
    gFeatureList->reapplyTolerances();
    endGroupUndo();
    return zeroed;
}

}  // namespace featureDuplication

UndoDuplicate::~UndoDuplicate() = default;

// Removes the copy, makes the source the last and measured feature again and drops the program
// step recorded for the copy. Works by ids, so a copy or source that has meanwhile left the list
// is passed over.
void UndoDuplicate::undo()
{
    if (gFeatureList.isValid()) {
        CountPtr<Feature> feature;
        if (gFeatureList->findById(mCopyId, feature))
            gFeatureList->removeById(mCopyId);
        if (gFeatureList->findById(mSourceId, feature)) {
            gLastFeature = feature;
            gMeasuredFeature = feature;
        }
    }
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    // Only a constructed step at the very end is taken away; without this test an older
    // constructed step further up could be lost.
    if (last.isValid() && last->getTypeName() == String(kConstructedStep))
        gProgramManager.removeLastStepOfType(String(kConstructedStep));
    showFeatureList();
}
