#pragma once
// STAND-INS for the feature model, which is not in the build yet: the candidate features that the
// feature-type recognition creates. Each holds its result, shares the recognition's point list
// and finishes itself with the fit of its shape. They go when the feature model lands; the
// recognition keeps only the operations used here (setPointCount, setProbedPointList,
// finishMeasurement, getMathFeat, setMathFeat, getArcLength, setMagic).
//
// The real features take their projection from their own settings; here a candidate takes the
// projection of the recognition that created it.

#include <cstdint>

#include "containers/CountPtr.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/Projection.h"

class CandidateFeature {
public:
    enum Shape : int32_t { kPoint, kLine, kCircle, kArc, kPlane, kCylinder, kCone, kSphere };

    CandidateFeature(Shape shape, const Projection& projection);
    virtual ~CandidateFeature() = default;

    Shape getShape() const { return mShape; }
    void setPointCount(uint32_t count) { mPointCount = count; }
    uint32_t getPointCount() const { return mPointCount; }
    void setProbedPointList(const CountPtr<ProbedPointList>& points) { mPoints = points; }
    void setMagic(bool magic) { mMagic = magic; }
    bool isMagic() const { return mMagic; }
    // The result's displayed arc length; 0 without a result.
    double getArcLength() const;

    void getMathFeat(CountPtr<MathFeat>& out) const { out = mResult; }
    void setMathFeat(const CountPtr<MathFeat>& result) { mResult = result; }

    // The feature when its fit succeeds, else an empty pointer.
    static CountPtr<CandidateFeature> finishMeasurement(const CountPtr<CandidateFeature>& feature);

private:
    int32_t fitResult();

    Shape mShape;
    Projection mProjection;
    CountPtr<MathFeat> mResult;
    uint32_t mPointCount = 0;
    CountPtr<ProbedPointList> mPoints;
    bool mMagic = false;
};
