#include "tolerances/core/RunoutTol.h"

#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/ProbedPointList.h"

namespace {

// Where distances from the reference are measured to: its centre, or the axis of a line,
// cylinder or cone, which have no centre of their own (a line's would be its midpoint).
class ReferenceCentre {
public:
    ReferenceCentre(bool axis, const CountPtr<MathFeat>& reference, int32_t code) : mCode(code), mAxis(axis)
    {
        if (mAxis)
            mValid = reference->getStart(mStart) && reference->getEnd(mEnd);
        else
            mValid = reference->getCenter(mStart);
        if (mValid && mAxis && !isPlaneCode())
            mValid = unitOf(mEnd - mStart, mDirection);
    }
    bool isValid() const { return mValid; }

    // The centre seen from x: the point of the axis nearest to x, at x's depth in a plane.
    PosVec seenFrom(const PosVec& x) const
    {
        if (!mAxis)
            return mStart;
        Data3 foot;
        if (!isPlaneCode()) {
            projectPointOnLine(mDirection, mStart, x, foot);
            return PosVec(foot);
        }
        Data3 a(mStart), b(mEnd), p(x);
        a.clearNormalComponent(mCode);
        b.clearNormalComponent(mCode);
        p.clearNormalComponent(mCode);
        Data3 along(b);
        along -= a;
        UnitVec inPlane;
        // An axis across the plane meets it in one point.
        if (unitOf(along, inPlane))
            projectPointOnLine(inPlane, a, p, foot);
        else
            foot = a;
        setDepth(foot, depthOf(x, mCode), mCode);
        return PosVec(foot);
    }

private:
    bool isPlaneCode() const { return mCode >= Projection::kYZ && mCode <= Projection::kXY; }

    int32_t mCode;
    bool mAxis;
    bool mValid = false;
    PosVec mStart;
    PosVec mEnd;
    UnitVec mDirection;
};

// Twice the distance of the feature's own centre from the reference's.
bool centreDistance(const TolFeatureView& feature, const ReferenceCentre& centre, double& out)
{
    PosVec own;
    feature.result->getCenter(own);
    out = 2.0 * projectedDistance(feature.projectionCode, centre.seenFrom(own), own);
    return true;
}

// The spread of the points' compensated distances from the reference: a tip facing away from the
// reference adds its radius, one facing it or square to the radius takes it off.
bool radialSpread(const TolFeatureView& feature, const ReferenceCentre& centre, double& out)
{
    if (!feature.points.isValid())
        return false;
    ProbedPtIterator walk;
    feature.points->bindIterator(walk);
    ProbedPt point;
    double low = 0.0, high = 0.0;
    bool first = true;
    for (walk.first(); walk.getNext(point);) {
        const PosVec position = point.getPosition();
        const PosVec c = centre.seenFrom(position);
        const double r = point.getRadius();
        const double d = (position - c).dot(point.getDirection());
        const double s = projectedDistance(feature.projectionCode, position, c);
        const double value = d > 0.0 ? s + r : s - r;
        if (first || value < low)
            low = value;
        if (first || value > high)
            high = value;
        first = false;
    }
    if (first)
        return false;
    out = high - low;
    return true;
}

}  // namespace

OrientTol::Rules RunoutTol::rules() const { return {DatumStandIn::kSecondary, false}; }

bool RunoutTol::measure(const Setting& setting, double& actual) const
{
    const TolFeatureView& feature = setting.feature;
    const ReferenceCentre centre(hasAxis(setting.referenceFeature.type), setting.reference, feature.projectionCode);
    if (!centre.isValid())
        return false;
    return feature.pointCount > 0 ? radialSpread(feature, centre, actual) : centreDistance(feature, centre, actual);
}

OrientTol::Rules ConcentricityTol::rules() const { return {DatumStandIn::kNone, false}; }

bool ConcentricityTol::measure(const Setting& setting, double& actual) const
{
    const ReferenceCentre centre(hasAxis(setting.referenceFeature.type), setting.reference,
                                 setting.feature.projectionCode);
    return centre.isValid() && centreDistance(setting.feature, centre, actual);
}
