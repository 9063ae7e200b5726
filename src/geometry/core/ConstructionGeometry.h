#pragma once
// The geometry of constructions, shared with the features, the part view and every other user of
// plane distances and intersections. All functions are free, keep no state, allocate nothing and
// never throw: a false answer means the geometry cannot be had (parallel lines, circles that do
// not meet, a direction shorter than 1e-8), and the outputs are then left as they were unless a
// function says otherwise.
//
// Words: a projection code is 0 "3D", 1 "YZ", 2 "ZX", 3 "XY" (4 "**" is no plane). Within a plane
// a vector's components are taken as (u, v, w) in the order of Data3::getComponents: (y, z, x)
// for YZ, (z, x, y) for ZX, (x, y, z) for XY; u and v lie in the plane, w is the depth along its
// normal. Functions that work within a plane use u and v only; code 0 is the whole space.

#include <cstdint>

#include "containers/CountPtr.h"
#include "containers/ForwardIterator.h"
#include "containers/Queue.h"
#include "posvec/Forward.h"

class MathFeat;

using ParentResults = Queue<CountPtr<MathFeat>>;
using ParentIterator = ForwardIterator<ParentResults, CountPtr<MathFeat>, ParentResults::Node>;

// |a - b| < 1e-6, the tangency test (MathPoint.h's nearlyEqual is 1e-12).
bool isNearlyEqual(double a, double b);

// Angles in [0, 2pi).
void cartesianToPolar(double x, double y, double& r, double& angle);
// The angle of the plane vector (h, v) in [0, 2pi); components below 1e-12 count as zero.
void vectorAngle(double h, double v, double& angle);
// The polar angle is counted from +z, the azimuth is vectorAngle(x, y); both 0 at the origin.
void cartesianToSpherical(double x, double y, double z, double& r, double& polar, double& azimuth);
void sphericalToCartesian(double r, double polar, double azimuth, double& x, double& y, double& z);

// The depth of a position in the plane of the code; 999999.0 for codes other than 1 to 3.
double depthOf(const Data3& position, int32_t code);
// Codes other than 1 to 3 change nothing.
void setDepth(Data3& position, double value, int32_t code);
// Both positions take the depth of their midpoint.
void equalizeDepth(int32_t code, Data3& a, Data3& b);
// A quarter turn in the plane, from u towards v; codes other than 1 to 3 change nothing.
void turnInPlane(int32_t code, UnitVec& direction);

int32_t systemProjectionCode();
void setResultProjection(MathFeat& result, int32_t code);
// The projection of a result built from two parents or from one: the parents' common plane, or
// with the three-dimensional machine class the system projection when a flag asks for it.
int32_t commonProjection(const CountPtr<MathFeat>& first, const CountPtr<MathFeat>& second, bool follow3d,
                         bool useSystemPlane);
int32_t featureProjection(const CountPtr<MathFeat>& parent, bool follow3d, bool useSystemPlane);

// u^2 + v^2 of b - a in the plane of codes 1 to 3; the whole space for any other code.
double projectedDistanceSquared(int32_t code, const Data3& a, const Data3& b);
double projectedDistance(int32_t code, const Data3& a, const Data3& b);
// out = p + t d.
void pointAlong(const Data3& p, const Data3& d, double t, Data3& out);
// The point of the line through p along the unit d nearest to the origin.
void lineAnchor(const Data3& p, const Data3& d, Data3& out);
// d (p . d).
void componentAlong(const Data3& p, const Data3& d, Data3& out);
// The foot of the perpendicular from x onto the line through p along the unit d.
void projectPointOnLine(const Data3& d, const Data3& p, const Data3& x, Data3& out);
// The foot of the perpendicular from x onto the plane through p with the unit normal n.
void projectPointOnPlane(const Data3& n, const Data3& p, const Data3& x, Data3& out);
double pointLineDistance(int32_t code, const Data3& d, const Data3& p, const Data3& x);

// The unit vector of v; false, the output untouched, when v is shorter than 1e-8.
bool unitOf(const Data3& v, UnitVec& out);

// Start, end and the unit direction start to end; false for an empty pointer, a result without
// ends or coincident ends.
bool getLineGeometry(const CountPtr<MathFeat>& line, PosVec& start, PosVec& end, UnitVec& direction);
bool getLineEnds(const CountPtr<MathFeat>& result, PosVec& start, PosVec& end);
// False for an empty pointer or a result that is not a plane.
bool getPlaneCenterNormal(const CountPtr<MathFeat>& plane, PosVec& center, UnitVec& normal);
// Corners lower-left, lower-right, upper-left, upper-right.
bool getPlaneGeometry(const CountPtr<MathFeat>& plane, PosVec& center, UnitVec& normal, PosVec corners[4]);
// The parent under the iterator (empty when it has run out); the iterator moves on.
CountPtr<MathFeat> takeNextParent(ParentIterator& parents);

bool intersectLinePlane(const UnitVec& n, const PosVec& p, const UnitVec& d, const PosVec& q, PosVec& out);
// Point 1 on line 1 and point 2 on line 2: the ends of the shortest segment in space; within a
// plane both are the crossing point, at the mean depth of s1 and s2.
bool closestPointsOfLines(int32_t code, const UnitVec& d1, const PosVec& s1, const UnitVec& d2, const PosVec& s2,
                          PosVec& point1, PosVec& point2);
// Point 1 lies on the side the line direction points to.
bool intersectLineCircle(int32_t code, const UnitVec& d, const PosVec& q, const PosVec& c, double r, PosVec& point1,
                         PosVec& point2);
bool intersectLineSphere(const UnitVec& d, const PosVec& q, const PosVec& c, double r, PosVec& point1, PosVec& point2);
// Point 1 lies left of the line from the larger circle's centre to the smaller one's.
bool intersectCircles(int32_t code, const PosVec& c1, double r1, const PosVec& c2, double r2, PosVec& point1,
                      PosVec& point2);
bool intersectPlanes(const UnitVec& n1, const PosVec& p1, const UnitVec& n2, const PosVec& p2, UnitVec& direction,
                     PosVec& point);
// Refused when the three normals lie in one plane, or nearly so.
bool intersectThreePlanes(const UnitVec& n1, const PosVec& p1, const UnitVec& n2, const PosVec& p2, const UnitVec& n3,
                          const PosVec& p3, PosVec& out);

// A dense solver of up to 9 equations: Crout LU decomposition with implicit partial pivoting.
// The storage is 1-based, as the decomposition is written.
class LinearSystem {
public:
    static constexpr int32_t kMaxSize = 9;

    // n from 2 to 9; a holds n rows of n values, b n values, x receives n values.
    bool solve(int32_t n, const double* a, const double* b, double* x);

    // In place on mA and mB; false (logging "Singular Matrix in ludcmp") for a row of zeros.
    bool ludcmp(int32_t n);
    void lubksb(int32_t n);

private:
    double mA[kMaxSize + 1][kMaxSize + 1] = {};
    double mB[kMaxSize + 1] = {};
    double mScale[kMaxSize + 1] = {};
    int32_t mIndex[kMaxSize + 1] = {};
    double mParity = 1.0;
};
