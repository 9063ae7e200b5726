#pragma once
// A reference frame: a right-handed orthonormal coordinate system placed in machine ("world")
// coordinates by an origin and three unit vectors. The primary vector is the frame axis named by
// prime (0 X, 1 Y, 2 Z); the secondary and tertiary vectors follow it cyclically, so with prime
// 2 (the default) the secondary vector is X and the tertiary Y. The rotation R from frame to
// machine coordinates has the frame's X, Y and Z axes as its columns.
//
// Frames are shared through CountPtr by the frame maps and by every result that refers to one.
// gRefFrames holds the frames in use, keyed by id; frame 0 is the machine frame and frame 1 the
// initial part frame. gCurrentRefFrame is the id of the current frame in gRefFrames.

#include <cstdint>
#include <cstdio>

#include "containers/BTree.h"
#include "containers/CountPtr.h"
#include "containers/MapNode.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

class TokenFile;

class RefFrame {
public:
    RefFrame() = default;
    // The next frame of a coordinate-system change: the source's geometry, the source's id + 1.
    explicit RefFrame(const CountPtr<RefFrame>& source);
    RefFrame(const RefFrame&) = default;
    RefFrame& operator=(const RefFrame&) = default;

    // Geometry only; the saved flag and the id stay.
    void assign(const RefFrame& other);

    int32_t getPrime() const { return mPrime; }
    void setPrime(int32_t prime) { mPrime = prime; }
    int32_t getId() const { return mId; }
    void setId(int32_t id) { mId = id; }
    bool isSaved() const { return mSaved; }
    void setSaved(bool saved) { mSaved = saved; }
    const PosVec& getOrigin() const { return mPos; }
    void setOrigin(const PosVec& origin) { mPos = origin; }
    const UnitVec& getPrimary() const { return mPvec; }
    const UnitVec& getSecondary() const { return mSvec; }
    const UnitVec& getTertiary() const { return mTvec; }
    // For loaders and tests; the caller keeps the vectors orthonormal and right-handed.
    void setVectors(const UnitVec& primary, const UnitVec& secondary, const UnitVec& tertiary);

    bool load(TokenFile& file);
    bool save(TokenFile& file) const;

    void worldToFrame(PosVec& point) const;
    void frameToWorld(PosVec& point) const;
    void rotateToFrame(Data3& vector) const;
    void rotateToWorld(Data3& vector) const;
    void dirWorldToFrame(UnitVec& direction) const;
    void dirFrameToWorld(UnitVec& direction) const;
    // From this frame into the target; false, the value untouched, for an empty target.
    bool convertPos(PosVec& point, const CountPtr<RefFrame>& target) const;
    bool convertDir(UnitVec& direction, const CountPtr<RefFrame>& target) const;

    // False, outputs untouched, when prime is out of range.
    bool getAxesInOrder(UnitVec& x, UnitVec& y, UnitVec& z) const;
    void getRotationRows(Vec3& a, Vec3& b, Vec3& c) const;
    void getRotationMatrix(double matrix[9]) const;

    bool equals(const RefFrame& other) const;
    bool differs(const RefFrame& other) const { return !equals(other); }
    bool operator==(const RefFrame& other) const { return equals(other); }
    bool operator!=(const RefFrame& other) const { return !equals(other); }
    bool isRelabelled(const RefFrame& other) const;
    bool samePrimary(const RefFrame& other) const;
    bool sameSecondary(const RefFrame& other) const;
    bool sameTertiary(const RefFrame& other) const;
    bool isAxisTilted(int32_t axis) const;
    bool isPrimaryTilted() const;
    bool isSecondaryTilted() const;
    bool hasXOrigin() const { return mPos.x() != 0.0; }
    bool hasYOrigin() const { return mPos.y() != 0.0; }
    bool hasZOrigin() const { return mPos.z() != 0.0; }
    bool hasXYOrigin() const { return !mPos.isZero() && mPos.x() != 0.0 && mPos.y() != 0.0; }

    // Direction codes 0..5 (+X, +Y, +Z, -X, -Y, -Z); 6 (from the feature) is refused.
    bool alignPrimary(const UnitVec& direction, int32_t code);
    // Planes: 0 the frame's XY, 1 its YZ, 2 its ZX.
    bool alignSecondary(const UnitVec& direction, int32_t plane);
    bool rotate(const UnitVec& direction, int32_t plane);
    // Axis-set codes 0..6 (X, Y, Z, XY, YZ, ZX, XYZ).
    bool zeroAt(const PosVec& point, int32_t code);

    void dumpToFile(std::FILE* file) const;
    void dumpToLog() const;

private:
    PosVec mPos;
    UnitVec mPvec{0.0, 0.0, 1.0};
    UnitVec mSvec{1.0, 0.0, 0.0};
    UnitVec mTvec{0.0, 1.0, 0.0};
    int32_t mPrime = 2;
    bool mSaved = false;
    int32_t mId = 0;
};

using RefFramePtr = CountPtr<RefFrame>;
using RefFrameMap = BTree<MapNode<long, CountPtr<RefFrame>>>;

extern RefFrameMap gRefFrames;
extern RefFrameMap gPalletRefFrames;
extern RefFrameMap gProgramRefFrames;
extern int32_t gCurrentRefFrame;

// gCurrentRefFrame looked up in gRefFrames; false, out untouched, when it is not there.
bool findCurrentRefFrame(CountPtr<RefFrame>& out);
// The largest id in the map; -1 for an empty map.
long largestRefFrameId(const RefFrameMap& map);
// Puts frames 0 and 1 into gRefFrames and makes 1 current, as at start-up.
void installStartupRefFrames();

// The part-program section "ReferenceFrames" (with "PalletReferenceFrames" nested); the last frame
// read is made current, which the caller hands on to the board's part following.
bool saveReferenceFrames(TokenFile& file);
bool loadReferenceFrames(TokenFile& file);
