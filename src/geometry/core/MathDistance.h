#pragma once
// Distance results (type code 4): the vector from a start to an end point. The displayed X, Y
// and Z are the vector's components (absolute values when the setup asks for them); the
// displayed length is the spatial length in 3D and the length within the plane otherwise.

#include <cstdint>

#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"

class String;

class MathDistance : public MathFeat {
public:
    MathDistance();
    MathDistance(const MathDistance& other);
    ~MathDistance() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    bool getCenter(PosVec& out) const override;
    bool getStart(PosVec& out) const override;
    bool getEnd(PosVec& out) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedL() const override;
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    virtual MathDistance& copyFrom(const MathDistance& other);
    virtual void getHorizontalValue(String& label, double& value) const;
    virtual void getVerticalValue(String& label, double& value) const;
    virtual void getDepthValue(String& label, double& value) const;
    // The length within the display frame's XY plane, whatever the projection; 0 when the
    // result cannot be converted.
    virtual double getDisplayedXYLength() const;

    void setStartPos(const PosVec& start) { mStartPos = start; }
    void setEndPos(const PosVec& end) { mEndPos = end; }
    bool toDisplayFrame(MathDistance& target) const;

private:
    void initClass();
    // End minus start in the display frame.
    bool displayedVector(Vec3& out) const;
    double displayed(int32_t axis) const;

    PosVec mStartPos{1.0, 2.0, 3.0};
    PosVec mEndPos{6.0, 5.0, 4.0};
};
