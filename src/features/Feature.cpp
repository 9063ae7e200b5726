/*
 * Carries what all feature classes share: identity, probed points, tolerances, construction and a
 * mathematical result. Displayed values come from the result, are put in the order of its plane,
 * turned into the display mode's coordinates and formatted by the settings. A record is read into
 * locals first and taken over in one go; then the construction is looked up through the parents'
 * names, so the parents must already be in the global feature list to be found. Several global
 * objects may be absent, and the code tests them and falls back to plain defaults.
 */
#include "features/Feature.h"

#include "constructions/Construction.h"
#include "constructions/ConstructionManager.h"
#include "features/FeatureList.h"
#include "features/FeatureNeighbours.h"
#include "geometry/ConstructionGeometry.h"
#include "geometry/CoordinateConverter.h"
#include "geometry/Datum.h"
#include "geometry/MathAngle.h"
#include "geometry/MathArc.h"
#include "geometry/MathCircle.h"
#include "geometry/ProbedPointList.h"
#include "geometry/ProbedPt.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "programs/ProgramManager.h"
#include "programs/UndoStack.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"
#include "tolerances/Tol.h"
#include "tolerances/ToleranceKinds.h"

#include <cmath>

namespace {

// These have to equal the codes that the result's getType() returns, since the two are compared
// throughout.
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
using NameIterator = ForwardIterator<ParentNameList, CountPtr<String>, ParentNameList::Node>;

constexpr int32_t kCartesian = 0;
constexpr int32_t kPolar = 1;
constexpr int32_t kSpherical = 2;

// A saved feature holds at most one tolerance per group and kind; far more is a damaged record.
constexpr int32_t kMostTolerances = 1000;

// Without a text list the key itself is shown, so a label still says something.
String textOf(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

int32_t displayMode() { return gDisplaySettings.isValid() ? gDisplaySettings->getDisplayMode() : kCartesian; }

String lengthText(double value)
{
    if (gDisplaySettings.isValid())
        return gDisplaySettings->formatLinear(value);
    return String().append(value);
}

String angleText(double value)
{
    if (gDisplaySettings.isValid())
        return gDisplaySettings->formatAngle(value);
    return String().append(value);
}

// (x, y, z) in the order of a display plane: u and v in the plane, w along its normal; codes
// without a plane order as XY.
void orderForPlane(int32_t plane, double x, double y, double z, double& u, double& v, double& w)
{
    // Each case turns the axes cyclically, which keeps u, v, w right-handed. The point (1, 2, 3)
    // becomes (2, 3, 1) in YZ and (3, 1, 2) in ZX.
    switch (plane) {
    case Projection::kYZ:
        u = y, v = z, w = x;
        break;
    case Projection::kZX:
        u = z, v = x, w = y;
        break;
    default:
        u = x, v = y, w = z;
        break;
    }
}

// This and the next two functions name the axes in the order orderForPlane puts the values. A
// change to one side alone would show a value under another axis's label.
const char* firstAxisKey(int32_t plane)
{
    return plane == Projection::kYZ ? "YAxisLabel" : plane == Projection::kZX ? "ZAxisLabel" : "XAxisLabel";
}

const char* secondAxisKey(int32_t plane)
{
    return plane == Projection::kYZ ? "ZAxisLabel" : plane == Projection::kZX ? "XAxisLabel" : "YAxisLabel";
}

const char* normalAxisKey(int32_t plane)
{
    return plane == Projection::kYZ ? "XAxisLabel" : plane == Projection::kZX ? "YAxisLabel" : "ZAxisLabel";
}

// The plane an axis-like "3D" result is shown in: normal to its direction's largest component.
int32_t dominantPlane(const CountPtr<MathFeat>& result)
{
    PosVec start, end;
    UnitVec direction;
    if (!getLineGeometry(result, start, end, direction))
        return Projection::kXY;
    const double ax = std::fabs(direction.x()), ay = std::fabs(direction.y()), az = std::fabs(direction.z());
    // Ties go to X first and then to Y: direction (1, 1, 0) gives the YZ plane, (0, 1, 1) gives
    // ZX.
    if (ax >= ay && ax >= az)
        return Projection::kYZ;
    if (ay >= az)
        return Projection::kZX;
    return Projection::kXY;
}

// The direction in the XY plane a quarter turn to the left of u.
UnitVec quarterTurn(const UnitVec& u)
{
    UnitVec turned(u);
    turned.rotate(Projection::kXY, M_PI / 2.0);
    return turned;
}

// The midpoint and unit direction of a segment; false for a segment of no length.
bool lineThrough(const PosVec& start, const PosVec& end, PosVec& mid, UnitVec& direction)
{
    // On failure the midpoint is not written, so callers must look at the answer before using it.
    if (!unitOf(Vec3(end) - Vec3(start), direction))
        return false;
    mid.midpoint(start, end);
    return true;
}

// Takes the four raw bytes, lowest first: 44, 1, 0, 0 make 44 + 256 = 300. No default is given, so
// a failed read makes the caller refuse the record, and out keeps its value.
bool readI32(TokenFile& file, const char* name, int32_t& out)
{
    uint8_t b[4];
    if (!file.read(name, b, 4))
        return false;
    out = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool readFlag(TokenFile& file, const char* name, bool& out)
{
    uint8_t b = 0;
    if (!file.read(name, &b, 1))
        return false;
    out = b != 0;
    return true;
}

// Returns false so that a caller can log the reason and leave in one statement.
bool refuseRecord(const char* what)
{
    gOtLog << "**** ERROR **** " << what << '\n';
    return false;
}

}  // namespace

Feature::Feature() = default;

Feature::Feature(const Feature& other) { *this = other; }

// The probed points, the magic and drel flags, the grid correction flag and the construction name
// are not taken over; the target keeps its own. The self test comes first so that assigning a
// feature to itself does nothing.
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
    mTolerances = other.mTolerances;
    mIsOffset = other.mIsOffset;
    for (int32_t i = 0; i < 3; ++i)
        mOffsetData[i] = other.mOffsetData[i];
    mOffsetType = other.mOffsetType;
    return *this;
}

Feature::~Feature() = default;

int32_t Feature::getType() const { return mResult.isValid() ? mResult->getType() : kNoResultType; }

// Parent features decide before points do: a feature with both counts as constructed, and one with
// neither as typed in.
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

// Calling this marks the feature as offset even when all three values are zero.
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

// Answers only for a result in space; for a flat one it returns false and plane keeps what the
// caller put there. The callers choose their own fallback.
bool Feature::getAxisProjection(int32_t& plane) const
{
    return mResult.isValid() && mResult->getProjectionCode() == Projection::k3D && mResult->getAxisProjection(plane);
}

// Lists the types the probed points could stand for. Even on a false return the list holds the
// feature's present type, so the caller has at least one entry. A feature that already has a
// tolerance gets no other choices.
bool Feature::getMagicCandidates(Array<int32_t>& types)
{
    types.removeAll();
    types.append(getType());
    if (!mMagic || mTolerances.any())
        return false;
    const int32_t n = getPointCount();
    // One point leaves nothing to choose, and clearing the flag makes later calls stop at the test
    // above.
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
    // Slot and rectangle need exactly five points. Five points without full 3D therefore offer
    // point, line, circle, arc, slot and rectangle; full 3D adds plane and sphere to these.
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

// Tells whether the datum fixes the value shown in this row. One feature can fill several datum
// roles, so each role adds its rows to the answer and none takes a row away.
bool Feature::isDatumElement(int32_t row) const
{
    if (!mDrel || !gDatum.isValid())
        return false;
    int32_t prim, sec, zero, yZero, zZero;
    gDatum->getDatumFeatureIds(prim, sec, zero, yZero, zZero);
    // The two calls below are not declared const, although their bodies in this class change
    // nothing.
    Feature& self = const_cast<Feature&>(*this);
    const int32_t t = getType();
    const int32_t p = self.getProjectionCode();
    // Minus one stands for no axis plane, so that the comparisons below with a plane code fail.
    int32_t a = -1;
    if (!getAxisProjection(a))
        a = -1;
    const bool zRow = self.hasZRow();
    const bool space = p == Projection::k3D;
    const bool plane = t == kPlane;
    bool answer = false;
    // The primary feature owns a row by its type: row 1 for a plane, 2 for a line, 3 for a
    // cylinder or cone.
    if (mId == prim)
        answer =
            answer || (row == 1 && plane) || (row == 2 && t == kLine) || (row == 3 && (t == kCylinder || t == kCone));
    if (mId == sec)
        answer = answer || row == 2;
    // These rows follow the axis order of orderForPlane: X is the first value in XY and the second
    // in ZX, so the feature that zeroes X marks row 0 in one and row 1 in the other.
    if (mId == zero)
        answer = answer || (row == 0 && (p == Projection::kXY || (space && (plane || zRow || a == Projection::kXY)))) ||
                 (row == 1 && (p == Projection::kZX || (space && a == Projection::kZX)));
    // Likewise Y comes first in YZ and second in XY.
    if (mId == yZero)
        answer = answer || (row == 0 && (p == Projection::kYZ || (space && (plane || a == Projection::kYZ)))) ||
                 (row == 1 && (p == Projection::kXY || (space && (zRow || a == Projection::kXY))));
    // Z comes first in ZX, second in YZ and third in XY, where it has row 2 to itself.
    if (mId == zZero)
        answer = answer || (row == 0 && (p == Projection::kZX || (space && (plane || a == Projection::kZX)))) ||
                 (row == 1 && (p == Projection::kYZ || (space && a == Projection::kYZ))) ||
                 (row == 2 && (p == Projection::kXY || (space && zRow)));
    return answer;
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
    // An angle is probed in two legs; a leg count other than zero on the feature being measured
    // means the first is done, and the prompt moves on to the second.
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

bool Feature::getInfoRow(int32_t, String&, String&, String&, int32_t&) { return false; }

// With no groups offered, getOverallResult finds nothing to judge and answers not evaluated; the
// classes with tolerances list theirs here.
void Feature::getToleranceGroups(Stack<ToleranceGroup>& groups) { groups.removeAll(); }

// These getters give 0.0 without a result, which looks the same as a true zero. getAxisValue
// answers kNoValue in that case.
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

void Feature::reapplyTolerances(const ToleranceList& given)
{
    // The classes rebind while the walk goes on; walk a list of their own.
    ToleranceList copy(given);
    TolIterator walk(copy);
    CountPtr<Tol> tolerance;
    for (walk.first(); walk.get(tolerance); walk.next())
        reapplyTolerance(tolerance);
    // Done after the walk, when the list holds all the tolerances that were bound again.
    mTolerances.keepCurrentInList();
}

// The base class only hands its points to the result and accepts. An overriding class can return
// an empty handle to report that no feature came out.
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

// The shared list of marked ids follows the flag: marking puts the id at the front, unmarking
// takes out the first entry that matches and stops there.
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

// Decides whether a third row with Z is shown; getResultRow refuses row 2 without it. The order of
// tests matters: a disabled Z axis rules out everything, a point without full 3D and any sphere
// pass whatever their projection, and the other types listed need a result in space.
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

// Without a result there is nothing to move, and that counts as success.
bool Feature::setReferenceFrame(const CountPtr<RefFrame>& frame, bool force)
{
    return !mResult.isValid() || mResult->moveToFrame(frame, force);
}

void Feature::getToleranceNames(TextArray& names)
{
    names.removeAll();
    const CountPtr<Tol> current = mTolerances.current();
    if (current.isValid())
        names.append(CountPtr<String>(new String(current->getAbbrevText())));
}

// One failure decides the whole verdict, whatever order the groups are popped in. Pass, not
// evaluated and fail give fail; pass and not evaluated give pass, because a group without a
// tolerance does not count against the feature.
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

CountPtr<Tol> Feature::getToleranceOfGroup(int32_t group) { return mTolerances.ofGroup(group); }

void Feature::copyResultFrom(const CountPtr<Feature>& source)
{
    // Taken only from a source that has an offset, so an offset already set here otherwise stays.
    if (source->mIsOffset)
        setOffset(source->mOffsetData[0], source->mOffsetData[1], source->mOffsetData[2], source->mOffsetType);
    mResult->copyOptions(*source->getMathFeat());
    mFit = source->mFit;
}

// ---- Construction binding ----

bool Feature::resolveConstruction()
{
    // A feature with no result or no parents has nothing to look up, so this counts as resolved.
    if (!mResult.isValid())
        return true;
    CountPtr<ParentNameList> names = mResult->getParentNames();
    if (!names.isValid() || names->count() == 0)
        return true;
    ParentResults parents;
    NameIterator walk(*names);
    CountPtr<String> name;
    for (walk.first(); walk.get(name); walk.next()) {
        CountPtr<Feature> parent;
        // One parent that cannot be found ends the lookup before the construction list is
        // replaced, so the former list stays.
        if (!name.isValid() || name->isEmpty() || !gFeatureList.isValid() || !gFeatureList->findByName(*name, parent))
            return false;
        parents.append(parent->getMathFeat());
    }
    CountPtr<ConstructionList> list(new ConstructionList);
    // Which constructions apply depends on the wanted type and on the parents' results, gathered
    // above in the order of their names.
    gConstructionManager.findApplicable(mResult->getType(), parents, *list);
    mConstructionList = list;
    if (mConstructionName.isEmpty())
        return true;
    for (uint32_t i = 0; i < list->count(); ++i) {
        CountPtr<Construction> candidate;
        if (!list->get(i, candidate) || !candidate.isValid())
            continue;
        // The key that write() stores is tried first. A name given as English or local text is
        // accepted too and then replaced by the local text. Candidates are tried one by one, so a
        // text match on an earlier one wins over a key match on a later one.
        if (candidate->getKey() == mConstructionName) {
            mConstruction = candidate;
            return true;
        }
        const String english = candidate->getEnglishText();
        const String local = candidate->getText();
        if (english == mConstructionName || local == mConstructionName) {
            mConstruction = candidate;
            mConstructionName = local;
            return true;
        }
    }
    // True here means that the parents were found, not that a construction was bound; without a
    // match mConstruction stays as it was.
    return true;
}

void Feature::markParents()
{
    if (!mResult.isValid() || !gFeatureList.isValid())
        return;
    CountPtr<ParentNameList> names = mResult->getParentNames();
    if (!names.isValid())
        return;
    NameIterator walk(*names);
    CountPtr<String> name;
    for (walk.first(); walk.get(name); walk.next()) {
        CountPtr<Feature> parent;
        // A parent that is not found is skipped and the others are still marked. The shared count
        // rises once per name found, so a parent named twice counts twice.
        if (name.isValid() && gFeatureList->findByName(*name, parent)) {
            parent->setMarked(true);
            ++gParentCount;
        }
    }
}

// ---- Display values and texts ----

bool Feature::getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                           int32_t& valueKind, QuickString& labelAction)
{
    (void)labelAction;
    if (row < 0 || row > 2 || (row == 2 && !hasZRow()))
        return false;
    const int16_t axis = int16_t(row);
    label = getAxisLabel(axis, secondLabel, valueKind);
    value = formatAxisValue(axis);
    valueAction = "zero";
    return true;
}

String Feature::getCountLabel()
{
    if (mPoints == 0 && mFeats == 0)
        return textOf("Created");
    return textOf(mPoints != 0 ? "NumPts" : "NumFeatures");
}

String Feature::getCountText()
{
    String text;
    if (mPoints <= 0 && mFeats <= 0)
        return text;
    if (mPoints != 0) {
        if (!mResult.isValid())
            return text;
        const int32_t read = getPointCount();
        const int32_t kept = mResult->getPointCount();
        text.append(int(kept));
        // Both numbers appear only when the result kept a different number of points than were
        // probed: 10 kept from 12 gives "10 of 12", while 12 from 12 gives "12".
        if (kept != read) {
            text.append(" of ");
            text.append(int(read));
        }
        return text;
    }
    return text.append(int(getFeatureCount()));
}

// Returns one coordinate as a number, in the display mode when useMode is set and otherwise
// Cartesian.
double Feature::getAxisValue(int16_t axis, bool useMode)
{
    if (!mResult.isValid())
        return MathFeat::kNoValue;
    const int32_t mode = useMode ? displayMode() : kCartesian;
    const double x = getX(), y = getY(), z = getZ();
    // Spherical coordinates use the whole position, so the plane plays no part and the order of
    // the axes is not changed.
    if (mode == kSpherical) {
        double rho, theta, phi;
        cartesianToSpherical(x, y, z, rho, theta, phi);
        return axis == 0 ? rho : axis == 1 ? theta : axis == 2 ? phi : 0.0;
    }
    int32_t plane = mResult->getProjectionCode();
    if (plane == Projection::k3D) {
        const int32_t type = getType();
        // Among results in space, those with an axis are read in the plane most nearly square to
        // that axis, the others in XY.
        plane = (type == kCylinder || type == kCone || type == kLine) ? dominantPlane(mResult) : Projection::kXY;
    }
    double u, v, w;
    orderForPlane(plane, x, y, z, u, v, w);
    // Polar mode replaces only the two values in the plane; the third falls through and stays the
    // height along the normal.
    if (mode == kPolar && axis < 2) {
        double r, angle;
        cartesianToPolar(u, v, r, angle);
        return axis == 0 ? r : axis == 1 ? angle : 0.0;
    }
    return axis == 0 ? u : axis == 1 ? v : axis == 2 ? w : 0.0;
}

double Feature::getNominalAxisValue(int16_t axis, bool useMode)
{
    if (!mResult.isValid())
        return MathFeat::kNoValue;
    return getAxisValue(axis, useMode);
}

// Formats a given position rather than the feature's own, so the caller supplies x, y and z. For
// an axis outside 0 to 2 the text is left as it came in.
void Feature::formatAxisText(int16_t axis, String& text, double x, double y, double z)
{
    int32_t plane = mResult.isValid() ? mResult->getProjectionCode() : int32_t(Projection::kXY);
    const int32_t mode = displayMode();
    if (mode == kSpherical) {
        double rho, theta, phi;
        cartesianToSpherical(x, y, z, rho, theta, phi);
        if (axis == 0)
            text = lengthText(rho);
        else if (axis == 1)
            text = angleText(theta);
        else if (axis == 2)
            text = angleText(phi);
        return;
    }
    // On a false answer plane would still hold the code for space, so it is set to XY before it is
    // used to order the axes.
    if (plane == Projection::k3D && !getAxisProjection(plane))
        plane = Projection::kXY;
    double u, v, w, r, angle;
    orderForPlane(plane, x, y, z, u, v, w);
    cartesianToPolar(u, v, r, angle);
    if (axis == 0)
        text = lengthText(mode == kPolar ? r : u);
    else if (axis == 1)
        text = mode == kPolar ? angleText(angle) : lengthText(v);
    else if (axis == 2)
        text = lengthText(w);
}

String Feature::formatAxisValue(int16_t axis)
{
    // This starting text is replaced for axes 0 to 2 and would show only for another axis.
    String text("7654.3210");
    formatAxisText(axis, text, getX(), getY(), getZ());
    return text;
}

String Feature::getAxisLabel(int16_t axis, String& secondLabel, int32_t& valueKind)
{
    secondLabel = String();
    if (!mResult.isValid())
        return String();
    valueKind = 0;
    const bool polar = displayMode() == kPolar;
    // Picks the plane in the same way as formatAxisText, so that the label and the value beside it
    // speak of the same axis.
    int32_t plane = getProjectionCode();
    if (plane == Projection::k3D && !getAxisProjection(plane))
        plane = Projection::kXY;
    switch (axis) {
    case 0:
        return textOf(polar ? "RAxisLabel" : firstAxisKey(plane));
    case 1:
        if (!polar)
            return textOf(secondAxisKey(plane));
        // In polar mode the second row is an angle: kind 2 tells it from a length, and the second
        // label names the plane's first axis, from which the angle is counted.
        valueKind = 2;
        secondLabel = textOf(firstAxisKey(plane));
        return textOf("ThetaAxisLabel");
    case 2:
        return textOf(normalAxisKey(plane));
    default:
        return String();
    }
}

String Feature::getUcsText() const
{
    if (!mResult.isValid())
        return String("error");
    String text("  ");
    const int32_t ucs = mResult->getUcsIndex();
    // Index 0 is shown as T and the others by number, so index 3 gives two spaces and a 3.
    if (ucs == 0)
        text.append("T");
    else
        text.append(int(ucs));
    return text;
}

// ---- Probed points ----

void Feature::copyPointsToFrame(ProbedPointList& out, const CountPtr<RefFrame>& target)
{
    if (!mProbedPoints.isValid())
        return;
    // Points are held in the frame they were measured in. When that frame is unknown, they are
    // passed on without conversion.
    CountPtr<RefFrame> measure = mResult.isValid() ? mResult->getMeasureFrame() : CountPtr<RefFrame>();
    // The conversion works on a copy, so the feature's own points keep their frame and can be
    // converted again for another target.
    ProbedPointList copy(*mProbedPoints);
    auto convert = [&](ProbedPt& point) {
        if (!measure.isValid())
            return;
        PosVec position = point.getPosition();
        UnitVec direction = point.getDirection();
        measure->convertPos(position, target);
        measure->convertDir(direction, target);
        point.setPosition(position);
        point.setDirection(direction);
    };
    ProbedPtIterator walk;
    ProbedPt point;
    copy.bindIterator(walk);
    for (walk.first(); walk.getNext(point);) {
        convert(point);
        out.addPoint(point);
    }
    // The saved points need a walk of their own and go into the saved list of out, separate from
    // the points in use.
    copy.bindSavedIterator(walk);
    for (walk.first(); walk.getNext(point);) {
        convert(point);
        out.addSavedPoint(point);
    }
}

bool Feature::getNextPointTarget(Vec3& out)
{
    // On the second leg of an angle the entered points count from zero again, so the first leg's
    // count is added: with 4 points in the first leg and 2 entered now, index 6 is the next
    // target.
    int32_t k = gPointsEntered;
    if (featureNeighbours::gAngleSecondLeg)
        k += getLegCount();
    if (!mProbedPoints.isValid() || mProbedPoints->count() == 0)
        return false;
    const int32_t last = mProbedPoints->count() - 1;
    ProbedPt point;
    // Indexes outside the list are held at its ends, so once all points are entered the target
    // stays at the last one.
    if (!mProbedPoints->getAt(k < 0 ? 0 : k > last ? last : k, point))
        return false;
    // Order matters: the point goes to the current frame first, and from there to the program's.
    if (mResult.isValid())
        mResult->convertPointToCurrentFrame(point);
    PosVec position = point.getPosition();
    gProgramManager.toProgramFrame(position);
    out = Vec3(position);
    return true;
}

// Writes to out each probed point moved onto the fitted shape, with a direction square to it.
// Types without a case here are passed on as probed, and so is a point whose line has no length.
bool Feature::projectPointsOntoResult(ProbedPointList& out)
{
    if (!mProbedPoints.isValid() || !mResult.isValid())
        return false;
    const int32_t type = mResult->getType();
    PosVec center;
    double radius = 0.0;
    PosVec lineMid[2];
    UnitVec lineDir[2];
    bool lineOk[2] = {false, false};
    int32_t firstLeg = 0;  // which of the two lines holds the first leg's points
    if (type == kCircle || type == kArc) {
        mResult->getCenter(center);
        // The radius is asked of the concrete circle or arc, hence the casts.
        if (const MathCircle* circle = dynamic_cast<const MathCircle*>(&*mResult))
            circle->getRadius(radius);
        else if (const MathArc* arc = dynamic_cast<const MathArc*>(&*mResult))
            arc->getRadius(radius);
    } else if (type == kLine) {
        PosVec start, end;
        lineOk[0] = mResult->getStart(start) && mResult->getEnd(end) && lineThrough(start, end, lineMid[0], lineDir[0]);
    } else if (type == kAngle) {
        if (const MathAngle* angle = dynamic_cast<const MathAngle*>(&*mResult)) {
            PosVec fs, fe, ls, le;
            angle->getLineSegments(fs, fe, ls, le);
            lineOk[0] = lineThrough(fs, fe, lineMid[0], lineDir[0]);
            lineOk[1] = lineThrough(ls, le, lineMid[1], lineDir[1]);
            const UnitVec& reference = angle->getFirstSegment();
            // The result may hold its two segments in either order, so the one more nearly
            // parallel to the first leg's reference direction is taken as the first leg. Absolute
            // values are compared because a segment may run either way.
            firstLeg = std::fabs(lineDir[1].dot(reference)) > std::fabs(lineDir[0].dot(reference)) ? 1 : 0;
        }
    }
    const int32_t legCount = getLegCount();
    ProbedPtIterator walk;
    ProbedPt point;
    mProbedPoints->bindIterator(walk);
    int32_t number = 0;
    for (walk.first(); walk.getNext(point);) {
        ++number;
        PosVec p = point.getPosition();
        UnitVec d = point.getDirection();
        int32_t line = -1;
        if (type == kLine)
            line = 0;
        else if (type == kAngle)
            line = number <= legCount ? firstLeg : 1 - firstLeg;
        if (type == kCircle || type == kArc) {
            UnitVec outward;
            // A point right on the centre has no outward direction and stays as it was. Otherwise
            // it moves along its own ray: with the centre at (0, 0) and radius 5, (6, 8) goes to
            // (3, 4).
            if (unitOf(Vec3(p) - Vec3(center), outward)) {
                d = outward;
                pointAlong(center, outward, radius, p);
            }
        } else if (line >= 0 && lineOk[line]) {
            PosVec foot;
            projectPointOnLine(lineDir[line], lineMid[line], p, foot);
            p = foot;
            d = quarterTurn(lineDir[line]);
        }
        point.setPosition(p);
        point.setDirection(d);
        out.addPoint(point);
    }
    return true;
}

void Feature::getApproachPoints(const ProbedPt& point, double before, double beyond, PosVec& approach, PosVec& end)
{
    const PosVec position = point.getPosition();
    const UnitVec direction = point.getDirection();
    // The approach lies against the probing direction, hence the minus. At x = 10, probing towards
    // +X with 2 before and 1 beyond, the approach is at 8 and the end at 11.
    pointAlong(position, direction, -before, approach);
    pointAlong(position, direction, beyond, end);
}

// ---- The record ----

bool Feature::write(TokenFile& file)
{
    // Each false return stops in the middle of the record, so the caller must treat what was
    // written up to there as incomplete. read() takes the same keys in the same order.
    TokenScope scope(file, "Feature");
    if (!scope.entered() || !mResult.isValid())
        return false;
    if (!file.writeInt("id", mId) || !file.writeString("name", mName) || !file.writeInt("points", mPoints) ||
        !file.writeInt("feats", mFeats) || !file.writeInt("fit", mFit) || !file.writeInt("mark", mMark) ||
        !file.writeInt("magic", mMagic) || !file.writeInt("drel", mDrel) || !file.writeInt("heightFeat", mHeightFeat) ||
        !file.writeInt("isOffset", mIsOffset) || !file.writeInt("offsetData0", mOffsetData[0]) ||
        !file.writeInt("offsetData1", mOffsetData[1]) || !file.writeInt("offsetData2", mOffsetData[2]) ||
        !file.writeInt("offsetType", mOffsetType))
        return false;
    if (!mResult->save(file))
        return false;
    // The key, not a text: it reads back on a unit set to any language, and keys without a
    // text would otherwise be stored empty.
    const String construction = mConstruction.isValid() ? mConstruction->getKey() : String();
    if (!file.writeString("constructionName", construction))
        return false;
    const ToleranceList& tolerances = mTolerances.list();
    const int32_t count = int32_t(tolerances.count());
    // The count goes before the entries because read() needs it to know how many to make.
    if (!file.writeInt("numtols", count))
        return false;
    if (count > 0) {
        for (const ToleranceList::Node* node = tolerances.firstPos(); node != nullptr; node = node->mNext) {
            if (!file.writeInt("toltype", node->mData->getToleranceType()))
                return false;
            node->mData->write(file);
        }
        const CountPtr<Tol> currentTolerance = mTolerances.current();
        // Zero is written when no tolerance is current. The key exists only when there are
        // tolerances, and read() asks for it under the same condition.
        const int32_t current = currentTolerance.isValid() ? currentTolerance->getToleranceType() : 0;
        if (!file.writeInt("curtoltype", current))
            return false;
    }
    return true;
}

bool Feature::read(TokenFile& file)
{
    TokenScope scope(file, "Feature");
    if (!scope.entered())
        return false;
    // The feature must already have a result of the right class, since its clone below is what
    // loads the stored one.
    if (!mResult.isValid())
        return refuseRecord("feature without a result");
    // Everything is read and checked before the feature takes any of it.
    int32_t id = 0, points = 0, feats = 0, fit = 0, offsetType = 0;
    String name;
    bool mark = false, magic = false, drel = false, heightFeat = false, isOffset = false;
    double offsets[3] = {0.0, 0.0, 0.0};
    if (!readI32(file, "id", id) || !file.readString("name", name) || !readI32(file, "points", points) ||
        !readI32(file, "feats", feats) || !readI32(file, "fit", fit) || !readFlag(file, "mark", mark) ||
        !readFlag(file, "magic", magic) || !readFlag(file, "drel", drel))
        return false;
    // These keys are given defaults, unlike those above, where a failed read ends the whole
    // record.
    if (!file.readInt("heightFeat", heightFeat, false) || !file.readInt("isOffset", isOffset, false) ||
        !file.readInt("offsetData0", offsets[0], 0.0) || !file.readInt("offsetData1", offsets[1], 0.0) ||
        !file.readInt("offsetData2", offsets[2], 0.0) || !file.readInt("offsetType", offsetType, 0))
        return false;
    for (double value : offsets) {
        if (!std::isfinite(value))
            return refuseRecord("feature offset not finite");
    }
    CountPtr<MathFeat> result;
    mResult->clone(result);
    // Loading into a clone keeps the present result whole if the load fails. The clone must be a
    // different object, or the load would overwrite that result.
    if (!result.isValid() || &*result == &*mResult || !result->load(file))
        return false;
    String constructionName;
    int32_t count = 0;
    if (!file.readString("constructionName", constructionName) || !readI32(file, "numtols", count))
        return false;
    // Checked before the loop, because the count decides how many tolerances are created from the
    // file.
    if (count < 0 || count > kMostTolerances)
        return refuseRecord("feature tolerance count out of range");
    const int32_t typeCode = getTypeCode();
    ToleranceList tolerances;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        if (!readI32(file, "toltype", type))
            return false;
        // The id just read is used, since mId still holds the old one until the whole record is
        // accepted.
        CountPtr<Tol> tolerance = createToleranceOfType(type, id, typeCode);
        if (!tolerance.isValid())
            return refuseRecord("feature tolerance of unknown type");
        // A tolerance keeps what it could read of its own keys.
        tolerance->read(file);
        tolerances.append(tolerance);
    }
    int32_t currentType = 0;
    if (count > 0 && !readI32(file, "curtoltype", currentType))
        return false;

    // Nothing from here on makes the read fail, so the feature holds either the whole record or
    // its former state.
    mId = id;
    mName = name;
    mPoints = points;
    mFeats = feats;
    mFit = fit;
    mMark = mark;
    mMagic = magic;
    mDrel = drel;
    mHeightFeat = heightFeat;
    mIsOffset = isOffset;
    for (int32_t i = 0; i < 3; ++i)
        mOffsetData[i] = offsets[i];
    mOffsetType = offsetType;
    mResult = result;
    // The record has no point list of its own at this level; the points are the ones the loaded
    // result holds.
    mProbedPoints = mResult->getProbedPoints();
    mConstructionName = constructionName;
    // Needs the new result and construction name, so it runs after both are set. Its answer is not
    // used: a parent that is not found leaves the construction unbound but does not refuse the
    // record.
    resolveConstruction();
    mTolerances.clearList();
    for (const ToleranceList::Node* node = tolerances.firstPos(); node != nullptr; node = node->mNext)
        mTolerances.add(node->mData);
    return true;
}
