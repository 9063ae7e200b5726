/*
 * Measures how far a feature strays from square, parallel or coplanar to a reference feature, and
 * judges that length by the zone rule of FormZoneTol. evaluate runs the shared path: prepare finds
 * both features and brings the reference into the toleranced feature's frame, the kind's measure
 * turns them into one length, setAct stores it and the base compares it with the zone. The kinds
 * differ in their rules, which steer prepare, and in measure. The length is either the spread of
 * probed points along a direction or a part of the segment from start to end.
 */
#include "tolerances/core/OrientTol.h"

#include "tolerances/core/TolFeatureView.h"

#include <cmath>
#include <cstring>

#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/ProbedPointList.h"
#include "storage/TokenFile.h"
#include "string/QuickString.h"

namespace {

constexpr int32_t kConeType = 2;
constexpr int32_t kCylinderType = 3;
constexpr int32_t kLineType = 5;
constexpr int32_t kPlaneType = 6;
// A tip smaller than this does not move its point (video points have none).
constexpr double kSmallestTip = 1e-6;
// Planes whose normals are nearer to parallel than this have no perpendicular width.
constexpr double kMostParallel = 0.99;
constexpr double kQuarterTurn = 1.570796326794897;

// Every reference but a plane gives its direction from start to end, and so is judged as a line.
bool isLinearReference(int32_t type) { return type != kPlaneType; }

// Relies on the plane codes from kYZ to kXY being consecutive.
bool isPlaneCode(int32_t code) { return code >= Projection::kYZ && code <= Projection::kXY; }

bool startAndEnd(const CountPtr<MathFeat>& result, PosVec& s, PosVec& e)
{
    return result.isValid() && result->getStart(s) && result->getEnd(e);
}

bool planeNormal(const CountPtr<MathFeat>& result, UnitVec& out)
{
    const MathPlane* plane = result.isValid() ? dynamic_cast<const MathPlane*>(&*result) : nullptr;
    if (plane == nullptr)
        return false;
    out = plane->getNormal();
    return true;
}

// The part of the segment s..e across the direction v: in the projection's plane, or in space
// for "3D".
double acrossDirection(int32_t code, const UnitVec& v, const PosVec& s, const PosVec& e)
{
    Data3 p;
    // Moves e along v into the plane through s. With v along z, s at the origin and e at (3, 4,
    // 10), p is (3, 4, 0) and the distance in space is 5.
    projectPointOnPlane(v, s, e, p);
    return projectedDistance(code, s, p);
}

double alongDirection(const UnitVec& v, const PosVec& s, const PosVec& e) { return std::fabs(v.dot(e) - v.dot(s)); }

}  // namespace

OrientTol::OrientTol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group, double zone,
                     uint16_t refType, uint16_t refId)
    : FormTol(featureId, featureType, type, group), m_refType(0), m_refId(0)
{
    setValues(zone, refType, refId);
}

OrientTol::OrientTol(const OrientTol& other) : FormTol(other), m_refType(0), m_refId(0)
{
    // Resets the actual that the base copy brought along to 0: a copy keeps the zone and reference
    // but has to be evaluated for its own actual.
    setValues(other.storedZone(), other.m_refType, other.m_refId);
}

OrientTol& OrientTol::operator=(const OrientTol& other)
{
    if (this == &other)
        return *this;
    // As in the copy constructor, the actual is reset and not taken over; the Tol part is assigned
    // separately below.
    setValues(other.storedZone(), other.m_refType, other.m_refId);
    Tol::operator=(other);
    return *this;
}

void OrientTol::setValues(double zone, uint16_t refType, uint16_t refId)
{
    setActAndZone(0.0, zone);
    m_refType = refType;
    m_refId = refId;
}

int32_t OrientTol::getObjectSize() const { return int32_t(sizeof(OrientTol)); }

bool OrientTol::write(TokenFile& file) const
{
    // Both fields are unsigned but stored as signed 16-bit values. An id of 40000 is written as
    // -25536, and the cast in read restores 40000.
    return FormTol::write(file) && writeI16(file, "m_refType", int16_t(m_refType)) &&
           writeI16(file, "m_refId", int16_t(m_refId));
}

bool OrientTol::read(TokenFile& file)
{
    FormRecord record;
    int16_t refType = 0, refId = 0;
    if (!readFormRecord(file, record) || !readI16(file, "m_refType", refType) || !readI16(file, "m_refId", refId))
        return false;
    takeFormRecord(record);
    m_refType = uint16_t(refType);
    m_refId = uint16_t(refId);
    return true;
}

// Fills out step by step and answers false as soon as something needed is absent, so out is
// complete only after true.
bool OrientTol::prepare(DatumStandIn standIn, bool sameProjection, Setting& out) const
{
    TolFeatureFinder& model = tolFeatureFinder();
    if (!model.findFeature(getFeatureId(), out.feature))
        return false;
    // The reference is looked up by m_refId alone; m_refType takes no part.
    if (!model.findFeature(m_refId, out.referenceFeature)) {
        int32_t ids[5] = {0, 0, 0, 0, 0};
        if (standIn == DatumStandIn::kNone || !gDatum.isValid())
            return false;
        gDatum->getDatumFeatureIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
        const bool secondary = standIn == DatumStandIn::kSecondary ||
                               (standIn == DatumStandIn::kByProjection && out.feature.projectionCode != 0);
        // With datum ids 3 and 7, a toleranced feature 12 whose projection code is not 0 gets 7
        // under kByProjection; under kPrimary it gets 3. An id of 0 means that there is no such
        // datum feature.
        const int32_t id = secondary ? ids[1] : ids[0];
        // A datum feature newer than the toleranced feature does not stand in for its reference.
        if (id == 0 || id > getFeatureId() || !model.findFeature(id, out.referenceFeature))
            return false;
    }
    if (sameProjection && out.referenceFeature.projectionCode != out.feature.projectionCode)
        return false;
    if (!out.feature.result.isValid() || !out.referenceFeature.result.isValid())
        return false;
    // Directions and points of the two features can be combined only in one frame, so the
    // reference is cloned into the measuring frame of the toleranced feature.
    return out.referenceFeature.result->cloneInFrame(out.reference, out.feature.result->getMeasureFrame()) &&
           out.reference.isValid();
}

bool OrientTol::referenceDirection(const Setting& setting, UnitVec& out)
{
    if (setting.referenceFeature.type == kPlaneType)
        return planeNormal(setting.reference, out);
    PosVec s, e;
    setting.reference->getStart(s);
    setting.reference->getEnd(e);
    // A point, circle or sphere gives the same placeholder for both: no direction.
    return unitOf(e - s, out);
}

// Projects each point walked onto d and answers the highest value less the lowest, so a common
// offset of all points drops out.
bool OrientTol::pointSpread(const TolFeatureView& feature, const UnitVec& d, bool compensate, double& out)
{
    if (!feature.points.isValid())
        return false;
    ProbedPtIterator walk;
    feature.points->bindIterator(walk);
    ProbedPt point;
    walk.first();
    // This point settles the side for the tip shift; a list that yields none has no spread.
    if (!walk.get(point))
        return false;
    // One side for all: points taken from both sides of a surface are not flipped.
    Data3 side(d);
    if (!(d.dot(point.getDirection()) > 0.0))
        side.negate();
    double low = 0.0, high = 0.0;
    bool first = true;
    for (; walk.getNext(point);) {
        Data3 position(point.getPosition());
        const double r = point.getRadius();
        // The shift runs along d or against it, not along each point's own direction. Tips of
        // radius 1 and 2 at heights 10 and 9, shifted upwards, both give 11, a spread of 0 where
        // the raw centres would give 1.
        if (compensate && r > kSmallestTip) {
            Data3 shift(side);
            shift *= r;
            position += shift;
        }
        const double value = d.dot(position);
        if (first || value < low)
            low = value;
        if (first || value > high)
            high = value;
        first = false;
    }
    out = high - low;
    return true;
}

bool OrientTol::hasAxis(int32_t type) { return type == kLineType || type == kCylinderType || type == kConeType; }

int32_t OrientTol::evaluate()
{
    if (isUnset())
        return FormZoneTol::evaluate();
    // Stored first so that a feature that cannot be found or measured ends as failed. The actual
    // then stays as it was.
    setResult(kTolFail);
    const Rules how = rules();
    Setting setting;
    double actual = 0.0;
    if (!prepare(how.standIn, how.sameProjection, setting) || !measure(setting, actual))
        return kTolFail;
    setAct(actual);
    // The base reads the actual just stored, so setAct has to come before this call.
    return FormZoneTol::evaluate();
}

const char* OrientTol::referenceText() const
{
    // One buffer for every reference text: valid until the next call.
    static char sText[32];
    TolFeatureView reference;
    // Looks for the stored reference only; a datum feature that stands in during prepare is not
    // named here.
    if (!tolFeatureFinder().findFeature(m_refId, reference))
        return "DNA";
    QuickString narrow(reference.label);
    const char* text = narrow.c_str() != nullptr ? narrow.c_str() : "";
    // The characters belong to narrow, which ends with this call, hence the copy. Labels are cut
    // to 31 characters, and the terminator is set by hand because strncpy adds none when it fills
    // its count.
    std::strncpy(sText, text, sizeof(sText) - 1);
    sText[sizeof(sText) - 1] = '\0';
    return sText;
}

OrientTol::Rules PerpendicularityTol::rules() const { return {DatumStandIn::kByProjection, true}; }

// Picks the direction in which a perfectly square feature would have no extent, and measures the
// extent found there.
bool PerpendicularityTol::measure(const Setting& setting, double& actual) const
{
    UnitVec v;
    if (!referenceDirection(setting, v))
        return false;
    const TolFeatureView& feature = setting.feature;
    const bool linearReference = isLinearReference(setting.referenceFeature.type);
    PosVec s, e;
    // Projected features with points are measured by those points, even when their type has an
    // axis.
    if (feature.projectionCode != Projection::k3D && feature.pointCount > 0) {
        if (!pointSpread(feature, v, true, actual))
            return false;
    } else if (hasAxis(feature.type)) {
        if (!startAndEnd(feature.result, s, e))
            return false;
        // An axis square to a line has no length along that line; an axis square to a plane runs
        // along the normal v, so its error lies across v.
        actual = linearReference ? alongDirection(v, s, e) : acrossDirection(feature.projectionCode, v, s, e);
    } else if (linearReference) {
        if (!pointSpread(feature, v, true, actual))
            return false;
    } else {
        // Plane to plane: the spread along the feature's normal turned into the reference plane.
        UnitVec n, u, w;
        // The absolute value also catches opposed normals. 0.99 corresponds to about 8 degrees
        // between them; any closer and the cross product below gives no dependable direction.
        if (!planeNormal(feature.result, n) || std::fabs(n.dot(v)) > kMostParallel)
            return false;
        Data3 nv, vu;
        // w is the part of n that lies in the reference plane, at unit length. For v = (0, 0, 1)
        // and n = (0.6, 0, 0.8), u is (0, -1, 0) and w is (1, 0, 0).
        if (!unitOf(nv.cross(n, v), u) || !unitOf(vu.cross(v, u), w) || !pointSpread(feature, w, true, actual))
            return false;
    }
    return true;
}

OrientTol::Rules ParallelismTol::rules() const { return {DatumStandIn::kByProjection, true}; }

bool ParallelismTol::measure(const Setting& setting, double& actual) const
{
    UnitVec v;
    if (!referenceDirection(setting, v))
        return false;
    const TolFeatureView& feature = setting.feature;
    if (feature.projectionCode != Projection::k3D && feature.pointCount > 0) {
        // Across the reference direction within the plane; equal tips move every value alike.
        if (!isPlaneCode(feature.projectionCode))
            return false;
        UnitVec across(v);
        // For a reference along x in the XY plane the points are compared by y: values of 1.99,
        // 2.00 and 2.03 give an actual of 0.04.
        across.rotate(feature.projectionCode, kQuarterTurn);
        // The validity test protects the call to hasMixedRadii; pointSpread then rejects an
        // invalid list itself.
        const bool compensate = feature.points.isValid() && feature.points->hasMixedRadii();
        if (!pointSpread(feature, across, compensate, actual))
            return false;
    } else {
        // A feature without an axis segment (a plane) has nothing to be parallel with here.
        PosVec s, e;
        if (!startAndEnd(feature.result, s, e))
            return false;
        // The reverse of the choice in PerpendicularityTol. A segment from (0, 0, 5) to (100, 0,
        // 5.02) against a plane with its normal along z gives 0.02.
        actual = isLinearReference(setting.referenceFeature.type) ? acrossDirection(feature.projectionCode, v, s, e)
                                                                  : alongDirection(v, s, e);
    }
    return true;
}

OrientTol::Rules CoplanarityTol::rules() const { return {DatumStandIn::kPrimary, false}; }

// Only a plane has a normal to be coplanar along.
bool CoplanarityTol::measure(const Setting& setting, double& actual) const
{
    UnitVec v;
    // The reference supplies only the normal; the spread is taken over the toleranced feature's
    // own points. Heights from 5.00 to 5.03 along the normal give 0.03.
    return planeNormal(setting.reference, v) && pointSpread(setting.feature, v, true, actual);
}
