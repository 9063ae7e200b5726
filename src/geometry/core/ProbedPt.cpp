/*
 * Builds probed points and guards the gradient slots: an index outside 0 to 4 reads as 0 and is
 * ignored on writing.
 */
#include "geometry/core/ProbedPt.h"

// Every default point gets a tip of its own, not a shared one.
ProbedPt::ProbedPt() : mDirection(1.0, 0.0, 0.0), mTip(new ProbeTip) {}

ProbedPt::ProbedPt(const PosVec& position, const UnitVec& direction, const CountPtr<ProbeTip>& tip)
    : mPosition(position), mDirection(direction), mTip(tip)
{}

int32_t ProbedPt::getGrad(int32_t index) const { return index >= 0 && index < kGradCount ? mGrad[index] : 0; }

void ProbedPt::setGrad(int32_t index, int32_t value)
{
    if (index >= 0 && index < kGradCount)
        mGrad[index] = value;
}
