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

#include <cstdint>

#include "constructions/Construction.h"
#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "containers/Stack.h"
#include "features/FeatureTolerances.h"
#include "geometry/MathFeat.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "tolerances/Tol.h"

class PosVec;
class ProbedPointList;
class ProbedPt;
class RefFrame;
class TokenFile;
class Vec3;
struct ScrBitmap;

using ConstructionList = Array<CountPtr<Construction>>;
using TextArray = Array<CountPtr<String>>;

class Feature {
public:
    static constexpr int32_t kNoResultType = 15;
    enum Origin : int32_t { kTypedIn = 0, kConstructed = 1, kMeasured = 2 };

    Feature();
    Feature(const Feature& other);
    Feature& operator=(const Feature& other);

    int32_t getId() const { return mId; }
    void setId(int32_t value) { mId = value; }
    const String& getName() const { return mName; }
    void setName(const String& value) { mName = value; }
    CountPtr<ProbedPointList>& getProbedPoints() { return mProbedPoints; }
    int32_t getType() const;
    int32_t getOrigin() const;
    bool isMagic() const { return mMagic; }
    void setMagic(bool value) { mMagic = value; }
    bool isDrel() const { return mDrel; }
    void setDrel() { mDrel = true; }
    bool isHeightFeature() const { return mHeightFeat; }
    void setHeightFeature(bool value) { mHeightFeat = value; }
    bool wasNlecActive() const { return mNlecActive; }
    // Called when a measurement starts: whether the grid correction applies to its points.
    bool updateNlecFlag();
    void setFitType(int32_t value) { mFit = value; }
    void setOffset(double first, double second, double third, int32_t type);
    bool hasOffset() const { return mIsOffset; }
    void getOffset(double values[3], int32_t& type) const;
    // The result's parent names; throws "SmartPtr=0" without a result.
    CountPtr<ParentNameList> getParentNames() const;
    // For a "3D" result: the plane normal to its dominant axis.
    bool getAxisProjection(int32_t& plane) const;
    // The types a feature measured in type recognition may still become; false when it can no
    // longer change (the list then holds its present type only).
    bool getMagicCandidates(Array<int32_t>& types);
    const String& getConstructionName() const { return mConstructionName; }
    void setConstructionName(const String& value) { mConstructionName = value; }
    // After a read: the construction again from the parents and the stored name (its key, its
    // English text or its text in the language in use); false when a parent is missing.
    bool resolveConstruction();
    // Marks the parents still in the list for the next construction.
    void markParents();
    // Builds the empty target of the same class from a copy of this result (expressed in the
    // current frame, or as stored) by the duplicate construction; when that succeeds the target
    // is added to the list, becomes the measured and selected feature and is recorded.
    void duplicateInto(const CountPtr<Feature>& target, bool inCurrentFrame);
    // With an undo group open: duplicates the feature to the end of the list, zeroes or aligns on
    // the row of the copy and closes the group; false when the copy was not made or not zeroed.
    bool zeroOnDuplicate(int32_t axis);
    // The machine axis (0 X, 1 Y, 2 Z) a position row of the result stands for; 7 for none.
    static int32_t machineAxisForDisplayAxis(const CountPtr<MathFeat>& result, int32_t axis);

    // The display: a position axis (0 to 2) of x, y, z formatted into the text, which other
    // axes leave as it is; the user coordinate system shown in the feature list.
    void formatAxisText(int16_t axis, String& text, double x, double y, double z);
    String getUcsText() const;

    // The probed points: converted into a frame, the next one a replay takes (program frame),
    // moved onto the result with their surface directions, and the ends of a probing move.
    void copyPointsToFrame(ProbedPointList& out, const CountPtr<RefFrame>& target);
    bool getNextPointTarget(Vec3& out);
    bool projectPointsOntoResult(ProbedPointList& out);
    static void getApproachPoints(const ProbedPt& point, double before, double beyond, PosVec& approach, PosVec& end);

    // The datum: the feature is datum related and one of the current coordinate system's features;
    // a value row (0 to 3) of it defines that system.
    bool isInCurrentDatum() const;
    bool isDatumElement(int32_t row) const;

    // Tolerances, oldest first, and the current one.
    FeatureTolerances& tolerances() { return mTolerances; }
    const FeatureTolerances& tolerances() const { return mTolerances; }

    // The table of virtual operations, in its fixed order.
    virtual ~Feature();
    virtual String getTypeText();
    virtual String getPrintedTypeText();
    virtual String getShortLabel();
    virtual String getLabel();
    virtual String getPrintedLabel();
    virtual int32_t getMaxPoints() { return 99; }
    virtual int32_t getMinPoints() { return 1; }
    virtual QuickString getProbePrompt() { return QuickString(); }
    virtual QuickString getProbeAllPrompt();
    virtual QuickString getConstructPrompt() { return QuickString(); }
    virtual ScrBitmap* getIcon() { return nullptr; }
    // Rows of the feature list: label, second label, value text, value action, value kind (0 a
    // length, 2 an angle) and label action; false past the last row.
    virtual bool getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                              int32_t& valueKind, QuickString& labelAction);
    virtual bool getInfoRow(int32_t row, String& label, String& secondLabel, String& value, int32_t& valueKind);
    virtual int32_t getPointCount() { return mPoints; }
    virtual void setPointCount(int32_t count) { mPoints = count; }
    virtual int32_t getFeatureCount() { return mFeats; }
    virtual void setFeatureCount(int32_t count) { mFeats = count; }
    virtual String getCountLabel();
    virtual String getCountText();
    // The base supports no groups.
    virtual void getToleranceGroups(Stack<ToleranceGroup>& groups);
    virtual double getX();
    virtual double getY();
    virtual double getZ();
    virtual double getR();
    virtual double getA();
    virtual double getForm();
    virtual double getRadius();
    virtual double getAngle();
    virtual double getWidth();
    virtual double getLength();
    virtual double getAxisAngle();
    virtual double getAzimuth();
    virtual double getTaper();
    virtual double getArcLength();
    virtual int32_t getProjectionCode();
    virtual String getProjectionText();
    // Zeroes the coordinate system's axis of a display row on the feature.
    virtual bool zeroOnFeature(int32_t axis);
    virtual void createDefaultTolerance(int32_t group) { (void)group; }
    // Re-creates each given tolerance with the present values, then keeps a valid current one.
    virtual void reapplyTolerances(const ToleranceList& given);
    virtual void reapplyTolerance(const CountPtr<Tol>& tolerance) { (void)tolerance; }
    // A position value along a display axis (0 to 2); useMode applies the display mode.
    virtual double getAxisValue(int16_t axis, bool useMode);
    virtual double getNominalAxisValue(int16_t axis, bool useMode);
    virtual String formatAxisValue(int16_t axis);
    virtual String getAxisLabel(int16_t axis, String& secondLabel, int32_t& valueKind);
    // The measured feature itself, the recognised one, or empty when the fit failed.
    virtual CountPtr<Feature> finishMeasurement(const CountPtr<Feature>& self);
    virtual bool hasKnownType() { return true; }
    virtual void setProjection(const Projection& projection);
    virtual bool isMarked() { return mMark; }
    virtual void setMarked(bool marked);
    virtual void addProbedPoint(const ProbedPt& point);
    virtual void setProbedPointList(const CountPtr<ProbedPointList>& list) { mProbedPoints = list; }
    virtual int32_t getLegCount() { return 0; }
    // The axis or normal in the frame of a drawing (live: the current frame); false without one.
    virtual bool getAxisVector(bool live, UnitVec& axis)
    {
        (void)live;
        (void)axis;
        return false;
    }
    virtual bool hasPosition() { return false; }
    virtual bool hasZRow();
    virtual bool hasAngle() { return false; }
    virtual bool hasForm() { return false; }
    virtual bool hasRadius() { return false; }
    virtual bool hasZ();
    // Refused while the result is locked unless forced; true without a result.
    virtual bool setReferenceFrame(const CountPtr<RefFrame>& frame, bool force);
    virtual CountPtr<MathFeat> getMathFeat() { return mResult; }
    virtual void setMathFeat(const CountPtr<MathFeat>& value) { mResult = value; }
    virtual CountPtr<Construction> getConstruction();
    virtual CountPtr<ConstructionList> getConstructionList();
    virtual void setConstruction(const CountPtr<Construction>& value);
    virtual void setConstructionList(const CountPtr<ConstructionList>& value);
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
    virtual int32_t getOverallResult();
    // The current tolerance when of the group, else the group's newest; empty for none.
    virtual CountPtr<Tol> getToleranceOfGroup(int32_t group);
    virtual void setToleranceByName(const String& toleranceName) { (void)toleranceName; }
    virtual int32_t getFitType() { return mFit; }
    virtual String getFitName() { return String(); }
    virtual void getFitNames(TextArray& names) { names.removeAll(); }
    virtual bool refit(int32_t fitType)
    {
        (void)fitType;
        return false;
    }
    virtual bool read(TokenFile& file);
    virtual bool write(TokenFile& file);
    // Takes over the offset, the result options and the fit of another feature.
    virtual void copyResultFrom(const CountPtr<Feature>& source);

private:
    CountPtr<ProbedPointList> mProbedPoints;
    int32_t mId = 0;
    String mName;
    int32_t mPoints = 0;
    int32_t mFeats = 0;
    int32_t mFit = 0;
    bool mMark = false;
    FeatureTolerances mTolerances;
    bool mMagic = false;
    bool mDrel = false;
    bool mNlecActive = false;
    bool mHeightFeat = false;
    String mConstructionName;
    CountPtr<MathFeat> mResult;
    CountPtr<ConstructionList> mConstructionList;
    CountPtr<Construction> mConstruction;
    bool mIsOffset = false;
    double mOffsetData[3] = {0.0, 0.0, 0.0};
    int32_t mOffsetType = 0;
};
