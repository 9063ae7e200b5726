/*
 * Builds the slot on the centre-line base class and changes one displayed value, the length, which
 * here reaches over both round ends.
 */
#include "geometry/core/MathSlot.h"

// The half width is the radius of the ends and is stored as such.
static const CenterLineKind kSlotKind = {8, "MathSlot", "m_radius"};

MathSlot::MathSlot() : CenterLineFeat(kSlotKind, PosVec(1.0, 7.0, 2.0)) {}

MathSlot::MathSlot(const MathSlot& other) : CenterLineFeat(other) {}

MathSlot::~MathSlot() = default;

MathSlot& MathSlot::copyFrom(const MathSlot& other)
{
    copyLine(other);
    return *this;
}

bool MathSlot::setProjectionVec(const UnitVec& normal)
{
    m_projectionVec = normal;
    return true;
}

bool MathSlot::toDisplayFrame(MathSlot& target) const
{
    target.copyFrom(*this);
    return lineToDisplayFrame(target);
}

double MathSlot::GetDisplayedL() const
{
    double length = CenterLineFeat::GetDisplayedL();
    // A base length of 10 with a half width of 2 gives 10 + 2 * 2 = 14. The no-value mark is
    // passed on unchanged, because adding to it would make it look like a length.
    return length == kNoValue ? length : length + 2.0 * m_halfWidth;
}

void MathSlot::clone(CountPtr<MathFeat>& out) const { out = new MathSlot(*this); }

bool MathSlot::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathSlot* copy = new MathSlot(*this);
    out = copy;
    lineToFrame(*copy, frame);
    return true;
}
