#pragma once
// Point results (type code 7) and the rules that every positional result shares: the
// conversion into the display frame, the polar values R, A, H per projection, the axis triple
// and the guarded arc cosine.

#include <cstdint>

#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"

class String;

// True when |a - b| < 1e-12.
bool nearlyEqual(double a, double b);
// Arc cosine clamped to [-1, 1] within 1e-12; 0 for arguments further out.
double safeAcos(double x);

// Where a result's displayed values are taken: its display frame when it is locked, else the
// current frame. False when the current frame is not in the map. setRef tells whether the
// converted copy also takes the destination as its reference frame.
bool displayDestination(const MathFeat& feature, CountPtr<RefFrame>& destination, bool& setRef);
// Conversions from the result's measure frame; a result without a measure frame stays as it is.
void convertPosition(const MathFeat& feature, PosVec& position, const CountPtr<RefFrame>& destination);
void convertDirection(const MathFeat& feature, UnitVec& direction, const CountPtr<RefFrame>& destination);
// Both positions, given in the result's measure frame, moved into its display frame; false when
// that frame is not in the map.
bool displayedPositions(const MathFeat& feature, PosVec& a, PosVec& b);
// R, A and H of a position by projection code; a code outside 0..3 logs and fails.
double polarR(const PosVec& p, int32_t code);
double polarA(const PosVec& p, int32_t code);
double polarH(const PosVec& p, int32_t code);
// Index 0 horizontal, 1 vertical, 2 depth: the axis of that role in the projection.
int32_t tripleAxis(int32_t code, int32_t role);
const char* axisLetter(int32_t axis);
// The letter and the displayed coordinate (GetDisplayedX, Y or Z) of the axis of that role.
void tripleValue(const MathFeat& feature, int32_t role, String& label, double& value);
// The clone of cloneInFrame in the current frame; false when that frame is not in the map.
bool cloneIntoCurrentFrame(const MathFeat& feature, CountPtr<MathFeat>& out);

class MathPoint : public MathFeat {
public:
    MathPoint();
    MathPoint(const MathPoint& other);
    ~MathPoint() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    bool getCenter(PosVec& out) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedR() const override;
    double GetDisplayedA() const override;
    double GetDisplayedH() const override;
    double GetDisplayedAxisAngle() const override;
    double GetDisplayedAzimuth() const override;
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    virtual MathPoint& copyFrom(const MathPoint& other);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;

    const PosVec& getPos() const { return mPos; }
    void setPos(const PosVec& pos) { mPos = pos; }
    void setGuidePos(const PosVec& pos)
    {
        mGuidePos = pos;
        mHasGuidePos = true;
    }
    bool getDisplayedGuidePos(PosVec& out) const;
    bool toDisplayFrame(MathPoint& target) const;

private:
    void initClass();
    double displayed(int32_t axis) const;

    PosVec mPos;
    PosVec mGuidePos;
    bool mHasGuidePos = false;
};
