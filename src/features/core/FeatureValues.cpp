/*
 * Turns a feature's result into the numbers and texts shown in its rows, and copes with a missing
 * result throughout. Axis values start from the displayed X, Y and Z, are put in the order of the
 * projection plane, and then become polar if that mode is on; spherical mode skips the plane.
 * getAxisValue returns numbers and formatAxisText writes texts, and each chooses the plane of a 3D
 * result in its own way.
 */
#include "features/core/FeatureValues.h"

#include "features/core/FeatureClassSupport.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/FeatureTypes.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"

#include <cmath>

namespace {

// (x, y, z) in the order of a display plane: u and v in the plane, w along its normal; codes
// without a plane order as XY.
void orderForPlane(int32_t plane, double x, double y, double z, double& u, double& v, double& w)
{
    // The axes are exchanged in a cycle, which keeps the system right-handed: (1, 2, 3) becomes
    // (2, 3, 1) for YZ and (3, 1, 2) for ZX.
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

// The plane an axis-like "3D" result is shown in: normal to its direction's largest component.
int32_t dominantPlane(const CountPtr<MathFeat>& result)
{
    PosVec start, end;
    UnitVec direction;
    if (!getLineGeometry(result, start, end, direction))
        return Projection::kXY;
    // Only the size of a component counts, not its sign: (0.1, -0.9, 0.3) is mostly along Y and
    // gives ZX. On a tie X goes before Y, and Y before Z.
    const double ax = std::fabs(direction.x()), ay = std::fabs(direction.y()), az = std::fabs(direction.z());
    if (ax >= ay && ax >= az)
        return Projection::kYZ;
    if (ay >= az)
        return Projection::kZX;
    return Projection::kXY;
}

}  // namespace

// This getter and those below give 0.0 without a result, so a zero alone does not tell a caller
// that a result exists.
double FeatureValues::getX() const { return mResult.isValid() ? mResult->GetDisplayedX() : 0.0; }
double FeatureValues::getY() const { return mResult.isValid() ? mResult->GetDisplayedY() : 0.0; }
double FeatureValues::getZ() const { return mResult.isValid() ? mResult->GetDisplayedZ() : 0.0; }
double FeatureValues::getR() const { return mResult.isValid() ? mResult->GetDisplayedR() : 0.0; }
double FeatureValues::getA() const { return mResult.isValid() ? mResult->GetDisplayedA() : 0.0; }
double FeatureValues::getForm() const { return mResult.isValid() ? mResult->getForm() : 0.0; }
double FeatureValues::getRadius() const { return mResult.isValid() ? mResult->GetDisplayedRadius() : 0.0; }
double FeatureValues::getAngle() const { return mResult.isValid() ? mResult->GetDisplayedAngle() : 0.0; }
double FeatureValues::getWidth() const { return mResult.isValid() ? mResult->GetDisplayedW() : 0.0; }
double FeatureValues::getLength() const { return mResult.isValid() ? mResult->GetDisplayedL() : 0.0; }
double FeatureValues::getAxisAngle() const { return mResult.isValid() ? mResult->GetDisplayedAxisAngle() : 0.0; }
double FeatureValues::getAzimuth() const { return mResult.isValid() ? mResult->GetDisplayedAzimuth() : 0.0; }
double FeatureValues::getTaper() const { return mResult.isValid() ? mResult->GetDisplayedTaper() : 0.0; }
double FeatureValues::getArcLength() const { return mResult.isValid() ? mResult->GetDisplayedArcLength() : 0.0; }

int32_t FeatureValues::getProjectionCode() const { return mResult.isValid() ? mResult->getProjectionCode() : 0; }

String FeatureValues::getProjectionText() const
{
    return mResult.isValid() ? String(mResult->getProjection().getName()) : String();
}

bool FeatureValues::getAxisProjection(int32_t& plane) const
{
    // The projection code is tested first, so for a flat result plane keeps the caller's value.
    return mResult.isValid() && mResult->getProjectionCode() == Projection::k3D && mResult->getAxisProjection(plane);
}

bool FeatureValues::hasZRow() const
{
    using namespace featureType;
    if (!gSystemConfig.isZAxisEnabled() || !mResult.isValid())
        return false;
    const int32_t type = mResult->getType();
    // Without full 3D a point has its Z row whatever its projection; the 3D test further down
    // would refuse a flat one.
    if (!gSystemConfig.isFull3D() && type == kPoint)
        return true;
    if (type == kSphere)
        return true;
    // Past the point and sphere cases, a result projected into a plane has no Z row; a 3D one has
    // it for the types listed below.
    if (getProjectionCode() != Projection::k3D)
        return false;
    return type == kPoint || type == kCircle || type == kArc || type == kSlot || type == kRectangle ||
           type == kDistance;
}

double FeatureValues::getAxisValue(int16_t axis, bool useMode) const
{
    using namespace featureType;
    // Unlike the plain getters, this reports a missing result with a marker value, so it can be
    // told from a true zero.
    if (!mResult.isValid())
        return MathFeat::kNoValue;
    const int32_t mode = useMode ? featureClass::displayMode() : featureClass::kCartesian;
    const double x = getX(), y = getY(), z = getZ();
    // Spherical values are taken from x, y and z as they are, before any reordering, because they
    // do not depend on a plane.
    if (mode == featureClass::kSpherical) {
        double rho, theta, phi;
        cartesianToSpherical(x, y, z, rho, theta, phi);
        return axis == 0 ? rho : axis == 1 ? theta : axis == 2 ? phi : 0.0;
    }
    int32_t plane = mResult->getProjectionCode();
    if (plane == Projection::k3D) {
        const int32_t type = mResult->getType();
        // Cylinders, cones and lines are shown in the plane most nearly square to their axis;
        // other 3D results use XY.
        plane = (type == kCylinder || type == kCone || type == kLine) ? dominantPlane(mResult) : Projection::kXY;
    }
    double u, v, w;
    orderForPlane(plane, x, y, z, u, v, w);
    // Axis 2 passes by this branch because polar mode leaves the height alone. In YZ with (1, 3,
    // 4), u is 3 and v is 4, so axis 0 gives 5 and axis 2 gives 1.
    if (mode == featureClass::kPolar && axis < 2) {
        double r, angle;
        cartesianToPolar(u, v, r, angle);
        return axis == 0 ? r : axis == 1 ? angle : 0.0;
    }
    return axis == 0 ? u : axis == 1 ? v : axis == 2 ? w : 0.0;
}

double FeatureValues::getNominalAxisValue(int16_t axis, bool useMode) const
{
    if (!mResult.isValid())
        return MathFeat::kNoValue;
    return getAxisValue(axis, useMode);
}

// The coordinates come from the caller; the result is asked only for the plane, and without one XY
// is used. For an axis other than 0, 1 or 2 the text stays as it came in.
void FeatureValues::formatAxisText(int16_t axis, String& text, double x, double y, double z) const
{
    int32_t plane = mResult.isValid() ? mResult->getProjectionCode() : int32_t(Projection::kXY);
    const int32_t mode = featureClass::displayMode();
    if (mode == featureClass::kSpherical) {
        double rho, theta, phi;
        cartesianToSpherical(x, y, z, rho, theta, phi);
        if (axis == 0)
            text = featureClass::length(rho);
        else if (axis == 1)
            text = featureClass::angle(theta);
        else if (axis == 2)
            text = featureClass::angle(phi);
        return;
    }
    // A successful getAxisProjection has already put the axis's plane into plane; if it fails, the
    // 3D code is replaced by XY.
    if (plane == Projection::k3D && !getAxisProjection(plane))
        plane = Projection::kXY;
    double u, v, w, r, angle;
    orderForPlane(plane, x, y, z, u, v, w);
    // Worked out in each mode but used in polar mode alone; there axis 0 is a length and axis 1 an
    // angle, so they need different formatters.
    cartesianToPolar(u, v, r, angle);
    if (axis == 0)
        text = featureClass::length(mode == featureClass::kPolar ? r : u);
    else if (axis == 1)
        text = mode == featureClass::kPolar ? featureClass::angle(angle) : featureClass::length(v);
    else if (axis == 2)
        text = featureClass::length(w);
}

String FeatureValues::formatAxisValue(int16_t axis) const
{
    // This starting text is what the caller gets back if the axis is not 0, 1 or 2.
    String text("7654.3210");
    formatAxisText(axis, text, getX(), getY(), getZ());
    return text;
}

String FeatureValues::getUcsText() const
{
    if (!mResult.isValid())
        return featureClass::text("Error");
    String text("  ");
    const int32_t ucs = mResult->traits().getUcsIndex();
    // Index 0 is shown as a letter, others as their number: index 3 gives two blanks and then 3.
    if (ucs == 0)
        text.append("T");
    else
        text.append(int(ucs));
    return text;
}
