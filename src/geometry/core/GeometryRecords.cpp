// The token-stream records of the geometry: "RefFrame", "ProbedPt", "ProbedPointList",
// "MathFeat", and the part-program sections of the frames. Part programs come from the USB
// drive, so codes, axis choices and frame ids are checked as they are read.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "containers/CountPtr.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/ProbedPt.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/ResultRecordValues.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "storage/TokenFile.h"

namespace {

// Puts the number together low byte first: 2C 01 00 00 gives 300 and FF FF FF FF gives -1. The
// bytes are widened to unsigned before the shift, since b[3] << 24 in plain int could run into the
// sign bit. After a failed read out keeps its value.
bool readI32(TokenFile& file, const char* name, int32_t& out)
{
    uint8_t b[4];
    if (!file.read(name, b, 4))
        return false;
    out = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool readBool(TokenFile& file, const char* name, bool& out)
{
    uint8_t b;
    if (!file.read(name, &b, 1))
        return false;
    out = b != 0;
    return true;
}

bool readF64(TokenFile& file, const char* name, double& out) { return records::readDouble(file, name, out); }

// A direction of zero length cannot be normalised; such a record is refused.
bool readDirection(TokenFile& file, const char* name, UnitVec& out)
{
    // The loaders chain their reads with && and expect false on failure, so the exception from the
    // vector read is turned into false here and does not leave the load.
    try {
        return file.readUnitVec(name, out);
    } catch (const Error&) {
        gOtLog << "bad direction in record: " << name << '\n';
        return false;
    }
}

constexpr int32_t kMaxParents = 9999;

bool refuse(const char* what)
{
    gOtLog << "**** ERROR **** " << what << '\n';
    return false;
}

}  // namespace

bool RefFrame::load(TokenFile& file)
{
    TokenScope scope(file, "RefFrame");
    if (!scope.entered())
        return false;
    // The record goes into locals first. The members change only after the checks below have
    // passed, so a refused record leaves the frame as it was.
    PosVec pos;
    UnitVec pvec, svec, tvec;
    int32_t prime = 0, id = 0;
    bool saved = false;
    if (!file.readPosVec("pos", pos) || !readDirection(file, "pvec", pvec) || !readDirection(file, "svec", svec) ||
        !readDirection(file, "tvec", tvec) || !readI32(file, "prime", prime) || !readBool(file, "vol", saved) ||
        !readI32(file, "id", id))
        return false;
    if (prime < 0 || prime > 2)
        return refuse("RefFrame: primary axis out of range");
    if (id < 0)
        return refuse("RefFrame: negative id");
    // A damaged frame would turn every position through it.
    constexpr double kSquareness = 1e-9;
    // Unit length comes from the direction reads; here the three pairs are tested for right
    // angles. The dot product of unit vectors is the cosine of the angle between them, so an axis
    // leaning by a millionth of a radian gives about 1e-6 and is refused.
    if (std::fabs(pvec.dot(svec)) > kSquareness || std::fabs(svec.dot(tvec)) > kSquareness ||
        std::fabs(tvec.dot(pvec)) > kSquareness)
        return refuse("RefFrame: axes not orthonormal");
    mPos = pos;
    mPvec = pvec;
    mSvec = svec;
    mTvec = tvec;
    mPrime = prime;
    mSaved = saved;
    mId = id;
    return true;
}

bool RefFrame::save(TokenFile& file) const
{
    TokenScope scope(file, "RefFrame");
    return scope.entered() && file.writePosVec("pos", mPos) && file.writeUnitVec("pvec", mPvec) &&
           file.writeUnitVec("svec", mSvec) && file.writeUnitVec("tvec", mTvec) && file.writeInt("prime", mPrime) &&
           file.writeInt("vol", mSaved) && file.writeInt("id", mId);
}

bool ProbedPt::load(TokenFile& file)
{
    TokenScope scope(file, "ProbedPt");
    if (!scope.entered())
        return false;
    int32_t id = 0;
    PosVec position;
    UnitVec direction;
    // One token holds kGradCount 32-bit values, four bytes each, low byte first: entry 1 takes
    // bytes 4 to 7.
    uint8_t grad[4 * kGradCount];
    if (!readI32(file, "id", id) || !file.readPosVec("pos", position) || !readDirection(file, "dir", direction) ||
        !file.read("grad", grad, sizeof grad))
        return false;
    mId = id;
    mPosition = position;
    mDirection = direction;
    for (int32_t i = 0; i < kGradCount; ++i) {
        const uint8_t* b = grad + 4 * i;
        mGrad[i] =
            static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    return true;
}

bool ProbedPt::save(TokenFile& file) const
{
    TokenScope scope(file, "ProbedPt");
    uint8_t grad[4 * kGradCount];
    for (int32_t i = 0; i < kGradCount; ++i) {
        // Shifting an unsigned copy keeps negative values well defined: -1 gives four FF bytes and
        // 300 gives 2C 01 00 00, which load puts together again.
        uint32_t v = static_cast<uint32_t>(mGrad[i]);
        for (int32_t k = 0; k < 4; ++k)
            grad[4 * i + k] = uint8_t(v >> (8 * k));
    }
    return scope.entered() && file.writeInt("id", mId) && file.writePosVec("pos", mPosition) &&
           file.writeUnitVec("dir", mDirection) && file.write("grad", grad, sizeof grad);
}

bool ProbedPointList::loadSequence(TokenFile& file, ProbedPtQueue& sequence, const CountPtr<ProbeTip>& tip)
{
    TokenScope scope(file, "ProbedPointList");
    if (!scope.entered())
        return false;
    // Cleared after the section is entered, so a missing section leaves the old points in place,
    // while a later failure leaves the points read up to then.
    sequence.removeAll();
    int32_t count = 0;
    if (!readI32(file, "count", count))
        return false;
    if (count < 0)
        return refuse("ProbedPointList: negative count");
    for (int32_t i = 0; i < count; ++i) {
        ProbedPt point;
        if (!point.load(file))
            return false;
        // A point's record carries no tip, so the caller's tip is set on each point before it is
        // appended.
        point.setTip(tip);
        sequence.append(point);
    }
    return true;
}

bool ProbedPointList::saveSequence(TokenFile& file, const ProbedPtQueue& sequence)
{
    TokenScope scope(file, "ProbedPointList");
    if (!scope.entered() || !file.writeInt("count", sequence.count()))
        return false;
    ProbedPt point;
    // getPos doubles as the end test: it fills point and returns false once the walk has run past
    // the last node. An empty sequence writes just its count of 0.
    for (ProbedPtQueue::Node* node = sequence.firstPos(); sequence.getPos(node, point); node = sequence.nextPos(node))
        if (!point.save(file))
            return false;
    return true;
}

bool ProbedPointList::load(TokenFile& file)
{
    mChanged = true;
    CountPtr<ProbeTip> tip(new ProbeTip);
    // Both sections have the name ProbedPointList, so their order alone tells them apart: mPoints
    // first, then mSavedPoints, as in save. The points of both share the one new tip.
    return loadSequence(file, mPoints, tip) && loadSequence(file, mSavedPoints, tip);
}

bool ProbedPointList::save(TokenFile& file) const
{
    return saveSequence(file, mPoints) && saveSequence(file, mSavedPoints);
}

namespace {

// Results store frame ids, not frames, so gRefFrames must be filled, as loadReferenceFrames does,
// before a result is loaded. An entry whose pointer is empty counts as not found.
bool findFrame(int32_t id, CountPtr<RefFrame>& out)
{
    if (gRefFrames.find(static_cast<long>(id), out) && out.isValid())
        return true;
    gOtLog << "**** ERROR **** MathFeat: no frame with id " << static_cast<int>(id) << '\n';
    return false;
}

}  // namespace

// Many values go straight into the members, unlike in RefFrame::load, so after false the object
// can hold part of the record.
bool MathFeat::load(TokenFile& file)
{
    TokenScope scope(file, "MathFeat");
    if (!scope.entered())
        return false;
    int32_t projection = 0;
    if (!readI32(file, "proj", projection))
        return false;
    if (projection < Projection::k3D || projection > Projection::kNone)
        return refuse("MathFeat: projection code out of range");
    mProjection = projection;
    // The kind is the class's own: a record of another kind would be written back as that kind.
    int32_t type = 0;
    if (!readF64(file, "form", mForm) || !readF64(file, "sigma", mSigma) || !readI32(file, "type", type))
        return false;
    if (type != getType()) {
        gOtLog << "**** ERROR **** MathFeat: type " << static_cast<int>(type) << " is not the record's kind "
               << static_cast<int>(getType()) << '\n';
        return false;
    }
    if (!readBool(file, "lin", mTraits.mLinear) || !readBool(file, "rad", mTraits.mHasRadius) ||
        !readBool(file, "pos", mTraits.mPositional) || !readBool(file, "used", mTraits.mUsed) ||
        !readI32(file, "mat", mTraits.mMaterial) || !readI32(file, "win", mTraits.mExtremeIn) ||
        !readI32(file, "wout", mTraits.mExtremeOut) || !readBool(file, "lock", mTraits.mLocked))
        return false;
    int32_t ids[3];
    // The three lookups finish before a frame is assigned, so an unknown id leaves the three frame
    // pointers as they were. The key order did, pid, mid matches the assignments below.
    CountPtr<RefFrame> frames[3];
    const char* keys[3] = {"did", "pid", "mid"};
    for (int32_t i = 0; i < 3; ++i)
        if (!readI32(file, keys[i], ids[i]) || !findFrame(ids[i], frames[i]))
            return false;
    mRefFrame = frames[0];
    mPreviousFrame = frames[1];
    mMeasureFrame = frames[2];
    if (!readI32(file, "uid", mTraits.mUcsIndex))
        return false;
    // A new list is made even when the record has no points, so mPoints is valid after a load.
    // Another holder of the old list keeps its points.
    mPoints = new ProbedPointList;
    bool hasPoints = false;
    if (!readBool(file, "ptListValid", hasPoints) || (hasPoints && !mPoints->load(file)))
        return false;
    int32_t parents = 0;
    if (!readI32(file, "nParents", parents))
        return false;
    if (parents < 0)
        return refuse("MathFeat: negative parent count");
    // No feature has more parents than the feature list holds features.
    if (parents > kMaxParents)
        return refuse("MathFeat: parent count out of range");
    if (parents == 0)
        return true;
    mParentNames = new ParentNameList;
    for (int32_t i = 0; i < parents; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Str%d", static_cast<int>(i));
        String name;
        if (!file.readString(key, name))
            return false;
        mParentNames->append(CountPtr<String>(new String(name)));
    }
    return true;
}

bool MathFeat::save(TokenFile& file) const
{
    // Checked before the section is opened, so a refused result writes nothing. The three ids are
    // needed because load refuses a record whose frame it cannot find.
    if (!mRefFrame.isValid() || !mPreviousFrame.isValid() || !mMeasureFrame.isValid())
        return refuse("MathFeat: result without frames not saved");
    TokenScope scope(file, "MathFeat");
    if (!scope.entered() || !file.writeInt("proj", mProjection) || !file.writeInt("form", mForm) ||
        !file.writeInt("sigma", mSigma) || !file.writeInt("type", mType) || !file.writeInt("lin", mTraits.mLinear) ||
        !file.writeInt("rad", mTraits.mHasRadius) || !file.writeInt("pos", mTraits.mPositional) ||
        !file.writeInt("used", mTraits.mUsed) || !file.writeInt("mat", mTraits.mMaterial) ||
        !file.writeInt("win", mTraits.mExtremeIn) || !file.writeInt("wout", mTraits.mExtremeOut) ||
        !file.writeInt("lock", mTraits.mLocked) || !file.writeInt("did", mRefFrame->getId()) ||
        !file.writeInt("pid", mPreviousFrame->getId()) || !file.writeInt("mid", mMeasureFrame->getId()) ||
        !file.writeInt("uid", mTraits.mUcsIndex) || !file.writeInt("ptListValid", mPoints.isValid()))
        return false;
    if (mPoints.isValid() && !mPoints->save(file))
        return false;
    int32_t parents = mParentNames.isValid() ? mParentNames->count() : 0;
    if (!file.writeInt("nParents", parents))
        return false;
    int32_t written = 0;
    if (mParentNames.isValid()) {
        CountPtr<String> name;
        for (ParentNameList::Node* node = mParentNames->firstPos(); mParentNames->getPos(node, name);
             node = mParentNames->nextPos(node)) {
            char key[16];
            std::snprintf(key, sizeof key, "Str%d", static_cast<int>(written));
            if (!name.isValid() || !file.writeString(key, *name))
                return false;
            ++written;
        }
    }
    // The count was written before the names, so the two must agree or a reader would look for the
    // wrong number of Str keys.
    return written == parents;
}

namespace {

// Carries the file and the outcome through the void pointer of forEach. saveFrameMap takes its
// result from mOk, as it does not look at what forEach returns.
struct FrameWriter {
    TokenFile* mFile;
    bool mOk;
};

bool writeFrame(CountPtr<RefFrame>* frame, void* userData)
{
    FrameWriter& writer = *static_cast<FrameWriter*>(userData);
    // An empty pointer fails the save: the count already written includes its entry, so skipping
    // it would leave the reader one frame short.
    if (!frame->isValid() || !(*frame)->save(*writer.mFile)) {
        writer.mOk = false;
        return false;
    }
    return true;
}

// Frames present, in ascending id; the reader takes each frame's own id.
bool saveFrameMap(TokenFile& file, RefFrameMap& map)
{
    FrameWriter writer{&file, true};
    if (!file.writeInt("count", static_cast<int32_t>(map.count())))
        return false;
    map.forEach(writeFrame, &writer);
    return writer.mOk;
}

bool readFrameInto(TokenFile& file, RefFrameMap& map, CountPtr<RefFrame>& out)
{
    CountPtr<RefFrame> frame(new RefFrame);
    if (!frame->load(file))
        return false;
    CountPtr<RefFrame> existing;
    if (map.find(static_cast<long>(frame->getId()), existing))
        return refuse("RefFrame: id read twice");
    out = frame;
    return map.insert(static_cast<long>(frame->getId()), frame);
}

}  // namespace

bool saveReferenceFrames(TokenFile& file)
{
    TokenScope scope(file, "ReferenceFrames");
    if (!scope.entered() || !saveFrameMap(file, gRefFrames))
        return false;
    // Opened while the first scope is still alive, so the pallet section lies inside
    // ReferenceFrames; loadReferenceFrames enters them in the same nesting.
    TokenScope pallet(file, "PalletReferenceFrames");
    return pallet.entered() && saveFrameMap(file, gPalletRefFrames);
}

bool loadReferenceFrames(TokenFile& file)
{
    TokenScope scope(file, "ReferenceFrames");
    if (!scope.entered())
        return false;
    int32_t count = 0;
    if (!readI32(file, "count", count))
        return false;
    // The old frames go after the count has been read, so a missing section or count leaves them
    // standing. A failure further on does not bring them back.
    gRefFrames.removeAll();
    gProgramRefFrames.removeAll();
    if (gDatum.isValid())
        gDatum->setQOffset(0.0);
    for (int32_t i = 0; i < count; ++i) {
        CountPtr<RefFrame> frame;
        if (!readFrameInto(file, gRefFrames, frame))
            return false;
        // gProgramRefFrames gets the same frame pointer rather than a copy of the frame.
        // gCurrentRefFrame ends on the last frame read: ids 0, 1 and 4 in that order leave it at
        // 4.
        gProgramRefFrames.insert(static_cast<long>(frame->getId()), frame);
        gCurrentRefFrame = frame->getId();
    }
    gPalletRefFrames.removeAll();
    TokenScope pallet(file, "PalletReferenceFrames");
    int32_t palletCount = 0;
    // The pallet section is optional: without it the load still succeeds and the pallet map stays
    // empty. Once its count is read, a bad frame fails the load.
    if (!pallet.entered() || !readI32(file, "count", palletCount))
        return true;
    for (int32_t i = 0; i < palletCount; ++i) {
        CountPtr<RefFrame> frame;
        if (!readFrameInto(file, gPalletRefFrames, frame))
            return false;
    }
    return true;
}
