#pragma once
// A measured angle of two legs from the origin, along X and along Y, whose kind cycles by moving
// the legs' ends.

#include "features/core/AngleFeature.h"
#include "geometry/core/MathAngle.h"
#include "posvec/PosVec.h"

inline AngleFeature* measuredAngle()
{
    auto* angle = new AngleFeature;
    angle->counts().setPointCount(8);
    auto& result = static_cast<MathAngle&>(*angle->getMathFeat());
    result.setCenterPos(PosVec(0, 0, 0));
    result.setStartPos(PosVec(1, 0, 0));
    result.setEndPos(PosVec(0, 1, 0));
    result.setLineSegments(PosVec(0.5, 0, 0), PosVec(2, 0, 0), PosVec(0, 0.5, 0), PosVec(0, 2, 0));
    return angle;
}
