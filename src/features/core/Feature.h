#pragma once
// The feature model: every geometric element of the part that the operator measures, constructs or
// types in is a Feature of one concrete class (point, line, circle, ... a not yet classified point
// set, a camera image), held through CountPtr<Feature> and kept in the one FeatureList.
//
// Words: the result is the feature's geometry (MathFeat); the type code of a feature is the kind
// of its result, 15 while it has none, and is never stored. Its origin is 1 constructed (built
// from parent features), 2 measured (from probed points) or 0 typed in. Tolerances are kept oldest
// first with one current tolerance. The datum-related flag (drel) tells that the feature, or one
// built from it, set up a coordinate system.
//
// Copying a feature shares its result, its construction objects and its tolerances; the point list,
// the recognition flag, the datum flag, the grid-correction flag and the stored construction name
// stay the target's own. Operations that need a result or a point list go through the counted
// pointer and throw its "SmartPtr=0" when there is none; the value getters answer 0 instead.
//
// The concerns a feature holds are parts of their own: its values (FeatureValues, read from the
// result), its construction binding (FeatureConstruction), its counts, flags and offset
// (FeatureState.h) and its tolerances (FeatureTolerances). What works on a feature from outside
// lives beside it: the probed points (FeaturePoints.h), duplication (FeatureDuplication.h), the
// list's texts (FeatureRows.h), the tolerance binding (ToleranceBinding.h) and the drawing
// (features/view).

#include <cstdint>

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "containers/Stack.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureFit.h"
#include "features/core/FeatureState.h"
#include "features/core/FeatureTolerances.h"
#include "features/core/FeatureValues.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathFeat.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "tolerances/core/Tol.h"

class ProbedPointList;

// What a touch on a result row's label toggles, in the feature model's words. The toggles are the
// screens' to run: a row only tells which one its label offers.
enum class LabelToggle : int32_t {
    kNone,             // the label takes no touch
    kPositionDisplay,  // the position display, Cartesian or polar
    kAngleType,        // the kind of the current angle
    kArcRadius,        // radius or diameter, which each round class keeps apart
    kCircleRadius,
    kCylinderRadius,
    kSphereRadius,
};
class RefFrame;
class TokenFile;
struct ScrBitmap;

using TextArray = Array<CountPtr<String>>;

class Feature {
public:
    static constexpr int32_t kNoResultType = featureType::kUnclassified;
    using enum FeatureCounts::Origin;

    Feature();
    Feature(const Feature& other);
    Feature& operator=(const Feature& other);

    int32_t getId() const { return mId; }
    void setId(int32_t value) { mId = value; }
    const String& getName() const { return mName; }
    void setName(const String& value) { mName = value; }
    CountPtr<ProbedPointList>& getProbedPoints() { return mProbedPoints; }
    int32_t getType() const;
    void setFitType(int32_t value) { mFit = value; }
    // The result's parent names; throws "SmartPtr=0" without a result.
    CountPtr<ParentNameList> getParentNames() const;

    // The values shown, read from the result as it is now.
    FeatureValues values() const { return FeatureValues(mResult); }
    FeatureCounts& counts() { return mCounts; }
    const FeatureCounts& counts() const { return mCounts; }
    FeatureFlags& flags() { return mFlags; }
    const FeatureFlags& flags() const { return mFlags; }
    FeatureOffset& offset() { return mOffset; }
    const FeatureOffset& offset() const { return mOffset; }
    FeatureConstruction& binding() { return mBinding; }
    const FeatureConstruction& binding() const { return mBinding; }
    // Tolerances, oldest first, and the current one.
    FeatureTolerances& tolerances() { return mTolerances; }
    const FeatureTolerances& tolerances() const { return mTolerances; }

    // The table of virtual operations, in its fixed order.
    virtual ~Feature();
    virtual String getTypeText();
    virtual String getPrintedTypeText();
    virtual String getShortLabel();
    virtual String getLabel();
    virtual int32_t getMaxPoints() { return 99; }
    virtual int32_t getMinPoints() { return 1; }
    virtual QuickString getProbePrompt() { return QuickString(); }
    virtual QuickString getConstructPrompt() { return QuickString(); }
    virtual ScrBitmap* getIcon() { return nullptr; }
    // Rows of the feature list: label, second label, value text, value action, value kind (0 a
    // length, 2 an angle) and what a touch on the label toggles; false past the last row.
    virtual bool getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                              int32_t& valueKind, LabelToggle& labelToggle);
    virtual bool getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind);
    // The base supports no groups.
    virtual void getToleranceGroups(Stack<ToleranceGroup>& groups);
    // Zeroes the coordinate system's axis of a display row on the feature.
    virtual bool zeroOnFeature(int32_t axis);
    virtual void createDefaultTolerance(int32_t group) { (void)group; }
    virtual void reapplyTolerance(const CountPtr<Tol>& tolerance) { (void)tolerance; }
    virtual String getAxisLabel(int16_t axis, String& secondLabel, int32_t& valueKind);
    // The measured feature itself, the recognised one, or empty when the fit failed.
    virtual FeatureFit finishMeasurement(const CountPtr<Feature>& self);
    virtual bool hasKnownType() { return true; }
    virtual void setProjection(const Projection& projection);
    virtual bool isMarked() { return mMark; }
    virtual void setMarked(bool marked);
    virtual int32_t getLegCount() { return 0; }
    // The axis or normal in the frame of a drawing (live: the current frame); false without one.
    virtual bool getAxisVector(bool live, UnitVec& axis)
    {
        (void)live;
        (void)axis;
        return false;
    }
    virtual bool hasPosition() { return false; }
    virtual bool hasAngle() { return false; }
    virtual bool hasForm() { return false; }
    virtual bool hasRadius() { return false; }
    virtual bool hasZ();
    // Refused while the result is locked unless forced; true without a result.
    virtual bool setReferenceFrame(const CountPtr<RefFrame>& frame, bool force);
    virtual CountPtr<MathFeat> getMathFeat() { return mResult; }
    virtual void setMathFeat(const CountPtr<MathFeat>& value) { mResult = value; }
    // Aligns the coordinate system on the feature; rotated asks a skew about the projection's axis.
    virtual bool applyAlignment(bool rotated)
    {
        (void)rotated;
        return true;
    }
    virtual void duplicate() {}
    virtual void copyImageTo(const CountPtr<Feature>& target) { (void)target; }
    virtual int32_t getTypeCode() { return getType(); }
    virtual void getToleranceNames(TextArray& names);
    virtual void setToleranceByName(const String& toleranceName) { (void)toleranceName; }
    virtual int32_t getFitType() { return mFit; }
    virtual String getFitName() { return String(); }
    virtual void getFitNames(TextArray& names) { names.removeAll(); }
    virtual FitChange refit(int32_t fitType)
    {
        (void)fitType;
        return FitChange();
    }
    virtual bool read(TokenFile& file);
    virtual bool write(TokenFile& file);
    // Takes over the offset, the result options and the fit of another feature.
    virtual void copyResultFrom(const CountPtr<Feature>& source);

private:
    CountPtr<ProbedPointList> mProbedPoints;
    int32_t mId = 0;
    String mName;
    FeatureCounts mCounts;
    int32_t mFit = 0;
    bool mMark = false;
    FeatureTolerances mTolerances;
    FeatureFlags mFlags;
    CountPtr<MathFeat> mResult;
    FeatureConstruction mBinding;
    FeatureOffset mOffset;
};
