/*
 * Measures, shows, aligns on and refits a straight line whose geometry lives in one MathLine,
 * created with the feature and written by the fits. finishMeasurement fills it either through
 * FitLine or, with an offset set, through finishOffsetLine. The display rows then read it through
 * values(), and zeroOnFeature aligns the coordinate system on it. refit runs later on the same
 * points and projection and replaces the geometry only when the new fit succeeds.
 */
#include "features/core/LineFeature.h"
#include "programs/core/BusNames.h"

#include "constructions/CompensatedFits.h"
#include "devices/Sound.h"
#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureDuplication.h"
#include "features/core/FeatureIcons.h"
#include "features/core/FeatureList.h"
#include "features/core/ToleranceBinding.h"
#include "fitting/FitBestFormLine.h"
#include "fitting/FitLine.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "services/CoordinateSystem.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace {

constexpr int32_t kAngleRow = 2;
// The axis code of Datum::skew and primaryOnFeat that takes the line's own direction.
constexpr int32_t kLineAxisCode = 6;

}  // namespace

// The feature starts with an empty MathLine because the finishing methods fill an existing result;
// they don't create one.
LineFeature::LineFeature() { setMathFeat(CountPtr<MathFeat>(new MathLine)); }

LineFeature::LineFeature(const LineFeature& other) : Feature() { *this = other; }

LineFeature& LineFeature::operator=(const LineFeature& other)
{
    if (this != &other)
        Feature::operator=(other);
    return *this;
}

LineFeature::~LineFeature() = default;

String LineFeature::getTypeText() { return featureClass::text(offset().hasOffset() ? "TypeOffsetLine" : "TypeLine"); }

String LineFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeLine"); }

int32_t LineFeature::getMinPoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdLine() : 2; }

QuickString LineFeature::getProbePrompt()
{
    return QuickString(offset().hasOffset() ? "ProbeOffsetLine" : "ProbeLine");
}

ScrBitmap* LineFeature::getIcon()
{
    // Membership of the current datum is tested first, so an offset line in that datum shows the
    // blue icon, not the offset one.
    if (featureConstruction::isInCurrentDatum(*this))
        return &gLineBlueBitmap;
    return offset().hasOffset() ? &gOffsetLineBitmap : &gLineBlackBitmap;
}

bool LineFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                               int32_t& valueKind, LabelToggle& labelToggle)
{
    // These outputs are reset before the row is looked at, so a rejected row can't leave an action
    // or second label from an earlier call.
    secondLabel = String();
    valueAction = QuickString();
    labelToggle = LabelToggle::kPositionDisplay;
    valueKind = 0;
    if (row == 0 || row == 1)
        return Feature::getResultRow(row, label, secondLabel, value, valueAction, valueKind, labelToggle);
    if (row != kAngleRow)
        return false;
    // A 3D line shows its phi angle here and leaves theta to getInfoRow. In the other projections
    // this row carries theta, and getInfoRow doesn't repeat it.
    if (values().getProjectionCode() == Projection::k3D)
        featureClass::angleRow(*this, "PhiAxisLabel", featureClass::angle(values().getAxisAngle()), 2, label,
                               secondLabel, value, valueKind);
    else
        featureClass::angleRow(*this, "ThetaAxisLabel", featureClass::halfAngle(values().getAngle()), 0, label,
                               secondLabel, value, valueKind);
    valueAction = "align";
    labelToggle = LabelToggle::kNone;
    return true;
}

bool LineFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    secondLabel = String();
    valueKind = 0;
    enum RowKind { kNone, kAxis2, kTheta, kForm };
    // The slots fill from the front and the rest stay kNone, which answers false. A 3D line has
    // rows 0 to 2 (axis 2, theta, form). Otherwise, with the Z axis enabled, row 0 is axis 2 and
    // row 1 the form; without it, row 0 is the form and row 1 already fails.
    RowKind kinds[3] = {kNone, kNone, kNone};
    if (values().getProjectionCode() == Projection::k3D) {
        kinds[0] = kAxis2;
        kinds[1] = kTheta;
        kinds[2] = kForm;
    } else if (gSystemConfig.isZAxisEnabled()) {
        kinds[0] = kAxis2;
        kinds[1] = kForm;
    } else {
        kinds[0] = kForm;
    }
    // This test must precede the switch, which uses the row as an index into the three slots.
    if (row < 0 || row > 2)
        return false;
    switch (kinds[row]) {
    case kAxis2:
        label = getAxisLabel(2, secondLabel, valueKind);
        value = values().formatAxisValue(2);
        return true;
    case kTheta:
        featureClass::angleRow(*this, "ThetaAxisLabel", featureClass::angle(values().getAngle()), 0, label, secondLabel,
                               value, valueKind);
        return true;
    case kForm:
        label = featureClass::text("FAxisLabel");
        value = featureClass::length(values().getForm());
        return true;
    case kNone:
        break;
    }
    return false;
}

void LineFeature::getToleranceGroups(Stack<ToleranceGroup>& groups)
{
    featureClass::setToleranceGroups(groups, {kTolGroupAngle, kTolGroupStraightness, kTolGroupPerpendicularity,
                                              kTolGroupParallelism, kTolGroupPosition});
}

bool LineFeature::zeroOnFeature(int32_t axis)
{
    if (axis == 0 || axis == 1)
        return Feature::zeroOnFeature(axis);
    // Rows 0 and 1 have already gone to the base class, so this refusal during the first recording
    // pass concerns the angle row.
    if (gProgramManager.isRecordingFirstPass()) {
        showMessageBox(lookupText("PrgOpNotAllowed"), 0, 1, 10, nullptr, true, 400, 170);
        return false;
    }
    if (axis == kAngleRow) {
        CountPtr<MathFeat> result = getMathFeat();
        if (!result.isValid() || !gDatum.isValid())
            return false;
        // The undo group is opened before the choice below, so zeroOnDuplicate is entered with the
        // group already open. That path returns its own answer and doesn't reach the event or the
        // sound at the end.
        beginGroupUndo();
        if (gFeatureList.isValid() && !gFeatureList->onlyDatumFeaturesAfter(getId()))
            return featureDuplication::zeroOnDuplicate(*this, axis);
        // Either closes the group with its own undo record when it aligns.
        const bool aligned = result->getProjection().getCode() != Projection::k3D
                                 ? coordinateSystem().skew(getId(), result, kLineAxisCode, false, -1)
                                 : coordinateSystem().primaryOnFeat(getId(), result, kLineAxisCode);
        // A failed alignment has not closed the group, so it is closed here before leaving.
        if (!aligned) {
            endGroupUndo();
            return false;
        }
    }
    EVT_SetEventName(evt::kInchMmStateChanged, ParamList());
    playSound(1);
    return true;
}

void LineFeature::duplicate() { featureDuplication::duplicateInto(*this, CountPtr<Feature>(new LineFeature), true); }

bool LineFeature::finishOffsetLine()
{
    double offsets[3] = {0.0, 0.0, 0.0};
    int32_t requiredAxis = 0;
    offset().getOffset(offsets, requiredAxis);
    // The required axis is compared with a component index at the end, so a value outside 0 to 2
    // could never match and is refused before any fitting.
    if (requiredAxis < 0 || requiredAxis > 2)
        return false;
    CountPtr<ProbedPointList> measured = getProbedPoints();
    if (!measured.isValid())
        return false;
    // Each of the first two points gets a tip of its own, grown by its offset.
    CountPtr<ProbedPointList> compensated(new ProbedPointList);
    for (int32_t i = 0; i < 2; ++i) {
        ProbedPt point;
        if (!measured->getAt(i, point))
            return false;
        CountPtr<ProbeTip> tip(new ProbeTip);
        // The offset is added to the radius the point was measured with: a radius of 1.5 and an
        // offset of 0.25 give a tip of 1.75.
        tip->setMajorRadius(point.getRadius() + offsets[i]);
        point.setTip(tip);
        compensated->addPoint(point);
    }
    CountPtr<MathFeat> result = getMathFeat();
    MathLine* line = result.isValid() ? dynamic_cast<MathLine*>(&*result) : nullptr;
    if (line == nullptr || !fitLineTwoPoints(compensated, *line))
        return false;
    PosVec start, end;
    line->getStart(start);
    line->getEnd(end);
    // The direction can be checked only now, since it comes from the fitted ends. With a start of
    // (10, 1, 0) and an end of (0, 0, 0) the difference is (10, 1, 0), whose largest component is
    // 0, so the line passes only if axis 0 was required.
    return (start - end).largestComponent() == requiredAxis;
}

FeatureFit LineFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    Projection projection;
    if (!featureClass::startFinish(*this, projection))
        return CountPtr<Feature>();
    CountPtr<MathFeat> result = getMathFeat();
    // This test is what permits the static_cast to MathLine further down.
    if (result->getType() != 5)
        return CountPtr<Feature>();
    // An offset line is finished by its own two-point fit and skips FitLine, its log entry and the
    // projection stored below.
    if (offset().hasOffset())
        return finishOffsetLine() ? self : CountPtr<Feature>();
    const int32_t status = FitLine(projection, static_cast<MathLine&>(*result), getProbedPoints());
    featureClass::logFitResult(*this, "Line", status);
    if (status != 0)
        return CountPtr<Feature>();
    // Stored only after a successful fit. zeroOnFeature and refit read it back later, so they keep
    // to the plane the line was fitted in even if the system projection changes.
    result->setProjection(projection);
    return self;
}

void LineFeature::getToleranceNames(TextArray& names)
{
    // These are the same five groups that getToleranceGroups lists, so the two must be changed
    // together. Each row starts with "None".
    featureClass::toleranceNames(*this, names,
                                 {{kTolGroupPosition, {"None", "TolBidir", "TolTruePos"}},
                                  {kTolGroupParallelism, {"None", "TolParallelism"}},
                                  {kTolGroupPerpendicularity, {"None", "TolPerpendicularity"}},
                                  {kTolGroupStraightness, {"None", "TolStraightness"}},
                                  {kTolGroupAngle, {"None", "TolAngle"}}});
}

String LineFeature::getFitName()
{
    switch (getFitType()) {
    case kLeastSquares:
        return featureClass::text("ConLSBFLine");
    case kBestForm:
        return featureClass::text("BestFormLine");
    default:
        return String();
    }
}

void LineFeature::getFitNames(TextArray& names)
{
    names.removeAll();
    // Only a measured line has a choice of fits. The names stand in the order of FitCode, least
    // squares before best form.
    if (counts().getOrigin() == kMeasured && counts().getPointCount() >= 2)
        featureClass::appendTexts(names, {"ConLSBFLine", "BestFormLine"});
}

FitChange LineFeature::refit(int32_t fitType)
{
    CountPtr<MathFeat> result = getMathFeat();
    // A refused request answers an empty FitChange, while a fit that was tried and failed answers
    // with its status.
    if (counts().getOrigin() != kMeasured || counts().getPointCount() < 3 || fitType < 0 || fitType > 3 ||
        !result.isValid() || result->getType() != 5)
        return {};
    MathLine& line = static_cast<MathLine&>(*result);
    // A failed fit leaves its result half written: fit a copy and take it over on success only.
    MathLine fitted(line);
    const CountPtr<ProbedPointList> points = line.getProbedPoints();
    const Projection projection = line.getProjection();
    const int32_t status =
        fitType == kBestForm ? FitBestFormLine(projection, fitted, points) : FitLine(projection, fitted, points);
    if (status != 0)
        return {false, status};
    // The fit is copied into the existing MathLine, not put in its place, so whoever shares the
    // result sees the new geometry. The fit type follows only here, which keeps getFitName in step
    // with the geometry held.
    line.copyFrom(fitted);
    setFitType(fitType);
    return {true, 0};
}

void LineFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kLines.createDefault(*this, group); }

void LineFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kLines.reapply(*this, tolerance);
}

void LineFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kLines.setByName(*this, toleranceName);
}
