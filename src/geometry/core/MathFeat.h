#pragma once
// The geometric result of a feature: the fitted or constructed shape together with what every
// shape shares: its projection, form, material, extreme points, frames, probed points and the
// names of its parents. Each shape derives from MathFeat and overrides the slots it answers.
//
// A result holds three frames: the frame its values are expressed in (refFrame), the one before
// the last change of it (previousFrame) and the one it was measured in (measureFrame). Stored
// positions are in the measure frame; every displayed value is computed in the display frame,
// the current frame unless the result is bound to its own. Values that cannot be computed are
// kNoValue for a length and kNoAngle for an angle.
//
// Copies share the frames, the point list and the parent-name list.

#include <cstdint>

#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathFeatTraits.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/ProbedPt.h"
#include "geometry/core/RefFrame.h"
#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "string/String.h"

class OtLog;
class TokenFile;

using ParentNameList = DeQueue<CountPtr<String>>;

class MathFeat {
public:
    static constexpr double kNoValue = 1000000.0;
    static constexpr double kNoAngle = 6.283185307179586;
    static constexpr int32_t kUnclassifiedType = featureType::kUnclassified;
    enum Material : int32_t { kMaterialUnknown = 0, kMaterialInside = 1, kMaterialOutside = 2 };

    MathFeat();
    MathFeat(const MathFeat& other);

    // The table of virtual operations, in its fixed order.
    virtual ~MathFeat();
    virtual bool load(TokenFile& file);
    virtual bool save(TokenFile& file) const;
    virtual MathFeat& operator=(const MathFeat& other);
    virtual int32_t getType() const { return mType; }
    virtual CountPtr<ProbedPointList> getProbedPoints() const { return mPoints; }
    virtual CountPtr<ParentNameList> getParentNames() const { return mParentNames; }
    virtual Projection getProjection() const { return Projection(mProjection); }
    virtual double getForm() const { return mForm; }
    virtual void setType(int32_t type) { mType = type; }
    virtual void setProbedPoints(const CountPtr<ProbedPointList>& points) { mPoints = points; }
    virtual void setParentNames(const CountPtr<ParentNameList>& names) { mParentNames = names; }
    virtual void setProjection(int32_t code) { mProjection = code; }
    virtual void setProjection(const Projection& projection) { mProjection = projection.getCode(); }
    virtual void setForm(double form) { mForm = form; }
    virtual void setRefFrame(const CountPtr<RefFrame>& frame);
    virtual void setMeasureFrame(const CountPtr<RefFrame>& frame) { mMeasureFrame = frame; }
    virtual CountPtr<RefFrame> getDisplayFrame() const;
    virtual CountPtr<RefFrame> getMeasureFrame() const { return mMeasureFrame; }
    virtual CountPtr<RefFrame> getRefFrame() const { return mRefFrame; }
    virtual bool is2D() const { return mProjection != Projection::k3D; }
    // (999, 999, 999) and false where the shape has no such point.
    virtual bool getCenter(PosVec& out) const;
    virtual bool getStart(PosVec& out) const;
    virtual bool getEnd(PosVec& out) const;
    // Lengths fall back on GetDisplayedX and angles on GetDisplayedA, which log the illegal
    // call once and answer kNoValue.
    virtual double GetDisplayedX() const;
    virtual double GetDisplayedY() const { return GetDisplayedX(); }
    virtual double GetDisplayedZ() const { return GetDisplayedX(); }
    virtual double GetDisplayedR() const { return GetDisplayedX(); }
    virtual double GetDisplayedA() const;
    virtual double GetDisplayedH() const { return GetDisplayedX(); }
    virtual double GetDisplayedAxisAngle() const { return GetDisplayedA(); }
    virtual double GetDisplayedAzimuth() const { return GetDisplayedA(); }
    virtual double GetDisplayedAngle() const { return GetDisplayedA(); }
    virtual double GetDisplayedRadius() const { return GetDisplayedX(); }
    virtual double GetDisplayedDiameter() const { return GetDisplayedX(); }
    virtual double GetDisplayedArcLength() const { return GetDisplayedA(); }
    virtual double GetDisplayedL() const { return GetDisplayedX(); }
    virtual double GetDisplayedW() const { return GetDisplayedX(); }
    virtual double GetDisplayedTaper() const { return GetDisplayedA(); }
    virtual void clone(CountPtr<MathFeat>& out) const;
    // The base cannot convert itself: both clone and answer false.
    virtual bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const;
    virtual bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const;
    virtual void copyOptions(const MathFeat& other) { (void)other; }
    virtual bool getAxisProjection(int32_t& code) const
    {
        (void)code;
        return false;
    }

    int32_t getProjectionCode() const { return mProjection; }
    CountPtr<RefFrame> getPreviousFrame() const { return mPreviousFrame; }
    // Needs a point list; 0 without one.
    int32_t getPointCount() const;

    // The shape's flags, the fit's material and extreme points, the feature model's marks.
    const MathFeatTraits& traits() const { return mTraits; }
    MathFeatTraits& traits() { return mTraits; }

    // Refused for a locked result unless forced.
    bool moveToFrame(const CountPtr<RefFrame>& frame, bool force);
    // Drops a plane projection when the frame tilts the plane's normal against the measure frame.
    void adjustProjectionToFrame(const CountPtr<RefFrame>& frame);
    void convertPointToCurrentFrame(ProbedPt& point) const;
    // From the measure frame into the target; unchanged without a measure frame.
    void convertPointToFrame(ProbedPt& point, const CountPtr<RefFrame>& target) const;

    void getFirstAxisLabel(String& out) const;
    void getSecondAxisLabel(String& out) const;
    void getNormalAxisLabel(String& out) const;

    static const char* materialText(int32_t material);
    void dump(OtLog& log) const;

    // For subclasses: the clone of cloneInFrame after its stored values were converted.
    void finishCloneInFrame(MathFeat& copy, const CountPtr<RefFrame>& frame) const;

private:
    void copyBase(const MathFeat& other);

    int32_t mProjection = Projection::k3D;
    double mForm = 0.0;
    double mSigma = 0.0;
    int32_t mType = kUnclassifiedType;
    CountPtr<RefFrame> mRefFrame;
    CountPtr<RefFrame> mPreviousFrame;
    CountPtr<RefFrame> mMeasureFrame;
    MathFeatTraits mTraits;
    CountPtr<ProbedPointList> mPoints;
    CountPtr<ParentNameList> mParentNames;
};
