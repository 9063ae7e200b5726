/*
 * Adds two stored ends and a direction to the common result and answers the base's virtual slots
 * from them. Display values go through toDisplayFrame, which converts a separate line, so the
 * getters leave the stored positions alone. The three label and value getters share axisValue,
 * which picks the axis for a role.
 */
#pragma once
// Line results (type code 5): a segment from a start to an end point, and a unit vector that
// travels with the line (the normal of the plane it was created in) but enters no value.

#include <cstdint>

#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

class String;

class MathLine : public MathFeat {
public:
    MathLine();
    MathLine(const MathLine& other);
    ~MathLine() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    bool getCenter(PosVec& out) const override;
    bool getStart(PosVec& out) const override;
    bool getEnd(PosVec& out) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedR() const override;
    double GetDisplayedA() const override;
    double GetDisplayedH() const override;
    double GetDisplayedAxisAngle() const override;
    // A line has one direction angle, so both names give the same number.
    double GetDisplayedAzimuth() const override { return GetDisplayedAngle(); }
    double GetDisplayedAngle() const override;
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;
    bool getAxisProjection(int32_t& code) const override;

    // Does not run initClass, so unlike the copy constructor it does not itself clear the used
    // mark.
    virtual MathLine& copyFrom(const MathLine& other);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    // Taken as given, in measure frame coordinates; no conversion happens here.
    void setStartPos(const PosVec& start) { mStartPos = start; }
    void setEndPos(const PosVec& end) { mEndPos = end; }
    void getSurfaceVec(UnitVec& out) const { out = mSurfaceVec; }
    void setSurfaceVec(const UnitVec& vec) { mSurfaceVec = vec; }
    bool toDisplayFrame(MathLine& target) const;

private:
    void initClass();
    bool displayedMidpoint(PosVec& out) const;
    double displayed(int32_t axis) const;
    // Role 0 is horizontal, 1 vertical and 2 depth.
    void axisValue(int32_t role, String& label, double& value) const;

    PosVec mStartPos{1.0, 2.0, -1.0};
    PosVec mEndPos{4.0, 2.0, -1.0};
    UnitVec mSurfaceVec{0.0, 1.0, 0.0};
};
