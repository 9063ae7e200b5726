/*
 * Computes a point feature from a list of probed hits, and picks a projection plane for hits whose
 * feature has none. FitPoint turns away an empty list, then a local FitPointTix walks the hits
 * three times with one iterator: for the mean of the compensated positions, for the hit farthest
 * from it, and for form and material from the uncompensated positions. count() rewinds that
 * iterator, so it has to come before each walk. ChooseProjection reads its hits through
 * AutoProjectData instead, and weighs the summed probing directions against the bounding box of
 * the positions.
 */
#include "fitting/FitPoint.h"

#include <cmath>

#include "containers/CountPtr.h"
#include "fitting/FitInfo.h"
#include "fitting/FitMath.h"
#include "fitting/FitSettings.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/RefFrame.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"

template <class T>
int32_t FitPointTix<T>::count()
{
    mIterator.first();
    return mPoints->count();
}

template <class T>
bool FitPointTix<T>::nextPosition(T (&p)[3])
{
    // mCurrent keeps the hit after the iterator has moved on; formAndMaterial relies on this to
    // ask for the tip of the position just returned.
    if (!mIterator.get(mCurrent))
        return false;
    mIterator.next();
    mCurrent.getPosition().get(p[0], p[1], p[2]);
    return true;
}

// The plane of the system projection, and whether the direction's dominant axis is its normal.
static int32_t droppedAxis(int32_t systemCode)
{
    // Codes other than kYZ and kZX, kNone included, drop z.
    return systemCode == Projection::kYZ ? 0 : systemCode == Projection::kZX ? 1 : 2;
}

// Returns the next hit moved by its tip radius, together with its probing direction. With polar
// display the shift runs along the radius from the origin in the system plane; otherwise, or when
// no such radius exists, it runs along one coordinate axis.
template <class T>
bool FitPointTix<T>::nextCompensated(T (&p)[3], T (&u)[3])
{
    bool polar = FitSettings::isPolarDisplay();
    if (!mIterator.get(mCurrent))
        return false;
    mCurrent.getPosition().get(p[0], p[1], p[2]);
    mCurrent.getDirection().get(u[0], u[1], u[2]);
    if (mCompensate) {
        CountPtr<ProbeTip> tip = mCurrent.getTip();
        const ProbeTip* raw = tip.isValid() ? &*tip : nullptr;
        // The tip pointer serves as an identity for the cache. Radius, axis and sign are taken at
        // the hit where the tip changes and kept while the following hits have the same tip.
        if (raw != mLastTip) {
            mLastTip = raw;
            mTipRadius = raw != nullptr ? raw->getMajorRadius() : 0.0;
            if (mTipRadius > 0) {
                double au[3] = {std::fabs(u[0]), std::fabs(u[1]), std::fabs(u[2])};
                // A resolved projection limits the shift to its two in-plane axes, so the
                // coordinate normal to the plane stays as measured. With kXY and u = (-0.5, 0.3,
                // 0.8) the axis is x, although z is larger.
                switch (mProjectionCode) {
                case Projection::kYZ:
                    mCompAxis = au[1] >= au[2] ? 1 : 2;
                    break;
                case Projection::kZX:
                    mCompAxis = au[0] >= au[2] ? 0 : 2;
                    break;
                case Projection::kXY:
                    mCompAxis = au[0] >= au[1] ? 0 : 1;
                    break;
                default:
                    mCompAxis = LargestAbsComponentIndex(au);
                    break;
                }
                mCompComponent = u[mCompAxis];
                mCompPositive = mCompComponent >= 0;
            }
        }
        if (mTipRadius > 0) {
            int32_t drop = droppedAxis(FitSettings::systemProjection());
            double a[3] = {p[0], p[1], p[2]};
            double b[3] = {u[0], u[1], u[2]};
            double du[3] = {u[0], u[1], u[2]};
            // A hit probed mainly along the plane's normal has no useful radial direction. Zeroing
            // both vectors makes la and lb zero, which sends it to the axis shift below.
            if (LargestAbsComponentIndex(du) == drop) {
                a[0] = a[1] = a[2] = b[0] = b[1] = b[2] = 0.0;
            } else {
                a[drop] = 0.0;
                b[drop] = 0.0;
            }
            double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
            double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
            // The radial direction comes from the position, or from the probing direction when the
            // hit lies on the polar axis. The sign follows the probing direction: p = (3, 4, 0), u
            // = (-0.6, -0.8, 0) and radius 1 in XY give e = (0.6, 0.8, 0), a negative product and
            // p = (2.4, 3.2, 0).
            if (polar && (la > 0.0 || lb > 0.0)) {
                double e[3];
                for (int i = 0; i < 3; ++i)
                    e[i] = la > 0.0 ? a[i] / la : b[i] / lb;
                double r = mTipRadius;
                if (e[0] * u[0] + e[1] * u[1] + e[2] * u[2] < 0.0)
                    r = -r;
                for (int i = 0; i < 3; ++i)
                    p[i] += r * e[i];
            } else {
                p[mCompAxis] += mCompPositive ? mTipRadius : -mTipRadius;
            }
        }
    }
    mIterator.next();
    return true;
}

template <class T>
void FitPointTix<T>::meanAndFarthest(T (&mean)[3], int32_t& farthest)
{
    T p[3], u[3];
    T sum[3] = {0, 0, 0};
    int32_t n = count();
    while (nextCompensated(p, u))
        for (int i = 0; i < 3; ++i)
            sum[i] += p[i];
    // An empty list yields a zero mean instead of a division by zero.
    for (int i = 0; i < 3; ++i)
        mean[i] = n > 0 ? sum[i] / n : 0;
    // The second walk must start without a remembered tip. Otherwise, if the first hit has the
    // same tip as the last one, it would be shifted with the axis and sign left over from the end
    // of the first walk.
    mLastTip = nullptr;
    count();
    farthest = 0;
    T best = 0;
    for (int32_t i = 0; nextCompensated(p, u); ++i) {
        T d = std::hypot(p[0] - mean[0], p[1] - mean[1]);
        // The strict comparison keeps the first of equally distant hits, and index 0 when no hit
        // is away from the mean.
        if (d > best) {
            best = d;
            farthest = i;
        }
    }
}

static double distanceInProjection(const double (&a)[3], const double (&b)[3], int32_t code)
{
    double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    switch (code) {
    case Projection::kYZ:
        return std::hypot(dy, dz);
    case Projection::kZX:
        return std::hypot(dx, dz);
    case Projection::kXY:
        return std::hypot(dx, dy);
    default:
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
}

// Decides on the in-plane axis where the two points differ most. For a = (0, 0, 0), b = (3, -5, 1)
// and kXY the differences are -3 and 5, so y decides and the result is +1. On equal differences z
// wins in YZ and ZX, and y in XY.
int32_t sideOf(const double (&a)[3], const double (&b)[3], int32_t code)
{
    double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    double ad[3] = {std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])};
    int32_t axis;
    switch (code) {
    case Projection::kYZ:
        axis = ad[2] >= ad[1] ? 2 : 1;
        break;
    case Projection::kZX:
        axis = ad[2] >= ad[0] ? 2 : 0;
        break;
    case Projection::kXY:
        axis = ad[1] >= ad[0] ? 1 : 0;
        break;
    default:
        if (ad[0] >= ad[1] && ad[0] >= ad[2])
            axis = 0;
        else if (ad[1] > ad[0] && ad[1] >= ad[2])
            axis = 1;
        else
            axis = 2;
        break;
    }
    return d[axis] >= 0.0 ? 1 : -1;
}

// Form is the largest distance of an uncompensated hit from the mean, less the tip radius where
// there is one. Starting at zero, it cannot become negative when the hits lie closer than their
// radius.
template <class T>
void FitPointTix<T>::formAndMaterial(const T (&mean)[3], T& form, int32_t& material)
{
    form = 0;
    int32_t n = 0;
    int32_t sideSum = 0;
    const ProbeTip* lastTip = nullptr;
    T radius = 0;
    T q[3];
    count();
    while (nextPosition(q)) {
        CountPtr<ProbeTip> tip = mCurrent.getTip();
        const ProbeTip* raw = tip.isValid() ? &*tip : nullptr;
        if (raw != lastTip || n == 0) {
            lastTip = raw;
            radius = raw != nullptr ? raw->getMajorRadius() : 0.0;
        }
        T d = distanceInProjection(q, mean, mProjectionCode);
        if (radius > 0) {
            d -= radius;
            // Hits without a radius count towards form but have no vote on the material side.
            ++n;
            sideSum += sideOf(mean, q, mProjectionCode);
        }
        if (d > form)
            form = d;
    }
    material = 0;
    // Material is set just for a clear majority, otherwise it stays 0. With 8 voting hits the
    // limit is 6, so 7 against 1 (sum 6) is undecided and 8 against 0 decides. Without votes 0 > 0
    // fails as well.
    if (std::abs(sideSum) > (3 * n) / 4)
        material = sideSum > 0 ? MathFeat::kMaterialOutside : MathFeat::kMaterialInside;
}

template <class T>
int32_t FitPointTix<T>::fit(const Projection& projection, MathPoint& result, const CountPtr<ProbedPointList>& points)
{
    mResult = &result;
    // A plain pointer is enough here because the caller's CountPtr holds the list for the whole
    // call.
    mPoints = &*points;
    mPoints->bindIterator(mIterator);
    mCompensate = !mPoints->allRadiiZero();
    // The walks below depend on the compensation flag, the projection code and a cleared tip, so
    // these are set before meanAndFarthest; formAndMaterial then needs its mean.
    mLastTip = nullptr;
    mProjectionCode = projection.getCode();
    T mean[3];
    int32_t farthest;
    T form;
    int32_t material;
    meanAndFarthest(mean, farthest);
    formAndMaterial(mean, form, material);
    result.setProbedPoints(points);
    result.setPos(PosVec(mean[0], mean[1], mean[2]));
    result.setProjection(projection);
    result.setForm(form);
    result.traits().setExtremePoints(farthest, farthest);
    result.traits().setMaterial(material);
    return kFitOk;
}

template class FitPointTix<double>;

int32_t FitPoint(const Projection& projection, MathPoint& result, const CountPtr<ProbedPointList>& points)
{
    // An empty list returns before the result is touched.
    if (points->count() == 0)
        return kFitTooFew;
    FitPointTix<double> engine;
    return engine.fit(projection, result, points);
}

// ---- automatic projection ----------------------------------------------------------------

AutoProjectTix::AutoProjectTix(const CountPtr<ProbedPointList>& points) : mPoints(points)
{
    mPoints->bindIterator(mIterator);
}

void AutoProjectTix::reset() { mIterator.first(); }
int32_t AutoProjectTix::count() { return mPoints->count(); }

bool AutoProjectTix::nextPositionAndDirection(Vec3& position, Vec3& direction)
{
    if (!mIterator.get(mCurrent))
        return false;
    mIterator.next();
    const PosVec p = mCurrent.getPosition();
    const UnitVec u = mCurrent.getDirection();
    position.set(p.x(), p.y(), p.z());
    direction.set(u.x(), u.y(), u.z());
    return true;
}

// Consumes a whole hit and discards its direction, so a following nextDirection call belongs to
// the next hit.
bool AutoProjectTix::nextPosition(Vec3& position)
{
    Vec3 direction;
    return nextPositionAndDirection(position, direction);
}

bool AutoProjectTix::nextDirection(Vec3& direction)
{
    Vec3 position;
    return nextPositionAndDirection(position, direction);
}

int32_t AutoProjectTix::defaultProjection()
{
    // Outside full 3D this is a resolved plane, which makes ChooseProjection return at once
    // without looking at the hits.
    return gSystemConfig.isFull3D() ? FitSettings::systemProjection() : Projection::kXY;
}

int32_t AutoProjectTix::framePlane()
{
    CountPtr<RefFrame> frame;
    if (!findCurrentRefFrame(frame))
        return Projection::kXY;
    switch (frame->getPrime()) {
    case 1:
        return Projection::kZX;
    case 2:
        return Projection::kXY;
    default:
        return Projection::kYZ;
    }
}

void ChooseProjection(AutoProjectData& data, Projection& projection, Vec3& directionSum, double (&extents)[3])
{
    // These defaults are what the caller sees on an early return: a direction sum of (1, 0, 0) and
    // zero extents.
    projection.setCode(data.defaultProjection());
    directionSum.set(1.0, 0.0, 0.0);
    extents[0] = extents[1] = extents[2] = 0.0;
    if (projection.getCode() != Projection::kNone)
        return;
    int32_t n = data.count();
    if (n == 0) {
        projection.setCode(Projection::kXY);
        return;
    }
    // count() does not rewind here, so the reset is needed before the first read.
    data.reset();
    Vec3 p, u;
    data.nextPositionAndDirection(p, u);
    double d[3] = {std::fabs(u.x()), std::fabs(u.y()), std::fabs(u.z())};
    if (n == 1) {
        directionSum.set(d[0], d[1], d[2]);
        int32_t k = LargestComponentIndex(d);
        // Rows are the frame plane, columns the dominant probing axis. The frame plane is kept
        // when it contains that axis; otherwise a plane that does contain it is taken. In frame
        // plane XY, probing along x stays in XY while probing along z gives YZ.
        static const int32_t kTable[3][3] = {
            {Projection::kZX, Projection::kYZ, Projection::kYZ},
            {Projection::kZX, Projection::kXY, Projection::kZX},
            {Projection::kXY, Projection::kXY, Projection::kYZ},
        };
        int32_t f = data.framePlane();
        int32_t row = f == Projection::kYZ ? 0 : f == Projection::kZX ? 1 : 2;
        projection.setCode(kTable[row][k]);
        return;
    }
    // Starting both bounds at the first hit keeps lo <= hi, so a coordinate can pass just one of
    // them and the else-if is sufficient.
    double lo[3] = {p.x(), p.y(), p.z()};
    double hi[3] = {p.x(), p.y(), p.z()};
    while (data.nextPositionAndDirection(p, u)) {
        double c[3] = {p.x(), p.y(), p.z()};
        for (int i = 0; i < 3; ++i) {
            if (c[i] < lo[i])
                lo[i] = c[i];
            else if (c[i] > hi[i])
                hi[i] = c[i];
        }
        // Absolute values keep opposite probing directions, as on two facing sides, from
        // cancelling out.
        d[0] += std::fabs(u.x());
        d[1] += std::fabs(u.y());
        d[2] += std::fabs(u.z());
    }
    directionSum.set(d[0], d[1], d[2]);
    for (int i = 0; i < 3; ++i)
        extents[i] = hi[i] - lo[i];
    int32_t c = LargestComponentIndex(d);
    int32_t s = SmallestAbsComponentIndex(extents);
    int32_t e = LargestAbsComponentIndex(extents);
    int32_t code;
    if (e == c) {
        // Both name one axis: the plane drops the axis of the smallest extent.
        static const int32_t kDrop[3][3] = {
            {Projection::kZX, Projection::kZX, Projection::kXY},  // x: s is y -> ZX, s is z -> XY
            {Projection::kXY, Projection::kXY, Projection::kXY},  // y: s is x -> YZ
            {Projection::kYZ, Projection::kZX, Projection::kYZ},  // z: s is y -> ZX
        };
        code = kDrop[e][s];
        if (e == 1 && s == 0)
            code = Projection::kYZ;
    } else {
        // The axis indices add up to 3, so this is the axis that is neither the longest extent nor
        // the main probing direction. Extents (20, 1, 4) probed mostly along y give e = 0, c = 1,
        // other = 2 and thus XY.
        int32_t other = 3 - e - c;
        code = other == 0 ? Projection::kYZ : other == 1 ? Projection::kZX : Projection::kXY;
    }
    projection.setCode(code);
}

void AutoProject(Projection& projection, const CountPtr<ProbedPointList>& points, Vec3& directionSum,
                 double (&extents)[3])
{
    AutoProjectTix data(points);
    ChooseProjection(data, projection, directionSum, extents);
}

void AutoProject(Projection& projection, const CountPtr<ProbedPointList>& points)
{
    Vec3 directionSum;
    double extents[3];
    AutoProject(projection, points, directionSum, extents);
}
