#pragma once
// Slot results (type code 8): the centre line between the centres of the two semicircular ends,
// the radius of the ends (half the width) and the unit normal of the slot's plane, held in the
// measure frame. The overall length is the distance of the end centres plus twice the radius.
// The normal is not part of the record.

#include "geometry/core/CenterLineFeat.h"
#include "posvec/UnitVec.h"

class MathSlot : public CenterLineFeat {
public:
    MathSlot();
    MathSlot(const MathSlot& other);
    ~MathSlot() override;
    double GetDisplayedL() const override;
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    virtual MathSlot& copyFrom(const MathSlot& other);
    virtual bool setProjectionVec(const UnitVec& normal);

    void getRadius(double& out) const { out = m_halfWidth; }
    void setRadius(double radius) { m_halfWidth = radius; }
    bool toDisplayFrame(MathSlot& target) const;
};
