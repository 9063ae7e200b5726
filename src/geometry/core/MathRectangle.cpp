/*
 * Gives the rectangle its type code, record name and start values and adds the typed copies needed
 * for cloning; storage and frame conversion come from the centre-line base class.
 */
#include "geometry/core/MathRectangle.h"

static const CenterLineKind kRectangleKind = {11, "MathRectangle", "m_halfWidth"};

MathRectangle::MathRectangle() : CenterLineFeat(kRectangleKind, PosVec(8.0, 2.0, 2.0)) {}

MathRectangle::MathRectangle(const MathRectangle& other) : CenterLineFeat(other) {}

MathRectangle::~MathRectangle() = default;

MathRectangle& MathRectangle::copyFrom(const MathRectangle& other)
{
    copyLine(other);
    return *this;
}

bool MathRectangle::setProjectionVec(const UnitVec& normal)
{
    m_projectionVec = normal;
    return true;
}

bool MathRectangle::toDisplayFrame(MathRectangle& target) const
{
    target.copyFrom(*this);
    return lineToDisplayFrame(target);
}

void MathRectangle::clone(CountPtr<MathFeat>& out) const { out = new MathRectangle(*this); }

bool MathRectangle::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathRectangle* copy = new MathRectangle(*this);
    // The counted pointer takes the copy before the conversion, which then moves the same object
    // that out holds.
    out = copy;
    lineToFrame(*copy, frame);
    return true;
}
