#pragma once
// Rectangle results (type code 11): the centre line from the middle of one short side to the
// middle of the other, the half width and the unit normal of the rectangle's plane, held in the
// measure frame. The overall length is the length of the centre line. The normal is not part of
// the record.

#include "geometry/core/CenterLineFeat.h"
#include "posvec/UnitVec.h"

class MathRectangle : public CenterLineFeat {
public:
    MathRectangle();
    MathRectangle(const MathRectangle& other);
    ~MathRectangle() override;
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    virtual MathRectangle& copyFrom(const MathRectangle& other);

    void getHalfWidth(double& out) const { out = m_halfWidth; }
    void setHalfWidth(double halfWidth) { m_halfWidth = halfWidth; }
    bool setProjectionVec(const UnitVec& normal);
    bool toDisplayFrame(MathRectangle& target) const;
};
