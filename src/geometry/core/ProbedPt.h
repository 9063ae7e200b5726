#pragma once
// One probed point: where the tip centre (or the edge) was, the way the probe travelled or the
// edge normal, and the tip that took it. Copies share the tip; the tip is never saved, so a
// loaded point has a default tip of radius 0.

#include <cstdint>

#include "containers/CountPtr.h"
#include "geometry/core/ProbeTip.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

class TokenFile;

class ProbedPt {
public:
    static constexpr int32_t kGradCount = 5;

    // Direction (1, 0, 0), not the (0, 0, 1) of a default UnitVec.
    ProbedPt();
    ProbedPt(const PosVec& position, const UnitVec& direction, const CountPtr<ProbeTip>& tip);

    int32_t getId() const { return mId; }
    void setId(int32_t id) { mId = id; }
    PosVec getPosition() const { return mPosition; }
    void setPosition(const PosVec& position) { mPosition = position; }
    UnitVec getDirection() const { return mDirection; }
    void setDirection(const UnitVec& direction) { mDirection = direction; }
    CountPtr<ProbeTip> getTip() const { return mTip; }
    void setTip(const CountPtr<ProbeTip>& tip) { mTip = tip; }
    // 0 for a point without a tip.
    double getRadius() const { return mTip.isValid() ? mTip->getMajorRadius() : 0.0; }
    // The position moved along the direction by the tip's major radius.
    void getShiftedPosition(PosVec& out) const { out = mPosition + mDirection * getRadius(); }

    // Edge-gradient data of a video point; zero for every other source.
    int32_t getGrad(int32_t index) const;
    void setGrad(int32_t index, int32_t value);

    bool load(TokenFile& file);
    bool save(TokenFile& file) const;

    // Same position and direction within the vector tolerance.
    bool operator==(const ProbedPt& other) const
    {
        return mPosition == other.mPosition && mDirection.equals(other.mDirection);
    }

private:
    int32_t mId = 0;
    PosVec mPosition;
    UnitVec mDirection;
    CountPtr<ProbeTip> mTip;
    int32_t mGrad[kGradCount] = {0, 0, 0, 0, 0};
};
