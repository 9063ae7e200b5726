/*
 * Converts points and directions between machine coordinates and reference frames, and aligns,
 * rotates or re-zeroes a frame. The conversions rest on getAxesInOrder, which sorts the primary,
 * secondary and tertiary vectors into X, Y and Z by mPrime. Points are shifted and turned,
 * directions only turned, and a change from one frame to another passes through machine
 * coordinates. The aligning methods keep the three vectors right-handed by rebuilding them with
 * cross products. The frame maps and the current id are global state, which
 * installStartupRefFrames resets for gRefFrames.
 */
#include "geometry/core/RefFrame.h"

#include <cmath>

#include "containers/CountPtr.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"

RefFrameMap gRefFrames;
RefFrameMap gPalletRefFrames;
RefFrameMap gProgramRefFrames;
// Names a key, not a frame: findCurrentRefFrame returns false until a frame is stored under 1.
int32_t gCurrentRefFrame = 1;

namespace {

// Applied to dot products and components of unit vectors, so it is roughly an angle in radians. At
// 1e-14 it leaves room for little more than rounding: a direction 1e-12 out of a plane is refused.
constexpr double kAlignTolerance = 1e-14;

const UnitVec kMachineAxes[3] = {UnitVec(1.0, 0.0, 0.0), UnitVec(0.0, 1.0, 0.0), UnitVec(0.0, 0.0, 1.0)};

// On a tie the lower index wins, so (0, 0, 1) gives 0.
int32_t smallestComponent(const Data3& v)
{
    double a[3] = {std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z())};
    int32_t k = 0;
    for (int32_t i = 1; i < 3; ++i)
        if (a[i] < a[k])
            k = i;
    return k;
}

// Whether a direction lies in a coordinate plane of the frame, given in frame coordinates.
bool liesInFramePlane(const Data3& q) { return std::fabs(q.getComponent(smallestComponent(q))) <= kAlignTolerance; }

void logVector(const char* label, const Data3& v) { gOtLog << label << v.x() << " " << v.y() << " " << v.z() << '\n'; }

}  // namespace

// An empty source leaves the default frame with id 0. The saved flag is copied here because assign
// takes over geometry only.
RefFrame::RefFrame(const CountPtr<RefFrame>& source)
{
    if (source.isValid()) {
        assign(*source);
        mSaved = source->mSaved;
        mId = source->mId + 1;
    }
    logLine("refframe initialized from existing ptr");
}

void RefFrame::assign(const RefFrame& other)
{
    mPos = other.mPos;
    mPvec = other.mPvec;
    mPrime = other.mPrime;
    mSvec = other.mSvec;
    mTvec = other.mTvec;
}

void RefFrame::setVectors(const UnitVec& primary, const UnitVec& secondary, const UnitVec& tertiary)
{
    mPvec = primary;
    mSvec = secondary;
    mTvec = tertiary;
}

// The roles follow the axes cyclically, which keeps X cross Y equal to Z for each prime. With
// prime 1 the primary is Y, the secondary Z and the tertiary X.
bool RefFrame::getAxesInOrder(UnitVec& x, UnitVec& y, UnitVec& z) const
{
    switch (mPrime) {
    case 0:
        x = mPvec;
        y = mSvec;
        z = mTvec;
        return true;
    case 1:
        x = mTvec;
        y = mPvec;
        z = mSvec;
        return true;
    case 2:
        x = mSvec;
        y = mTvec;
        z = mPvec;
        return true;
    default:
        logLine("error in m_whichIsPrimary. Illegal value");
        return false;
    }
}

void RefFrame::rotateToFrame(Data3& vector) const
{
    UnitVec x, y, z;
    if (!getAxesInOrder(x, y, z))
        return;
    // The axes are orthonormal, so the dot products apply the inverse of the rotation without
    // inverting a matrix. All three are computed before set changes the vector.
    vector.set(x.dot(vector), y.dot(vector), z.dot(vector));
}

void RefFrame::rotateToWorld(Data3& vector) const
{
    UnitVec x, y, z;
    if (!getAxesInOrder(x, y, z))
        return;
    double px = vector.x(), py = vector.y(), pz = vector.z();
    // Sums the axes weighted by the frame coordinates. If the frame's X axis is (0, 1, 0) in the
    // machine, the frame vector (2, 0, 0) becomes (0, 2, 0).
    vector.set(x.x() * px + y.x() * py + z.x() * pz, x.y() * px + y.y() * py + z.y() * pz,
               x.z() * px + y.z() * py + z.z() * pz);
}

void RefFrame::worldToFrame(PosVec& point) const
{
    // The origin is held in machine coordinates, so it must come off before the rotation;
    // frameToWorld undoes the two steps in reverse order. With origin (10, 0, 0) and unturned
    // axes, machine point (12, 0, 0) becomes (2, 0, 0).
    point -= mPos;
    rotateToFrame(point);
}

void RefFrame::frameToWorld(PosVec& point) const
{
    rotateToWorld(point);
    point += mPos;
}

void RefFrame::dirWorldToFrame(UnitVec& direction) const
{
    // The origin plays no part for a direction. The work is done on a plain vector and normalized
    // afterwards, so rounding in the rotation does not build up over repeated conversions.
    Data3 v(direction);
    rotateToFrame(v);
    direction.assignNormalized(v);
}

void RefFrame::dirFrameToWorld(UnitVec& direction) const
{
    Data3 v(direction);
    rotateToWorld(v);
    direction.assignNormalized(v);
}

bool RefFrame::convertPos(PosVec& point, const CountPtr<RefFrame>& target) const
{
    // Checked before the first step, as the point would otherwise be left in machine coordinates.
    if (!target.isValid())
        return false;
    frameToWorld(point);
    target->worldToFrame(point);
    return true;
}

bool RefFrame::convertDir(UnitVec& direction, const CountPtr<RefFrame>& target) const
{
    if (!target.isValid())
        return false;
    dirFrameToWorld(direction);
    target->dirWorldToFrame(direction);
    return true;
}

void RefFrame::getRotationRows(Vec3& a, Vec3& b, Vec3& c) const
{
    UnitVec x, y, z;
    if (!getAxesInOrder(x, y, z))
        return;
    // Each row takes one machine component from all three axes, which makes the axes the columns.
    a.set(x.x(), y.x(), z.x());
    b.set(x.y(), y.y(), z.y());
    c.set(x.z(), y.z(), z.z());
}

void RefFrame::getRotationMatrix(double matrix[9]) const
{
    Vec3 rows[3];
    getRotationRows(rows[0], rows[1], rows[2]);
    for (int32_t r = 0; r < 3; ++r) {
        matrix[r * 3] = rows[r].x();
        matrix[r * 3 + 1] = rows[r].y();
        matrix[r * 3 + 2] = rows[r].z();
    }
}

bool RefFrame::equals(const RefFrame& other) const
{
    // The tertiary vector is not compared, since it follows from the other two in a right-handed
    // frame. The id and the saved flag do not count either.
    return mPos.equals(other.mPos) && mPvec.equals(other.mPvec) && mSvec.equals(other.mSvec) && mPrime == other.mPrime;
}

// True when the same axes seem to carry other roles. If the other frame has prime 2, this one may
// have prime 0 with the other's secondary as its primary, or prime 1 with the other's tertiary.
// One vector is compared; the rest is taken to follow from the cyclic order.
bool RefFrame::isRelabelled(const RefFrame& other) const
{
    if (mPrime == other.mPrime)
        return false;
    int32_t a = other.mPrime;
    if (mPvec.equals(other.mSvec) && mPrime == (a + 1) % 3)
        return true;
    return mPvec.equals(other.mTvec) && mPrime == (a + 2) % 3;
}

bool RefFrame::samePrimary(const RefFrame& other) const { return mPvec.equals(other.mPvec) || isRelabelled(other); }

bool RefFrame::sameSecondary(const RefFrame& other) const { return mSvec.equals(other.mSvec) || isRelabelled(other); }

bool RefFrame::sameTertiary(const RefFrame& other) const { return mTvec.equals(other.mTvec) || isRelabelled(other); }

bool RefFrame::isAxisTilted(int32_t axis) const
{
    if (axis < 0 || axis > 2)
        return false;
    UnitVec axes[3];
    if (!getAxesInOrder(axes[0], axes[1], axes[2]))
        return false;
    // A reversed axis counts as tilted as well: (0, 0, -1) differs from machine Z.
    return !axes[axis].equals(kMachineAxes[axis]);
}

bool RefFrame::isPrimaryTilted() const { return isAxisTilted(mPrime); }

bool RefFrame::isSecondaryTilted() const { return isAxisTilted((mPrime + 1) % 3); }

bool RefFrame::alignPrimary(const UnitVec& direction, int32_t code)
{
    if (code == 6)
        return false;
    if (code < 0 || code > 6) {
        logLine("Unknown primary alignment direction");
        return false;
    }
    // Opposite directions share an axis: codes 1 and 4 both give Y. The sign of the code is not
    // applied; the direction is stored as it is passed.
    int32_t prime = code % 3;
    UnitVec pvec = mPvec, svec = mSvec, tvec = mTvec;
    // The new tertiary axis is the one two places after the new primary, so its vector is fetched
    // from the role that held it. Going from prime 2 to prime 0, the tertiary becomes Z, which was
    // the old primary.
    if (prime == (mPrime + 1) % 3)
        tvec = mPvec;
    else if (prime == (mPrime + 2) % 3)
        tvec = mSvec;
    // A direction along the kept tertiary vector leaves no plane to build on; refuse it rather
    // than leave the frame half changed.
    try {
        pvec = direction;
        // The secondary is built square to the kept tertiary and the new primary. The second
        // product then squares up the tertiary, which need not have been orthogonal to the new
        // direction.
        svec.assignNormalized(Vec3().cross(tvec, pvec));
        tvec.assignNormalized(Vec3().cross(pvec, svec));
    } catch (const Error&) {
        logLine("Primary alignment failed: direction along the tertiary axis");
        return false;
    }
    mPrime = prime;
    mPvec = pvec;
    mSvec = svec;
    mTvec = tvec;
    logLine("Primary alignment successful");
    return true;
}

bool RefFrame::alignSecondary(const UnitVec& direction, int32_t plane)
{
    if (plane < 0 || plane > 2)
        return false;
    Data3 q(direction);
    rotateToFrame(q);
    if (!liesInFramePlane(q))
        return false;
    // In full 3D a frame with Z as primary can switch to the normal of the chosen plane. Plane 1
    // (YZ) makes X primary, held by the secondary vector while prime is 2; plane 2 (ZX) makes Y
    // primary, held by the tertiary.
    if (gSystemConfig.isFull3D() && mPrime == 2) {
        if (plane == 1) {
            mPrime = 0;
            mPvec = mSvec;
        } else if (plane == 2) {
            mPrime = 1;
            mPvec = mTvec;
        }
    }
    gOtLog << "m_whichIsPrimary after autofill " << static_cast<int>(mPrime) << '\n';
    logVector("m_primaryUVec: ", mPvec);
    logVector("Secondary sent: ", direction);
    // The direction is stored as the secondary vector unaltered, so it has to be square to the
    // primary already for the frame to stay orthonormal.
    if (std::fabs(mPvec.dot(direction)) > kAlignTolerance) {
        logLine("secondary vector is not orthogonal to the primary");
        return false;
    }
    // The components were taken before a possible switch of the primary, but their indices name
    // frame axes and so can still be compared with mPrime.
    if (q.largestComponent() == mPrime) {
        logLine("Must skew on primary workplane");
        return false;
    }
    mSvec = direction;
    mTvec.assignNormalized(Vec3().cross(mPvec, mSvec));
    return true;
}

bool RefFrame::rotate(const UnitVec& direction, int32_t plane)
{
    logLine("In rotate");
    Data3 q(direction);
    rotateToFrame(q);
    if (!liesInFramePlane(q))
        return false;
    // The axis normal to each plane: Z for XY, X for YZ, Y for ZX. A direction in the plane has no
    // component along it.
    const int32_t normalIndex[3] = {2, 0, 1};
    if (plane < 0 || plane > 2 || std::fabs(q.getComponent(normalIndex[plane])) > kAlignTolerance)
        return false;
    double dp = mPvec.dot(direction), ds = mSvec.dot(direction), dt = mTvec.dot(direction);
    gOtLog << "Needs further logic.  dp = " << dp << " ds = " << ds << " dt = " << dt << '\n';
    // (prime, plane) pairs in which d replaces the secondary, the tertiary or the primary.
    auto is = [&](int32_t a, int32_t b, int32_t c) {
        return (mPrime == 2 && plane == a) || (mPrime == 0 && plane == b) || (mPrime == 1 && plane == c);
    };
    // Working on copies keeps the frame unchanged if a cross product cannot be normalized.
    UnitVec pvec = mPvec, svec = mSvec, tvec = mTvec;
    try {
        // The plane's normal is the primary here, so the frame turns about it. With prime 2, plane
        // 0, unturned axes and direction (0, 1, 0), the secondary becomes (0, 1, 0) and the
        // tertiary (-1, 0, 0): a quarter turn about Z.
        if (std::fabs(dp) < kAlignTolerance && is(0, 1, 2)) {
            svec = direction;
            tvec.assignNormalized(Vec3().cross(pvec, svec));
        } else if (std::fabs(ds) < kAlignTolerance && is(1, 2, 0)) {
            tvec = direction;
            pvec.assignNormalized(Vec3().cross(svec, tvec));
        } else if (std::fabs(dt) < kAlignTolerance) {
            if (is(2, 0, 1))
                pvec = direction;
            svec.assignNormalized(Vec3().cross(tvec, pvec));
        } else {
            return false;
        }
    } catch (const Error&) {
        return false;
    }
    mPvec = pvec;
    mSvec = svec;
    mTvec = tvec;
    return true;
}

bool RefFrame::zeroAt(const PosVec& point, int32_t code)
{
    // Bits x 1, y 2, z 4 per axis-set code.
    static const int32_t kAxes[7] = {1, 2, 4, 3, 6, 5, 7};
    if (code < 0 || code >= 7)
        return false;
    int32_t axes = kAxes[code];
    // Axes whose bit is clear keep their old origin. Code 5 maps to 5, which is 1 + 4, so X and Z
    // come from the point and Y stays. The components are those of mPos, along the machine axes
    // even in a turned frame.
    mPos.set(axes & 1 ? point.x() : mPos.x(), axes & 2 ? point.y() : mPos.y(), axes & 4 ? point.z() : mPos.z());
    logLine("Zero successful");
    return true;
}

void RefFrame::dumpToFile(std::FILE* file) const
{
    std::fprintf(file, "Zero pos      = %.10lf, %.10lf, %.10lf\n", mPos.x(), mPos.y(), mPos.z());
    std::fprintf(file, "primary vec   = %.10lf, %.10lf, %.10lf\n", mPvec.x(), mPvec.y(), mPvec.z());
    std::fprintf(file, "secondary vec = %.10lf, %.10lf, %.10lf\n", mSvec.x(), mSvec.y(), mSvec.z());
    std::fprintf(file, "primary axis is: %d\n", static_cast<int>(mPrime));
    std::fprintf(file, "Id = %ld\n", static_cast<long>(mId));
    std::fprintf(file, mSaved ? "Saved\n" : "Temporary\n");
}

void RefFrame::dumpToLog() const
{
    logVector("Zero pos      = ", mPos);
    logVector("Primary       = ", mPvec);
    logVector("Secondary     = ", mSvec);
    logVector("Tertiary      = ", mTvec);
    gOtLog << "primary axis is: " << static_cast<int>(mPrime) << '\n';
    logLine(mSaved ? "Saved" : "Temporary");
}

bool findCurrentRefFrame(CountPtr<RefFrame>& out)
{
    CountPtr<RefFrame> frame;
    // An entry holding an empty pointer is treated like a missing one, so a true result means that
    // out can be dereferenced.
    if (!gRefFrames.find(static_cast<long>(gCurrentRefFrame), frame) || !frame.isValid())
        return false;
    out = frame;
    return true;
}

namespace {

bool noteLargest(MapNode<long, CountPtr<RefFrame>>* node, void* userData)
{
    long& largest = *static_cast<long*>(userData);
    if (node->mKey > largest)
        largest = node->mKey;
    // True at every node, since the largest key is known only after the whole map has been
    // visited.
    return true;
}

}  // namespace

long largestRefFrameId(const RefFrameMap& map)
{
    long largest = -1;
    // The iterator is built from a non-const map, hence the cast; noteLargest only reads the keys.
    RefFrameMap::Iterator it(const_cast<RefFrameMap&>(map));
    it.forEach(noteLargest, &largest);
    return largest;
}

void installStartupRefFrames()
{
    gRefFrames.removeAll();
    CountPtr<RefFrame> machine(new RefFrame);
    gRefFrames.insert(0L, machine);
    // Copying the machine frame gives the part frame id 0 + 1, which matches its key. It is a
    // separate object, so aligning the part frame leaves frame 0 alone.
    CountPtr<RefFrame> part(new RefFrame(machine));
    gRefFrames.insert(1L, part);
    gCurrentRefFrame = 1;
}
