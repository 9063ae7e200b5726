/*
 * Measures the angle between two probed legs and switches an existing angle among four types.
 * finishMeasurement splits the points at mLegCount, fits a line to each part and constructs the
 * angle from the two lines. A later change of type takes one of two paths: an angle with points
 * has its leg ends moved, and one without points is constructed again from its parents through
 * gLastFeature. Angles with parallel legs are refused on both paths.
 */
#include "features/core/AngleFeature.h"

#include "features/core/ToleranceBinding.h"
#include <cmath>
#include <cstdint>

#include "constructions/AngleConstructions.h"
#include "constructions/ConstructionManager.h"
#include "containers/ForwardIterator.h"
#include "devices/Sound.h"
#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureIcons.h"
#include "features/core/FeatureList.h"
#include "fitting/FitLine.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/ResultRecordValues.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "storage/TokenFile.h"
#include "ui/FailureNotices.h"

namespace {

constexpr int32_t kAngleResultType = 0;
constexpr int32_t kTypeCount = 4;
// The index is the angle type. zeroOnFeature uses the same number to pick from a construction
// list, so both orders have to agree.
const char* const kTypeKeys[kTypeCount] = {"ConIntAng", "ConCompAng", "Con180plusAng", "Con360MinusAng"};

MathAngle* angleResult(Feature& feature)
{
    // Gives null for a missing result or one of another type. The pointer is not owned and is good
    // just as long as the feature keeps this result, so fetch it again after setMathFeat.
    CountPtr<MathFeat> result = feature.getMathFeat();
    if (!result.isValid() || result->getType() != kAngleResultType)
        return nullptr;
    return dynamic_cast<MathAngle*>(&*result);
}

PosVec mirrored(const PosVec& x, const PosVec& centre)
{
    // Computes 2 * centre - x, the point as far beyond the centre: x = (3, 2) about (1, 1) gives
    // (-1, 0).
    PosVec out(centre);
    out *= 2.0;
    out -= x;
    return out;
}

// The least rebuild of the selected feature by another construction: its parents found again by
// their recorded names and copied into its result's frame, the construction run into a fresh result.
bool rebuildLastFeature(const CountPtr<Construction>& construction)
{
    if (!gLastFeature.isValid() || !construction.isValid() || !gFeatureList.isValid())
        return false;
    CountPtr<MathFeat> result = gLastFeature->getMathFeat();
    if (!result.isValid())
        return false;
    CountPtr<ParentNameList> names = result->getParentNames();
    if (!names.isValid())
        return false;
    ParentResults parents;
    ForwardIterator<ParentNameList, CountPtr<String>, ParentNameList::Node> walk(*names);
    CountPtr<String> name;
    // The parents are appended in the order of the recorded names, and a single one that is
    // unnamed, not found or without a result ends the rebuild.
    for (walk.first(); walk.get(name); walk.next()) {
        CountPtr<Feature> parent;
        if (!name.isValid() || !gFeatureList->findByName(*name, parent) || !parent->getMathFeat().isValid())
            return false;
        CountPtr<MathFeat> copy;
        // The construction combines the parents' coordinates, so they must be in one frame, that
        // of the result. Working on copies leaves the listed parents unchanged.
        const CountPtr<RefFrame> frame = result->getRefFrame();
        if (frame.isValid()) {
            if (!parent->getMathFeat()->cloneInFrame(copy, frame))
                return false;
        } else {
            parent->getMathFeat()->clone(copy);
        }
        if (!copy.isValid())
            return false;
        parents.append(copy);
    }
    // The construction runs into a clone, so a failed run does not touch the result in use.
    CountPtr<MathFeat> rebuilt;
    result->clone(rebuilt);
    if (!rebuilt.isValid() || !construction->run(parents, rebuilt))
        return false;
    // The feature is changed from here on, after the last step that can fail; the earlier exits
    // leave it as it was.
    gLastFeature->setMathFeat(rebuilt);
    gLastFeature->binding().setConstruction(construction);
    gLastFeature->binding().setConstructionName(construction->getText());
    return true;
}

bool isCurrentConstruction(const CountPtr<Construction>& construction)
{
    // Needs a valid gLastFeature. zeroOnFeature ensures this, since it has a list to choose from
    // just when that feature exists.
    const CountPtr<Construction> current = gLastFeature->binding().getConstruction();
    return current.isValid() && current == construction;
}

}  // namespace

AngleFeature::AngleFeature() { setMathFeat(CountPtr<MathFeat>(new MathAngle)); }

AngleFeature::AngleFeature(const AngleFeature& other) : Feature() { *this = other; }

AngleFeature& AngleFeature::operator=(const AngleFeature& other)
{
    if (this != &other) {
        Feature::operator=(other);
        // The base class does not copy the leg count. The copy constructor relies on this operator
        // too, so a new field has to be added here.
        mLegCount = other.mLegCount;
    }
    return *this;
}

AngleFeature::~AngleFeature() = default;

int32_t AngleFeature::getAngleType()
{
    MathAngle* angle = angleResult(*this);
    return angle != nullptr ? angle->getAngleType() : 0;
}

void AngleFeature::setAngleType(int32_t type)
{
    if (MathAngle* angle = angleResult(*this))
        angle->setAngleType(type);
}

String AngleFeature::getAngleTypeName(int32_t type)
{
    // A type outside 1 to 3 gets the name of type 0.
    return featureClass::text(type >= 1 && type < kTypeCount ? kTypeKeys[type] : kTypeKeys[0]);
}

String AngleFeature::getTypeText() { return featureClass::text("TypeAngle"); }

String AngleFeature::getPrintedTypeText() { return featureClass::text("PrintedTypeAngle"); }

ScrBitmap* AngleFeature::getIcon() { return &gAngleBitmap; }

bool AngleFeature::getResultRow(int32_t row, String& label, String& secondLabel, String& value,
                                QuickString& valueAction, int32_t& valueKind, LabelToggle& labelToggle)
{
    secondLabel = String();
    valueAction = QuickString();
    valueKind = 0;
    labelToggle = LabelToggle::kPositionDisplay;
    if (row != 0)
        return false;
    label = featureClass::text("ThetaAxisLabel");
    value = featureClass::angle(values().getAngle());
    valueKind = 2;
    // Types are stored from 0 and shown from 1, so type 3 appears as 4.
    secondLabel = String().append(int(getAngleType() + 1));
    labelToggle = LabelToggle::kAngleType;
    return true;
}

bool AngleFeature::getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind)
{
    (void)row;
    (void)label;
    (void)value;
    secondLabel = String();
    valueKind = 0;
    return false;
}

void AngleFeature::getToleranceGroups(Stack<ToleranceGroup>& groups)
{
    groups.removeAll();
    groups.push(kTolGroupAngle);
}

void AngleFeature::getToleranceNames(TextArray& names)
{
    names.removeAll();
    if (tolerances().current().isValid())
        featureClass::appendTexts(names, {"None", "TolAngle"});
}

bool AngleFeature::isParallel()
{
    MathAngle* angle = angleResult(*this);
    // A feature without an angle result counts as parallel, so callers that refuse parallel legs
    // refuse it as well.
    return angle == nullptr || angle->isParallel();
}

void AngleFeature::moveLegEnds(int32_t from, int32_t to)
{
    MathAngle* angle = angleResult(*this);
    if (angle == nullptr)
        return;
    const PosVec c = angle->getCenterPos();
    PosVec s, e;
    angle->getStart(s);
    angle->getEnd(e);
    // Back to the places of the intersection angle first.
    PosVec b1 = s, b2 = e;
    // Each case undoes the case of the same number in the second switch. Going through type 0 lets
    // two short switches serve every pair of types, but a change to one switch needs its inverse
    // in the other.
    switch (from) {
    case 1:
        b1 = mirrored(e, c);
        b2 = s;
        break;
    case 2:
        b2 = mirrored(e, c);
        break;
    case 3:
        b1 = e;
        b2 = s;
        break;
    default:
        break;
    }
    PosVec start = b1, end = b2;
    // With b1 at 0 and b2 at 30 degrees around the centre, counted counterclockwise from start to
    // end, type 0 spans 30 degrees. Type 1 runs from 30 to 180 and spans 150, type 2 from 0 to 210
    // and spans 210, and type 3 from 30 round to 0 and spans 330.
    switch (to) {
    case 1:
        start = b2;
        end = mirrored(b1, c);
        break;
    case 2:
        end = mirrored(b2, c);
        break;
    case 3:
        start = b2;
        end = b1;
        break;
    default:
        break;
    }
    angle->setStartPos(start);
    angle->setEndPos(end);
}

bool AngleFeature::zeroOnFeature(int32_t type)
{
    // The refusals come before the click sound and the type change, so a refused call has no
    // effect.
    if (type < kNextType || type >= kTypeCount || angleResult(*this) == nullptr || isParallel())
        return false;
    playSound(kKeyClick);
    const int32_t old = getAngleType();
    // kNextType steps through the types in a circle, so type 3 is followed by 0.
    const int32_t next = type == kNextType ? (old + 1) % kTypeCount : type;
    setAngleType(next);
    // Without probed points the angle was not measured directly, so its legs come from a
    // construction. That path works on gLastFeature, which must be this feature for the rebuild to
    // land here.
    if (counts().getPointCount() < 1) {
        CountPtr<ConstructionList> list =
            gLastFeature.isValid() ? gLastFeature->binding().getConstructionList() : CountPtr<ConstructionList>();
        CountPtr<Construction> chosen;
        // A missing list, a missing entry or a construction already in use skips the rebuild
        // without a notice; the notice is for a rebuild that was tried and failed.
        if (list.isValid() && list->get(uint32_t(next), chosen) && chosen.isValid() && !isCurrentConstruction(chosen) &&
            !rebuildLastFeature(chosen)) {
            noticeConstructionFailure();
        }
    } else {
        // An old type out of range is taken as 0, which leaves the ends where they are before the
        // move.
        moveLegEnds(old < 0 || old >= kTypeCount ? 0 : old, next);
    }
    ToleranceList given;
    // Comes last, so that the tolerances are applied again with the new type and leg ends in
    // place.
    if (tolerances().copyTo(given))
        toleranceBinding::reapplyTolerances(*this, given);
    return true;
}

FitChange AngleFeature::refit(int32_t type)
{
    // Unlike zeroOnFeature, this refuses an angle without probed points, plays no sound and leaves
    // the tolerances to the caller.
    if (type < 0 || type >= kTypeCount || angleResult(*this) == nullptr || isParallel() ||
        counts().getPointCount() <= 0)
        return {};
    // The old type has to be read before it is replaced, because moveLegEnds needs it to find the
    // original places of the ends.
    const int32_t old = getAngleType();
    setAngleType(type);
    moveLegEnds(old < 0 || old >= kTypeCount ? 0 : old, type);
    return {true, 0};
}

FeatureFit AngleFeature::finishMeasurement(const CountPtr<Feature>& self)
{
    Projection projection;
    if (!featureClass::startFinish(*this, projection))
        return CountPtr<Feature>();
    CountPtr<MathFeat> result = getMathFeat();
    if (angleResult(*this) == nullptr)
        return CountPtr<Feature>();
    CountPtr<ProbedPointList> legs[2] = {CountPtr<ProbedPointList>(new ProbedPointList),
                                         CountPtr<ProbedPointList>(new ProbedPointList)};
    const CountPtr<ProbedPointList>& points = getProbedPoints();
    for (int32_t i = 0; i < points->count(); ++i) {
        ProbedPt point;
        // Points belong to a leg by their order: with mLegCount 3 and 7 points, indices 0 to 2 go
        // to the first leg and 3 to 6 to the second.
        if (points->getAt(i, point))
            legs[i < mLegCount ? 0 : 1]->addPoint(point);
    }
    CountPtr<MathFeat> lines[2];
    int32_t status[2] = {0, 0};
    for (int32_t leg = 0; leg < 2; ++leg) {
        MathLine* line = new MathLine;
        // The counted pointer takes over the new line; the raw pointer is kept for calls that need
        // the MathLine type.
        lines[leg] = line;
        status[leg] = FitLine(projection, *line, legs[leg]);
        line->setProjection(projection);
    }
    // Both legs are fitted before this test, and one failed fit is enough to give up the
    // measurement.
    if (status[0] != 0 || status[1] != 0)
        return CountPtr<Feature>();
    ParentResults parents;
    // The first leg goes in first, and the construction receives the lines in this order.
    parents.append(lines[0]);
    parents.append(lines[1]);
    CountPtr<ConstructionList> list(new ConstructionList);
    gConstructionManager.findApplicable(kAngleResultType, parents, *list);
    if (!constructIntAng(parents, result))
        return CountPtr<Feature>();
    PosVec start, end;
    UnitVec direction;
    // The first segment's direction is set just when the first line has both ends and unitOf
    // accepts the difference between them.
    if (lines[0]->getStart(start) && lines[0]->getEnd(end) && unitOf(end - start, direction))
        angleResult(*this)->setFirstSegment(direction);
    // The list is attached after the construction succeeded, so a failed measurement does not
    // replace the one the binding holds.
    binding().setConstructionList(list);
    return self;
}

bool AngleFeature::write(TokenFile& file)
{
    TokenScope scope(file, "AngleFeature");
    // The leg count is written ahead of the base record, and read must take the two in the same
    // order.
    if (!scope.entered() || !file.writeInt("LegCount", mLegCount))
        return false;
    return Feature::write(file);
}

bool AngleFeature::read(TokenFile& file)
{
    TokenScope scope(file, "AngleFeature");
    int32_t legs = 0;
    if (!scope.entered() || !records::readInt32(file, "LegCount", legs))
        return false;
    // A leg count outside the points a feature can hold comes from a damaged record.
    if (legs < 0 || legs > getMaxPoints()) {
        gOtLog << "**** ERROR **** AngleFeature: LegCount out of range" << '\n';
        return false;
    }
    if (!Feature::read(file))
        return false;
    // Stored after the base record was read, so a failed read leaves the old leg count in place.
    mLegCount = legs;
    return true;
}

void AngleFeature::createDefaultTolerance(int32_t group) { toleranceBinding::kAngles.createDefault(*this, group); }

void AngleFeature::reapplyTolerance(const CountPtr<Tol>& tolerance)
{
    toleranceBinding::kAngles.reapply(*this, tolerance);
}

void AngleFeature::setToleranceByName(const String& toleranceName)
{
    toleranceBinding::kAngles.setByName(*this, toleranceName);
}
