#include "features/Feature.h"

#include "features/FeatureList.h"
#include "features/FeatureNeighbours.h"
#include "geometry/Datum.h"
#include "geometry/ProbedPointList.h"
#include "geometry/ProbedPt.h"
#include "misc/SystemConfig.h"
#include "programs/UndoStack.h"
#include "tolerances/Tol.h"

#include "constructions/Construction.h"

namespace {

constexpr int32_t kAngle = 0;
constexpr int32_t kCircle = 1;
constexpr int32_t kCone = 2;
constexpr int32_t kCylinder = 3;
constexpr int32_t kDistance = 4;
constexpr int32_t kLine = 5;
constexpr int32_t kPlane = 6;
constexpr int32_t kPoint = 7;
constexpr int32_t kSlot = 8;
constexpr int32_t kSphere = 9;
constexpr int32_t kArc = 10;
constexpr int32_t kRectangle = 11;

using TolIterator = ForwardIterator<ToleranceList, CountPtr<Tol>, ToleranceList::Node>;

}  // namespace

Feature::Feature() = default;

Feature::Feature(const Feature& other) { *this = other; }

Feature& Feature::operator=(const Feature& other)
{
    if (&other == this)
        return *this;
    mId = other.mId;
    mName = other.mName;
    mPoints = other.mPoints;
    mMark = other.mMark;
    mFeats = other.mFeats;
    mResult = other.mResult;
    mFit = other.mFit;
    mConstruction = other.mConstruction;
    mConstructionList = other.mConstructionList;
    mHeightFeat = other.mHeightFeat;
    mCurrentTolerance = other.mCurrentTolerance;
    mTolerances = other.mTolerances;
    mIsOffset = other.mIsOffset;
    for (int32_t i = 0; i < 3; ++i)
        mOffsetData[i] = other.mOffsetData[i];
    mOffsetType = other.mOffsetType;
    return *this;
}

Feature::~Feature() = default;

int32_t Feature::getType() const { return mResult.isValid() ? mResult->getType() : kNoResultType; }

int32_t Feature::getOrigin() const
{
    if (mFeats > 0)
        return kConstructed;
    return mPoints >= 1 ? kMeasured : kTypedIn;
}

bool Feature::updateNlecFlag()
{
    mNlecActive = featureNeighbours::canGridCorrect();
    return mNlecActive;
}

void Feature::setOffset(double first, double second, double third, int32_t type)
{
    mIsOffset = true;
    mOffsetData[0] = first;
    mOffsetData[1] = second;
    mOffsetData[2] = third;
    mOffsetType = type;
}

void Feature::getOffset(double values[3], int32_t& type) const
{
    for (int32_t i = 0; i < 3; ++i)
        values[i] = mOffsetData[i];
    type = mOffsetType;
}

CountPtr<ParentNameList> Feature::getParentNames() const { return mResult->getParentNames(); }

bool Feature::getAxisProjection(int32_t& plane) const
{
    return mResult.isValid() && mResult->getProjectionCode() == Projection::k3D && mResult->getAxisProjection(plane);
}

bool Feature::getMagicCandidates(Array<int32_t>& types)
{
    types.removeAll();
    types.append(getType());
    if (!mMagic || hasTolerances())
        return false;
    const int32_t n = getPointCount();
    if (n == 1) {
        mMagic = false;
        return false;
    }
    types.removeAll();
    types.append(kPoint);
    types.append(kLine);
    if (n >= 3) {
        types.append(kCircle);
        types.append(kArc);
    }
    if (n == 5) {
        types.append(kSlot);
        types.append(kRectangle);
    }
    if (gSystemConfig.isFull3D()) {
        if (n >= 3)
            types.append(kPlane);
        if (n >= 4)
            types.append(kSphere);
        if (n >= 6) {
            types.append(kCylinder);
            types.append(kCone);
        }
    }
    return true;
}

bool Feature::isInCurrentDatum() const
{
    if (!mDrel || !gDatum.isValid())
        return false;
    int32_t ids[5];
    gDatum->getDatumFeatureIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
    for (int32_t id : ids) {
        if (id == mId)
            return true;
    }
    return false;
}

bool Feature::isDatumElement(int32_t row) const
{
    if (!mDrel || !gDatum.isValid())
        return false;
    int32_t prim, sec, zero, yZero, zZero;
    gDatum->getDatumFeatureIds(prim, sec, zero, yZero, zZero);
    Feature& self = const_cast<Feature&>(*this);
    const int32_t t = getType();
    const int32_t p = self.getProjectionCode();
    int32_t a = -1;
    if (!getAxisProjection(a))
        a = -1;
    const bool zRow = self.hasZRow();
    const bool space = p == Projection::k3D;
    const bool plane = t == kPlane;
    bool answer = false;
    if (mId == prim)
        answer =
            answer || (row == 1 && plane) || (row == 2 && t == kLine) || (row == 3 && (t == kCylinder || t == kCone));
    if (mId == sec)
        answer = answer || row == 2;
    if (mId == zero)
        answer = answer || (row == 0 && (p == Projection::kXY || (space && (plane || zRow || a == Projection::kXY)))) ||
                 (row == 1 && (p == Projection::kZX || (space && a == Projection::kZX)));
    if (mId == yZero)
        answer = answer || (row == 0 && (p == Projection::kYZ || (space && (plane || a == Projection::kYZ)))) ||
                 (row == 1 && (p == Projection::kXY || (space && (zRow || a == Projection::kXY))));
    if (mId == zZero)
        answer = answer || (row == 0 && (p == Projection::kZX || (space && (plane || a == Projection::kZX)))) ||
                 (row == 1 && (p == Projection::kYZ || (space && a == Projection::kYZ))) ||
                 (row == 2 && (p == Projection::kXY || (space && zRow)));
    return answer;
}

bool Feature::getTolerances(ToleranceList& out) const
{
    if (!hasTolerances())
        return false;
    out = mTolerances;
    return true;
}

void Feature::addTolerance(const CountPtr<Tol>& tolerance)
{
    if (!tolerance.isValid())
        return;
    mTolerances.append(tolerance);
    mCurrentTolerance = tolerance;
}

void Feature::setTolerance(const CountPtr<Tol>& tolerance)
{
    if (!tolerance.isValid())
        return;
    clearUndo();
    addTolerance(tolerance);
}

void Feature::removeToleranceByGroup(int32_t group)
{
    for (ToleranceList::Node* node = mTolerances.firstPos(); node != nullptr; node = mTolerances.nextPos(node)) {
        if (node->mData.isValid() && node->mData->getToleranceGroup() == group) {
            mTolerances.removeNode(node);
            return;
        }
    }
}

String Feature::getTypeText() { return String(); }

String Feature::getPrintedTypeText() { return String(); }

String Feature::getShortLabel()
{
    String label = getTypeText();
    label.append(" ");
    label.append(mName);
    return label;
}

String Feature::getLabel()
{
    String label = getTypeText();
    label.append(" ");
    label.append(mName);
    return label;
}

String Feature::getPrintedLabel()
{
    String label = getPrintedTypeText();
    label.append(" ");
    label.append(mName);
    return label;
}

QuickString Feature::getProbeAllPrompt()
{
    switch (getType()) {
    case kAngle:
        return gMeasuredFeature.isValid() && gMeasuredFeature->getLegCount() != 0 ? "ProbeAngles2" : "ProbeAngles1";
    case kCircle:
        return "ProbeCircles";
    case kCone:
        return "ProbeCones";
    case kCylinder:
        return "ProbeCylinders";
    case kDistance:
        return "ProbeDistances";
    case kLine:
        return "ProbeLines";
    case kPlane:
        return "ProbePlanes";
    case kPoint:
        return mHeightFeat ? "ProbeHeightPoints" : "ProbePoints";
    case kSlot:
        return "ProbeSlots";
    case kSphere:
        return "ProbeSpheres";
    case kArc:
        return "ProbeArcs";
    case kRectangle:
        return "ProbeRectangles";
    default:
        return "ProbeMagics";
    }
}

bool Feature::getResultRow(int32_t, String&, String&, String&, QuickString&, int32_t&, QuickString&) { return false; }

bool Feature::getInfoRow(int32_t, String&, String&, String&, int32_t&) { return false; }

void Feature::drawView(DeviceContext&, const ScrRect&, const Vec3*, bool) {}

void Feature::getToleranceGroups(Stack<ToleranceGroup>& groups) { groups.removeAll(); }

double Feature::getX() { return mResult.isValid() ? mResult->GetDisplayedX() : 0.0; }
double Feature::getY() { return mResult.isValid() ? mResult->GetDisplayedY() : 0.0; }
double Feature::getZ() { return mResult.isValid() ? mResult->GetDisplayedZ() : 0.0; }
double Feature::getR() { return mResult.isValid() ? mResult->GetDisplayedR() : 0.0; }
double Feature::getA() { return mResult.isValid() ? mResult->GetDisplayedA() : 0.0; }
double Feature::getForm() { return mResult.isValid() ? mResult->getForm() : 0.0; }
double Feature::getRadius() { return mResult.isValid() ? mResult->GetDisplayedRadius() : 0.0; }
double Feature::getAngle() { return mResult.isValid() ? mResult->GetDisplayedAngle() : 0.0; }
double Feature::getWidth() { return mResult.isValid() ? mResult->GetDisplayedW() : 0.0; }
double Feature::getLength() { return mResult.isValid() ? mResult->GetDisplayedL() : 0.0; }
double Feature::getAxisAngle() { return mResult.isValid() ? mResult->GetDisplayedAxisAngle() : 0.0; }
double Feature::getAzimuth() { return mResult.isValid() ? mResult->GetDisplayedAzimuth() : 0.0; }
double Feature::getTaper() { return mResult.isValid() ? mResult->GetDisplayedTaper() : 0.0; }
double Feature::getArcLength() { return mResult.isValid() ? mResult->GetDisplayedArcLength() : 0.0; }

int32_t Feature::getProjectionCode() { return mResult.isValid() ? mResult->getProjectionCode() : 0; }

String Feature::getProjectionText()
{
    return mResult.isValid() ? String(mResult->getProjection().getName()) : String();
}

bool Feature::zeroOnFeature(int32_t) { return false; }

void Feature::reapplyTolerances(const ToleranceList& given)
{
    // The classes rebind while the walk goes on; walk a list of their own.
    ToleranceList copy(given);
    TolIterator walk(copy);
    CountPtr<Tol> tolerance;
    for (walk.first(); walk.get(tolerance); walk.next())
        reapplyTolerance(tolerance);
    if (mCurrentTolerance.isValid()) {
        for (const ToleranceList::Node* node = mTolerances.firstPos(); node != nullptr; node = node->mNext) {
            if (node->mData.isValid() && &*node->mData == &*mCurrentTolerance)
                return;
        }
    }
    CountPtr<Tol> first;
    mTolerances.getPos(mTolerances.firstPos(), first);
    mCurrentTolerance = first;
}

double Feature::getAxisValue(int16_t, bool) { return MathFeat::kNoValue; }

double Feature::getNominalAxisValue(int16_t axis, bool useMode) { return getAxisValue(axis, useMode); }

String Feature::formatAxisValue(int16_t) { return String("7654.3210"); }

String Feature::getAxisLabel(int16_t, String& secondLabel, int32_t&)
{
    secondLabel = String();
    return String();
}

CountPtr<Feature> Feature::finishMeasurement(const CountPtr<Feature>& self)
{
    if (mResult.isValid())
        mResult->setProbedPoints(mProbedPoints);
    return self;
}

void Feature::setProjection(const Projection& projection)
{
    if (mResult.isValid())
        mResult->setProjection(projection);
}

void Feature::setMarked(bool marked)
{
    mMark = marked;
    if (marked) {
        gMarkedFeatureIds.insert(0, mId);
        return;
    }
    for (uint32_t i = 0; i < gMarkedFeatureIds.count(); ++i) {
        long id = 0;
        if (gMarkedFeatureIds.get(i, id) && id == mId) {
            gMarkedFeatureIds.removeAt(i);
            return;
        }
    }
}

void Feature::addProbedPoint(const ProbedPt& point) { mProbedPoints->addPoint(point); }

bool Feature::hasZRow()
{
    if (!gSystemConfig.isZAxisEnabled())
        return false;
    const int32_t type = getType();
    if (!gSystemConfig.isFull3D() && type == kPoint)
        return true;
    if (type == kSphere)
        return true;
    if (getProjectionCode() != Projection::k3D)
        return false;
    return type == kPoint || type == kCircle || type == kArc || type == kSlot || type == kRectangle ||
           type == kDistance;
}

CountPtr<Construction> Feature::getConstruction() { return mConstruction; }

CountPtr<ConstructionList> Feature::getConstructionList() { return mConstructionList; }

void Feature::setConstruction(const CountPtr<Construction>& value) { mConstruction = value; }

void Feature::setConstructionList(const CountPtr<ConstructionList>& value) { mConstructionList = value; }

bool Feature::hasZ() { return gSystemConfig.isZAxisEnabled(); }

bool Feature::setReferenceFrame(const CountPtr<RefFrame>& frame, bool force)
{
    return !mResult.isValid() || mResult->moveToFrame(frame, force);
}

void Feature::getToleranceNames(TextArray& names)
{
    names.removeAll();
    if (mCurrentTolerance.isValid())
        names.append(CountPtr<String>(new String(mCurrentTolerance->getAbbrevText())));
}

int32_t Feature::getOverallResult()
{
    Stack<ToleranceGroup> groups;
    getToleranceGroups(groups);
    int32_t verdict = kTolNotEvaluated;
    ToleranceGroup group;
    while (groups.pop(group)) {
        CountPtr<Tol> tolerance = getToleranceOfGroup(group);
        const int32_t outcome = tolerance.isValid() ? tolerance->getResult() : kTolNotEvaluated;
        if (outcome == kTolFail)
            verdict = kTolFail;
        else if (outcome == kTolPass && verdict == kTolNotEvaluated)
            verdict = kTolPass;
    }
    return verdict;
}

CountPtr<Tol> Feature::getToleranceOfGroup(int32_t group)
{
    if (mCurrentTolerance.isValid() && mCurrentTolerance->getToleranceGroup() == group)
        return mCurrentTolerance;
    for (const ToleranceList::Node* node = mTolerances.firstPos(); node != nullptr; node = node->mNext) {
        if (node->mData.isValid() && node->mData->getToleranceGroup() == group)
            return node->mData;
    }
    return CountPtr<Tol>();
}

bool Feature::read(TokenFile&) { return false; }

bool Feature::write(TokenFile&) { return false; }

void Feature::copyResultFrom(const CountPtr<Feature>& source)
{
    if (source->mIsOffset)
        setOffset(source->mOffsetData[0], source->mOffsetData[1], source->mOffsetData[2], source->mOffsetType);
    mResult->copyOptions(*source->getMathFeat());
    mFit = source->mFit;
}
